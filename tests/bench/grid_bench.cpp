// The main window's grid: paint cost with 50 and with 10,000 rows, and the whole tick the user
// waits for (the capture, the API test of every row, the rows written, the paint of the visible
// rows) over 1,000 and 5,000 real windows, against its floor: the bare Win32 queries of the
// capture, the bare call of the same API test for every window, and one paint of the same
// visible cells with bare GDI calls, their texts, fonts and places prepared beforehand.
//
// Tick and floor runs alternate, and the ratio is the median of the ratios of each pair, so that
// a change of the machine's load falls on both alike. At 1,000 windows the tick is also taken
// apart into its phases, each measured on its own.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/api_test_window.h"
#include "app/font_metrics.h"
#include "app/grid_rules.h"
#include "app/main_window.h"
#include "common/text.h"
#include "tests/bench/bench_fixture.h"
#include "tests/bench/bench_util.h"
#include "ui/application.h"
#include "ui/paint.h"
#include "winsys/system_library.h"

namespace {

constexpr TPoint kCursor{1200, 300};

void FillRows(ui::StringGrid& grid, int rows) {
    grid.SetRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        grid.SetCell(0, r, std::to_wstring(((r % 5) << 16) | (r % 7)));
        for (int c = 1; c < grid.ColCount(); ++c)
            grid.SetCell(c, r, L"Cell " + std::to_wstring(r) + L"," + std::to_wstring(c));
    }
}

void Repaint(HWND hwnd) { RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

double PaintMs(ui::StringGrid& grid) {
    return bench::MedianMs(15, [&] { Repaint(grid.hwnd()); });
}

// What the floor's paint draws: every visible cell of the grid with its text, font, colours
// and text rectangle as the grid's drawing gives them, and the grid lines.
struct PreparedCell {
    RECT rect;
    RECT textRect;
    HFONT font;
    COLORREF color;
    COLORREF back;
    UINT format;
    std::wstring text;
};

struct PreparedPaint {
    COLORREF background = 0;
    std::vector<std::pair<RECT, COLORREF>> lines;
    std::vector<PreparedCell> cells;
};

// The grid font in the four styles of the class-name column, and the blank that indents it.
struct GridFonts {
    explicit GridFonts(const ui::Font& grid) : plain(grid), bold(grid), underline(grid), strike(grid) {
        const ui::FontDesc& d = grid.Desc();
        bold.SetStyle(true, false, false, false);
        underline.SetStyle(false, false, true, false);
        strike.SetStyle(false, false, false, true);
        gridStyle = (d.bold ? app::kStyleBold : 0u) | (d.italic ? app::kStyleItalic : 0u) |
                    (d.underline ? app::kStyleUnderline : 0u) |
                    (d.strikeOut ? app::kStyleStrikeOut : 0u);
    }
    HFONT For(unsigned style) const {
        if (style == gridStyle) return plain.Handle();
        if (style == app::kStyleBold) return bold.Handle();
        if (style == app::kStyleUnderline) return underline.Handle();
        return strike.Handle();
    }
    ui::Font plain, bold, underline, strike;
    unsigned gridStyle = 0;
};

PreparedPaint Prepare(ui::StringGrid& grid, const GridFonts& fonts, int blankWidth) {
    PreparedPaint p;
    p.background = ui::ColorToRGB(grid.GetColor());
    const ui::GridGeometry g = grid.Geometry();
    const auto cols = g.VisibleCols();
    const auto rows = g.VisibleRows();
    RECT client{};
    GetClientRect(grid.hwnd(), &client);
    const int right = std::min<int>(client.right, cols.back().start + cols.back().size + 1);
    const int bottom = std::min<int>(client.bottom, rows.back().start + rows.back().size + 1);
    const COLORREF line = ui::ColorToRGB(ui::clSilver);
    const COLORREF fixedLine = ui::ColorToRGB(ui::clBlack);
    for (const auto& c : cols)
        p.lines.push_back({{c.start + c.size, 0, c.start + c.size + 1, bottom},
                           c.index == 0 ? fixedLine : line});
    for (const auto& r : rows)
        p.lines.push_back({{0, r.start + r.size, right, r.start + r.size + 1},
                           r.index == 0 ? fixedLine : line});
    HDC dc = GetDC(grid.hwnd());
    for (const auto& r : rows) {
        const int64_t flags = r.index > 0 ? TextToInt64(grid.Cell(0, r.index)) : 0;
        for (const auto& c : cols) {
            PreparedCell cell;
            cell.rect = {c.start, r.start, c.start + c.size, r.start + r.size};
            if (IsRectEmpty(&cell.rect)) continue;
            cell.textRect = cell.rect;
            cell.textRect.left += 2;
            cell.text = grid.Cell(c.index, r.index);
            cell.format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
            cell.font = fonts.plain.Handle();
            if (r.index == 0) {
                cell.color = ui::ColorToRGB(ui::clBtnText);
                cell.back = ui::ColorToRGB(ui::clBtnFace);
                SelectObject(dc, cell.font);
                SIZE size{};
                GetTextExtentPoint32W(dc, cell.text.c_str(), static_cast<int>(cell.text.size()),
                                      &size);
                if (size.cx <= c.size) cell.format |= DT_CENTER;
            } else {
                cell.color = ui::ColorToRGB(grid.GetFont().GetColor());
                cell.back = p.background;
                if (c.index == 1) {
                    cell.font = fonts.For(app::ClassCellStyle(flags, fonts.gridStyle));
                    cell.textRect.left += app::IndentBlankCount(flags) * blankWidth;
                }
            }
            p.cells.push_back(std::move(cell));
        }
    }
    ReleaseDC(grid.hwnd(), dc);
    return p;
}

// A plain window that paints the prepared cells with the bare calls: one fill for the area, one
// per line, one fill and one DrawTextW per cell, a font selected when it changes.
const PreparedPaint* g_prepared = nullptr;

LRESULT CALLBACK FloorPaintProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ERASEBKGND) return 1;
    if (msg != WM_PAINT) return DefWindowProcW(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (g_prepared) {
        ui::FillSolidRect(dc, ps.rcPaint, g_prepared->background);
        for (const auto& [rc, color] : g_prepared->lines) ui::FillSolidRect(dc, rc, color);
        SetBkMode(dc, TRANSPARENT);
        HFONT current = nullptr;
        for (const PreparedCell& cell : g_prepared->cells) {
            if (cell.font != current) SelectObject(dc, current = cell.font);
            SetTextColor(dc, cell.color);
            ui::FillSolidRect(dc, cell.rect, cell.back);
            RECT text = cell.textRect;
            DrawTextW(dc, cell.text.c_str(), static_cast<int>(cell.text.size()), &text,
                      cell.format);
        }
    }
    EndPaint(hwnd, &ps);
    return 0;
}

UniqueWindow CreateFloorPaintWindow(int x, int y, int width, int height) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = FloorPaintProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KelvoBenchFloorPaint";
    RegisterClassW(&wc);
    return UniqueWindow(CreateWindowExW(0, wc.lpszClassName, L"floor", WS_POPUP | WS_VISIBLE, x, y,
                                        width, height, nullptr, nullptr, wc.hInstance, nullptr));
}

// The bare call of the API test the benchmark selects: DwmGetWindowAttribute for
// DWMWA_NCRENDERING_ENABLED, through an entry point resolved once.
using DwmFn = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);

struct TickFigures {
    double tick = 0;
    double floor = 0;
    double ratio = 0;
    size_t rows = 0;
};

TickFigures MeasureTicks(app::TApp_TOOLKelvo& window, HWND floorWindow, const GridFonts& fonts,
                         int blankWidth, const winsys::SystemFunction<DwmFn>& dwm, HWND top,
                         int runs) {
    ui::StringGrid& grid = window.Grid();
    auto apiCall = [&](HWND h) -> size_t {
        uint32_t value = 0;
        return dwm ? static_cast<size_t>(dwm(h, 1, &value, sizeof value)) + value : 0;
    };
    auto tick = [&] {
        window.CaptureNow();
        Repaint(grid.hwnd());
    };
    volatile size_t sink = 0;
    auto floor = [&] {
        sink = sink + bench::CaptureFloor(top, {kCursor.X, kCursor.Y}, apiCall);
        Repaint(floorWindow);
    };
    tick();
    const PreparedPaint prepared = Prepare(grid, fonts, blankWidth);
    g_prepared = &prepared;
    floor();
    std::vector<double> ticks, floors, ratios;
    for (int i = 0; i < runs; ++i) {
        ticks.push_back(bench::TimeMs(tick));
        floors.push_back(bench::TimeMs(floor));
        ratios.push_back(ticks.back() / floors.back());
    }
    g_prepared = nullptr;
    return {bench::Median(ticks), bench::Median(floors), bench::Median(ratios),
            window.Records().size()};
}

// The tick taken apart, each phase on its own: the capture alone, the capture with the API test
// of every record, the whole tick without its paint (rows written), and the paint.
void PrintPhases(app::TApp_TOOLKelvo& window, int runs) {
    bench::NullHost bare;
    CaptureCycle bareCycle(bare);
    bench::NullHost withApi([](HWND h, TPoint pt) { return app::GetAPITestText(h, pt); });
    CaptureCycle apiCycle(withApi);
    HWND grid = window.Grid().hwnd();
    std::vector<double> capture, api, rows, paint;
    for (int i = 0; i < runs; ++i) {
        capture.push_back(bench::TimeMs([&] { bareCycle.CaptureNow(); }));
        api.push_back(bench::TimeMs([&] { apiCycle.CaptureNow(); }));
        rows.push_back(bench::TimeMs([&] { window.CaptureNow(); }));
        paint.push_back(bench::TimeMs([&] { Repaint(grid); }));
    }
    const double n = static_cast<double>(window.Records().size());
    const double c = bench::Median(capture), a = bench::Median(api), r = bench::Median(rows),
                 p = bench::Median(paint);
    std::printf("phases over %.0f rows: capture %.2f ms, API tests +%.2f ms (%.2f us/row), "
                "rows written +%.2f ms (%.2f us/row), paint %.2f ms\n",
                n, c, a - c, (a - c) * 1000 / n, r - a, (r - a) * 1000 / n, p);
}

// The benchmark's own settings file would carry one run's choices into the next.
void ForgetSettings() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring ini = path;
    ini = ini.substr(0, ini.rfind(L'.')) + L".ini";
    DeleteFileW(ini.c_str());
}

}  // namespace

int main() {
    ForgetSettings();
    ui::Application::Instance().SetTitle(app::kAppTitle);
    app::TApp_TOOLKelvo window;
    window.FormCreate();
    window.Show();
    window.FindAction(L"Action_Capture_Pause")->Execute();  // no timer ticks in the way
    SetWindowPos(window.hwnd(), nullptr, 0, 0, 900, 500, SWP_NOZORDER);
    testing_support::PumpFor(200);
    ui::StringGrid& grid = window.Grid();

    FillRows(grid, 50);
    const double paint50 = PaintMs(grid);
    FillRows(grid, 10000);
    grid.SetTopRow(5000);
    const double paint10000 = PaintMs(grid);
    std::printf("paint: 50 rows %.3f ms, 10,000 rows %.3f ms, ratio %.2f\n", paint50, paint10000,
                paint10000 / paint50);

    // The API test every row runs, and its column shown, as a user watching it would have it.
    app::App_TOOL_APITest->ApiList().SetItemIndex(0);
    app::App_TOOL_APITest->ComboBox_APISelect();
    app::App_TOOL_APITest->ParamList().SetItemIndex(0);
    app::App_TOOL_APITest->ComboBox_APIParamSelect();
    ui::MenuItem& apiColumn = *window.ColumnMenu().Items().back();
    if (!apiColumn.Checked()) apiColumn.Click();
    std::printf("API test: %ls\n", window.GetAPICaption().c_str());

    RECT client{};
    GetClientRect(grid.hwnd(), &client);
    UniqueWindow floorWindow = CreateFloorPaintWindow(0, 510, client.right, client.bottom);
    const GridFonts fonts(grid.GetFont());
    ui::FontDesc windowFont;
    windowFont.name = L"ＭＳ ゴシック";
    windowFont.height = -13;
    windowFont.charset = SHIFTJIS_CHARSET;
    const int blankWidth = app::GetFontTextWidth(ui::Font(windowFont), L" ");
    const winsys::SystemFunction<DwmFn> dwm(L"Dwmapi.dll", "DwmGetWindowAttribute");

    const int sizes[] = {1000, 5000};
    TickFigures figures[2];
    for (int s = 0; s < 2; ++s) {
        bench::Fixture fixture = bench::BuildFixture(sizes[s]);
        SetWindowPos(fixture.top.get(), HWND_TOPMOST, 950, 50, 800, 600, SWP_NOACTIVATE);
        testing_support::PumpFor(300);
        SetCursorPos(kCursor.X, kCursor.Y);
        testing_support::PumpFor(100);
        window.CaptureNow();
        if (s == 0) PrintPhases(window, 7);
        figures[s] = MeasureTicks(window, floorWindow.get(), fonts, blankWidth, dwm,
                                  fixture.top.get(), s == 0 ? 15 : 7);
        const TickFigures& f = figures[s];
        std::printf("N=%5d rows=%zu tick=%8.2f ms floor=%8.2f ms ratio=%.3f (%.1f us/row above "
                    "the floor)\n",
                    sizes[s], f.rows, f.tick, f.floor, f.ratio,
                    (f.tick - f.floor) * 1000 / static_cast<double>(f.rows));
        std::fflush(stdout);
    }
    std::printf("result grid paint_ratio=%.2f tick_ratio=%.3f tick1000_ms=%.2f floor1000_ms=%.2f "
                "tick_ratio5000=%.3f tick5000_ms=%.2f floor5000_ms=%.2f paint50_ms=%.3f "
                "paint10000_ms=%.3f\n",
                paint10000 / paint50, figures[0].ratio, figures[0].tick, figures[0].floor,
                figures[1].ratio, figures[1].tick, figures[1].floor, paint50, paint10000);
    return 0;
}
