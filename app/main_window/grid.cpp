// The grid of the main window: its columns from the column menu, its rows from the records, the
// drawing of every cell, and the sizes of the window that fit it.
#include <windows.h>

#include "app/api_test_window/api_test_window.h"
#include "app/dialogs/app_info.h"
#include "app/main_window/font_metrics.h"
#include "app/rules/grid_rules.h"
#include "app/main_window/main_window.h"
#include "capture/capture_cycle.h"
#include "common/errors.h"
#include "common/text.h"
#include "ui/application.h"
#include "ui/dpi.h"
#include "ui/font_dialog.h"
#include "ui/paint.h"

namespace app {

void MainWindow::SetDefaultColumnWidths() {
    for (size_t i = 0; i < kKinds.size(); ++i)
        columnWidths_[i] = GetFontTextWidth(windowFont_, kKinds[i].widthSample) + Scale(4);
}

ColumnState MainWindow::CurrentColumnState() const {
    ColumnState state;
    for (size_t i = 0; i < kKinds.size(); ++i) {
        state.checked[i] = columnItems_[i]->Checked();
        state.width[i] = columnWidths_[i];
    }
    return state;
}

// Headers, column count and widths change at once; the data cells keep their texts until the
// next capture rewrites every row.
void MainWindow::ApplyColumnChoice() {
    const ColumnLayout layout = BuildColumnLayout(CurrentColumnState(), ApiCaption());
    rowKinds_ = layout.kinds;
    grid_.SetColCount(static_cast<int>(layout.headers.size()));
    for (size_t c = 1; c < layout.headers.size(); ++c) {
        grid_.SetCell(static_cast<int>(c), 0, layout.headers[c]);
        grid_.SetColWidth(static_cast<int>(c), layout.widths[c]);
    }
    grid_.SetColWidth(0, 0);
}

void MainWindow::SetApiCaption() {
    ApplyColumnChoice();
}

std::wstring MainWindow::ApiCaption() {
    const ApiTestWindow* window = tools_.ApiTestIfOpen();
    if (!window) return ApiTestCaption(false, L"", L"");
    return ApiTestCaption(true, window->ApiName(), window->ParamName());
}

// What each record needs of the API-test window is looked up once for a capture.
void MainWindow::BeginCapture() {
    if (ApiTestWindow* window = tools_.ApiTestIfOpen()) window->BeginApiRun();
}

// The capture has published its picture: the view shows it, with the change marks' layout, in
// one repaint; the caption and the path label follow it.
void MainWindow::EndCapture() {
    if (ApiTestWindow* window = tools_.ApiTestIfOpen()) window->EndApiRun();
    try {
        PresentPicture();
    } catch (...) {
        ReportCaptureError(common::CurrentExceptionMessage());
    }
    RefreshPropertiesWindow();
}

void MainWindow::PresentPicture() {
    const capture::Picture& picture = cycle_.Current();
    grid_.BeginUpdate();
    struct EndUpdate {
        ui::StringGrid& grid;
        ~EndUpdate() { grid.EndUpdate(); }
    } endUpdate{grid_};
    rowKinds_ = CurrentColumnState().ShownKinds();
    exeLabel_.SetCaption(picture.exePath);
    baseCaption_ = CaptureCaption(AppTitle(), IsStayOnTop(), picture.point);
    PlanChangeMarks();
    UpdateHighlightAction();
    grid_.Repaint();
}

std::wstring MainWindow::CellText(int col, int row) const {
    if (row == 0 || col == 0) return col < grid_.ColCount() ? grid_.Cell(col, row) : L"";
    if (col < 1 || static_cast<size_t>(col) > rowKinds_.size()) return {};
    const ViewRow view = changeMarks_.RowAt(row);
    return view.record ? RowCellText(rowKinds_[static_cast<size_t>(col) - 1], *view.record)
                       : std::wstring();
}

HFONT MainWindow::StyledGridFont(unsigned style) {
    auto it = styledFonts_.find(style);
    const ui::FontDesc& grid = grid_.GetFont().Desc();
    if (it == styledFonts_.end() || !(it->second.Desc().name == grid.name) ||
        it->second.Height() != grid.height || it->second.Desc().charset != grid.charset) {
        ui::Font font(grid);
        font.SetStyle(style & kStyleBold, style & kStyleItalic, style & kStyleUnderline,
                      style & kStyleStrikeOut);
        it = styledFonts_.insert_or_assign(style, std::move(font)).first;
    }
    return it->second.Handle();
}

int MainWindow::BlankWidth() {
    if (blankWidth_ < 0) blankWidth_ = GetFontTextWidth(windowFont_, L" ");
    return blankWidth_;
}

void MainWindow::DrawGridCell(HDC dc, int col, int row, const RECT& rect, ui::GridDrawState state) {
    const ViewRow view = row > 0 ? changeMarks_.RowAt(row) : ViewRow{};
    std::wstring& text = cellText_;
    if (row == 0) {
        text = grid_.Cell(col, 0);
    } else if (view.record && col >= 1 && static_cast<size_t>(col) <= rowKinds_.size()) {
        WriteRowCellText(rowKinds_[static_cast<size_t>(col) - 1], *view.record, text);
    } else {
        text.clear();
    }
    RECT textRect = rect;
    textRect.left += Scale(2);
    const ui::FontDesc& gridFont = grid_.GetFont().Desc();
    const unsigned gridStyle =
        (gridFont.bold ? kStyleBold : 0u) | (gridFont.italic ? kStyleItalic : 0u) |
        (gridFont.underline ? kStyleUnderline : 0u) | (gridFont.strikeOut ? kStyleStrikeOut : 0u);
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

    // The grid has selected its font: another is selected only for a styled class name.
    if (row == 0) {
        ::SetTextColor(dc, ui::ColorToRGB(ui::kButtonText));
        ui::FillSolidRect(dc, rect, ui::ColorToRGB(ui::kButtonFace));
        SIZE size{};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        if (size.cx <= grid_.ColWidth(col)) format |= DT_CENTER;
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, format);
        return;
    }

    const bool selected = (state & ui::kCellSelected) != 0;
    const ui::Color textColor = selected ? ui::kHighlightTextColor : gridFont.color;
    const ui::Color brushColor = selected ? ui::kHighlightColor : grid_.GetColor();
    unsigned style = gridStyle;
    if (col == 1) style = ClassCellStyle(view.marks, gridStyle);
    COLORREF textRgb = ui::ColorToRGB(textColor);
    COLORREF brushRgb = ui::ColorToRGB(brushColor);
    ChangeMarkColours(col, row, selected, textRgb, brushRgb, style);
    ::SetTextColor(dc, textRgb);
    ui::FillSolidRect(dc, rect, brushRgb);
    if (col == 1) {
        DrawChangeMarkCharacter(dc, row, textRect);
        textRect.left += IndentBlankCount(view.marks.indent) * BlankWidth();
    }
    if (style != gridStyle) ::SelectObject(dc, StyledGridFont(style));
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, format);
}

int32_t MainWindow::ColumnsWidth() const {
    std::vector<int32_t> widths;
    for (int c = 0; c < grid_.ColCount(); ++c) widths.push_back(grid_.ColWidth(c));
    return FitWidth(widths, ui::StringGrid::kGridLineWidth, false);
}

void MainWindow::FitClientWidth() {
    SetClientSizeInWorkArea(*this, ColumnsWidth(), ClientHeight());
}

void MainWindow::FitClientHeight() {
    int32_t h =
        FitHeight(grid_.DefaultRowHeight(), grid_.RowCount(), ui::StringGrid::kGridLineWidth,
                  Scale(kLabelHeight), kBorderHeight, false);
    // A window narrowed to its work area scrolls its columns: the bar would cover the last row.
    if (ColumnsWidth() > ClientWidth()) h += ui::SystemMetricForDpi(SM_CYHSCROLL, Dpi());
    SetClientSizeInWorkArea(*this, ClientWidth(), h);
}

void MainWindow::SizeToFit() {
    cycle_.CaptureNow();
    FitClientWidth();
    FitClientHeight();
}

// From the menu the font dialog chooses the grid font; always, the rows take the height that
// the grid font needs.
void MainWindow::ChooseGridFont(bool fromMenu) {
    if (fromMenu) {
        ui::Font font = grid_.GetFont();
        if (ui::ChooseFontDialog(Hwnd(), font, Dpi())) grid_.SetFont(font);
    }
    grid_.SetDefaultRowHeight(GetFontTextHeight(grid_.GetFont(), L"A", 0) + Scale(4));
}

}  // namespace app
