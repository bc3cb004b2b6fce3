// The cells of the window list, drawn as the main grid draws its own: the class name indented,
// bold for a match, struck out for an invisible window, in the change marks' colours; a
// top-level row has its marker ("+" closed, "-" open) before the class name.
#include <windows.h>

#include <algorithm>

#include "app/main_window/font_metrics.h"
#include "app/rules/grid_rules.h"
#include "app/window_list/window_list_window.h"
#include "ui/paint.h"
#include "winsys/winsys.h"

namespace app {

std::wstring WindowListWindow::CellText(int col, int row) const {
    if (col < 0 || col >= grid_.ColCount() || row < 0 || row >= grid_.RowCount()) return {};
    if (row == 0 || col == 0) return grid_.Cell(col, row);
    const ViewRow view = changeMarks_.RowAt(row);
    return view.record ? ListCellText(kKinds[static_cast<size_t>(col) - 1].kind, *view.record)
                       : std::wstring();
}

HFONT WindowListWindow::StyledFont(unsigned style) {
    auto it = styledFonts_.find(style);
    if (it == styledFonts_.end()) {
        ui::Font font(grid_.GetFont().Desc());
        font.SetStyle(style & kStyleBold, style & kStyleItalic, style & kStyleUnderline,
                      style & kStyleStrikeOut);
        it = styledFonts_.emplace(style, std::move(font)).first;
    }
    return it->second.Handle();
}

int WindowListWindow::BlankWidth() {
    if (blankWidth_ < 0) blankWidth_ = GetFontTextWidth(windowFont_, L" ");
    return blankWidth_;
}

void WindowListWindow::DrawCell(HDC dc, int col, int row, const RECT& rect,
                                ui::GridDrawState state) {
    std::wstring& text = cellText_;
    RECT textRect = rect;
    textRect.left += Scale(2);
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (row == 0) {
        text = grid_.Cell(col, 0);
        ::SetTextColor(dc, ui::ColorToRGB(ui::kButtonText));
        ui::FillSolidRect(dc, rect, ui::ColorToRGB(ui::kButtonFace));
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, format);
        return;
    }
    const ViewRow view = changeMarks_.RowAt(row);
    text = CellText(col, row);
    const bool selected = (state & ui::kCellSelected) != 0;
    COLORREF textRgb = ui::ColorToRGB(selected ? ui::kHighlightTextColor : ui::kWindowTextColor);
    COLORREF brushRgb = ui::ColorToRGB(selected ? ui::kHighlightColor : grid_.GetColor());
    unsigned style = 0;
    std::wstring marker;
    if (col == 1 && view.record) {
        style = ClassCellStyle(view.marks, 0);
        textRect.left += view.marks.indent * BlankWidth();
        if (IsTopLevelRow(*view.record, view.marks) && !view_.searching)
            marker = std::binary_search(expanded_.begin(), expanded_.end(), view.record->hwnd)
                         ? L"- "
                         : L"+ ";
    }
    if (col >= 1 && static_cast<size_t>(col) <= kColumnCount) {
        const CellMark mark = changeMarks_.MarkAt(row, kKinds[static_cast<size_t>(col) - 1].kind,
                                                  winsys::Current().GetTickCount());
        CellMarkColours(mark, selected, textRgb, brushRgb, style);
    }
    ::SetTextColor(dc, textRgb);
    ui::FillSolidRect(dc, rect, brushRgb);
    if (!marker.empty()) {
        ::DrawTextW(dc, marker.c_str(), static_cast<int>(marker.size()), &textRect, format);
        textRect.left += 2 * BlankWidth();
    }
    if (style != 0) ::SelectObject(dc, StyledFont(style));
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, format);
}

}  // namespace app
