// Every fit of the main window (at creation, Space, a double click, a filter change) leaves it
// inside the work area of its monitor: moved left or up first, made smaller only where it cannot
// fit. On real windows under Wine, on the screen that tools/wine-session sets up.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/app/main_window/app_fixture.h"

namespace {

using app_testing::Pump;
using app_testing::WriteIni;
using testing_support::CreateTestWindow;

RECT WorkArea() {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

std::string StoredBounds(int left, int top, int width, int height) {
    return "[Bounds]\r\nApp_TOOLKelvo_Left=" + std::to_string(left) +
           "\r\nApp_TOOLKelvo_Top=" + std::to_string(top) +
           "\r\nApp_TOOLKelvo_Right=" + std::to_string(left + width) +
           "\r\nApp_TOOLKelvo_Bottom=" + std::to_string(top + height) + "\r\n";
}

// The window's size when its client area is the given one.
SIZE WindowSizeFor(HWND hwnd, int clientWidth, int clientHeight) {
    RECT rc{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&rc, static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)));
    return {rc.right - rc.left, rc.bottom - rc.top};
}

class WorkAreaTest : public app_testing::AppFixture {
  protected:
    void TearDown() override {
        AppFixture::TearDown();
        children_.clear();
        tree_.reset();
    }
    // A window with many rows under the pointer, so that the height fit has something to fit.
    void TreeUnderPointer(int children) {
        tree_ = CreateTestWindow(
            {.rect = {10, 10, 210, 210}, .text = L"Tree", .exStyle = WS_EX_TOPMOST});
        for (int i = 0; i < children; ++i)
            children_.push_back(CreateTestWindow(
                {.parent = tree_.get(), .rect = {i, i, i + 20, i + 20}, .text = L"c"}));
        SetCursorPos(150, 150);
        Pump();
    }
    int ColumnsWidth() {
        int width = 0;
        for (int c = 0; c < grid().ColCount(); ++c) width += grid().ColWidth(c) + 1;
        return width;
    }
    int RowsHeight() { return grid().RowCount() * (grid().DefaultRowHeight() + 1) + 19; }

    common::UniqueWindow tree_;
    std::vector<common::UniqueWindow> children_;
};

struct FitCase {
    const char* name;
    std::string ini;
    // Places the window as the user left it and runs the fit; none: the fit at creation.
    std::function<void(app::MainWindow&, const RECT& work)> fit;
    bool heightFit;    // the fit includes the height (Space)
    bool fitsWidth;    // the columns fit the work area: the window keeps their width
    bool fitsHeight;   // the rows fit the work area: the window keeps their height
    bool flushRight;   // it had to move left: it now ends at the work area's right edge
    bool flushBottom;  // it had to move up: it now ends at the work area's bottom edge
};

TEST_F(WorkAreaTest, EveryFitKeepsTheWindowInsideTheWorkArea) {
    const RECT work = WorkArea();
    const int workW = work.right - work.left, workH = work.bottom - work.top;
    auto placeAt = [](app::MainWindow& w, int x, int y) {
        SetWindowPos(w.Hwnd(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    const std::vector<FitCase> cases = {
        {"creation near the right edge", StoredBounds(work.right - 620, 120, 600, 300), nullptr,
         false, true, true, true, false},
        {"creation with columns wider than the screen",
         StoredBounds(work.left + 40, 120, 600, 300) + "[Width]\r\nText=" + std::to_string(workW) +
             "\r\n",
         nullptr, false, false, true, false, false},
        {"Space with a larger font near the bottom edge", "[Option]\r\nFont_FontSize=12\r\n",
         [&](app::MainWindow& w, const RECT& area) {
             placeAt(w, area.left + 20, area.bottom - 200);
             w.ActionOf(app::MainAction::SizeToFit).Execute();
         },
         true, true, true, false, true},
        {"Space with more rows than the screen holds", "[Option]\r\nFont_FontSize=48\r\n",
         [&](app::MainWindow& w, const RECT& area) {
             placeAt(w, area.left + 20, area.top + 300);
             w.ActionOf(app::MainAction::SizeToFit).Execute();
         },
         true, true, false, false, false},
        {"double click after a column grew near the right edge", "",
         [&](app::MainWindow& w, const RECT& area) {
             w.SetColumnWidth(2, 300);
             w.SetApiCaption();  // the layout takes the new width, the window does not yet
             placeAt(w, area.right - 20 - (w.BoundsRect().right - w.BoundsRect().left),
                     area.top + 40);
             const RECT cell = w.Grid().CellRect(2, 1);
             const LPARAM at = MAKELPARAM(cell.left + 3, cell.top + 3);
             SendMessageW(w.Grid().Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
             SendMessageW(w.Grid().Hwnd(), WM_LBUTTONUP, 0, at);
         },
         false, true, true, true, false},
        {"filter change beyond the bottom right corner", "",
         [&](app::MainWindow& w, const RECT& area) {
             placeAt(w, area.right - 100, area.bottom - 50);
             w.ActionOf(app::MainAction::VisibleUnderMouse).Execute();
         },
         false, true, true, true, true},
    };
    TreeUnderPointer(40);
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(c.ini);
        app::MainWindow& w = Open();
        if (c.fit) c.fit(w, work);
        Pump();
        RECT after{};
        GetWindowRect(w.Hwnd(), &after);
        EXPECT_GE(after.left, work.left);
        EXPECT_GE(after.top, work.top);
        EXPECT_LE(after.right, work.right);
        EXPECT_LE(after.bottom, work.bottom);
        const SIZE fitted = WindowSizeFor(w.Hwnd(), ColumnsWidth(), RowsHeight());
        if (c.fitsWidth) {
            EXPECT_EQ(after.right - after.left, fitted.cx) << "moved, not made narrower";
        } else {
            EXPECT_EQ(after.left, work.left);
            EXPECT_EQ(after.right - after.left, workW) << "as wide as the work area";
        }
        if (c.heightFit && c.fitsHeight) {
            EXPECT_EQ(after.bottom - after.top, fitted.cy) << "moved, not made lower";
        } else if (c.heightFit) {
            EXPECT_EQ(after.top, work.top);
            EXPECT_EQ(after.bottom - after.top, workH) << "as high as the work area";
        }
        if (c.flushRight) {
            EXPECT_EQ(after.right, work.right) << "moved left only as far as needed";
        }
        if (c.flushBottom) {
            EXPECT_EQ(after.bottom, work.bottom) << "moved up only as far as needed";
        }
        Close();
    }
}

}  // namespace
