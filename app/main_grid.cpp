// The grid of the main window: its columns from the column menu, its rows from the records, the
// drawing of every cell, and the sizes of the window that fit it.
#include <windows.h>

#include "app/api_test_window.h"
#include "app/app_info.h"
#include "app/font_metrics.h"
#include "app/grid_rules.h"
#include "app/main_window.h"
#include "capture/capture_cycle.h"
#include "common/text.h"
#include "ui/application.h"
#include "ui/dpi.h"
#include "ui/font_dialog.h"
#include "ui/paint.h"

namespace app {

void TApp_TOOLKelvo::SetDefaultColumnWidths() {
    for (size_t i = 0; i < kKinds.size(); ++i)
        columnItems_[i]->SetTag(GetFontTextWidth(windowFont_, kKinds[i].widthSample) + Scale(4));
}

ColumnState TApp_TOOLKelvo::CurrentColumnState() const {
    ColumnState state;
    for (size_t i = 0; i < kKinds.size(); ++i) {
        state.checked[i] = columnItems_[i]->Checked();
        state.width[i] = columnItems_[i]->Tag();
    }
    return state;
}

// Headers, column count and widths change at once; the data cells keep their texts until the
// next capture rewrites every row.
void TApp_TOOLKelvo::MenuItem_Item_HandleClick() {
    const ColumnLayout layout = BuildColumnLayout(CurrentColumnState(), GetAPICaption());
    Grid_Kelvo.SetColCount(static_cast<int>(layout.headers.size()));
    for (size_t c = 1; c < layout.headers.size(); ++c) {
        Grid_Kelvo.SetCell(static_cast<int>(c), 0, layout.headers[c]);
        Grid_Kelvo.SetColWidth(static_cast<int>(c), layout.widths[c]);
    }
    Grid_Kelvo.SetColWidth(0, 0);
}

void TApp_TOOLKelvo::SetAPICaption() { MenuItem_Item_HandleClick(); }

std::wstring TApp_TOOLKelvo::GetAPICaption() {
    if (!APITestWindowExists()) return ApiTestCaption(false, L"", L"");
    return ApiTestCaption(true, App_TOOL_APITest->ApiName(), App_TOOL_APITest->ParamName());
}

void TApp_TOOLKelvo::ClearGridCells() {
    for (int r = 1; r < Grid_Kelvo.RowCount(); ++r) {
        for (int c = 1; c < Grid_Kelvo.ColCount(); ++c) Grid_Kelvo.SetCell(c, r, L"");
    }
}

void TApp_TOOLKelvo::WriteRecordRow(int32_t index, int32_t flags) {
    const int row = index + 1;
    const std::vector<std::wstring> cells =
        RowTexts(cycle_.List()[static_cast<size_t>(index)], flags, CurrentColumnState());
    const int cols = std::min(static_cast<int>(cells.size()), Grid_Kelvo.ColCount());
    for (int c = 0; c < cols; ++c) Grid_Kelvo.SetCell(c, row, cells[static_cast<size_t>(c)]);
}

HFONT TApp_TOOLKelvo::StyledGridFont(unsigned style) {
    auto it = styledFonts_.find(style);
    const ui::FontDesc& grid = Grid_Kelvo.GetFont().Desc();
    if (it == styledFonts_.end() || !(it->second.Desc().name == grid.name) ||
        it->second.Height() != grid.height || it->second.Desc().charset != grid.charset) {
        ui::Font font(grid);
        font.SetStyle(style & kStyleBold, style & kStyleItalic, style & kStyleUnderline,
                      style & kStyleStrikeOut);
        it = styledFonts_.insert_or_assign(style, std::move(font)).first;
    }
    return it->second.Handle();
}

int TApp_TOOLKelvo::BlankWidth() {
    if (blankWidth_ < 0) blankWidth_ = GetFontTextWidth(windowFont_, L" ");
    return blankWidth_;
}

void TApp_TOOLKelvo::Grid_KelvoDrawCell(HDC dc, int col, int row, const RECT& rect,
                                        ui::GridDrawState state) {
    const std::wstring& text = Grid_Kelvo.Cell(col, row);
    RECT textRect = rect;
    textRect.left += Scale(2);
    const ui::FontDesc& gridFont = Grid_Kelvo.GetFont().Desc();
    const unsigned gridStyle = (gridFont.bold ? kStyleBold : 0u) |
                               (gridFont.italic ? kStyleItalic : 0u) |
                               (gridFont.underline ? kStyleUnderline : 0u) |
                               (gridFont.strikeOut ? kStyleStrikeOut : 0u);
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

    if (row == 0) {
        ::SelectObject(dc, Grid_Kelvo.GetFont().Handle());
        ::SetTextColor(dc, ui::ColorToRGB(ui::clBtnText));
        ui::FillSolidRect(dc, rect, ui::ColorToRGB(ui::clBtnFace));
        SIZE size{};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        if (size.cx <= Grid_Kelvo.ColWidth(col)) format |= DT_CENTER;
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, format);
        return;
    }

    const bool selected = (state & ui::gdSelected) != 0;
    const ui::Color textColor = selected ? ui::clHighlightText : gridFont.color;
    const ui::Color brushColor = selected ? ui::clHighlight : Grid_Kelvo.GetColor();
    const int64_t flags = TextToInt64(Grid_Kelvo.Cell(0, row));
    unsigned style = gridStyle;
    if (col == 1) {
        style = ClassCellStyle(flags, gridStyle);
        textRect.left += IndentBlankCount(flags) * BlankWidth();
    }
    ::SelectObject(dc, StyledGridFont(style));
    ::SetTextColor(dc, ui::ColorToRGB(textColor));
    ui::FillSolidRect(dc, rect, ui::ColorToRGB(brushColor));
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, format);
}

int32_t TApp_TOOLKelvo::ColumnsWidth() const {
    std::vector<int32_t> widths;
    for (int c = 0; c < Grid_Kelvo.ColCount(); ++c) widths.push_back(Grid_Kelvo.ColWidth(c));
    return FitWidth(widths, ui::StringGrid::kGridLineWidth, false);
}

void TApp_TOOLKelvo::FitClientWidth() {
    SetClientSizeInWorkArea(*this, ColumnsWidth(), ClientHeight());
}

void TApp_TOOLKelvo::FitClientHeight() {
    int32_t h =
        FitHeight(Grid_Kelvo.DefaultRowHeight(), Grid_Kelvo.RowCount(),
                  ui::StringGrid::kGridLineWidth, Scale(kLabelHeight), kBorderHeight, false);
    // A window narrowed to its work area scrolls its columns: the bar would cover the last row.
    if (ColumnsWidth() > ClientWidth()) h += ui::SystemMetricForDpi(SM_CYHSCROLL, Dpi());
    SetClientSizeInWorkArea(*this, ClientWidth(), h);
}

void TApp_TOOLKelvo::Action_Opt_SizeFitExecute() {
    cycle_.CaptureNow();
    FitClientWidth();
    FitClientHeight();
}

// From the menu the font dialog chooses the grid font; always, the rows take the height that
// the grid font needs.
void TApp_TOOLKelvo::Action_Opt_SelFontExecute(bool fromMenu) {
    if (fromMenu) {
        ui::Font font = Grid_Kelvo.GetFont();
        if (ui::ChooseFontDialog(hwnd(), font, Dpi())) Grid_Kelvo.SetFont(font);
    }
    Grid_Kelvo.SetDefaultRowHeight(GetFontTextHeight(Grid_Kelvo.GetFont(), L"A", 0) + Scale(4));
}

}  // namespace app
