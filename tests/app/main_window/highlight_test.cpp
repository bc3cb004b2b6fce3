// The highlight command on real windows under Wine: the frame on the selected row's window, its
// two seconds, the capture that never sees it, the notices instead of a frame, and the frame
// that follows the selection while capture is paused.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/rules/highlight_rules.h"
#include "tests/app/main_window/app_fixture.h"
#include "tests/support/frame_cover.h"
#include "ui/frame_overlay.h"

namespace {

using app_testing::Pump;
using app_testing::SendKeys;
using testing_support::CreateTestWindow;
using testing_support::FrameCover;
using testing_support::Grown;
using testing_support::InBorderBand;
using testing_support::InRects;

// Pumps the program's messages until `done` holds; false when it still does not after `ms`.
bool PumpUntil(const std::function<bool()>& done, DWORD ms = 8000) {
    const DWORD start = GetTickCount();
    for (;;) {
        Pump();
        if (done()) return true;
        if (GetTickCount() - start > ms) return false;
        Sleep(5);
    }
}

// The visible frame windows of this process, in the order the system lists them.
std::vector<HWND> ShownFrames() {
    std::vector<HWND> frames;
    EnumWindows(
        [](HWND hwnd, LPARAM p) -> BOOL {
            wchar_t cls[64] = {};
            GetClassNameW(hwnd, cls, 64);
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            if (pid == GetCurrentProcessId() && IsWindowVisible(hwnd) &&
                std::wstring(cls) == ui::FrameOverlay::kClassName)
                reinterpret_cast<std::vector<HWND>*>(p)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&frames));
    return frames;
}

common::Rect WindowRectOf(HWND hwnd) {
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    return common::ToRect(rc);
}

// The frame's edges at the screen's DPI: 3 pixels at 96, in proportion above.
int ScreenFrameThickness() {
    const int dpi = GetDeviceCaps(common::ScopedWindowDC(nullptr).get(), LOGPIXELSX);
    return app::FrameThickness(static_cast<UINT>(dpi));
}

class HighlightTest : public app_testing::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        fixture_ = CreateTestWindow(
            {.rect = {40, 40, 340, 240}, .text = L"Fixture", .exStyle = WS_EX_TOPMOST});
        child_ = Child({10, 10, 110, 60}, WS_VISIBLE);
        hidden_ = Child({150, 20, 250, 120}, 0);
        empty_ = Child({20, 100, 20, 100}, WS_VISIBLE);
        far_ = Child({-3000, -3000, -2900, -2950}, WS_VISIBLE);
        Open();
        SetWindowPos(window_->Hwnd(), nullptr, 400, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        SetForegroundWindow(window_->Hwnd());
        SetFocus(grid().Hwnd());
        SetCursorPos(80, 80);  // over the visible child
        window_->CaptureNow();
        Action(app::MainAction::Pause).Execute();
        Pump();
    }
    void TearDown() override {
        AppFixture::TearDown();
        children_.clear();
        fixture_.reset();
    }
    HWND Child(common::Rect rc, DWORD style) {
        children_.push_back(
            CreateTestWindow({.parent = fixture_.get(), .rect = rc, .style = style}));
        return children_.back().get();
    }
    // The grid row of a window in the last capture.
    int RowOf(HWND hwnd) {
        const capture::RecordList& list = window_->Records();
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].hwnd == hwnd) return static_cast<int>(i) + 1;
        }
        ADD_FAILURE() << "no row for the window";
        return 1;
    }
    void Highlight() { Action(app::MainAction::Highlight).Execute(); }
    bool FrameShowing() { return window_->Highlight().FrameShowing(); }
    // What the frame's edge windows cover on the screen now.
    FrameCover Frame() { return FrameCover(window_->Highlight().FrameWindows()); }
    // The capture as the grid shows it: each row's handle, class name and marks.
    std::vector<std::tuple<HWND, std::wstring, int64_t>> Picture() {
        std::vector<std::tuple<HWND, std::wstring, int64_t>> rows;
        const capture::RecordList& list = window_->Records();
        for (size_t i = 0; i < list.size(); ++i)
            rows.emplace_back(list[i].hwnd, list[i].className, MarksCode(static_cast<int>(i) + 1));
        return rows;
    }

    common::UniqueWindow fixture_;
    std::vector<common::UniqueWindow> children_;
    HWND child_{}, hidden_{}, empty_{}, far_{};
};

// One frame, whose edge windows together cover exactly the border of the window's rectangle.
TEST_F(HighlightTest, F4FramesTheSelectedWindowForTwoSecondsAndAgainRestartsThem) {
    ASSERT_EQ(grid().Row(), 1);
    SendKeys({VK_F4});
    std::vector<HWND> frames = ShownFrames();
    const auto edges = window_->Highlight().FrameWindows();
    std::vector<HWND> own(edges.begin(), edges.end());
    std::sort(frames.begin(), frames.end());
    std::sort(own.begin(), own.end());
    ASSERT_EQ(frames, own) << "every frame window shown is an edge of the one frame";
    for (HWND frame : frames) {
        const LONG ex = GetWindowLongW(frame, GWL_EXSTYLE);
        const LONG bits[] = {WS_EX_LAYERED, WS_EX_TRANSPARENT, WS_EX_TOOLWINDOW, WS_EX_TOPMOST,
                             WS_EX_NOACTIVATE};
        for (LONG bit : bits) EXPECT_EQ(ex & bit, bit) << std::hex << bit;
    }
    EXPECT_EQ(GetForegroundWindow(), window_->Hwnd()) << "the frame never takes the focus";
    EXPECT_EQ(GetFocus(), grid().Hwnd());
    // Solid edges 3 pixels wide at 96 DPI, in proportion at the screen's DPI; the inside shows
    // the window.
    const common::Rect fixture{40, 40, 340, 240};
    const int thickness = ScreenFrameThickness();
    const FrameCover cover = Frame();
    EXPECT_EQ(cover.Bounds(), fixture);
    EXPECT_EQ(
        cover.Differences(Grown(fixture, 4),
                          [&](int x, int y) { return InBorderBand(fixture, thickness, x, y); }),
        "")
        << "thickness " << thickness;
    // Not even a window cut to the edges by a region: whatever reads a window's rectangle whole
    // would see it over the inside.
    const common::Rect inside{fixture.left + thickness, fixture.top + thickness,
                              fixture.right - thickness, fixture.bottom - thickness};
    for (HWND frame : frames) {
        const common::Rect over = common::IntersectRects(WindowRectOf(frame), inside);
        EXPECT_TRUE(common::RectWidth(over) <= 0 || common::RectHeight(over) <= 0)
            << "a frame window over the inside";
    }
    EXPECT_EQ(window_->Caption(), L"ウィンドウ情報 (80,80)") << "no notice";

    // Over a second later the command runs again: the two seconds count from then.
    Pump(1000);
    ASSERT_TRUE(FrameShowing());
    const DWORD again = GetTickCount();
    SendKeys({VK_F4});
    ASSERT_TRUE(PumpUntil([&] { return ShownFrames().empty(); }));
    EXPECT_GE(GetTickCount() - again, app::kHighlightMs - 100);
    EXPECT_FALSE(FrameShowing());
}

// With the pointer on any of the frame's edges, over the fixture, a capture finds the fixture,
// exactly as it does without the frame.
TEST_F(HighlightTest, CaptureDuringTheFlashEqualsOneWithoutIt) {
    const POINT onEdges[] = {{140, 40}, {140, 239}, {40, 140}, {339, 140}};
    struct Seen {
        std::vector<std::tuple<HWND, std::wstring, int64_t>> picture;
        std::wstring caption;
    };
    std::vector<Seen> without;
    for (const POINT& at : onEdges) {
        ASSERT_TRUE(SetCursorPos(at.x, at.y));
        window_->CaptureNow();
        without.push_back({Picture(), window_->Caption()});
        ASSERT_FALSE(without.back().picture.empty());
        EXPECT_EQ(std::get<0>(without.back().picture[0]), fixture_.get());
        EXPECT_EQ(without.back().caption, L"ウィンドウ情報 (" + std::to_wstring(at.x) + L"," +
                                              std::to_wstring(at.y) + L")");
    }

    Highlight();
    for (size_t i = 0; i < std::size(onEdges); ++i) {
        const POINT& at = onEdges[i];
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        ASSERT_TRUE(FrameShowing());
        ASSERT_TRUE(Frame().Covers(at.x, at.y)) << "the pointer is on the frame";
        ASSERT_TRUE(SetCursorPos(at.x, at.y));
        window_->CaptureNow();
        EXPECT_EQ(Picture(), without[i].picture);
        EXPECT_EQ(window_->Caption(), without[i].caption);
    }
}

TEST_F(HighlightTest, InvisibleWindowGetsADashedFrame) {
    grid().SetSelection(1, RowOf(hidden_));  // paused: the selection is followed at once
    ASSERT_TRUE(FrameShowing());
    const common::Rect rect{190, 60, 290, 160};
    ASSERT_EQ(WindowRectOf(hidden_), rect);
    const FrameCover cover = Frame();
    EXPECT_EQ(cover.Bounds(), rect);
    EXPECT_TRUE(cover.Covers(191, 61));
    EXPECT_FALSE(cover.Covers(200, 61)) << "a gap between two dashes";
    EXPECT_TRUE(cover.Covers(206, 61));
    EXPECT_FALSE(cover.Covers(240, 110));
    const std::vector<RECT> dashes =
        ui::FrameEdgeRects(100, 100, ScreenFrameThickness(), ui::FrameEdges::Dashed);
    EXPECT_EQ(cover.Differences(
                  Grown(rect, 4),
                  [&](int x, int y) { return InRects(dashes, x - rect.left, y - rect.top); }),
              "");
}

// A window that is gone, or has nothing on the screen, gets no frame: the caption says why for
// two seconds, through captures, and nothing else changes.
TEST_F(HighlightTest, WindowsThatCannotBeShownGiveANoticeForTwoSeconds) {
    struct Case {
        const char* what;
        HWND window;
        const wchar_t* notice;
    };
    const HWND gone = child_;
    const int goneRow = RowOf(gone);
    children_[0].reset();  // destroyed; its row stays while paused
    const Case cases[] = {
        {"empty rectangle", empty_, L"画面外です"},
        {"off the screen", far_, L"画面外です"},
        {"destroyed", gone, L"ウィンドウがありません"},
    };
    DWORD start = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid().SetSelection(1, 1);
        Highlight();  // a frame first: the notice replaces it
        ASSERT_TRUE(FrameShowing());
        EXPECT_TRUE(window_->Highlight().Notice().empty()) << "the frame replaces a notice";
        const int row = c.window == gone ? goneRow : RowOf(c.window);
        const int rows = grid().RowCount();
        grid().SetSelection(2, row);
        start = GetTickCount();
        Highlight();
        EXPECT_FALSE(FrameShowing());
        EXPECT_TRUE(ShownFrames().empty());
        EXPECT_EQ(window_->Highlight().Notice(), c.notice);
        EXPECT_EQ(window_->Caption(), std::wstring(L"ウィンドウ情報 (80,80) - ") + c.notice);
        EXPECT_EQ(grid().Row(), row);
        EXPECT_EQ(grid().Col(), 2);
        EXPECT_EQ(grid().RowCount(), rows);
        EXPECT_TRUE(Action(app::MainAction::Pause).Checked());
    }
    // A capture writes the caption anew; the notice stays after it, for its two seconds.
    window_->CaptureNow();
    EXPECT_EQ(window_->Caption(), L"ウィンドウ情報 (80,80) - ウィンドウがありません");
    ASSERT_TRUE(PumpUntil([&] { return window_->Highlight().Notice().empty(); }));
    EXPECT_GE(GetTickCount() - start, app::kHighlightMs - 100);
    EXPECT_EQ(window_->Caption(), L"ウィンドウ情報 (80,80)");
}

// The system refuses this thread's frame windows while it lives, as it does out of window
// handles or desktop heap: a CBT hook that fails their creation.
class RefusedFrames {
  public:
    RefusedFrames() : hook_(SetWindowsHookExW(WH_CBT, Refuse, nullptr, GetCurrentThreadId())) {}
    ~RefusedFrames() {
        if (hook_) UnhookWindowsHookEx(hook_);
    }
    RefusedFrames(const RefusedFrames&) = delete;
    RefusedFrames& operator=(const RefusedFrames&) = delete;
    bool Active() const { return hook_ != nullptr; }

  private:
    static LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND) {
            wchar_t cls[64] = {};
            GetClassNameW(reinterpret_cast<HWND>(wParam), cls, 64);
            if (std::wstring(cls) == ui::FrameOverlay::kClassName) return 1;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK hook_;
};

// A frame the system will not create: the caption says so for two seconds instead of nothing
// showing (or an error dialog), and the next highlight the system allows shows the frame.
TEST_F(HighlightTest, AFrameTheSystemWillNotCreateGivesANotice) {
    ASSERT_EQ(RowOf(fixture_.get()), 1);
    grid().SetSelection(1, 1);
    {
        RefusedFrames refused;
        ASSERT_TRUE(refused.Active());
        const DWORD start = GetTickCount();
        Highlight();
        EXPECT_FALSE(FrameShowing());
        EXPECT_TRUE(ShownFrames().empty());
        EXPECT_EQ(window_->Highlight().Notice(), app::kNoticeNoFrame);
        EXPECT_EQ(window_->Caption(), L"ウィンドウ情報 (80,80) - 強調表示できません");
        ASSERT_TRUE(PumpUntil([&] { return window_->Highlight().Notice().empty(); }));
        EXPECT_GE(GetTickCount() - start, app::kHighlightMs - 100);
        EXPECT_EQ(window_->Caption(), L"ウィンドウ情報 (80,80)");
        Highlight();
        EXPECT_EQ(window_->Highlight().Notice(), app::kNoticeNoFrame) << "refused again";
    }
    Highlight();
    ASSERT_TRUE(FrameShowing());
    EXPECT_TRUE(window_->Highlight().Notice().empty()) << "the frame replaces the notice";
    EXPECT_EQ(Frame().Bounds(), (common::Rect{40, 40, 340, 240}));
    EXPECT_EQ(window_->Caption(), L"ウィンドウ情報 (80,80)");
}

TEST_F(HighlightTest, FrameFollowsTheSelectionWhilePausedOnly) {
    const int childRow = RowOf(child_);
    grid().SetSelection(1, childRow - 1);
    // Keys: the next row's window is framed at once.
    SendKeys({VK_DOWN});
    ASSERT_EQ(grid().Row(), childRow);
    ASSERT_TRUE(FrameShowing());
    EXPECT_EQ(Frame().Bounds(), WindowRectOf(child_));

    // A click on a row.
    const int hiddenRow = RowOf(hidden_);
    const RECT cell = grid().CellRect(1, hiddenRow);
    POINT at{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    ClientToScreen(grid().Hwnd(), &at);
    SetCursorPos(at.x, at.y);
    Pump(60);
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, click, sizeof(INPUT));
    ASSERT_TRUE(PumpUntil([&] { return grid().Row() == hiddenRow; }, 3000));
    ASSERT_TRUE(FrameShowing());
    EXPECT_EQ(Frame().Bounds(), WindowRectOf(hidden_));

    // Live, moving the selection leaves the frame where it is.
    Action(app::MainAction::Pause).Execute();
    ASSERT_FALSE(Action(app::MainAction::Pause).Checked());
    ASSERT_NE(hiddenRow, 1);
    SendKeys({VK_UP});
    EXPECT_EQ(grid().Row(), hiddenRow - 1);
    EXPECT_TRUE(FrameShowing());
    EXPECT_EQ(Frame().Bounds(), WindowRectOf(hidden_));
    EXPECT_TRUE(window_->Highlight().Notice().empty());
}

using HighlightActionTest = app_testing::AppFixture;

TEST_F(HighlightActionTest, CommandInTheTableAndMenuEnabledOnADataRow) {
    window_ = std::make_unique<app::MainWindow>(tools_);
    window_->Initialize();
    ui::Application::Instance().SetMainForm(window_.get());
    ui::Action& action = Action(app::MainAction::Highlight);
    EXPECT_EQ(action.Caption(), L"ウィンドウを強調表示(&W)");
    EXPECT_EQ(action.Hint(), L"選択した行のウィンドウの位置を画面上に示します");
    EXPECT_EQ(action.GetShortCut().ToText(), L"F4");
    EXPECT_EQ(action.Category(), L"ウィンドウ");
    EXPECT_FALSE(action.Enabled()) << "no capture yet: no data row";

    const auto& items = window_->MainMenu().Items();
    ASSERT_GT(items.size(), 11u);
    EXPECT_EQ(items[3]->GetAction(), &window_->ActionOf(app::MainAction::CopyTree));
    EXPECT_EQ(items[4]->GetAction(), &action) << "after the copy commands";
    EXPECT_EQ(items[5]->GetAction(), &window_->ActionOf(app::MainAction::Properties));
    // Then the messages window's command (messages_window_test.cpp), the window list's
    // (window_list_test.cpp), the submenu "セレクターをコピー" (selector_menu_test.cpp), the
    // changes of a window and their undo (window_change_test.cpp), then the filters.
    EXPECT_EQ(items[6]->GetAction(), &window_->ActionOf(app::MainAction::Messages));
    EXPECT_EQ(items[7]->GetAction(), &window_->ActionOf(app::MainAction::WindowList));
    EXPECT_NE(items[8]->Submenu(), nullptr);
    EXPECT_EQ(items[9]->Submenu(), &window_->ChangeMenu());
    EXPECT_EQ(items[10]->GetAction(), &window_->ActionOf(app::MainAction::UndoChange));
    EXPECT_TRUE(items[11]->IsSeparator());

    auto top = CreateTestWindow({.rect = {40, 40, 340, 240}, .exStyle = WS_EX_TOPMOST});
    SetCursorPos(100, 100);
    window_->CaptureNow();
    EXPECT_TRUE(action.Enabled());
}

}  // namespace
