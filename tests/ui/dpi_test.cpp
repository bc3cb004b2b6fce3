// The DPI helper: design sizes at every density, the platform's newer functions and the
// fallbacks of an older system, and a form that moves to a monitor of another density.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <windows.h>

#include <climits>

#include "tests/ui/ui_test_util.h"
#include "ui/dpi.h"
#include "ui/form.h"

namespace {

TEST(Dpi, DesignSizesAtEveryDensity) {
    const struct {
        int design, dpi, scaled;
    } cases[] = {
        {18, 96, 18},
        {18, 120, 23},
        {18, 144, 27},
        {18, 192, 36},
        {1, 144, 2},
        {1, 120, 1},
        {-13, 144, -20},
        {-12, 192, -24},
        {-13, 120, -16},
        {0, 192, 0},
        {585, 168, 1024},
        {INT_MAX, 192, INT_MAX},
        {INT_MIN, 192, INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::Scale(c.design, c.dpi), c.scaled) << c.design << " at " << c.dpi;
        if (c.scaled != INT_MAX && c.scaled != INT_MIN && c.design != 1) {
            EXPECT_EQ(ui::Unscale(c.scaled, c.dpi), c.design) << c.scaled << " from " << c.dpi;
        }
    }
    EXPECT_EQ(ui::ScaleBetween(200, 192, 96), 100);
    EXPECT_EQ(ui::ScaleBetween(101, 96, 144), 152);
    EXPECT_EQ(ui::ScaleBetween(152, 144, 96), 101);
    EXPECT_EQ(ui::ScaleBetween(77, 0, 192), 77) << "no DPI to scale from";
    EXPECT_EQ(ui::ScaleBetween(INT_MAX, 48, 96), INT_MAX) << "held at the 32-bit end";
}

// Functions answering as a system at `dpi` whose every monitor has that density.
ui::DpiFunctions FakeAt(UINT dpi) {
    ui::DpiFunctions f;
    f.dpiForSystem = [dpi] { return dpi; };
    f.dpiForWindow = [dpi](HWND) { return dpi; };
    f.dpiForMonitor = [dpi](HMONITOR) { return dpi; };
    f.systemMetricsForDpi = [](int index, UINT at) {
        return ui::ScaleBetween(GetSystemMetrics(index), ui::kDesignDpi, static_cast<int>(at));
    };
    return f;
}

TEST(Dpi, NewerFunctionsAnswerWhereTheSystemHasThem) {
    ui::ScopedDpiFunctions fake(FakeAt(144));
    EXPECT_EQ(ui::SystemDpi(), 144);
    EXPECT_EQ(ui::WindowDpi(GetDesktopWindow()), 144);
    EXPECT_EQ(ui::DpiAtPoint({10, 10}), 144);
    EXPECT_EQ(ui::SystemMetricForDpi(SM_CXICON, 192), 2 * GetSystemMetrics(SM_CXICON));
    // A user setting grows with the density even where the platform keeps it: its 96-DPI value
    // is scaled here.
    EXPECT_EQ(ui::DesignMetricForDpi(SM_CXDRAG, 192), 2 * GetSystemMetrics(SM_CXDRAG));
}

TEST(Dpi, AnOlderSystemGivesItsOneSystemDpiFromTheScreen) {
    HDC screen = GetDC(nullptr);
    const int logPixels = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    NONCLIENTMETRICSW system{};
    system.cbSize = sizeof system;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof system, &system, 0));

    ui::ScopedDpiFunctions none(ui::DpiFunctions{});
    EXPECT_EQ(ui::SystemDpi(), logPixels);
    EXPECT_EQ(ui::WindowDpi(GetDesktopWindow()), logPixels);
    EXPECT_EQ(ui::DpiAtPoint({10, 10}), logPixels);
    EXPECT_EQ(ui::SystemMetricForDpi(SM_CYCAPTION, 2 * logPixels),
              2 * GetSystemMetrics(SM_CYCAPTION));
    const NONCLIENTMETRICSW doubled = ui::NonClientMetricsForDpi(2 * logPixels);
    EXPECT_EQ(doubled.lfMessageFont.lfHeight, 2 * system.lfMessageFont.lfHeight);
    const RECT client{0, 0, 200, 100};
    RECT expected = client;
    AdjustWindowRectEx(&expected, WS_OVERLAPPEDWINDOW, FALSE, 0);
    const RECT adjusted = ui::AdjustWindowRectForDpi(client, WS_OVERLAPPEDWINDOW, 0, logPixels);
    EXPECT_TRUE(EqualRect(&expected, &adjusted));
}

TEST(Dpi, AnswersOfNoDpiCountAsNone) {
    // Wine's GetDpiForMonitor succeeds with 0.
    ui::DpiFunctions zero = FakeAt(0);
    zero.dpiForSystem = nullptr;
    ui::ScopedDpiFunctions fake(zero);
    const int system = ui::SystemDpi();
    EXPECT_GT(system, 0);
    EXPECT_EQ(ui::WindowDpi(GetDesktopWindow()), system);
    EXPECT_EQ(ui::DpiAtPoint({10, 10}), system);
}

// A form whose controls are laid out from their design at its DPI.
class ScaledForm : public uitest::TestForm {
  public:
    ScaledForm() : TestForm(200, 100) {}
    int applied = 0;
    int from = 0, to = 0;

  protected:
    void ApplyDpi(int oldDpi, int newDpi) override {
        ++applied;
        from = oldDpi;
        to = newDpi;
    }
};

// WM_DPICHANGED from another thread (another program) carries a pointer into its sender: it is
// never read. The form scales its own bounds; a DPI no monitor has changes nothing.
TEST(Dpi, AFormNeverReadsTheRectangleOfAForeignDpiMessage) {
    ScaledForm form;
    const int start = form.Dpi();
    const RECT before = form.BoundsRect();
    // An address that is not mapped: reading it would end the program.
    const LPARAM foreignPointer = 0x10;
    std::atomic<bool> done{false};
    std::thread sender([&] {
        SendMessageW(form.Hwnd(), ui::kWmDpiChanged, MAKEWPARAM(2 * start, 2 * start),
                     foreignPointer);
        SendMessageW(form.Hwnd(), ui::kWmDpiChanged, MAKEWPARAM(65535, 65535), foreignPointer);
        SendMessageW(form.Hwnd(), ui::kWmDpiChanged, MAKEWPARAM(0, 0), foreignPointer);
        done = true;
    });
    while (!done) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(5);
    }
    sender.join();
    EXPECT_EQ(form.Dpi(), 2 * start);
    EXPECT_EQ(form.applied, 1);
    const RECT after = form.BoundsRect();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right - after.left, 2 * (before.right - before.left));
}

TEST(Dpi, AFormTakesTheSuggestedBoundsAndItsNewDpi) {
    ScaledForm form;
    const int start = form.Dpi();
    EXPECT_EQ(form.ClientWidth(), ui::Scale(200, start));
    const RECT suggested{30, 40, 30 + 500, 40 + 300};
    SendMessageW(form.Hwnd(), ui::kWmDpiChanged, MAKEWPARAM(2 * start, 2 * start),
                 reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(form.Dpi(), 2 * start);
    EXPECT_EQ(form.applied, 1);
    EXPECT_EQ(form.from, start);
    EXPECT_EQ(form.to, 2 * start);
    RECT bounds = form.BoundsRect();
    EXPECT_TRUE(EqualRect(&bounds, &suggested));
    EXPECT_EQ(form.Scale(10), 20);
    // The same DPI again changes nothing but the bounds.
    const RECT again{50, 60, 50 + 400, 60 + 200};
    SendMessageW(form.Hwnd(), ui::kWmDpiChanged, MAKEWPARAM(2 * start, 2 * start),
                 reinterpret_cast<LPARAM>(&again));
    EXPECT_EQ(form.applied, 1);
    bounds = form.BoundsRect();
    EXPECT_TRUE(EqualRect(&bounds, &again));
}

}  // namespace
