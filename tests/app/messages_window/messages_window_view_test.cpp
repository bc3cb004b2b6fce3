// The messages window as the user drives it: the view stays where the user scrolled or selected,
// Shift with the arrows or a click extends the selection, the find box's Enter, Shift+Enter and
// Esc; and over the fixture program's window: the children option and its restart of a running
// log, the groups in the ring, the close that stops the log, and the count of a ring that drops.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/messages_window/messages_window.h"
#include "tests/app/main_window/app_fixture.h"
#include "tests/app/messages_window/messages_window_fixture.h"
#include "tests/support/message_log_ring.h"
#include "ui/clipboard.h"

namespace {

using app::MessageColumn;
using app_testing::HeldKeys;
using app_testing::Pump;
using app_testing::SendKeys;
using messages_window_testing::Cell;
using messages_window_testing::MessagesWindowTest;
using messages_window_testing::Send;
using messages_window_testing::SyntheticEvents;
using messages_window_testing::Target;
using messages_window_testing::WaitFor;

void MouseInput(DWORD flags, DWORD data = 0) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    in.mi.mouseData = data;
    SendInput(1, &in, sizeof in);
    Pump(80);
}

// A left click on the grid's row (its second column) through the system's input.
// A left click on the grid's row (in the selected column, which is in view) through the
// system's input, with `keys`
// held. The pointer moves first: under Wine the pointer's move reports the modifier keys that X
// knows, which are not those sent as input.
void ClickRow(app::MessagesWindow& w, int row, std::initializer_list<WORD> keys = {}) {
    const RECT cell = w.Grid().CellRect(w.Grid().Col(), row);
    POINT at{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    ClientToScreen(w.Grid().Hwnd(), &at);
    SetCursorPos(at.x, at.y);
    Pump(100);
    HeldKeys held(keys);
    MouseInput(MOUSEEVENTF_LEFTDOWN);
    MouseInput(MOUSEEVENTF_LEFTUP);
}

std::vector<size_t> Range(size_t first, size_t last) {
    std::vector<size_t> indices;
    for (size_t i = first; i <= last; ++i) indices.push_back(i);
    return indices;
}

// The window without a target, its lines added as a drain adds them, in front with the grid's
// focus for the keys.
app::MessagesWindow& WindowWithLines(app::ToolWindows& tools, size_t count) {
    tools.Messages().LogWindow(nullptr);
    app::MessagesWindow& w = tools.Messages();
    w.AddEvents(SyntheticEvents(count));
    SetForegroundWindow(w.Hwnd());
    SetFocus(w.Grid().Hwnd());
    Pump(50);
    return w;
}

bool AtTheEnd(app::MessagesWindow& w) {
    return w.Grid().TopRow() + w.Grid().VisibleRowCount() >= w.Grid().RowCount() - 1;
}

TEST_F(MessagesWindowTest, TheViewStaysWhereTheUserScrolledUpOrSelectedAnotherLine) {
    Open();
    app::MessagesWindow& w = WindowWithLines(tools_, 500);
    ASSERT_LT(w.Grid().VisibleRowCount(), 100) << "every line fits";
    EXPECT_TRUE(AtTheEnd(w));
    w.AddEvents(SyntheticEvents(50));
    EXPECT_TRUE(AtTheEnd(w)) << "the view follows the newest line";

    // Scrolled up with the wheel: new lines come, the view stays.
    RECT grid{};
    GetWindowRect(w.Grid().Hwnd(), &grid);
    SetCursorPos((grid.left + grid.right) / 2, (grid.top + grid.bottom) / 2);
    MouseInput(MOUSEEVENTF_WHEEL, WHEEL_DELTA * 3);
    const int scrolled = w.Grid().TopRow();
    ASSERT_FALSE(AtTheEnd(w)) << "the wheel did not scroll";
    w.AddEvents(SyntheticEvents(50));
    EXPECT_EQ(w.Grid().TopRow(), scrolled);
    EXPECT_EQ(w.Grid().RowCount(), 601);

    // Back at the end (Ctrl+End selects the last line): it follows again.
    SendKeys({VK_CONTROL, VK_END});
    ASSERT_TRUE(AtTheEnd(w));
    w.AddEvents(SyntheticEvents(50));
    EXPECT_TRUE(AtTheEnd(w));
    EXPECT_EQ(w.SelectedLines(), std::vector<size_t>{649}) << "the selection follows the end";

    // Another line selected with a click, the view at the end: the view and the line stay.
    const int top = w.Grid().TopRow();
    ClickRow(w, top + 2);
    ASSERT_EQ(w.SelectedLines(), std::vector<size_t>{static_cast<size_t>(top + 1)});
    w.AddEvents(SyntheticEvents(50));
    EXPECT_EQ(w.Grid().TopRow(), top);
    EXPECT_EQ(w.SelectedLines(), std::vector<size_t>{static_cast<size_t>(top + 1)});
}

TEST_F(MessagesWindowTest, ShiftWithTheArrowsOrAClickExtendsTheSelection) {
    Open();
    app::MessagesWindow& w = WindowWithLines(tools_, 12);
    ASSERT_GE(w.Grid().VisibleRowCount(), 12);
    ClickRow(w, 3);
    EXPECT_EQ(w.SelectedLines(), std::vector<size_t>{2});
    {
        HeldKeys shift({VK_SHIFT});
        SendKeys({VK_DOWN});
        SendKeys({VK_DOWN});
    }
    EXPECT_EQ(w.SelectedLines(), Range(2, 4));
    ClickRow(w, 8, {VK_SHIFT});
    EXPECT_EQ(w.SelectedLines(), Range(2, 7));
    SendKeys({VK_CONTROL, 'C'});
    EXPECT_EQ(ui::GetClipboardText(), app::LinesAsText(w.Lines(), Range(2, 7)));
    {
        HeldKeys shift({VK_SHIFT});
        SendKeys({VK_UP});
    }
    EXPECT_EQ(w.SelectedLines(), Range(2, 6));
    // Without Shift the selection is one line again.
    ClickRow(w, 10);
    EXPECT_EQ(w.SelectedLines(), std::vector<size_t>{9});
    SendKeys({VK_UP});
    EXPECT_EQ(w.SelectedLines(), std::vector<size_t>{8});
}

TEST_F(MessagesWindowTest, TheFindBoxFindsWithEnterAndShiftEnterAndEscClosesIt) {
    Open();
    app::MessagesWindow& w = WindowWithLines(tools_, 60);
    // The lines holding the text: 9, 24, 39, 54 (see SyntheticEvents).
    SendKeys({VK_CONTROL, 'F'});
    const HWND box = GetFocus();
    ASSERT_NE(box, w.Grid().Hwnd());
    ASSERT_TRUE(IsChild(w.Hwnd(), box));
    EXPECT_TRUE(IsWindowVisible(box));
    SetWindowTextW(box, L"日本語");
    SendKeys({VK_RETURN});
    EXPECT_EQ(w.SelectedLines(), std::vector<size_t>{9});
    SendKeys({VK_RETURN});
    EXPECT_EQ(w.SelectedLines(), std::vector<size_t>{24});
    SendKeys({VK_RETURN});
    EXPECT_EQ(w.SelectedLines(), std::vector<size_t>{39});
    SendKeys({VK_SHIFT, VK_RETURN});
    EXPECT_EQ(w.SelectedLines(), std::vector<size_t>{24});
    EXPECT_EQ(GetFocus(), box) << "the box stays open while it finds";
    SendKeys({VK_ESCAPE});
    EXPECT_FALSE(IsWindowVisible(box));
    EXPECT_EQ(GetFocus(), w.Grid().Hwnd());
    // Enter is no longer the box's.
    SendKeys({VK_RETURN});
    EXPECT_EQ(w.SelectedLines(), std::vector<size_t>{24});
}

// Lines of one window, by its handle.
size_t LinesOf(const app::MessageLines& lines, HWND hwnd) {
    const std::wstring handle = common::FormatW(
        L"%08llX", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hwnd)));
    size_t n = 0;
    for (size_t i = 0; i < lines.Size(); ++i)
        n += Cell(lines.At(i), MessageColumn::Handle) == handle;
    return n;
}

TEST_F(MessagesWindowTest, TheChildrenOptionRestartsARunningLogWithOrWithoutTheDescendants) {
    Target target(L"KelvoMessagesWindowChildren");
    ASSERT_NE(target.top, nullptr);
    app::MessagesWindow& w = StartThroughTheCommand(target.top);
    ASSERT_TRUE(w.Logging()) << testing::PrintToString(w.Status());
    ui::Action& children = *w.FindAction(L"Action_Msg_Children");
    EXPECT_FALSE(children.Checked()) << "the default";
    const HWND list = GetDlgItem(target.top, 201);
    HWND other = nullptr;  // the child of the second thread
    ASSERT_TRUE(WaitFor([&] { return (other = GetDlgItem(target.top, 202)) != nullptr; }));
    // Messages to both children, then a marker on the target, after which their lines are in.
    int marker = 0;
    auto touchChildren = [&] {
        Send(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"項目"));
        Send(other, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"second"));
        return Marker(target.top, w, ++marker);
    };
    ASSERT_TRUE(touchChildren());
    EXPECT_EQ(LinesOf(w.Lines(), list) + LinesOf(w.Lines(), other), 0u);

    const size_t before = w.Lines().Added();
    children.Execute();
    EXPECT_TRUE(children.Checked());
    EXPECT_TRUE(w.Logging()) << testing::PrintToString(w.Status());
    ASSERT_TRUE(touchChildren());
    EXPECT_GE(LinesOf(w.Lines(), list), 2u);
    EXPECT_GE(LinesOf(w.Lines(), other), 2u);
    EXPECT_GT(w.Lines().Added(), before) << "the lines go on";

    children.Execute();
    EXPECT_FALSE(children.Checked());
    EXPECT_TRUE(w.Logging());
    const size_t listLines = LinesOf(w.Lines(), list), otherLines = LinesOf(w.Lines(), other);
    ASSERT_TRUE(touchChildren());
    EXPECT_EQ(LinesOf(w.Lines(), list), listLines);
    EXPECT_EQ(LinesOf(w.Lines(), other), otherLines);
}

// A group switched off in the menu reaches the running log's ring: its messages take no room
// there. Closing the window ends the log: the hooks go, no line comes.
TEST_F(MessagesWindowTest, TheGroupsReachTheRingAndClosingTheWindowStopsTheLog) {
    Target target(L"KelvoMessagesWindowClose");
    ASSERT_NE(target.top, nullptr);
    app::MessagesWindow& w = StartThroughTheCommand(target.top);
    ASSERT_TRUE(w.Logging()) << testing::PrintToString(w.Status());
    ASSERT_TRUE(Marker(target.top, w, 0));
    const testing_support::LogRing ring(target.top);
    ASSERT_FALSE(ring.Name().empty());
    auto recordsOfMoves = [&] {
        const int64_t before = ring.Claimed();
        for (int i = 0; i < 20; ++i) Send(target.top, WM_MOVE, 0, MAKELPARAM(20, 120));
        return ring.Claimed() - before;
    };
    w.FindAction(L"Action_Msg_Group_window")->Execute();
    EXPECT_LT(recordsOfMoves(), 10) << "hidden messages took room in the ring";
    w.FindAction(L"Action_Msg_Group_window")->Execute();
    EXPECT_GE(recordsOfMoves(), 20);  // each sent (its return can come after the answer)

    PostMessageW(w.Hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump(200);
    EXPECT_FALSE(w.Visible());
    EXPECT_FALSE(w.Logging());
    wchar_t directory[hook::kNameChars];
    hook::DirectoryName(directory, GetWindowThreadProcessId(target.top, nullptr));
    EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, directory), nullptr) << "a hook stayed";
    const size_t held = w.Lines().Size();
    PostMessageW(target.top, WM_USER + 5, 9, 0);
    Send(target.top, WM_USER + 5, 2, 3);
    Pump(300);
    EXPECT_EQ(w.Lines().Size(), held);
}

// The target's ring flooded while the window does not drain (this thread, the window's, waits
// for the writer): the caption counts what the ring dropped, also once the log has stopped.
TEST_F(MessagesWindowTest, ARingThatDropsIsCountedInTheCaption) {
    Target target(L"KelvoMessagesWindowDrops");
    ASSERT_NE(target.top, nullptr);
    app::MessagesWindow& w = StartThroughTheCommand(target.top);
    ASSERT_TRUE(w.Logging()) << testing::PrintToString(w.Status());
    ASSERT_TRUE(Marker(target.top, w, 0));
    EXPECT_EQ(w.Caption().find(L"取りこぼし"), std::wstring::npos);
    const testing_support::LogRing ring(target.top);
    ASSERT_FALSE(ring.Name().empty());
    constexpr int kFlood = 150000;
    const int written = testing_support::FloodRing(ring.Name(), kFlood);
    ASSERT_GT(written, 0);
    ASSERT_LT(written, kFlood) << "the ring never filled";
    ASSERT_TRUE(WaitFor([&] { return ring.WaitUntilRead(0); }, 20000));
    Pump(100);
    const int64_t dropped = w.Counters().dropped;
    EXPECT_GE(dropped, kFlood - written);
    const std::wstring count = L"(取りこぼし " + app::GroupedNumber(dropped) + L" 件)";
    EXPECT_NE(w.Caption().find(count), std::wstring::npos) << testing::PrintToString(w.Caption());
    w.StopLog();
    EXPECT_NE(w.Caption().find(count), std::wstring::npos) << testing::PrintToString(w.Caption());
}

}  // namespace
