// A command that throws ends nothing: through the real message loop (Application::Run), a
// shortcut, a menu item and a timer whose handler throws are reported, and the loop goes on. A
// report shown modally from inside a command runs no command of the forms behind it, and a report
// that comes while it is shown waits for it instead of opening inside it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ui/ui_test_util.h"
#include "ui/action.h"
#include "ui/application.h"
#include "ui/menu.h"
#include "ui/timer.h"
#include "ui/window.h"

namespace {

using uitest::TestForm;

// Collects the reports in place of the program's error dialog, for the time of one test.
class Reports {
  public:
    Reports()
        : previous_(ui::SetExceptionHandler([this](const std::wstring& m) { OnReport(m); })) {}
    ~Reports() { ui::SetExceptionHandler(std::move(previous_)); }

    std::vector<std::wstring> texts;
    int depth = 0;
    int deepest = 0;
    // What a report does besides being counted (the modal dialog of the program).
    std::function<void()> whileShown;

  private:
    void OnReport(const std::wstring& message) {
        texts.push_back(message);
        deepest = std::max(deepest, ++depth);
        if (whileShown) whileShown();
        --depth;
    }
    ui::ExceptionHandler previous_;
};

VOID CALLBACK EndMenuLater(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    ::EndMenu();
}

TEST(FailingCommandTest, AThrowingShortcutIsReportedAndTheLoopGoesOn) {
    Reports reports;
    TestForm main;
    ui::ActionList list;
    main.AddActionList(list);
    int copies = 0, laters = 0;
    ui::Action& copy = list.Add().SetShortCut({VK_F2, 0});
    copy.OnExecute = [&](ui::Action&) {
        ++copies;
        throw std::runtime_error("クリップボードを開けません");
    };
    list.Add().SetShortCut({VK_F3, 0}).OnExecute = [&](ui::Action&) {
        ++laters;
        ::PostMessageW(main.Hwnd(), WM_CLOSE, 0, 0);
    };
    // The same command from the menu, and a timer that fails once.
    ui::PopupMenu menu;
    menu.Add(copy);
    menu.OnPopup = [&](ui::PopupMenu&) {
        ::PostMessageW(main.Hwnd(), WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageW(main.Hwnd(), WM_KEYDOWN, VK_RETURN, 0);
    };
    ui::Timer timer;
    int ticks = 0;
    timer.SetInterval(10);
    timer.OnTimer = [&](ui::Timer& t) {
        if (++ticks == 1) throw std::runtime_error("タイマーの処理に失敗しました");
        t.SetEnabled(false);
        // The key of the shortcut, then the menu, then a later key that ends the loop.
        ::PostMessageW(main.Hwnd(), WM_KEYDOWN, VK_F2, 0);
        ::PostMessageW(main.Hwnd(), WM_APP, 0, 0);
    };
    main.SetMessageHook([&](UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (msg != WM_APP) return false;
        ::SetForegroundWindow(main.Hwnd());
        POINT pt{20, 20};
        ::ClientToScreen(main.Hwnd(), &pt);
        const UINT_PTR safety = ::SetTimer(nullptr, 0, 5000, EndMenuLater);
        menu.Popup(main.Hwnd(), pt.x, pt.y);
        ::KillTimer(nullptr, safety);
        ::PostMessageW(main.Hwnd(), WM_KEYDOWN, VK_F3, 0);
        result = 0;
        return true;
    });
    timer.SetEnabled(true);

    EXPECT_EQ(ui::Application::Instance().Run(main), 0);
    EXPECT_EQ(ticks, 2) << "the timer ticked on after its failure";
    EXPECT_EQ(copies, 2) << "the shortcut and the menu item each ran the command";
    EXPECT_EQ(laters, 1) << "the key after the failures was handled";
    EXPECT_EQ(reports.texts, (std::vector<std::wstring>{L"タイマーの処理に失敗しました",
                                                        L"クリップボードを開けません",
                                                        L"クリップボードを開けません"}));
}

TEST(FailingCommandTest, AModalReportRunsNoCommandBehindItAndLaterReportsWait) {
    Reports reports;
    TestForm main;
    TestForm dialog(200, 80, false);
    ui::ActionList list;
    main.AddActionList(list);
    int copies = 0;
    list.Add().SetShortCut({VK_F2, 0}).OnExecute = [&](ui::Action&) {
        ++copies;
        throw std::runtime_error("クリップボードを開けません");
    };
    // A timer that fails while the report is shown, and closes the report's dialog.
    ui::Timer timer;
    timer.SetInterval(10);
    timer.OnTimer = [&](ui::Timer& t) {
        t.SetEnabled(false);
        ::PostMessageW(dialog.Hwnd(), WM_CLOSE, 0, 0);
        throw std::runtime_error("タイマーの処理に失敗しました");
    };
    reports.whileShown = [&] {
        if (reports.texts.size() > 1) return;
        timer.SetEnabled(true);
        dialog.ShowModal();
        ::PostMessageW(main.Hwnd(), WM_CLOSE, 0, 0);
    };
    // Two presses queued at once, as a key repeats or a user presses it twice: the second is
    // still waiting when the first one's report opens.
    ::PostMessageW(main.Hwnd(), WM_KEYDOWN, VK_F2, 0);
    ::PostMessageW(main.Hwnd(), WM_KEYDOWN, VK_F2, 0);

    EXPECT_EQ(ui::Application::Instance().Run(main), 0);
    EXPECT_EQ(copies, 1) << "a key for the form behind the modal report ran its command";
    EXPECT_EQ(reports.deepest, 1) << "a report opened inside another one";
    EXPECT_EQ(reports.texts, (std::vector<std::wstring>{L"クリップボードを開けません",
                                                        L"タイマーの処理に失敗しました"}));
}

}  // namespace
