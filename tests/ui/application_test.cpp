#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/ui/ui_test_util.h"
#include "ui/action.h"
#include "ui/application.h"
#include "ui/label.h"
#include "ui/standard_controls.h"
#include "ui/clipboard.h"
#include "ui/font_dialog.h"
#include "ui/menu.h"
#include "ui/panel.h"
#include "ui/standard_controls.h"
#include "ui/window.h"

namespace {

using ui::Application;
using uitest::Pump;
using uitest::PumpUntil;
using uitest::TestForm;

std::wstring WindowText(HWND hwnd) {
    wchar_t buffer[256] = {};
    ::GetWindowTextW(hwnd, buffer, 256);
    return buffer;
}

TEST(ApplicationTest, TheOwnerWindowOwnsEveryFormAndCarriesTheTitle) {
    Application& app = Application::Instance();
    app.SetTitle(L"ウィンドウ情報");
    HWND owner = app.OwnerWindow();
    TestForm shown;
    TestForm hidden(100, 100, false);
    EXPECT_EQ(::GetWindow(shown.Hwnd(), GW_OWNER), owner);
    EXPECT_EQ(::GetWindow(hidden.Hwnd(), GW_OWNER), owner);
    EXPECT_EQ(WindowText(owner), L"ウィンドウ情報");
    // A form's caption changes; the title of the taskbar button does not.
    shown.SetCaption(L"(120, 340)");
    EXPECT_EQ(WindowText(owner), L"ウィンドウ情報");
    EXPECT_EQ(shown.Caption(), L"(120, 340)");
    // Nothing of the owner shows but its taskbar button.
    const LONG style = ::GetWindowLongW(owner, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(::GetWindowLongW(owner, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    RECT rc{};
    ::GetWindowRect(owner, &rc);
    EXPECT_EQ(rc.right - rc.left, 0);
    EXPECT_EQ(rc.bottom - rc.top, 0);
    // The taskbar button is there while a form shows.
    EXPECT_TRUE(::IsWindowVisible(owner));
    shown.Hide();
    EXPECT_FALSE(::IsWindowVisible(owner));
    hidden.Show();
    EXPECT_TRUE(::IsWindowVisible(owner));
}

TEST(ApplicationTest, OpenFormsAreListed) {
    Application& app = Application::Instance();
    auto form = std::make_unique<TestForm>();
    ui::Button button;
    button.Create(form->Hwnd(), {10, 10, 80, 30}, L"x");
    ui::Form* raw = form.get();
    EXPECT_TRUE(app.FormExists(raw));
    EXPECT_EQ(app.FormOf(button.Hwnd()), raw);
    EXPECT_EQ(app.FormOf(form->Hwnd()), raw);
    EXPECT_EQ(app.FormOf(::GetDesktopWindow()), nullptr);
    // A form whose window was destroyed no longer counts, nor does a form object that is gone.
    ::DestroyWindow(form->Hwnd());
    EXPECT_FALSE(app.FormExists(raw));
    auto second = std::make_unique<TestForm>();
    ui::Form* secondRaw = second.get();
    EXPECT_TRUE(app.FormExists(secondRaw));
    second.reset();
    EXPECT_FALSE(app.FormExists(secondRaw));
    EXPECT_FALSE(app.FormExists(nullptr));
    const auto& forms = app.Forms();
    EXPECT_EQ(std::find(forms.begin(), forms.end(), secondRaw), forms.end());
}

bool TopMost(HWND hwnd) {
    return (::GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

TEST(ApplicationTest, StayingOnTopMovesEveryFormIntoTheBandAndOut) {
    Application& app = Application::Instance();
    TestForm shown;
    TestForm hidden(100, 100, false);
    for (int round = 0; round < 2; ++round) {
        app.SetTopMost(true);
        EXPECT_TRUE(TopMost(shown.Hwnd()));
        EXPECT_TRUE(TopMost(hidden.Hwnd()));
        app.SetTopMost(false);
        EXPECT_FALSE(TopMost(shown.Hwnd()));
        EXPECT_FALSE(TopMost(hidden.Hwnd()));
        EXPECT_FALSE(TopMost(app.OwnerWindow()));
    }
    // Out of the band, a form still comes above the other windows when activated.
    HWND other = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                   nullptr, nullptr, nullptr);
    ::SetWindowPos(shown.Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    bool shownFirst = false;
    for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        if (w == shown.Hwnd()) {
            shownFirst = true;
            break;
        }
        if (w == other) break;
    }
    EXPECT_TRUE(shownFirst);
    ::DestroyWindow(other);
}

class ClosingForm : public TestForm {
  public:
    bool allowClose = true;
    ui::CloseAction chosen = ui::CloseAction::Hide;
    int destroyed = 0;

  protected:
    bool CloseQuery() override { return allowClose; }
    void OnClose(ui::CloseAction& action) override {
        if (chosen != ui::CloseAction::Hide) action = chosen;
    }
    void OnDestroyForm() override { ++destroyed; }
};

TEST(ApplicationTest, ClosingFormsAndTheMainLoop) {
    Application& app = Application::Instance();
    ClosingForm other;
    other.Close();  // a form that is not the main form hides
    EXPECT_FALSE(other.Visible());
    EXPECT_TRUE(app.FormExists(&other));
    other.Show();
    other.allowClose = false;
    other.Close();
    EXPECT_TRUE(other.Visible());
    other.allowClose = true;
    other.chosen = ui::CloseAction::Free;
    other.Close();
    EXPECT_FALSE(app.FormExists(&other));
    EXPECT_EQ(other.destroyed, 1);

    // Closing the main form ends the loop.
    ClosingForm main;
    ::PostMessageW(main.Hwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(app.Run(main), 0);
    EXPECT_EQ(main.Hwnd(), nullptr);
    EXPECT_EQ(main.destroyed, 1);
    EXPECT_EQ(app.MainForm(), nullptr);
}

TEST(ApplicationTest, MinimizingTheMainFormMinimizesTheProgram) {
    Application& app = Application::Instance();
    TestForm main;
    app.SetMainForm(&main);
    ::SendMessageW(main.Hwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pump(50);
    EXPECT_TRUE(::IsIconic(app.OwnerWindow()));
    EXPECT_FALSE(::IsIconic(main.Hwnd()));  // the form itself does not shrink to a caption
    app.Restore();
    Pump(50);
    EXPECT_FALSE(::IsIconic(app.OwnerWindow()));
    EXPECT_TRUE(::IsWindowVisible(main.Hwnd()));
    app.SetMainForm(nullptr);
}

// A dialog with OK (default) and Cancel on a panel, shown modally over another form.
class Dialog : public TestForm {
  public:
    Dialog() : TestForm(300, 120, false) {
        panel.Create(Hwnd(), {0, 70, 300, 120});
        ok.Create(panel.Hwnd(), {60, 10, 140, 35}, L"OK");
        cancel.Create(panel.Hwnd(), {160, 10, 240, 35}, L"キャンセル");
        ok.SetModalResult(IDOK);
        ok.SetDefault(true);
        SetDefaultButton(&ok);
        SetCancelButton(&cancel);
        cancel.OnClick = [this](ui::Button&) { Close(); };
    }
    ui::Panel panel;
    ui::Button ok, cancel;
};

TEST(ModalTest, EscPressesCancelEnterPressesTheDefaultButton) {
    TestForm owner;
    Dialog dialog;
    bool ownerEnabledDuringModal = true;
    dialog.ok.OnClick = [&](ui::Button&) {
        ownerEnabledDuringModal = ::IsWindowEnabled(owner.Hwnd()) != FALSE;
    };

    ::PostMessageW(dialog.Hwnd(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(dialog.ShowModal(), IDOK);
    EXPECT_FALSE(ownerEnabledDuringModal);
    EXPECT_TRUE(::IsWindowEnabled(owner.Hwnd()));
    EXPECT_FALSE(dialog.Visible());
    EXPECT_FALSE(dialog.Modal());

    ::PostMessageW(dialog.Hwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(dialog.ShowModal(), IDCANCEL);

    // The close button ends it too; a dialog can be shown again and again.
    ::PostMessageW(dialog.Hwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(dialog.ShowModal(), IDCANCEL);
    EXPECT_TRUE(::IsWindowEnabled(owner.Hwnd()));
    EXPECT_TRUE(Application::Instance().FormExists(&dialog));
}

TEST(ModalTest, AFormThatFreesItselfOnCloseIsGoneAfterwards) {
    ClosingForm dialog;
    dialog.Hide();
    dialog.chosen = ui::CloseAction::Free;
    ::PostMessageW(dialog.Hwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(dialog.ShowModal(), IDCANCEL);
    EXPECT_EQ(dialog.Hwnd(), nullptr);
    EXPECT_EQ(dialog.destroyed, 1);
}

TEST(ExceptionTest, AnExceptionInAnEventIsReportedAndTheProgramGoesOn) {
    std::vector<std::wstring> reports;
    auto previous = ui::SetExceptionHandler([&](const std::wstring& m) { reports.push_back(m); });
    TestForm form;
    ui::Button button;
    button.Create(form.Hwnd(), {10, 10, 90, 30}, L"x");
    int clicks = 0;
    button.OnClick = [&](ui::Button&) {
        if (++clicks == 1) throw std::runtime_error("ボタンの処理に失敗しました");
    };
    ::PostMessageW(button.Hwnd(), BM_CLICK, 0, 0);
    Pump();
    ::PostMessageW(button.Hwnd(), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], L"ボタンの処理に失敗しました");
    ui::SetExceptionHandler(std::move(previous));
}

// ---- keyboard through the real input queue ----

void SendKey(WORD vk, bool down) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    ::SendInput(1, &in, sizeof in);
}

void Press(WORD vk, std::initializer_list<WORD> modifiers = {}) {
    for (WORD m : modifiers) SendKey(m, true);
    SendKey(vk, true);
    SendKey(vk, false);
    for (WORD m : modifiers) SendKey(m, false);
    Pump(30);
}

TEST(KeyPreviewTest, ShortcutsWorkWhereverTheFocusIs) {
    TestForm form;
    ui::Memo edit;
    edit.Create(form.Hwnd(), {10, 10, 300, 100}, false);
    ui::ActionList list;
    form.AddActionList(list);
    int copies = 0, trees = 0, pauses = 0, fits = 0, exits = 0;
    list.Add().SetShortCut({'C', ui::ShortCut::kCtrl}).OnExecute = [&](ui::Action&) { ++copies; };
    list.Add().SetShortCut({VK_F2, 0}).OnExecute = [&](ui::Action&) { ++trees; };
    list.Add().SetShortCut({VK_ESCAPE, 0}).OnExecute = [&](ui::Action&) { ++pauses; };
    ui::Action& sizeFit = list.Add().SetShortCut({VK_SPACE, 0});
    sizeFit.OnExecute = [&](ui::Action&) { ++fits; };
    list.Add().SetShortCut({VK_F4, ui::ShortCut::kAlt}).OnExecute = [&](ui::Action&) { ++exits; };

    ::SetForegroundWindow(form.Hwnd());
    ::SetFocus(edit.Hwnd());
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == edit.Hwnd(); }));

    Press(VK_SPACE);
    Press('C', {VK_CONTROL});
    Press(VK_F2);
    Press(VK_ESCAPE);
    Press(VK_F4, {VK_MENU});
    EXPECT_EQ(fits, 1);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(trees, 1);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(form.Visible());  // Alt+F4 ran the action instead of closing the window
    EXPECT_EQ(edit.Text(), L"");  // the space never reached the edit

    // Other keys, and the shortcut of a disabled action, go on to the focused control.
    sizeFit.SetEnabled(false);
    Press('A');
    Press(VK_SPACE);
    EXPECT_EQ(edit.Text(), L"a ");
    EXPECT_EQ(fits, 1);
}

TEST(KeyPreviewTest, AnActivatedFormGivesTheFocusToItsFirstControl) {
    TestForm form(300, 200, false);
    ui::Panel panel;  // takes no focus
    panel.Create(form.Hwnd(), {0, 0, 300, 20});
    ui::Memo edit;
    edit.Create(form.Hwnd(), {10, 30, 200, 100}, false);
    form.Show();
    ::SetForegroundWindow(form.Hwnd());
    EXPECT_TRUE(PumpUntil([&] { return ::GetFocus() == edit.Hwnd(); }));
}

TEST(ApplicationTest, ProcessMessagesLeavesTheQuitForTheMainLoop) {
    Application& app = Application::Instance();
    int handled = 0;
    TestForm form;
    form.OnMouseDown = [&](ui::MouseButton, ui::ShiftState, int, int) { ++handled; };
    ::PostMessageW(form.Hwnd(), WM_LBUTTONDOWN, 0, 0);
    ::PostQuitMessage(7);
    app.ProcessMessages();
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(app.Terminated());
    MSG msg{};
    EXPECT_FALSE(::GetMessageW(&msg, nullptr, 0, 0));  // the quit is still there
    EXPECT_EQ(msg.wParam, 7u);
}

TEST(KeyPreviewTest, TabMovesTheFocusBetweenControls) {
    TestForm form;
    ui::Button first, second;
    first.Create(form.Hwnd(), {10, 10, 90, 30}, L"1");
    second.Create(form.Hwnd(), {100, 10, 180, 30}, L"2");
    ::SetForegroundWindow(form.Hwnd());
    ::SetFocus(first.Hwnd());
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == first.Hwnd(); }));
    Press(VK_TAB);
    EXPECT_EQ(::GetFocus(), second.Hwnd());
}

// ---- popup menus ----

VOID CALLBACK EndMenuLater(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    ::EndMenu();
}

TEST(PopupTest, ChoosingAnItemRunsItsActionAndShowsItsHint) {
    TestForm form;
    ui::ActionList list;
    int first = 0, second = 0, popups = 0;
    ui::Action& a = list.Add().SetCaption(L"16進値をコピー(&H)").SetHint(L"十六進");
    ui::Action& b = list.Add().SetCaption(L"10進値をコピー(&D)").SetHint(L"十進");
    a.OnExecute = [&](ui::Action&) { ++first; };
    b.OnExecute = [&](ui::Action&) { ++second; };
    ui::PopupMenu menu;
    menu.Add(a);
    menu.AddSeparator();
    menu.Add(b);
    std::vector<std::wstring> hints;
    Application::Instance().OnHint = [&](const std::wstring& h) { hints.push_back(h); };
    menu.OnPopup = [&](ui::PopupMenu&) {
        ++popups;
        // The user: down to the first item, down past the separator to the second, Enter.
        ::PostMessageW(form.Hwnd(), WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageW(form.Hwnd(), WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageW(form.Hwnd(), WM_KEYDOWN, VK_RETURN, 0);
    };
    const UINT_PTR safety = ::SetTimer(nullptr, 0, 5000, EndMenuLater);
    ::SetForegroundWindow(form.Hwnd());
    POINT pt{50, 50};
    ::ClientToScreen(form.Hwnd(), &pt);
    const bool chosen = menu.Popup(form.Hwnd(), pt.x, pt.y);
    ::KillTimer(nullptr, safety);
    Application::Instance().OnHint = nullptr;
    EXPECT_TRUE(chosen);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_NE(std::find(hints.begin(), hints.end(), L"十進"), hints.end());
    EXPECT_EQ(Application::Instance().Hint(), L"");
}

// ---- clipboard ----

TEST(ClipboardTest, RoundTripReplacesTheWholeContent) {
    const UINT custom = ::RegisterClipboardFormatW(L"KelvoTestFormat");
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, 4);
    ::SetClipboardData(custom, data);
    ::CloseClipboard();
    ASSERT_TRUE(::IsClipboardFormatAvailable(custom));

    const std::wstring text = L"ウィンドウ情報\r\n\t000A0B2C 658220";
    ui::SetClipboardText(text);
    EXPECT_FALSE(::IsClipboardFormatAvailable(custom));
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(ui::GetClipboardText(), text);
    ui::SetClipboardText(L"");
    EXPECT_EQ(ui::GetClipboardText(), L"");
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_UNICODETEXT));

    // Held open by another window, the clipboard cannot be written: an error, not a silent loss.
    TestForm holder(50, 50);
    ASSERT_TRUE(::OpenClipboard(holder.Hwnd()));
    std::thread other([] { EXPECT_THROW(ui::SetClipboardText(L"x"), std::runtime_error); });
    other.join();
    ::CloseClipboard();
}

// ---- font dialog ----

struct FontDialogScript {
    int button = IDOK;
    std::wstring shownFace;
    int dialogs = 0;
};
FontDialogScript* g_script = nullptr;
HHOOK g_hook = nullptr;

LRESULT CALLBACK AnswerFontDialog(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && g_script) {
        HWND dialog = reinterpret_cast<HWND>(wParam);
        wchar_t cls[32] = {};
        ::GetClassNameW(dialog, cls, 32);
        if (std::wstring(cls) == L"#32770") {
            ++g_script->dialogs;
            wchar_t face[LF_FACESIZE] = {};
            ::GetDlgItemTextW(dialog, 0x470, face, LF_FACESIZE);  // the face name box
            g_script->shownFace = face;
            ::PostMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(g_script->button), 0);
        }
    }
    return ::CallNextHookEx(g_hook, code, wParam, lParam);
}

int CALLBACK CollectFace(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM param) {
    reinterpret_cast<std::vector<std::wstring>*>(param)->push_back(lf->lfFaceName);
    return 1;
}

// A font face the system has, for a dialog that accepts existing fonts only.
std::wstring ExistingFace() {
    std::vector<std::wstring> faces;
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    HDC dc = ::GetDC(nullptr);
    ::EnumFontFamiliesExW(dc, &lf, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
    ::ReleaseDC(nullptr, dc);
    for (const wchar_t* wanted : {L"Tahoma", L"Liberation Sans", L"DejaVu Sans", L"MS UI Gothic"}) {
        if (std::find(faces.begin(), faces.end(), wanted) != faces.end()) return wanted;
    }
    return faces.empty() ? L"" : faces.front();
}

TEST(FontDialogTest, StartsFromTheGivenFontAndReturnsTheChoice) {
    TestForm form;
    const std::wstring face = ExistingFace();
    ASSERT_FALSE(face.empty());
    FontDialogScript script;
    g_script = &script;
    g_hook = ::SetWindowsHookExW(WH_CBT, AnswerFontDialog, nullptr, ::GetCurrentThreadId());
    ASSERT_TRUE(g_hook);
    ui::Font font(
        ui::FontDesc{face, -16, ui::kInfoTextColor, true, false, false, false, ANSI_CHARSET});
    const ui::FontDesc before = font.Desc();

    script.button = IDCANCEL;
    EXPECT_FALSE(ui::ChooseFontDialog(form.Hwnd(), font));
    EXPECT_EQ(font.Desc(), before);

    script.button = IDOK;
    EXPECT_TRUE(ui::ChooseFontDialog(form.Hwnd(), font));
    ::UnhookWindowsHookEx(g_hook);
    g_script = nullptr;
    EXPECT_EQ(script.dialogs, 2);
    EXPECT_EQ(script.shownFace, face);
    EXPECT_EQ(font.Name(), face);
    EXPECT_EQ(font.Height(), -16);
    EXPECT_TRUE(font.Desc().bold);
    EXPECT_FALSE(font.Desc().italic);
    EXPECT_EQ(font.GetColor(), ui::kInfoTextColor);  // an unchanged colour keeps its system form
}

}  // namespace

namespace {

void ClickAt(POINT screen) {
    ::SetCursorPos(screen.x, screen.y);
    uitest::Pump(50);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, in, sizeof(INPUT));
    uitest::Pump(150);
}

}  // namespace

// A click in the client area of a form that is not active makes it the active one, also when
// another form of the program was active.
TEST(ActivationTest, AClickInAFormsClientAreaActivatesIt) {
    uitest::TestForm first(300, 200);
    ::SetWindowPos(first.Hwnd(), nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    uitest::TestForm second(300, 200);
    ::SetWindowPos(second.Hwnd(), nullptr, 420, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ui::Label label;
    label.Create(first.Hwnd(), {10, 10, 200, 30}, L"label");
    // A combo box near the click in the other form: its closed window must not reach down to
    // where the click lands, or the click would drop its list down instead.
    ui::ComboBox list;
    list.Create(second.Hwnd(), {10, 60, 210, 82}, 8);
    list.SetItems({L"one", L"two", L"three"});
    list.SetItemIndex(0);
    second.Layout().SetAnchors(list.Hwnd(), ui::Anchors{true, true, true, false});
    ::SetWindowPos(second.Hwnd(), nullptr, 0, 0, 340, 240, SWP_NOMOVE | SWP_NOZORDER);
    uitest::Pump(100);
    RECT combo{};
    ::GetWindowRect(list.Hwnd(), &combo);
    EXPECT_LT(combo.bottom - combo.top, 40) << "the closed combo box's window";
    for (int round = 0; round < 2; ++round) {
        POINT inSecond{100, 100};
        ::ClientToScreen(second.Hwnd(), &inSecond);
        ClickAt(inSecond);
        EXPECT_EQ(::GetActiveWindow(), second.Hwnd()) << "round " << round;
        ::SetFocus(list.Hwnd());
        uitest::Pump(50);
        POINT onLabel{50, 20};
        ::ClientToScreen(first.Hwnd(), &onLabel);
        ClickAt(onLabel);
        EXPECT_EQ(::GetActiveWindow(), first.Hwnd()) << "round " << round;
    }
}
