#include "app/grid_rules.h"

#include <algorithm>

#include "capture/capture_cycle.h"
#include "common/checked.h"

namespace app {

unsigned ClassCellStyle(int64_t rowFlags, unsigned gridStyle) {
    unsigned style = gridStyle;
    if (rowFlags & kRowOutsideCursor) style = kStyleUnderline;
    if (rowFlags & kRowInvisible) {
        style = kStyleStrikeOut;
    } else if (rowFlags & kRowFrontmost) {
        style = kStyleBold;
    }
    return style;
}

int32_t IndentBlankCount(int64_t rowFlags) {
    const int64_t indent = rowFlags >> kRowIndentShift;
    return static_cast<int32_t>(std::clamp<int64_t>(indent - 1, 0, INT32_MAX));
}

int32_t FitWidth(const std::vector<int32_t>& columnWidths, int32_t lineWidth, bool border) {
    int32_t w = border ? 2 : 0;
    for (int32_t c : columnWidths) w = checked::Add(w, checked::Add(c, lineWidth));
    return w;
}

int32_t FitHeight(int32_t rowHeight, int32_t rowCount, int32_t lineWidth, int32_t labelHeight,
                  int32_t lineHeight, bool border) {
    int32_t h = checked::Add(checked::Mul(rowHeight, rowCount), checked::Mul(lineWidth, rowCount));
    h = checked::Add(h, checked::Add(labelHeight, lineHeight));
    return border ? checked::Add(h, 2) : h;
}

}  // namespace app
