#include "app/rules/grid_rules.h"

#include <algorithm>

#include "common/checked.h"
#include "common/text.h"

namespace app {

unsigned ClassCellStyle(const capture::RowMarks& marks, unsigned gridStyle) {
    unsigned style = gridStyle;
    if (marks.outsideCursor) style = kStyleUnderline;
    if (marks.invisible) {
        style = kStyleStrikeOut;
    } else if (marks.frontmost) {
        style = kStyleBold;
    }
    return style;
}

int32_t IndentBlankCount(int32_t indent) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{indent} - 1, 0, INT32_MAX));
}

std::wstring CaptureCaption(const std::wstring& title, bool stayOnTop, common::Point pt) {
    return common::FormatW(stayOnTop ? L"↑%ls (%d,%d)" : L"%ls (%d,%d)", title.c_str(), pt.x, pt.y);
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
