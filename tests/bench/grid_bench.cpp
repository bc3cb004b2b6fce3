// The main window's grid: paint cost with 50 and with 10,000 rows, and one full tick (capture,
// rows written, paint) over a 1,000-window fixture beside the capture alone.
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/main_window.h"
#include "tests/bench/bench_fixture.h"
#include "tests/bench/bench_util.h"
#include "ui/application.h"

namespace {

void FillRows(ui::StringGrid& grid, int rows) {
    grid.SetRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        grid.SetCell(0, r, std::to_wstring(((r % 5) << 16) | (r % 7)));
        for (int c = 1; c < grid.ColCount(); ++c)
            grid.SetCell(c, r, L"Cell " + std::to_wstring(r) + L"," + std::to_wstring(c));
    }
}

double PaintMs(ui::StringGrid& grid) {
    return bench::MedianMs(15, [&] {
        RedrawWindow(grid.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    });
}

}  // namespace

int main() {
    ui::Application::Instance().SetTitle(app::kAppTitle);
    app::TApp_TOOLKelvo window;
    window.FormCreate();
    window.Show();
    window.FindAction(L"Action_Capture_Pause")->Execute();  // no timer ticks in the way
    SetWindowPos(window.hwnd(), nullptr, 0, 0, 900, 640, SWP_NOZORDER);
    testing_support::PumpFor(200);
    ui::StringGrid& grid = window.Grid();

    FillRows(grid, 50);
    const double paint50 = PaintMs(grid);
    FillRows(grid, 10000);
    grid.SetTopRow(5000);
    const double paint10000 = PaintMs(grid);
    std::printf("paint: 50 rows %.3f ms, 10,000 rows %.3f ms, ratio %.2f\n", paint50, paint10000,
                paint10000 / paint50);

    bench::Fixture fixture = bench::BuildFixture(1000);
    SetWindowPos(fixture.top.get(), HWND_TOPMOST, 950, 50, 800, 600, SWP_NOACTIVATE);
    testing_support::PumpFor(300);
    SetCursorPos(1200, 300);
    testing_support::PumpFor(100);
    window.CaptureNow();
    const double tick = bench::MedianMs(7, [&] {
        window.CaptureNow();
        RedrawWindow(grid.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    });
    bench::NullHost host;
    CaptureCycle cycle(host);
    const double capture = bench::MedianMs(7, [&] { cycle.CaptureNow(); });
    std::printf("tick over %d rows: %.2f ms (capture alone %.2f ms, grid share %.0f%%)\n",
                grid.RowCount() - 1, tick, capture, 100.0 * (tick - capture) / tick);
    std::printf("result grid paint_ratio=%.2f tick1000_ms=%.2f capture1000_ms=%.2f "
                "paint50_ms=%.3f paint10000_ms=%.3f\n",
                paint10000 / paint50, tick, capture, paint50, paint10000);
    return 0;
}
