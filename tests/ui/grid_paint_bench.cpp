// Paint cost of the string grid with 50 rows and with 10,000 rows: a full repaint of an 800 × 600
// grid through the owner-draw event, as the main window draws its cells. Only the visible cells
// are drawn, so the two figures should be close.
#include <windows.h>

#include <cstdio>
#include <string>

#include "common/text.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/string_grid.h"

namespace {

constexpr int kPaints = 200;

double MeasurePaintMicroseconds(ui::StringGrid& grid, int rows) {
    grid.SetRowCount(rows);
    for (int r = 1; r < rows; ++r) {
        grid.SetCell(0, r, std::to_wstring(r << 16));
        grid.SetCell(1, r, L"ClassName" + std::to_wstring(r % 97));
        grid.SetCell(2, r, common::FormatW(L"%.8X %d", r * 4099, r * 4099));
        for (int c = 3; c < grid.ColCount(); ++c) grid.SetCell(c, r, L"1600,1200 800x600");
    }
    // Scrolled into the middle, where a slow grid would walk over the rows above.
    grid.SetTopRow(rows / 2);
    for (int i = 0; i < 5; ++i) {
        ::InvalidateRect(grid.Hwnd(), nullptr, FALSE);
        ::UpdateWindow(grid.Hwnd());
    }
    LARGE_INTEGER freq{}, start{}, end{};
    ::QueryPerformanceFrequency(&freq);
    ::QueryPerformanceCounter(&start);
    for (int i = 0; i < kPaints; ++i) {
        ::InvalidateRect(grid.Hwnd(), nullptr, FALSE);
        ::UpdateWindow(grid.Hwnd());
    }
    ::QueryPerformanceCounter(&end);
    const double us = static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 /
                      static_cast<double>(freq.QuadPart) / kPaints;
    std::printf("grid-paint rows=%d paints=%d top_row=%d paint_us=%.1f\n", rows, kPaints,
                grid.TopRow(), us);
    std::fflush(stdout);
    return us;
}

}  // namespace

int main() {
    ui::Form form;
    ui::FormParams params;
    params.caption = L"grid-paint";
    params.x = 0;
    params.y = 0;
    params.clientWidth = 800;
    params.clientHeight = 600;
    form.CreateForm(params);
    form.Show();

    ui::StringGrid grid;
    grid.Create(form.Hwnd(), {0, 0, 800, 600});
    ui::Font font(ui::FontDesc{L"ＭＳ ゴシック", -12, ui::kWindowTextColor, false, false, false,
                               false, SHIFTJIS_CHARSET});
    grid.SetFont(font);
    grid.SetDefaultRowHeight(17);
    grid.SetColCount(13);
    grid.SetColWidth(0, 0);
    for (int c = 1; c < 13; ++c) grid.SetColWidth(c, 90);
    ui::Font bold = font;
    bold.SetStyle(true, false, false, false);
    grid.OnDrawCell = [&](HDC dc, int col, int row, const RECT& rect, ui::GridDrawState state) {
        // As the main window draws: colours, a style for the class name, the text.
        const bool header = row == 0;
        ::SetTextColor(dc, ::GetSysColor(header                        ? COLOR_BTNTEXT
                                         : (state & ui::kCellSelected) ? COLOR_HIGHLIGHTTEXT
                                                                       : COLOR_WINDOWTEXT));
        ::FillRect(dc, &rect,
                   ::GetSysColorBrush(header                        ? COLOR_BTNFACE
                                      : (state & ui::kCellSelected) ? COLOR_HIGHLIGHT
                                                                    : COLOR_WINDOW));
        if (col == 1 && !header && (common::TextToInt64(grid.Cell(0, row)) & 1)) {
            ::SelectObject(dc, bold.Handle());
        }
        RECT text = rect;
        text.left += 2;
        const std::wstring& s = grid.Cell(col, row);
        ::DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &text,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    };
    ui::Application::Instance().ProcessMessages();

    const double small = MeasurePaintMicroseconds(grid, 50);
    const double large = MeasurePaintMicroseconds(grid, 10000);
    std::printf("result grid-paint paint_ratio=%.2f paint50_us=%.1f paint10000_us=%.1f\n",
                large / small, small, large);
    return 0;
}
