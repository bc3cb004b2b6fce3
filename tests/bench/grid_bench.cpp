// The main window's grid: paint cost with 50 and with 10,000 rows, and the whole tick the user
// waits for (the capture, the API test of every row, the rows written, the paint of the visible
// rows) over 1,000 and 5,000 real windows, against its floor: the bare Win32 queries of the
// capture, the bare call of the same API test for every window, and one paint of the same
// visible cells with bare GDI calls, their texts, fonts and places prepared beforehand. The
// windows are the benchmark's own; the tick over 1,000 windows of another program (the fixture
// program) follows, as it runs in real use, without and with the properties window open.
//
// Tick and floor runs alternate, and the ratio is the median of the ratios of each pair, so that
// a change of the machine's load falls on both alike. The tick is also taken apart into its
// phases, each measured on its own beside its share of the floor.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/api_test_window/api_test_window.h"
#include "app/main_window/font_metrics.h"
#include "app/rules/grid_rules.h"
#include "app/main_window/main_window.h"
#include "app/properties_window/properties_window.h"
#include "common/text.h"
#include "tests/bench/bench_fixture.h"
#include "tests/bench/bench_util.h"
#include "tests/bench/properties_floor.h"
#include "ui/application.h"
#include "ui/paint.h"
#include "winsys/system_library.h"

namespace {

constexpr common::Point kCursor{1200, 300};

void FillRows(ui::StringGrid& grid, int rows) {
    grid.SetRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c < grid.ColCount(); ++c)
            grid.SetCell(c, r, L"Cell " + std::to_wstring(r) + L"," + std::to_wstring(c));
    }
}

void Repaint(HWND hwnd) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

double PaintMs(ui::StringGrid& grid) {
    return bench::MedianMs(15, [&] { Repaint(grid.Hwnd()); });
}

// What the floor's paint draws: every visible cell of the grid with its text, font, colours
// and text rectangle as the grid's drawing gives them (the selected cell's colours aside), and
// the grid lines.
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

// The grid font in the styles the class-name column shows.
struct GridFonts {
    explicit GridFonts(const ui::Font& grid)
        : plain(grid), bold(grid), underline(grid), strike(grid) {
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

PreparedPaint Prepare(app::MainWindow& window, const GridFonts& fonts, int blankWidth) {
    ui::StringGrid& grid = window.Grid();
    PreparedPaint p;
    p.background = ui::ColorToRGB(grid.GetColor());
    const ui::GridGeometry g = grid.Geometry();
    const auto cols = g.VisibleCols();
    const auto rows = g.VisibleRows();
    RECT client{};
    GetClientRect(grid.Hwnd(), &client);
    const int right = std::min<int>(client.right, cols.back().start + cols.back().size + 1);
    const int bottom = std::min<int>(client.bottom, rows.back().start + rows.back().size + 1);
    const COLORREF line = ui::ColorToRGB(ui::kSilver);
    const COLORREF fixedLine = ui::ColorToRGB(ui::kBlack);
    for (const auto& c : cols)
        p.lines.push_back(
            {{c.start + c.size, 0, c.start + c.size + 1, bottom}, c.index == 0 ? fixedLine : line});
    for (const auto& r : rows)
        p.lines.push_back(
            {{0, r.start + r.size, right, r.start + r.size + 1}, r.index == 0 ? fixedLine : line});
    HDC dc = GetDC(grid.Hwnd());
    for (const auto& r : rows) {
        const capture::RowMarks marks =
            r.index > 0 ? window.Changes().RowAt(r.index).marks : capture::RowMarks{};
        for (const auto& c : cols) {
            PreparedCell cell;
            cell.rect = {c.start, r.start, c.start + c.size, r.start + r.size};
            if (IsRectEmpty(&cell.rect)) continue;
            cell.textRect = cell.rect;
            cell.textRect.left += 2;
            cell.text = window.CellText(c.index, r.index);
            cell.format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
            cell.font = fonts.plain.Handle();
            if (r.index == 0) {
                cell.color = ui::ColorToRGB(ui::kButtonText);
                cell.back = ui::ColorToRGB(ui::kButtonFace);
                SelectObject(dc, cell.font);
                SIZE size{};
                GetTextExtentPoint32W(dc, cell.text.c_str(), static_cast<int>(cell.text.size()),
                                      &size);
                if (size.cx <= c.size) cell.format |= DT_CENTER;
            } else {
                cell.color = ui::ColorToRGB(grid.GetFont().GetColor());
                cell.back = p.background;
                if (c.index == 1) {
                    cell.font = fonts.For(app::ClassCellStyle(marks, fonts.gridStyle));
                    cell.textRect.left += app::IndentBlankCount(marks.indent) * blankWidth;
                }
            }
            p.cells.push_back(std::move(cell));
        }
    }
    ReleaseDC(grid.Hwnd(), dc);
    return p;
}

// A plain window that paints the prepared cells with the bare calls: one fill for the area, one
// per line, one fill and one DrawTextW per cell, a font selected when it changes. As the grid
// does, it draws into a back buffer (a memory DC and bitmap of the client's size, kept between
// paints) and copies the painted part to the window once.
const PreparedPaint* g_prepared = nullptr;

struct FloorBuffer {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    int width = 0;
    int height = 0;

    HDC Prepare(HDC reference, int w, int h) {
        if (!dc) dc = CreateCompatibleDC(reference);
        if (!bitmap || w > width || h > height) {
            if (old) SelectObject(dc, old);
            if (bitmap) DeleteObject(bitmap);
            bitmap = CreateCompatibleBitmap(reference, w, h);
            old = SelectObject(dc, bitmap);
            width = w;
            height = h;
        }
        return dc;
    }
    ~FloorBuffer() {
        if (old) SelectObject(dc, old);
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
    }
};
FloorBuffer g_floorBuffer;

LRESULT CALLBACK FloorPaintProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ERASEBKGND) return 1;
    if (msg != WM_PAINT) return DefWindowProcW(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC target = BeginPaint(hwnd, &ps);
    RECT client{};
    GetClientRect(hwnd, &client);
    HDC dc = g_prepared ? g_floorBuffer.Prepare(target, client.right, client.bottom) : nullptr;
    if (dc) {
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
        BitBlt(target, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
               ps.rcPaint.bottom - ps.rcPaint.top, dc, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
    }
    EndPaint(hwnd, &ps);
    return 0;
}

// The window the floor paints: like the grid, a child of a top-level window, of the grid's size
// and with the grid's scroll bars, so that the window system's share of a paint is the same.
struct FloorPaintWindow {
    common::UniqueWindow host;
    HWND paint = nullptr;
};

FloorPaintWindow CreateFloorPaintWindow(HWND like, int x, int y) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = FloorPaintProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KelvoBenchFloorPaint";
    RegisterClassW(&wc);
    RECT rc{};
    GetWindowRect(like, &rc);
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    FloorPaintWindow w;
    w.host = testing_support::CreateTestWindow(
        {.rect = {x, y, x + width, y + height}, .text = L"floor"});
    const LONG bars = GetWindowLongW(like, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL);
    w.paint = CreateWindowExW(0, wc.lpszClassName, L"", WS_CHILD | WS_VISIBLE | bars, 0, 0, width,
                              height, w.host.get(), nullptr, wc.hInstance, nullptr);
    for (int bar : {SB_VERT, SB_HORZ}) {
        if (!(bars & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) continue;
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, 100, 10,
                      0};
        SetScrollInfo(w.paint, bar, &si, TRUE);
    }
    testing_support::PumpMessages();
    return w;
}

// The bare call of the API test the benchmark selects: DwmGetWindowAttribute for
// DWMWA_NCRENDERING_ENABLED, through an entry point resolved once.
using DwmFn = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);

struct TickFigures {
    double tick = 0;
    double floor = 0;
    double ratio = 0;
    double ratioMin = 0;
    double ratioMax = 0;
    double usPerRowAbove = 0;  // the median over the same pairs as the ratio
    size_t rows = 0;
};

// Ticks of the main window over one fixture beside their floor.
class TickBench {
  public:
    TickBench(app::MainWindow& window, const GridFonts& fonts, int blankWidth, HWND top)
        : window_(window), top_(top) {
        HoldDwmapi();
        Tick();
        floor_ = CreateFloorPaintWindow(window.Grid().Hwnd(), 0, 510);
        floorWindow_ = floor_.paint;
        prepared_ = Prepare(window, fonts, blankWidth);
        g_prepared = &prepared_;
        Floor();
    }
    ~TickBench() { g_prepared = nullptr; }

    // Work the floor does after the capture's, such as the bare queries of a properties read.
    void SetExtraFloor(std::function<size_t()> work) { extraFloor_ = std::move(work); }

    // Tick and floor in turn, each going first every other time, so that what one run leaves
    // for the next to handle touches both alike.
    TickFigures Measure(int runs) {
        std::vector<double> ticks, floors, ratios, above;
        const double rows = static_cast<double>(Rows());
        for (int i = 0; i < runs; ++i) {
            double tick = 0, floor = 0;
            auto runTick = [&] { tick = bench::TimeMs([&] { Tick(); }); };
            auto runFloor = [&] { floor = bench::TimeMs([&] { Floor(); }); };
            if (i % 2 == 0) {
                runTick();
                runFloor();
            } else {
                runFloor();
                runTick();
            }
            ticks.push_back(tick);
            floors.push_back(floor);
            ratios.push_back(tick / floor);
            above.push_back((tick - floor) * 1000 / rows);
        }
        return {bench::Median(ticks),
                bench::Median(floors),
                bench::Median(ratios),
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()),
                bench::Median(above),
                Rows()};
    }

    // The tick taken apart, each phase beside its own floor, all in turn: the capture alone,
    // the API test of every record, the rows written into the grid (whose floor is nothing), and
    // the paint.
    void PrintPhases(int runs) {
        bench::NullHost bare;
        capture::CaptureCycle bareCycle(bare);
        app::ApiTestWindow& api = window_.Tools().ApiTest();
        bench::NullHost withApi([&api](HWND h, common::Point pt) { return api.RunApiTest(h, pt); });
        capture::CaptureCycle apiCycle(withApi);
        const HWND grid = window_.Grid().Hwnd();
        enum { kCapture, kCaptureFloor, kApi, kApiFloor, kRows, kPaint, kPaintFloor, kCount };
        std::vector<double> t[kCount];
        for (int i = 0; i < runs; ++i) {
            t[kCapture].push_back(bench::TimeMs([&] { bareCycle.CaptureNow(); }));
            t[kCaptureFloor].push_back(bench::TimeMs([&] { sink_ = sink_ + CaptureFloor({}); }));
            t[kApi].push_back(bench::TimeMs([&] {
                api.BeginApiRun();  // as the main window's capture runs them
                apiCycle.CaptureNow();
                api.EndApiRun();
            }));
            t[kApiFloor].push_back(bench::TimeMs(
                [&] { sink_ = sink_ + CaptureFloor([&](HWND h) { return Api(h); }); }));
            t[kRows].push_back(bench::TimeMs([&] { window_.CaptureNow(); }));
            t[kPaint].push_back(bench::TimeMs([&] { UpdateWindow(grid); }));
            t[kPaintFloor].push_back(bench::TimeMs([&] { Repaint(floorWindow_); }));
        }
        double m[kCount];
        for (int k = 0; k < kCount; ++k) m[k] = bench::Median(t[k]);
        const double n = static_cast<double>(Rows());
        auto perRow = [n](double ms) { return ms * 1000 / n; };
        std::printf("phases over %.0f rows (us per row, ours / floor):\n", n);
        std::printf("  capture     %7.2f / %7.2f\n", perRow(m[kCapture]), perRow(m[kCaptureFloor]));
        std::printf("  API tests   %7.2f / %7.2f\n", perRow(m[kApi] - m[kCapture]),
                    perRow(m[kApiFloor] - m[kCaptureFloor]));
        std::printf("  rows        %7.2f / %7.2f\n", perRow(m[kRows] - m[kApi]), 0.0);
        std::printf("  paint       %7.2f / %7.2f  (%.2f ms / %.2f ms a paint)\n", perRow(m[kPaint]),
                    perRow(m[kPaintFloor]), m[kPaint], m[kPaintFloor]);
    }

    // The floor calls DwmGetWindowAttribute through an entry point resolved once, so the process
    // keeps Dwmapi.dll loaded throughout, as a themed program on Windows has it loaded by its
    // visual-styles library; a capture's own load of it is then a reference count. Under Wine
    // nothing else keeps the library, and every capture loads and frees it: that cost is shown
    // apart, measured with the library released between ticks.
    void PrintLibraryLoad(int runs) {
        std::vector<double> held, loaded;
        for (int i = 0; i < runs; ++i) {
            held.push_back(bench::TimeMs([&] { Tick(); }));
            dwm_.reset();
            loaded.push_back(bench::TimeMs([&] { Tick(); }));
            HoldDwmapi();
        }
        std::printf("a tick with Dwmapi.dll not loaded beforehand: +%.2f ms (%.2f ms / %.2f ms)\n",
                    bench::Median(loaded) - bench::Median(held), bench::Median(loaded),
                    bench::Median(held));
    }

  private:
    void HoldDwmapi() { dwm_.emplace(L"Dwmapi.dll", "DwmGetWindowAttribute"); }
    size_t Rows() const { return window_.Records().size(); }
    // The capture asks for the repaint of what it changed; the paint follows at once, as the
    // next message would bring it.
    void Tick() {
        window_.CaptureNow();
        UpdateWindow(window_.Grid().Hwnd());
    }
    size_t Api(HWND h) const {
        uint32_t value = 0;
        return *dwm_ ? static_cast<size_t>((*dwm_)(h, 1, &value, sizeof value)) + value : 0;
    }
    size_t CaptureFloor(const std::function<size_t(HWND)>& perWindow) const {
        return bench::CaptureFloor(top_, {kCursor.x, kCursor.y}, perWindow);
    }
    void Floor() {
        sink_ = sink_ + CaptureFloor([&](HWND h) { return Api(h); });
        if (extraFloor_) sink_ = sink_ + extraFloor_();
        Repaint(floorWindow_);
    }

    app::MainWindow& window_;
    FloorPaintWindow floor_;
    HWND floorWindow_ = nullptr;
    std::optional<winsys::SystemFunction<DwmFn>> dwm_;
    HWND top_;
    PreparedPaint prepared_;
    std::function<size_t()> extraFloor_;
    volatile size_t sink_ = 0;
};

struct OtherProcessFigures {
    TickFigures plain;       // the ticks over the fixture program's window
    TickFigures properties;  // the same with the properties window open
    bool ok = false;
};

// The tick over another program's window, as in real use: the fixture program's window of 1,000
// descendants, first as it is, then with the properties window open. Each capture then ends
// with a read of the shown window (the selected row: the fixture's top-level window), whose bare
// queries (properties_floor.h) the floor makes too.
OtherProcessFigures MeasureOtherProcess(app::MainWindow& window, const GridFonts& fonts,
                                        int blankWidth) {
    constexpr int kWindows = 1000;
    OtherProcessFigures out;
    testing_support::ChildProcess fixture(
        L"\"" + testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") + L"\" --many " +
        std::to_wstring(kWindows));
    const HWND top = testing_support::WaitForWindow(L"KelvoFixture", L"Fixture Many", 20000);
    auto descendants = [top] {
        int n = 0;
        EnumChildWindows(
            top, [](HWND, LPARAM p) { return ++*reinterpret_cast<int*>(p), TRUE; },
            reinterpret_cast<LPARAM>(&n));
        return n;
    };
    for (int i = 0; top && i < 200 && descendants() < kWindows; ++i) Sleep(50);
    if (!top || descendants() != kWindows) {
        std::printf("error: the fixture program's window of %d descendants did not come\n",
                    kWindows);
        return out;
    }
    SetWindowPos(top, HWND_TOPMOST, 950, 50, 800, 600, SWP_NOACTIVATE);
    testing_support::PumpFor(300);
    SetCursorPos(kCursor.x, kCursor.y);
    testing_support::PumpFor(100);
    TickBench ticks(window, fonts, blankWidth, top);
    out.plain = ticks.Measure(25);
    std::printf(
        "N=%5d in another process: tick=%8.2f ms floor=%8.2f ms ratio=%.3f (pairs %.3f to "
        "%.3f)\n",
        kWindows, out.plain.tick, out.plain.floor, out.plain.ratio, out.plain.ratioMin,
        out.plain.ratioMax);
    std::fflush(stdout);

    ui::Action& properties = window.ActionOf(app::MainAction::Properties);
    properties.Execute();
    testing_support::PumpFor(100);
    const app::PropertiesWindow* propertiesWindow = window.Tools().PropertiesIfOpen();
    const HWND shown = propertiesWindow ? propertiesWindow->ShownWindow() : nullptr;
    DWORD pid = 0;
    GetWindowThreadProcessId(shown, &pid);
    if (!shown || pid == GetCurrentProcessId()) {
        std::printf("error: the properties window shows no window of another process\n");
        properties.Execute();
        return out;
    }
    const bench::PropertiesFloor propertiesFloor;
    ticks.SetExtraFloor([&] { return propertiesFloor.Run(shown); });
    out.properties = ticks.Measure(25);
    properties.Execute();
    std::printf(
        "N=%5d in another process, with the properties window (of 0x%08llX): tick=%8.2f ms "
        "floor=%8.2f ms ratio=%.3f (pairs %.3f to %.3f)\n",
        kWindows, static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(shown)),
        out.properties.tick, out.properties.floor, out.properties.ratio, out.properties.ratioMin,
        out.properties.ratioMax);
    std::fflush(stdout);
    out.ok = out.plain.rows == kWindows + 1 && out.properties.rows == kWindows + 1;
    if (!out.ok) std::printf("error: the ticks did not capture %d rows\n", kWindows + 1);
    return out;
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
    app::ToolWindows tools;
    app::MainWindow window(tools);
    window.Initialize();
    window.Show();
    window.ActionOf(app::MainAction::Pause).Execute();  // no timer ticks in the way
    SetWindowPos(window.Hwnd(), nullptr, 0, 0, 900, 500, SWP_NOZORDER);
    testing_support::PumpFor(200);
    ui::StringGrid& grid = window.Grid();

    double paint50 = 0, paint10000 = 0;
    // The grid's own paint, whatever its owner draws: a grid of the main window's size and
    // columns with texts of its own, drawn by the grid's default drawing.
    {
        const common::UniqueWindow host =
            testing_support::CreateTestWindow({.rect = {0, 0, 900, 500}, .text = L"grid paint"});
        ui::StringGrid texts;
        RECT client{};
        GetClientRect(grid.Hwnd(), &client);
        texts.Create(host.get(), client);
        texts.SetColCount(grid.ColCount());
        for (int c = 0; c < grid.ColCount(); ++c) texts.SetColWidth(c, grid.ColWidth(c));
        texts.SetDefaultRowHeight(grid.DefaultRowHeight());
        texts.SetFont(grid.GetFont());
        ShowWindow(texts.Hwnd(), SW_SHOWNA);
        testing_support::PumpFor(100);
        FillRows(texts, 50);
        paint50 = PaintMs(texts);
        FillRows(texts, 10000);
        texts.SetTopRow(5000);
        paint10000 = PaintMs(texts);
    }
    std::printf("paint: 50 rows %.3f ms, 10,000 rows %.3f ms, ratio %.2f\n", paint50, paint10000,
                paint10000 / paint50);

    // The API test every row runs, and its column shown, as a user watching it would have it.
    tools.ApiTest().ApiList().SetItemIndex(0);
    tools.ApiTest().OnApiSelected();
    tools.ApiTest().ParamList().SetItemIndex(0);
    tools.ApiTest().OnParamSelected();
    ui::MenuItem& apiColumn = *window.ColumnMenu().Items().back();
    if (!apiColumn.Checked()) apiColumn.Click();
    std::printf("API test: %ls\n", window.ApiCaption().c_str());

    const GridFonts fonts(grid.GetFont());
    ui::FontDesc windowFont;
    windowFont.name = L"ＭＳ ゴシック";
    windowFont.height = -13;
    windowFont.charset = SHIFTJIS_CHARSET;
    const int blankWidth = app::GetFontTextWidth(ui::Font(windowFont), L" ");

    const int sizes[] = {1000, 5000};
    TickFigures figures[2];
    for (int s = 0; s < 2; ++s) {
        bench::Fixture fixture = bench::BuildFixture(sizes[s]);
        SetWindowPos(fixture.top.get(), HWND_TOPMOST, 950, 50, 800, 600, SWP_NOACTIVATE);
        testing_support::PumpFor(300);
        SetCursorPos(kCursor.x, kCursor.y);
        testing_support::PumpFor(100);
        TickBench ticks(window, fonts, blankWidth, fixture.top.get());
        ticks.PrintPhases(7);
        if (s == 0) ticks.PrintLibraryLoad(7);
        figures[s] = ticks.Measure(s == 0 ? 41 : 25);
        const TickFigures& f = figures[s];
        std::printf(
            "N=%5d rows=%zu tick=%8.2f ms floor=%8.2f ms ratio=%.3f (pairs %.3f to %.3f; "
            "%.1f us/row above the floor)\n",
            sizes[s], f.rows, f.tick, f.floor, f.ratio, f.ratioMin, f.ratioMax, f.usPerRowAbove);
        std::fflush(stdout);
        if (f.rows != static_cast<size_t>(sizes[s]) + 1) {
            std::printf("error: the tick captured %zu rows, not %d\n", f.rows, sizes[s] + 1);
            return 1;
        }
    }
    const OtherProcessFigures other = MeasureOtherProcess(window, fonts, blankWidth);
    if (!other.ok) return 1;
    std::printf(
        "result grid paint_ratio=%.2f tick_ratio=%.3f tick_ratio_min=%.3f "
        "tick_ratio_max=%.3f tick1000_ms=%.2f floor1000_ms=%.2f tick_ratio5000=%.3f "
        "tick_ratio5000_min=%.3f tick_ratio5000_max=%.3f tick5000_ms=%.2f "
        "floor5000_ms=%.2f us_per_row_above1000=%.2f us_per_row_above5000=%.2f "
        "paint50_ms=%.3f paint10000_ms=%.3f tick_ratio_other_process=%.3f "
        "tick_ratio_properties=%.3f tick_properties_ms=%.2f floor_properties_ms=%.2f\n",
        paint10000 / paint50, figures[0].ratio, figures[0].ratioMin, figures[0].ratioMax,
        figures[0].tick, figures[0].floor, figures[1].ratio, figures[1].ratioMin,
        figures[1].ratioMax, figures[1].tick, figures[1].floor, figures[0].usPerRowAbove,
        figures[1].usPerRowAbove, paint50, paint10000, other.plain.ratio, other.properties.ratio,
        other.properties.tick, other.properties.floor);
    return 0;
}
