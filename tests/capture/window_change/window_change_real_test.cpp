// Window changes over real windows: the fixture's windows in another process (--changeable), each
// change seen through the test's own query of the system and undone; a window closed and then
// undone; a window whose thread stops answering; and a window of this process, which is the
// tool's own.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capture/window_change/change_history.h"
#include "capture/window_change/window_change.h"
#include "tests/fixture/fixture_changeable.h"
#include "tests/fixture/fixture_hang.h"
#include "tests/support/test_windows.h"

namespace {

using capture::ChangeKind;
using capture::WindowChange;

std::wstring TextByMessage(HWND hwnd) {
    wchar_t text[256] = {};
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text),
                             SMTO_ABORTIFHUNG, 2000, &copied))
        return L"<no answer>";
    return std::wstring(text, wcsnlen(text, 256));
}

RECT Rect(HWND hwnd) {
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    return rc;
}

std::wstring RectText(const RECT& rc) {
    return std::to_wstring(rc.left) + L"," + std::to_wstring(rc.top) + L"," +
           std::to_wstring(rc.right) + L"," + std::to_wstring(rc.bottom);
}

WindowChange Change(ChangeKind kind) {
    WindowChange change;
    change.kind = kind;
    return change;
}

WindowChange Bits(ChangeKind kind, DWORD set, DWORD clear) {
    WindowChange change = Change(kind);
    change.setBits = set;
    change.clearBits = clear;
    return change;
}

class ChangeableFixture : public testing::Test {
  protected:
    void SetUp() override {
        process_ = std::make_unique<testing_support::ChildProcess>(
            L"\"" + testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") +
            L"\" --changeable");
        top_ = testing_support::WaitForWindow(fixture::kChangeableClass, fixture::kChangeableTitle,
                                              10000);
        ASSERT_NE(top_, nullptr);
        // The children come just after the window.
        for (int i = 0; i < 100 && !GetDlgItem(top_, fixture::kChangeableButtonId); ++i) Sleep(50);
        edit_ = GetDlgItem(top_, fixture::kChangeableEditId);
        button_ = GetDlgItem(top_, fixture::kChangeableButtonId);
        ASSERT_NE(edit_, nullptr);
        ASSERT_NE(button_, nullptr);
    }

    std::unique_ptr<testing_support::ChildProcess> process_;
    HWND top_ = nullptr;
    HWND edit_ = nullptr;
    HWND button_ = nullptr;
};

// Each change, then its undo: the state the test's own query reads after the change, and the
// state before it after the undo.
TEST_F(ChangeableFixture, EachChangeSeenByAnIndependentQueryAndUndone) {
    struct Case {
        const char* name;
        HWND hwnd;
        WindowChange change;
        std::function<std::wstring(HWND)> query;
        std::wstring after;
    };
    WindowChange text = Change(ChangeKind::Text);
    text.text = L"新しいタイトル";
    WindowChange bounds = Change(ChangeKind::Bounds);
    bounds.x = 100;
    bounds.y = 220;
    bounds.width = 300;
    bounds.height = 150;
    WindowChange childBounds = bounds;
    childBounds.x = 30;
    childBounds.y = 40;
    childBounds.width = 120;
    childBounds.height = 30;
    POINT client{0, 0};
    ClientToScreen(top_, &client);
    const auto visible = [](HWND h) { return std::wstring(IsWindowVisible(h) ? L"1" : L"0"); };
    const auto enabled = [](HWND h) { return std::wstring(IsWindowEnabled(h) ? L"1" : L"0"); };
    const auto exBit = [](DWORD bit) {
        return [bit](HWND h) {
            return std::wstring((GetWindowLongPtrW(h, GWL_EXSTYLE) & bit) ? L"1" : L"0");
        };
    };
    const auto styleBit = [](DWORD bit) {
        return [bit](HWND h) {
            return std::wstring((GetWindowLongPtrW(h, GWL_STYLE) & bit) ? L"1" : L"0");
        };
    };
    const auto flag = [](BOOL (*call)(HWND)) {
        return [call](HWND h) { return std::wstring(call(h) ? L"1" : L"0"); };
    };
    const std::vector<Case> cases{
        {"hide the edit", edit_, Change(ChangeKind::Hide), visible, L"0"},
        {"disable the button", button_, Change(ChangeKind::Disable), enabled, L"0"},
        {"pin the window on top", top_, Change(ChangeKind::Topmost), exBit(WS_EX_TOPMOST), L"1"},
        {"retitle the window", top_, text, TextByMessage, L"新しいタイトル"},
        {"move and size the window", top_, bounds, [](HWND h) { return RectText(Rect(h)); },
         L"100,220,400,370"},
        {"move and size the edit in its parent's client area", edit_, childBounds,
         [](HWND h) { return RectText(Rect(h)); },
         RectText({client.x + 30, client.y + 40, client.x + 150, client.y + 70})},
        {"clear the button's WS_TABSTOP", button_, Bits(ChangeKind::Style, 0, WS_TABSTOP),
         styleBit(WS_TABSTOP), L"0"},
        {"set the button's WS_BORDER", button_, Bits(ChangeKind::Style, WS_BORDER, 0),
         styleBit(WS_BORDER), L"1"},
        {"clear the edit's WS_EX_CLIENTEDGE", edit_, Bits(ChangeKind::ExStyle, 0, WS_EX_CLIENTEDGE),
         exBit(WS_EX_CLIENTEDGE), L"0"},
        {"minimize the window", top_, Change(ChangeKind::Minimize), flag(IsIconic), L"1"},
        {"maximize the window", top_, Change(ChangeKind::Maximize), flag(IsZoomed), L"1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring before = c.query(c.hwnd);
        ASSERT_NE(before, c.after) << "the case starts where it should end";
        capture::ChangeHistory history;
        const capture::ChangeResult result = capture::ApplyWindowChange(c.hwnd, c.change);
        ASSERT_TRUE(result.done) << std::string(result.refusal.begin(), result.refusal.end());
        EXPECT_TRUE(result.refusal.empty());
        ASSERT_TRUE(result.undo.has_value());
        EXPECT_EQ(c.query(c.hwnd), c.after);
        history.Record(c.hwnd, result);
        const capture::ChangeResult undone = history.Undo();
        EXPECT_TRUE(undone.done);
        EXPECT_EQ(undone.description.rfind(L"元に戻しました: ", 0), 0u)
            << undone.description.size();
        EXPECT_EQ(c.query(c.hwnd), before) << "after the undo";
        EXPECT_EQ(history.Size(), 0u);
    }
}

// Undo takes the last change first; a window that is gone cannot be changed back, and a close
// has no undo of its own.
TEST_F(ChangeableFixture, UndoInOrderAndRefusedOnceTheWindowIsGone) {
    capture::ChangeHistory history;
    history.Record(edit_, capture::ApplyWindowChange(edit_, Change(ChangeKind::Hide)));
    history.Record(button_, capture::ApplyWindowChange(button_, Change(ChangeKind::Disable)));
    ASSERT_EQ(history.Size(), 2u);
    EXPECT_TRUE(history.Undo().done);
    EXPECT_TRUE(IsWindowEnabled(button_));
    EXPECT_FALSE(IsWindowVisible(edit_)) << "the first change is still there";

    const capture::ChangeResult closed =
        capture::ApplyWindowChange(top_, Change(ChangeKind::Close));
    ASSERT_TRUE(closed.done);
    EXPECT_FALSE(closed.undo.has_value());
    history.Record(top_, closed);
    EXPECT_EQ(history.Size(), 1u) << "a close keeps no undo";
    for (int i = 0; i < 100 && IsWindow(edit_); ++i) Sleep(50);
    ASSERT_FALSE(IsWindow(edit_)) << "WM_CLOSE did not close the window";

    const capture::ChangeResult undone = history.Undo();
    EXPECT_FALSE(undone.done);
    EXPECT_EQ(undone.refusal, capture::kGoneRefusal);
    const capture::ChangeResult again = capture::ApplyWindowChange(top_, Change(ChangeKind::Show));
    EXPECT_FALSE(again.done);
    EXPECT_EQ(again.refusal, capture::kGoneRefusal);
    EXPECT_EQ(history.Undo().refusal, capture::kNothingToUndo);
}

// A window whose thread has stopped answering: setting its text returns within the bound with
// "応答なし", and so does any other change.
TEST(HungWindowChange, SetTextReturnsWithinTheBound) {
    testing_support::ChildProcess process(
        L"\"" + testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") +
        L"\" --hang-on-request \"Fixture Change Hung\"");
    const HWND hwnd =
        testing_support::WaitForWindow(L"KelvoFixture", L"Fixture Change Hung", 10000);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_TRUE(PostMessageW(hwnd, fixture::kMsgStopAnswering, 0, 0));
    Sleep(300);
    for (ChangeKind kind : {ChangeKind::Text, ChangeKind::Hide}) {
        WindowChange change = Change(kind);
        change.text = L"never set";
        const auto start = std::chrono::steady_clock::now();
        const capture::ChangeResult result = capture::ApplyWindowChange(hwnd, change);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.refusal, capture::kNoAnswerRefusal);
        EXPECT_LT(ms, 1500) << "the change waited beyond the 500 ms bound";
    }
    EXPECT_TRUE(IsWindowVisible(hwnd));
}

// The tool's own windows (this process's) are refused, and stay as they were.
TEST(OwnWindowChange, Refused) {
    testing_support::RegisterPlainClass();
    common::UniqueWindow own = testing_support::CreateTestWindow({});
    const capture::ChangeResult result =
        capture::ApplyWindowChange(own.get(), Change(ChangeKind::Hide));
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.refusal, capture::kOwnWindowRefusal);
    EXPECT_TRUE(IsWindowVisible(own.get()));
}

}  // namespace
