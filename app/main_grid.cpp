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
        columnWidths_[i] = GetFontTextWidth(windowFont_, kKinds[i].widthSample) + Scale(4);
}

ColumnState TApp_TOOLKelvo::CurrentColumnState() const {
    ColumnState state;
    for (size_t i = 0; i < kKinds.size(); ++i) {
        state.checked[i] = columnItems_[i]->Checked();
        state.width[i] = columnWidths_[i];
    }
    return state;
}

// Headers, column count and widths change at once; the data cells keep their texts until the
// next capture rewrites every row.
void TApp_TOOLKelvo::MenuItem_Item_HandleClick() {
    const ColumnLayout layout = BuildColumnLayout(CurrentColumnState(), GetAPICaption());
    rowKinds_ = layout.kinds;
    Grid_Kelvo.SetColCount(static_cast<int>(layout.headers.size()));
    for (size_t c = 1; c < layout.headers.size(); ++c) {
        Grid_Kelvo.SetCell(static_cast<int>(c), 0, layout.headers[c]);
        Grid_Kelvo.SetColWidth(static_cast<int>(c), layout.widths[c]);
    }
    Grid_Kelvo.SetColWidth(0, 0);
}

void TApp_TOOLKelvo::SetAPICaption() {
    MenuItem_Item_HandleClick();
}

std::wstring TApp_TOOLKelvo::GetAPICaption() {
    if (!APITestWindowExists()) return ApiTestCaption(false, L"", L"");
    return ApiTestCaption(true, App_TOOL_APITest->ApiName(), App_TOOL_APITest->ParamName());
}

// A capture writes every cell of every row: the grid gathers the changes into one repaint at
// its end, and what each row needs of the column menu and of the API-test window is looked up
// once here.
void TApp_TOOLKelvo::BeginCapture() {
    Grid_Kelvo.BeginUpdate();
    rowKinds_ = CurrentColumnState().ShownKinds();
    BeginAPITestRun();
}

void TApp_TOOLKelvo::EndCapture() {
    EndAPITestRun();
    Grid_Kelvo.EndUpdate();
}

void TApp_TOOLKelvo::ClearGridCells() {
    Grid_Kelvo.ClearRows(1, 1);
}

void TApp_TOOLKelvo::WriteRecordRow(int32_t index, int32_t flags) {
    const T_Kelvo& record = cycle_.List()[static_cast<size_t>(index)];
    Grid_Kelvo.EditRow(index + 1, [&](std::span<std::wstring> cells) {
        WriteRowTexts(record, flags, rowKinds_, cells);
    });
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
    const unsigned gridStyle =
        (gridFont.bold ? kStyleBold : 0u) | (gridFont.italic ? kStyleItalic : 0u) |
        (gridFont.underline ? kStyleUnderline : 0u) | (gridFont.strikeOut ? kStyleStrikeOut : 0u);
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

    // The grid has selected its font: another is selected only for a styled class name.
    if (row == 0) {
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
    unsigned style = gridStyle;
    if (col == 1) {
        const int64_t flags = TextToInt64(Grid_Kelvo.Cell(0, row));
        style = ClassCellStyle(flags, gridStyle);
        textRect.left += IndentBlankCount(flags) * BlankWidth();
    }
    if (style != gridStyle) ::SelectObject(dc, StyledGridFont(style));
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
