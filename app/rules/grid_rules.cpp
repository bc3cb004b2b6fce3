#include "app/rules/grid_rules.h"

#include <algorithm>

#include "capture/capture_cycle.h"
#include "common/checked.h"

namespace app {

unsigned ClassCellStyle(int64_t rowFlags, unsigned gridStyle) {
    unsigned style = gridStyle;
    if (rowFlags & capture::kRowOutsideCursor) style = kStyleUnderline;
    if (rowFlags & capture::kRowInvisible) {
        style = kStyleStrikeOut;
    } else if (rowFlags & capture::kRowFrontmost) {
        style = kStyleBold;
    }
    return style;
}

int32_t IndentBlankCount(int64_t rowFlags) {
    const int64_t indent = rowFlags >> capture::kRowIndentShift;
    return static_cast<int32_t>(std::clamp<int64_t>(indent - 1, 0, INT32_MAX));
}

int32_t FitWidth(const std::vector<int32_t>& columnWidths, int32_t lineWidth, bool border) {
    int32_t w = border ? 2 : 0;
    for (int32_t c : columnWidths) w = common::checked::Add(w, common::checked::Add(c, lineWidth));
    return w;
}

int32_t FitHeight(int32_t rowHeight, int32_t rowCount, int32_t lineWidth, int32_t labelHeight,
                  int32_t lineHeight, bool border) {
    int32_t h = common::checked::Add(common::checked::Mul(rowHeight, rowCount),
                                     common::checked::Mul(lineWidth, rowCount));
    h = common::checked::Add(h, common::checked::Add(labelHeight, lineHeight));
    return border ? common::checked::Add(h, 2) : h;
}

}  // namespace app
