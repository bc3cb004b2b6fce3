// The message dialog on real windows under the real window manager: its buttons, default, keys,
// caption, size, place on the monitor and the pointer's snap to the default button.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/dialogs/message_dialog.h"
#include "common/handles.h"
#include "storage/monitors.h"
#include "ui/dpi.h"
#include "tests/app/dialogs/dialog_driver.h"
#include "tests/support/test_windows.h"
#include "ui/application.h"
#include "common/window_classes.h"

namespace {

using app::DialogButton;
using app::DialogButtons;
using app::MessageDialog;
using app::ShowMessageDialog;
using dialogs_test::ChildRect;
using dialogs_test::PostKey;
using dialogs_test::SnapToDefault;
using dialogs_test::WindowText;
using dialogs_test::WithDialog;

constexpr const wchar_t* kProductName = L"ダイアログ試験";

struct ButtonInfo {
    HWND hwnd;
    std::wstring caption;
    RECT rect;  // in the dialog's client area
    bool isDefault;
};

std::vector<ButtonInfo> ButtonsOf(HWND dialog) {
    std::vector<ButtonInfo> list;
    for (HWND c : dialogs_test::Children(dialog)) {
        if (dialogs_test::ClassOf(c) != L"Button") continue;
        const LONG type = ::GetWindowLongW(c, GWL_STYLE) & BS_TYPEMASK;
        list.push_back({c, WindowText(c), ChildRect(c), type == BS_DEFPUSHBUTTON});
    }
    std::sort(list.begin(), list.end(),
              [](const ButtonInfo& a, const ButtonInfo& b) { return a.rect.left < b.rect.left; });
    return list;
}

std::vector<std::wstring> Captions(const std::vector<ButtonInfo>& buttons) {
    std::vector<std::wstring> c;
    for (const ButtonInfo& b : buttons) c.push_back(b.caption);
    return c;
}

MessageDialog* FormOf(HWND dialog) {
    return dynamic_cast<MessageDialog*>(ui::Window::FromHandle(dialog));
}

POINT CentreOf(HWND hwnd) {
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    return {rc.left + (rc.right - rc.left) / 2, rc.top + (rc.bottom - rc.top) / 2};
}

POINT CursorPos() {
    POINT pt{};
    ::GetCursorPos(&pt);
    return pt;
}

void Click(HWND button) {
    ::PostMessageW(button, BM_CLICK, 0, 0);
}

class MessageDialogTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(snap_.Set(false));
        ::SetCursorPos(200, 150);
    }
    SnapToDefault snap_;
};

TEST(MessageButtons, SetArithmetic) {
    const DialogButtons set{DialogButton::Yes, DialogButton::No, DialogButton::Cancel};
    EXPECT_EQ(set.Count(), 3);
    EXPECT_EQ(set.CountBefore(DialogButton::Yes), 0);
    EXPECT_EQ(set.CountBefore(DialogButton::No), 1);
    EXPECT_EQ(set.CountBefore(DialogButton::Cancel), 2);
    EXPECT_EQ(set.CountBefore(DialogButton::Close), 3);
    EXPECT_TRUE(set.Contains(DialogButton::No));
    EXPECT_FALSE(set.Contains(DialogButton::OK));
    EXPECT_EQ(DialogButtons::FromBits(0xFFFF).Count(), 12) << "bits beyond the twelve kinds drop";
    EXPECT_EQ(DialogButtons::FromBits(0xFFFF).CountBefore(DialogButton::Close), 11);
    EXPECT_TRUE(DialogButtons{}.Empty());
}

TEST(MessageButtons, ResultsAreThePlatformsAndOurOwnForTheRest) {
    const std::pair<DialogButton, int> expected[] = {
        {DialogButton::Yes, IDYES},
        {DialogButton::No, IDNO},
        {DialogButton::OK, IDOK},
        {DialogButton::Cancel, IDCANCEL},
        {DialogButton::Abort, IDABORT},
        {DialogButton::Retry, IDRETRY},
        {DialogButton::Ignore, IDIGNORE},
        {DialogButton::All, app::kResultAll},
        {DialogButton::NoToAll, app::kResultNoToAll},
        {DialogButton::YesToAll, app::kResultYesToAll},
        {DialogButton::Help, IDHELP},
        {DialogButton::Close, IDCLOSE},
    };
    std::vector<int> seen;
    for (const auto& [kind, result] : expected) {
        EXPECT_EQ(app::ButtonResult(kind), result);
        seen.push_back(result);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "results are distinct";
}

TEST(MessageDialogPlacement, MiddleOfTheWholeMonitorTruncatedTowardZero) {
    struct Case {
        common::Rect monitor;
        int width, height;
        common::Point expected;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, 400, 150, {760, 465}},
        {{-1920, 0, 0, 1080}, 400, 150, {-1160, 465}},     // a monitor left of the primary one
        {{1920, -200, 3200, 824}, 301, 101, {2409, 261}},  // odd remainders drop
        {{0, 0, 1001, 501}, 400, 150, {300, 175}},
        {{0, 0, 300, 200}, 401, 251, {-50, -25}},  // larger than the monitor: -50.5 -> -50
        {{0, 0, 0, 0}, 0, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        const common::Point p = app::MessageDialogPosition(c.monitor, c.width, c.height);
        EXPECT_EQ(p.x, c.expected.x) << c.monitor.left << "," << c.monitor.top;
        EXPECT_EQ(p.y, c.expected.y) << c.monitor.left << "," << c.monitor.top;
    }
}

TEST_F(MessageDialogTest, YesNoCancelInOrderWithNoAsDefault) {
    std::vector<ButtonInfo> buttons;
    HWND focus = nullptr;
    int tag = -99;
    HWND found = nullptr;
    bool acted = false;
    const int result = WithDialog(
        app::kMessageDialogClass,
        [&](HWND dialog) {
            buttons = ButtonsOf(dialog);
            focus = ::GetFocus();
            if (MessageDialog* form = FormOf(dialog)) {
                tag = form->DefaultButtonIndex();
                found = app::FindDefaultButton(*form);
            }
            PostKey(dialog, VK_RETURN);
        },
        [] {
            return ShowMessageDialog(L"変更を保存しますか?", L"確認",
                                     {DialogButton::Cancel, DialogButton::Yes, DialogButton::No},
                                     DialogButton::No);
        },
        &acted);
    ASSERT_TRUE(acted);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(Captions(buttons),
              (std::vector<std::wstring>{L"はい(&Y)", L"いいえ(&N)", L"キャンセル"}));
    EXPECT_EQ(buttons[0].rect.top, buttons[2].rect.top) << "one row";
    EXPECT_LT(buttons[0].rect.right, buttons[1].rect.left);
    EXPECT_LT(buttons[1].rect.right, buttons[2].rect.left);
    EXPECT_FALSE(buttons[0].isDefault);
    EXPECT_TRUE(buttons[1].isDefault);
    EXPECT_FALSE(buttons[2].isDefault);
    EXPECT_EQ(focus, buttons[1].hwnd) << "the default button has the focus";
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(found, buttons[1].hwnd);
    EXPECT_EQ(result, IDNO) << "Enter pressed the default button";
}

TEST_F(MessageDialogTest, AllTwelveKindsInThePlatformsOrder) {
    std::vector<std::wstring> captions;
    const int result = WithDialog(
        app::kMessageDialogClass,
        [&](HWND dialog) {
            captions = Captions(ButtonsOf(dialog));
            PostKey(dialog, VK_ESCAPE);
        },
        [] {
            return ShowMessageDialog(L"全部", L"", DialogButtons::FromBits(0x0FFF),
                                     DialogButton::Help);
        });
    EXPECT_EQ(captions, (std::vector<std::wstring>{
                            L"はい(&Y)", L"いいえ(&N)", L"OK", L"キャンセル", L"中止(&A)",
                            L"再試行(&R)", L"無視(&I)", L"すべて(&L)", L"すべていいえ(&O)",
                            L"すべてはい(&S)", L"ヘルプ(&H)", L"閉じる(&C)"}));
    EXPECT_EQ(result, IDCANCEL) << "Esc presses Cancel";
}

TEST_F(MessageDialogTest, EachButtonEndsTheDialogWithItsResult) {
    for (int i = 0; i < app::kDialogButtonCount; ++i) {
        const auto kind = static_cast<DialogButton>(i);
        const int result = WithDialog(
            app::kMessageDialogClass,
            [](HWND dialog) {
                const auto buttons = ButtonsOf(dialog);
                if (buttons.size() == 1) Click(buttons[0].hwnd);
            },
            [&] { return ShowMessageDialog(L"一つだけ", L"", {kind}, kind); });
        EXPECT_EQ(result, app::ButtonResult(kind)) << app::ButtonCaption(kind);
    }
}

TEST_F(MessageDialogTest, EscPressesTheCancelLikeButton) {
    struct Case {
        DialogButtons buttons;
        int expected;
    };
    const Case cases[] = {
        {{DialogButton::OK}, IDOK},
        {{DialogButton::Yes, DialogButton::No}, IDNO},
        {{DialogButton::Yes, DialogButton::No, DialogButton::Cancel}, IDCANCEL},
        {{DialogButton::OK, DialogButton::Cancel}, IDCANCEL},
        {{DialogButton::Help, DialogButton::Close}, IDCLOSE},
    };
    for (const Case& c : cases) {
        const int result = WithDialog(
            app::kMessageDialogClass, [](HWND dialog) { PostKey(dialog, VK_ESCAPE); },
            [&] { return ShowMessageDialog(L"Esc", L"", c.buttons, DialogButton::Yes); });
        EXPECT_EQ(result, c.expected) << c.buttons.Bits();
    }
}

TEST_F(MessageDialogTest, WithoutACancelLikeButtonEscAndTheCloseBoxDoNothing) {
    bool closeGrayed = false;
    const int result = WithDialog(
        app::kMessageDialogClass,
        [&](HWND dialog) {
            const UINT state =
                ::GetMenuState(::GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND);
            closeGrayed = state != static_cast<UINT>(-1) && (state & MF_GRAYED);
            PostKey(dialog, VK_ESCAPE);
            ::PostMessageW(dialog, WM_CLOSE, 0, 0);
            // Only the button ends it; had Esc or WM_CLOSE ended it, the result would differ.
            Click(ButtonsOf(dialog)[1].hwnd);
        },
        [] {
            return ShowMessageDialog(
                L"どうしますか", L"",
                {DialogButton::Abort, DialogButton::Retry, DialogButton::Ignore},
                DialogButton::Retry);
        });
    EXPECT_TRUE(closeGrayed);
    EXPECT_EQ(result, IDRETRY);
}

TEST_F(MessageDialogTest, CaptionIsUsedUnchangedAndEmptyGivesTheProductName) {
    for (const std::wstring& caption : {std::wstring(L"エラー: 読めません "), std::wstring()}) {
        std::wstring seen;
        WithDialog(
            app::kMessageDialogClass,
            [&](HWND dialog) {
                seen = WindowText(dialog);
                PostKey(dialog, VK_ESCAPE);
            },
            [&] {
                return ShowMessageDialog(L"本文", caption, {DialogButton::OK}, DialogButton::OK);
            });
        EXPECT_EQ(seen, caption.empty() ? std::wstring(kProductName) : caption);
    }
}

TEST_F(MessageDialogTest, ErrorMessageShowsTextAndOneOkButtonWithoutIcon) {
    const std::wstring text = L"ファイル C:\\a&b\\c.ini を読めません";
    std::vector<std::wstring> classes;
    std::wstring label, caption;
    std::vector<ButtonInfo> buttons;
    HWND owner = nullptr;
    UINT labelFormat = 0;
    bool acted = false;
    WithDialog(
        app::kMessageDialogClass,
        [&](HWND dialog) {
            for (HWND c : dialogs_test::Children(dialog)) {
                classes.push_back(dialogs_test::ClassOf(c));
                if (classes.back() == common::kLabelClass) label = WindowText(c);
            }
            caption = WindowText(dialog);
            buttons = ButtonsOf(dialog);
            owner = ::GetWindow(dialog, GW_OWNER);
            if (MessageDialog* form = FormOf(dialog)) labelFormat = form->Message().DrawFormat();
            PostKey(dialog, VK_ESCAPE);
        },
        [&] {
            app::ShowErrorMessage(text, L"");
            return 0;
        },
        &acted);
    ASSERT_TRUE(acted) << "the error dialog appeared and Esc closed it";
    std::sort(classes.begin(), classes.end());
    EXPECT_EQ(classes, (std::vector<std::wstring>{L"Button", common::kLabelClass})) << "no icon";
    EXPECT_EQ(label, text);
    EXPECT_NE(labelFormat & DT_NOPREFIX, 0u) << "& is shown as typed";
    EXPECT_EQ(caption, kProductName);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].caption, L"OK");
    EXPECT_TRUE(buttons[0].isDefault);
    EXPECT_EQ(owner, ui::Application::Instance().OwnerWindow());
}

TEST_F(MessageDialogTest, AnEmptySetShowsOk) {
    std::vector<std::wstring> captions;
    const int result = WithDialog(
        app::kMessageDialogClass,
        [&](HWND dialog) {
            captions = Captions(ButtonsOf(dialog));
            PostKey(dialog, VK_RETURN);
        },
        [] { return ShowMessageDialog(L"ボタンなし", L"", DialogButtons{}, DialogButton::Yes); });
    EXPECT_EQ(captions, std::vector<std::wstring>{L"OK"});
    EXPECT_EQ(result, IDOK);
}

TEST_F(MessageDialogTest, IsModalOverTheProgramsOtherWindows) {
    struct Other : ui::Form {
        Other() {
            ui::FormParams p;
            p.x = 20;
            p.y = 20;
            CreateForm(p);
            Show();
        }
    } other;
    bool enabledDuring = true;
    WithDialog(
        app::kMessageDialogClass,
        [&](HWND dialog) {
            enabledDuring = ::IsWindowEnabled(other.Hwnd()) != FALSE;
            PostKey(dialog, VK_ESCAPE);
        },
        [] { return ShowMessageDialog(L"モーダル", L"", {DialogButton::OK}, DialogButton::OK); });
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(::IsWindowEnabled(other.Hwnd()));
}

TEST_F(MessageDialogTest, SizedToItsTextAndButtons) {
    std::wstring longText;
    for (int i = 0; i < 60; ++i) longText += L"長いメッセージは画面の幅の半分で折り返します。";
    RECT label{}, client{}, window{};
    std::vector<ButtonInfo> buttons;
    WithDialog(
        app::kMessageDialogClass,
        [&](HWND dialog) {
            for (HWND c : dialogs_test::Children(dialog)) {
                if (dialogs_test::ClassOf(c) == common::kLabelClass) label = ChildRect(c);
            }
            ::GetClientRect(dialog, &client);
            ::GetWindowRect(dialog, &window);
            buttons = ButtonsOf(dialog);
            PostKey(dialog, VK_ESCAPE);
        },
        [&] {
            return ShowMessageDialog(longText, L"", {DialogButton::Yes, DialogButton::No},
                                     DialogButton::Yes);
        });
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    EXPECT_LE(label.right - label.left, screenWidth / 2) << "wrapped at half the screen";
    EXPECT_GT(label.right - label.left, screenWidth / 2 - 60) << "and using that width";
    EXPECT_GT(label.bottom - label.top, 3 * 12) << "several lines";
    EXPECT_GT(label.left, 0);
    EXPECT_EQ(label.left, client.right - label.right) << "equal margins";
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_GT(buttons[0].rect.top, label.bottom) << "buttons below the text";
    EXPECT_LT(buttons[0].rect.bottom, client.bottom);
    EXPECT_NEAR(buttons[0].rect.left, client.right - buttons[1].rect.right, 1) << "centred";
    EXPECT_EQ(buttons[0].rect.right - buttons[0].rect.left,
              buttons[1].rect.right - buttons[1].rect.left)
        << "one width for all";
    EXPECT_LE(window.right - window.left, screenWidth);
}

// A message taller than the work area scrolls: the dialog stays inside the work area of its
// monitor, the message area gets a vertical scroll bar and holds every line, and the buttons
// stay below it inside the dialog.
TEST_F(MessageDialogTest, AMessageTallerThanTheWorkAreaScrolls) {
    std::wstring text;
    for (int i = 1; i <= 200; ++i) text += L"Line " + std::to_wstring(i) + L" of a long message\n";
    text += L"the last line";
    RECT window{}, client{}, area{};
    bool scrolls = false;
    std::wstring shown;
    std::vector<ButtonInfo> buttons;
    WithDialog(
        app::kMessageDialogClass,
        [&](HWND dialog) {
            for (HWND c : dialogs_test::Children(dialog)) {
                if (!::IsWindowVisible(c)) continue;
                if (::GetWindowLongW(c, GWL_STYLE) & WS_VSCROLL) {
                    scrolls = true;
                    area = ChildRect(c);
                    shown.resize(static_cast<size_t>(::GetWindowTextLengthW(c)) + 1);
                    shown.resize(static_cast<size_t>(
                        ::GetWindowTextW(c, shown.data(), static_cast<int>(shown.size()))));
                }
            }
            ::GetClientRect(dialog, &client);
            ::GetWindowRect(dialog, &window);
            buttons = ButtonsOf(dialog);
            PostKey(dialog, VK_ESCAPE);
        },
        [&] { return ShowMessageDialog(text, L"", {DialogButton::OK}, DialogButton::OK); });
    RECT work{};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_LE(window.bottom - window.top, work.bottom - work.top) << "no taller than the work area";
    EXPECT_GE(window.top, work.top);
    EXPECT_LE(window.bottom, work.bottom);
    EXPECT_TRUE(scrolls) << "the message area has a scroll bar";
    EXPECT_NE(shown.find(L"Line 1 of"), std::wstring::npos);
    EXPECT_NE(shown.find(L"the last line"), std::wstring::npos) << "every line is there";
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_GT(buttons[0].rect.top, area.bottom) << "the button below the message";
    EXPECT_LE(buttons[0].rect.bottom, client.bottom) << "and inside the dialog";
}

// Moved to a monitor of twice the density, the dialog measures its text and buttons again in
// the message font of that density; back, it is as before.
TEST_F(MessageDialogTest, FollowsTheDpiOfItsMonitor) {
    app::MessageDialog form(L"二倍の密度のモニターへ移ったダイアログ", L"題",
                            {DialogButton::Yes, DialogButton::No}, DialogButton::No);
    const int width = form.ClientWidth(), height = form.ClientHeight();
    const int fontHeight = form.Message().GetFont().Height();
    const std::vector<ButtonInfo> before = ButtonsOf(form.Hwnd());
    RECT suggested = form.BoundsRect();
    ::SendMessageW(form.Hwnd(), ui::kWmDpiChanged, MAKEWPARAM(192, 192),
                   reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(form.Message().GetFont().Height(), 2 * fontHeight);
    EXPECT_GE(form.ClientWidth() * 10, width * 17);
    EXPECT_LE(form.ClientWidth() * 10, width * 23);
    EXPECT_GE(form.ClientHeight() * 10, height * 17);
    EXPECT_LE(form.ClientHeight() * 10, height * 23);
    const std::vector<ButtonInfo> after = ButtonsOf(form.Hwnd());
    ASSERT_EQ(after.size(), 2u);
    const RECT message = ChildRect(form.Message().Hwnd());
    for (const ButtonInfo& b : after) {
        EXPECT_GE(b.rect.top, message.bottom) << "the buttons stay below the message";
        EXPECT_LE(b.rect.right, form.ClientWidth());
    }
    EXPECT_LE(after[0].rect.right, after[1].rect.left) << "side by side";
    RECT back = form.BoundsRect();
    ::SendMessageW(form.Hwnd(), ui::kWmDpiChanged, MAKEWPARAM(96, 96),
                   reinterpret_cast<LPARAM>(&back));
    EXPECT_EQ(form.ClientWidth(), width);
    EXPECT_EQ(form.ClientHeight(), height);
    EXPECT_EQ(ButtonsOf(form.Hwnd())[1].rect.left, before[1].rect.left);
}

TEST_F(MessageDialogTest, OpensInTheMiddleOfTheMonitorUnderThePointer) {
    ASSERT_TRUE(::SetCursorPos(900, 700));
    RECT window{};
    POINT cursor{};
    WithDialog(
        app::kMessageDialogClass,
        [&](HWND dialog) {
            ::GetWindowRect(dialog, &window);
            cursor = CursorPos();
            PostKey(dialog, VK_ESCAPE);
        },
        [] { return ShowMessageDialog(L"真ん中", L"", {DialogButton::OK}, DialogButton::OK); });
    // The private display is one monitor: its whole area, taskbar or not.
    const int w = window.right - window.left;
    const int h = window.bottom - window.top;
    EXPECT_EQ(window.left, (::GetSystemMetrics(SM_CXSCREEN) - w) / 2);
    EXPECT_EQ(window.top, (::GetSystemMetrics(SM_CYSCREEN) - h) / 2);
    const storage::Monitor monitor = storage::MonitorAtPoint({900, 700});
    const common::Point expected = app::MessageDialogPosition(monitor.bounds, w, h);
    EXPECT_EQ(window.left, expected.x);
    EXPECT_EQ(window.top, expected.y);
    EXPECT_EQ(cursor.x, 900) << "snap-to-default is off: the pointer stays";
    EXPECT_EQ(cursor.y, 700);
}

TEST_F(MessageDialogTest, SnapToDefaultMovesThePointerToTheDefaultButtonsMiddle) {
    ASSERT_TRUE(snap_.Set(true));
    ASSERT_TRUE(SnapToDefault::Get());
    ASSERT_TRUE(::SetCursorPos(3, 3));
    POINT cursor{}, middle{};
    WithDialog(
        app::kMessageDialogClass,
        [&](HWND dialog) {
            cursor = CursorPos();
            middle = CentreOf(ButtonsOf(dialog)[1].hwnd);
            PostKey(dialog, VK_ESCAPE);
        },
        [] {
            return ShowMessageDialog(L"スナップ", L"",
                                     {DialogButton::Yes, DialogButton::No, DialogButton::Cancel},
                                     DialogButton::No);
        });
    EXPECT_EQ(cursor.x, middle.x);
    EXPECT_EQ(cursor.y, middle.y);
}

TEST_F(MessageDialogTest, SnapToDefaultLeavesThePointerWithoutAChosenDefault) {
    ASSERT_TRUE(snap_.Set(true));
    ASSERT_TRUE(::SetCursorPos(3, 3));
    POINT cursor{};
    int tag = 0;
    bool yesIsDefault = false;
    const int result = WithDialog(
        app::kMessageDialogClass,
        [&](HWND dialog) {
            cursor = CursorPos();
            if (MessageDialog* form = FormOf(dialog)) tag = form->DefaultButtonIndex();
            yesIsDefault = ButtonsOf(dialog)[0].isDefault;
            PostKey(dialog, VK_RETURN);
        },
        [] {
            // OK is not among the buttons: the dialog picks Yes itself.
            return ShowMessageDialog(L"既定なし", L"", {DialogButton::Yes, DialogButton::No},
                                     DialogButton::OK);
        });
    EXPECT_EQ(tag, -1);
    EXPECT_TRUE(yesIsDefault);
    EXPECT_EQ(result, IDYES);
    EXPECT_EQ(cursor.x, 3);
    EXPECT_EQ(cursor.y, 3);
}

TEST(FindDefaultButton, OrdersPushButtonsByTheirLeftEdge) {
    auto parent = testing_support::CreateTestWindow({.rect = {30, 30, 430, 130}});
    auto make = [&](int x, DWORD type) {
        return ::CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD | WS_VISIBLE | type, x, 10, 60, 24,
                                 parent.get(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
    };
    // Created out of order; a check box does not count.
    const HWND right = make(300, BS_PUSHBUTTON);
    const HWND left = make(10, BS_PUSHBUTTON);
    make(0, BS_AUTOCHECKBOX);
    const HWND middle = make(150, BS_DEFPUSHBUTTON);
    EXPECT_EQ(app::FindDefaultButton(parent.get(), 0), left);
    EXPECT_EQ(app::FindDefaultButton(parent.get(), 1), middle);
    EXPECT_EQ(app::FindDefaultButton(parent.get(), 2), right);
    EXPECT_EQ(app::FindDefaultButton(parent.get(), 3), nullptr);
    EXPECT_EQ(app::FindDefaultButton(parent.get(), -1), nullptr);
    EXPECT_EQ(app::FindDefaultButton(nullptr, 0), nullptr);
}

TEST(MessageDlgEvent, DoFormShowLeavesOtherWindowsAlone) {
    struct Plain : ui::Form {
        Plain() {
            ui::FormParams p;
            p.x = 40;
            p.y = 50;
            CreateForm(p);
        }
    } form;
    SnapToDefault snap;
    ASSERT_TRUE(snap.Set(true));
    ::SetCursorPos(7, 9);
    app::MessageDialogPlacer event;
    event.PlaceOnShow(&form);
    event.PlaceOnShow(nullptr);
    const RECT rc = form.BoundsRect();
    EXPECT_EQ(rc.left, 40);
    EXPECT_EQ(rc.top, 50);
    EXPECT_EQ(CursorPos().x, 7);
    EXPECT_EQ(CursorPos().y, 9);
}

}  // namespace
