// The version dialog on real windows: what the help command shows, read back from the dialog's
// controls, its heights and width, the link, the stay-on-top rule, and closing.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/dialogs/version_dialog.h"
#include "storage/monitors.h"
#include "tests/app/dialogs/dialog_driver.h"
#include "ui/application.h"
#include "ui/dpi.h"

namespace {

using app::CurrentVersionDialog;
using app::VersionDialog;
using dialogs_test::ChildRect;
using dialogs_test::ClientSize;
using dialogs_test::PostKey;
using dialogs_test::PumpUntil;
using dialogs_test::WindowText;
using dialogs_test::WithDialog;

constexpr const wchar_t* kVersionLine = L"ダイアログ試験:Ver 2.3.4.5";
constexpr const wchar_t* kComments = L"ダイアログの試験用プログラム";

int Height(HWND hwnd) {
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    return rc.bottom - rc.top;
}

bool IsUnderlined(const ui::Label& label) {
    return label.GetFont().Desc().underline;
}

// Every test starts and ends without a dialog.
class VersionDialogTest : public testing::Test {
  protected:
    void SetUp() override {
        app::FreeVersionDialog();
        ::SetCursorPos(300, 200);
    }
    void TearDown() override { app::FreeVersionDialog(); }

    VersionDialog& Dialog() {
        app::CreateVersionDialog();
        return *CurrentVersionDialog();
    }
};

struct Shown {
    std::wstring caption, version, description, memo, url;
    int clientHeight = 0;
    bool urlVisible = false;
    bool memoVisible = false;
    HWND owner = nullptr;
    LONG exStyle = 0;
};

Shown ReadShown(HWND dialog) {
    auto* form = dynamic_cast<VersionDialog*>(ui::Window::FromHandle(dialog));
    Shown s;
    s.caption = WindowText(dialog);
    s.clientHeight = ClientSize(dialog).cy;
    s.owner = ::GetWindow(dialog, GW_OWNER);
    s.exStyle = ::GetWindowLongW(dialog, GWL_EXSTYLE);
    if (!form) return s;
    s.version = WindowText(form->VersionLabel().Hwnd());
    s.description = WindowText(form->DescriptionLabel().Hwnd());
    s.memo = WindowText(form->MemoLabel().Hwnd());
    s.url = WindowText(form->UrlLabel().Hwnd());
    s.urlVisible = ::IsWindowVisible(form->UrlLabel().Hwnd()) != FALSE;
    s.memoVisible = ::IsWindowVisible(form->MemoPanel().Hwnd()) != FALSE;
    return s;
}

TEST_F(VersionDialogTest, TheHelpCommandShowsTitleVersionDescriptionNoteAndLink) {
    Shown shown;
    bool acted = false;
    WithDialog(
        app::kVersionDialogClass,
        [&](HWND dialog) {
            shown = ReadShown(dialog);
            PostKey(dialog, VK_ESCAPE);
        },
        [] {
            app::RunVersionDialog();
            return 0;
        },
        &acted);
    ASSERT_TRUE(acted) << "the dialog appeared and Esc closed it";
    EXPECT_EQ(shown.caption, L"バージョン情報");
    EXPECT_EQ(shown.version, kVersionLine);
    EXPECT_EQ(shown.description, kComments);
    EXPECT_EQ(shown.memo,
              L"ウィンドウの親子関係をクラス名のインデントで表現\r"
              L"太字はマウス下にある一番手前のウィンドウ\r"
              L"アンダーライン表示はマウス位置にかからないウィンドウ\r"
              L"打ち消し線は非可視のウィンドウ");
    EXPECT_EQ(shown.memo.find(L'\n'), std::wstring::npos);
    EXPECT_TRUE(shown.memoVisible);
    EXPECT_EQ(shown.url, app::kHelpPageUrl);
    EXPECT_TRUE(shown.urlVisible);
    EXPECT_EQ(shown.clientHeight, 151) << "41 + 50 + 60: the link never changes the height";
    EXPECT_EQ(shown.owner, ui::Application::Instance().OwnerWindow());
    EXPECT_EQ(shown.exStyle & WS_EX_TOPMOST, 0);
    // Released after closing: nothing of it is left.
    EXPECT_EQ(CurrentVersionDialog(), nullptr);
    EXPECT_EQ(dialogs_test::FindThreadDialog(app::kVersionDialogClass), nullptr);
    for (ui::Form* f : ui::Application::Instance().Forms()) {
        EXPECT_EQ(dynamic_cast<VersionDialog*>(f), nullptr);
    }
}

TEST_F(VersionDialogTest, CreatedHiddenAtItsDesignSizeInTheMiddleOfTheWorkArea) {
    ::SetCursorPos(640, 500);
    VersionDialog& d = Dialog();
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(d.Caption(), L"バージョン情報");
    EXPECT_EQ(d.VersionLabel().Caption(), kVersionLine);
    EXPECT_EQ(d.DescriptionLabel().Caption(), kComments);
    EXPECT_EQ(d.GetMemo(), L"");
    EXPECT_FALSE(::GetWindowLongW(d.MemoPanel().Hwnd(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(d.UrlLabel().Caption(), L"");
    EXPECT_TRUE(::GetWindowLongW(d.UrlLabel().Hwnd(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(d.ClientWidth(), 392);
    EXPECT_EQ(d.ClientHeight(), 91) << "without a note: the title and button blocks";
    EXPECT_EQ(Height(d.TitlePanel().Hwnd()), 41);
    EXPECT_EQ(Height(d.ButtonPanel().Hwnd()), 50);
    EXPECT_NE(d.IconImage().Icon(), nullptr);

    // Placed at the design height; the note's height came afterwards and kept the corner.
    RECT design{0, 0, 392, 176};
    ::AdjustWindowRectEx(&design, static_cast<DWORD>(::GetWindowLongW(d.Hwnd(), GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongW(d.Hwnd(), GWL_EXSTYLE)));
    const common::Rect work = storage::MonitorAtPoint({640, 500}).workArea;
    const common::Point expected =
        app::CenteredPosition(work, design.right - design.left, design.bottom - design.top);
    const RECT bounds = d.BoundsRect();
    EXPECT_EQ(bounds.left, expected.x);
    EXPECT_EQ(bounds.top, expected.y);
    EXPECT_EQ(bounds.right - bounds.left, design.right - design.left);
}

TEST_F(VersionDialogTest, ControlsCarryTheirHints) {
    VersionDialog& d = Dialog();
    const std::pair<HWND, std::wstring> cases[] = {
        {d.IconImage().Hwnd(), L"プログラムアイコン"},
        {d.VersionLabel().Hwnd(), L"ファイルバージョン"},
        {d.DescriptionLabel().Hwnd(), L"プログラムの説明"},
        {d.UrlLabel().Hwnd(), L"サイトURL"},
    };
    for (const auto& [control, hint] : cases) EXPECT_EQ(d.Hints().Hint(control), hint);
    EXPECT_EQ(WindowText(d.CloseButton().Hwnd()), L"OK");
    const RECT button = ChildRect(d.CloseButton().Hwnd());
    EXPECT_EQ(button.right - button.left, 88);
    EXPECT_EQ(button.bottom - button.top, 21);
}

// Moved to a monitor of twice the density, the dialog is laid out afresh from its design, its
// texts as they were; back, it is as before.
TEST_F(VersionDialogTest, FollowsTheDpiOfItsMonitor) {
    VersionDialog& d = Dialog();
    d.SetMemo(L"一行目\r二行目");
    d.SetURL(app::kHelpPageUrl);
    const int width = d.ClientWidth(), height = d.ClientHeight();
    const RECT button96 = ChildRect(d.CloseButton().Hwnd());
    RECT suggested = d.BoundsRect();
    suggested.right = suggested.left + 2 * (suggested.right - suggested.left);
    suggested.bottom = suggested.top + 2 * (suggested.bottom - suggested.top);
    ::SendMessageW(d.Hwnd(), ui::kWmDpiChanged, MAKEWPARAM(192, 192),
                   reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(d.Dpi(), 192);
    EXPECT_GE(d.ClientWidth() * 10, width * 17);
    EXPECT_LE(d.ClientWidth() * 10, width * 23);
    EXPECT_GE(d.ClientHeight() * 10, height * 17);
    EXPECT_LE(d.ClientHeight() * 10, height * 23);
    const RECT button = ChildRect(d.CloseButton().Hwnd());
    EXPECT_EQ(button.right - button.left, 176);
    EXPECT_EQ(button.bottom - button.top, 42);
    EXPECT_EQ(Height(d.TitlePanel().Hwnd()), 82);
    const RECT icon = ChildRect(d.IconImage().Hwnd());
    EXPECT_EQ(icon.left, 8);
    EXPECT_EQ(icon.right - icon.left, 64);
    EXPECT_EQ(d.VersionLabel().GetFont().Height(), -24);
    EXPECT_EQ(d.GetMemo(), L"一行目\r二行目");
    EXPECT_EQ(WindowText(d.UrlLabel().Hwnd()), app::kHelpPageUrl);
    EXPECT_TRUE(::IsWindowVisible(d.UrlLabel().Hwnd()) || !::IsWindowVisible(d.Hwnd()));
    // Nothing overlaps: the note's block lies between the title block and the buttons' block.
    EXPECT_LE(ChildRect(d.TitlePanel().Hwnd()).bottom, ChildRect(d.MemoPanel().Hwnd()).top);
    EXPECT_LE(ChildRect(d.MemoPanel().Hwnd()).bottom, ChildRect(d.ButtonPanel().Hwnd()).top);
    EXPECT_LE(ChildRect(d.UrlLabel().Hwnd()).bottom, button.top);

    RECT back = d.BoundsRect();
    ::SendMessageW(d.Hwnd(), ui::kWmDpiChanged, MAKEWPARAM(96, 96),
                   reinterpret_cast<LPARAM>(&back));
    EXPECT_EQ(d.ClientWidth(), width);
    EXPECT_EQ(d.ClientHeight(), height);
    const RECT again = ChildRect(d.CloseButton().Hwnd());
    EXPECT_EQ(again.right - again.left, button96.right - button96.left);
}

TEST_F(VersionDialogTest, CreateKeepsAnOpenDialogAndReplacesAClosedOne) {
    app::CreateVersionDialog();
    VersionDialog* first = CurrentVersionDialog();
    ASSERT_NE(first, nullptr);
    app::CreateVersionDialog();
    EXPECT_EQ(CurrentVersionDialog(), first);
    app::SetVersionDialogMemo(L"メモ");
    EXPECT_EQ(CurrentVersionDialog(), first);

    // Closed by the user: the dialog frees its window; the next command builds a fresh one.
    WithDialog(
        app::kVersionDialogClass, [](HWND dialog) { PostKey(dialog, VK_ESCAPE); },
        [] { return app::ShowVersionDialog(); });
    EXPECT_FALSE(app::FormExists(CurrentVersionDialog()));
    app::SetVersionDialogUrl(L"https://example.com/");
    ASSERT_NE(CurrentVersionDialog(), nullptr);
    EXPECT_TRUE(app::FormExists(CurrentVersionDialog()));
    EXPECT_EQ(CurrentVersionDialog()->GetMemo(), L"") << "a fresh dialog";
}

TEST_F(VersionDialogTest, TitleEndsWithExactlyOneColon) {
    VersionDialog& d = Dialog();
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"製品", L"製品:Ver 2.3.4.5"},
        {L"製品:", L"製品:Ver 2.3.4.5"},
        {L"製品：", L"製品：Ver 2.3.4.5"},
        {L"a:b", L"a:b:Ver 2.3.4.5"},
        {L"", L"Ver 2.3.4.5"},
    };
    for (const auto& [title, expected] : cases) {
        d.SetTitle(title);
        EXPECT_EQ(WindowText(d.VersionLabel().Hwnd()), expected) << title;
    }
}

TEST_F(VersionDialogTest, ATitleWiderThanTheDialogWidensIt) {
    VersionDialog& d = Dialog();
    ASSERT_EQ(d.ClientWidth(), 392);
    const RECT before = d.BoundsRect();
    d.SetTitle(std::wstring(60, L'長'));
    const RECT label = ChildRect(d.VersionLabel().Hwnd());
    EXPECT_GT(label.right, 392);
    EXPECT_EQ(d.ClientWidth(), label.right + 8) << "the whole line and the link's margin";
    EXPECT_EQ(d.ClientHeight(), 91);
    const RECT after = d.BoundsRect();
    EXPECT_EQ(after.left, before.left - (d.ClientWidth() - 392) / 2) << "grown to both sides";
    EXPECT_EQ(after.top, before.top);
}

// However long the title or the link, the dialog stays inside the work area of its monitor.
TEST_F(VersionDialogTest, TextsWiderThanTheScreenLeaveTheDialogInsideTheWorkArea) {
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const struct {
        const char* what;
        void (*widen)(VersionDialog&);
    } cases[] = {
        {"title", [](VersionDialog& d) { d.SetTitle(std::wstring(300, L'長')); }},
        {"link",
         [](VersionDialog& d) {
             d.SetURL(L"https://example.com/" + std::wstring(400, L'a') + L".html");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app::FreeVersionDialog();
        VersionDialog& d = Dialog();
        c.widen(d);
        const RECT after = d.BoundsRect();
        EXPECT_EQ(after.left, work.left);
        EXPECT_EQ(after.right, work.right) << "as wide as the work area";
        EXPECT_GE(after.top, work.top);
        EXPECT_LE(after.bottom, work.bottom);
    }
}

TEST_F(VersionDialogTest, TheNoteSetsTheClientHeight) {
    VersionDialog& d = Dialog();
    d.SetMemo(L"一行目\r二行目");
    EXPECT_EQ(d.ClientHeight(), 151);
    EXPECT_TRUE(::GetWindowLongW(d.MemoPanel().Hwnd(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(Height(d.MemoPanel().Hwnd()), 60) << "the note fills the free space";
    EXPECT_EQ(ChildRect(d.MemoPanel().Hwnd()).top, 41);
    EXPECT_EQ(ChildRect(d.ButtonPanel().Hwnd()).top, 101);
    EXPECT_EQ(d.GetMemo(), L"一行目\r二行目");
    d.SetMemo(L"");
    EXPECT_EQ(d.ClientHeight(), 91);
    EXPECT_FALSE(::GetWindowLongW(d.MemoPanel().Hwnd(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(ChildRect(d.ButtonPanel().Hwnd()).top, 41);
}

TEST_F(VersionDialogTest, ALongLinkWidensTheDialogWithEqualMargins) {
    VersionDialog& d = Dialog();
    d.SetMemo(L"メモ");
    d.SetURL(L"https://example.com/short");
    EXPECT_EQ(d.ClientWidth(), 392) << "a short link leaves the width";
    const std::wstring longUrl =
        L"https://example.com/a/very/long/path/that/does/not/fit/into/the/dialog/at/all/index.html";
    d.SetURL(longUrl);
    const RECT label = ChildRect(d.UrlLabel().Hwnd());
    EXPECT_GT(label.right - label.left, 392);
    EXPECT_EQ(label.left, 8);
    EXPECT_EQ(d.ClientWidth(), (label.right - label.left) + 2 * label.left);
    EXPECT_EQ(d.ClientHeight(), 151);
    // The OK button stays in the middle and at its distance from the bottom.
    const RECT button = ChildRect(d.CloseButton().Hwnd());
    EXPECT_NEAR(button.left + (button.right - button.left) / 2, d.ClientWidth() / 2,
                d.ClientWidth() / 50 + 1);
    EXPECT_EQ(Height(d.ButtonPanel().Hwnd()) - button.bottom, 5);
}

TEST_F(VersionDialogTest, AnEmptyLinkHidesTheLabelAndGivesBackItsHeight) {
    VersionDialog& d = Dialog();
    d.SetMemo(L"メモ");
    d.SetURL(app::kHelpPageUrl);
    const int labelHeight = Height(d.UrlLabel().Hwnd());
    ASSERT_GT(labelHeight, 0);
    d.SetURL(L"");
    EXPECT_FALSE(::GetWindowLongW(d.UrlLabel().Hwnd(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(d.ClientHeight(), 151 - labelHeight);
    EXPECT_EQ(Height(d.ButtonPanel().Hwnd()), 50 - labelHeight);
    d.SetURL(L"");  // already hidden: nothing changes
    EXPECT_EQ(d.ClientHeight(), 151 - labelHeight);
    d.SetURL(app::kHelpPageUrl);
    EXPECT_TRUE(::GetWindowLongW(d.UrlLabel().Hwnd(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(d.ClientHeight(), 151);
    EXPECT_EQ(Height(d.ButtonPanel().Hwnd()), 50);
}

TEST_F(VersionDialogTest, FirstShowSetsTheMinimumHeightOnce) {
    VersionDialog& d = Dialog();
    app::SetVersionDialogMemo(app::VersionDialogNote());
    app::SetVersionDialogUrl(app::kHelpPageUrl);
    EXPECT_FALSE(d.IsShown());
    EXPECT_EQ(d.MinHeight(), 0);
    bool shown = false;
    int minHeight = 0, minTrack = 0, frame = 0;
    WithDialog(
        app::kVersionDialogClass,
        [&](HWND dialog) {
            shown = d.IsShown();
            minHeight = d.MinHeight();
            MINMAXINFO info{};
            ::SendMessageW(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
            minTrack = info.ptMinTrackSize.y;
            const RECT bounds = d.BoundsRect();
            frame = (bounds.bottom - bounds.top) - d.ClientHeight();
            PostKey(dialog, VK_ESCAPE);
        },
        [] { return app::ShowVersionDialog(); });
    EXPECT_TRUE(shown);
    EXPECT_EQ(minHeight, frame + 91) << "the title and button blocks";
    EXPECT_EQ(minTrack, minHeight);
}

TEST_F(VersionDialogTest, TheOkButtonClosesItToo) {
    bool acted = false;
    WithDialog(
        app::kVersionDialogClass,
        [](HWND dialog) {
            auto* d = dynamic_cast<VersionDialog*>(ui::Window::FromHandle(dialog));
            if (d) ::PostMessageW(d->CloseButton().Hwnd(), BM_CLICK, 0, 0);
        },
        [] { return app::ShowVersionDialog(); }, &acted);
    EXPECT_TRUE(acted);
    EXPECT_FALSE(app::FormExists(CurrentVersionDialog()));
}

TEST_F(VersionDialogTest, FollowsTheMainWindowIntoTheTopmostBand) {
    struct Main : ui::Form {
        explicit Main(DWORD exStyle) {
            ui::FormParams p;
            p.x = 10;
            p.y = 10;
            p.exStyle |= exStyle;
            CreateForm(p);
        }
    };
    for (const bool topmost : {true, false}) {
        Main main(topmost ? WS_EX_TOPMOST : 0);
        ui::Application::Instance().SetMainForm(&main);
        app::FreeVersionDialog();
        VersionDialog& d = Dialog();
        const LONG ex = ::GetWindowLongW(d.Hwnd(), GWL_EXSTYLE);
        ui::Application::Instance().SetMainForm(nullptr);
        EXPECT_EQ((ex & WS_EX_TOPMOST) != 0, topmost);
        app::FreeVersionDialog();
    }
}

TEST_F(VersionDialogTest, TheLinkUnderlinesAndShowsTheHandWhileThePointerIsOnIt) {
    VersionDialog& d = Dialog();
    d.SetMemo(app::VersionDialogNote());
    d.SetURL(app::kHelpPageUrl);
    d.Show();
    PumpUntil([] { return false; }, 100);
    RECT label{};
    ::GetWindowRect(d.UrlLabel().Hwnd(), &label);
    ASSERT_TRUE(::SetCursorPos((label.left + label.right) / 2, (label.top + label.bottom) / 2));
    EXPECT_TRUE(PumpUntil([&] { return IsUnderlined(d.UrlLabel()); }));
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_HAND));
    ASSERT_TRUE(::SetCursorPos(label.left + 2, label.bottom + 30));  // on the dialog, off the link
    EXPECT_TRUE(PumpUntil([&] { return !IsUnderlined(d.UrlLabel()); }));
    EXPECT_NE(::GetCursor(), ::LoadCursorW(nullptr, IDC_HAND));
}

TEST_F(VersionDialogTest, ClickingTheLinkOpensOnlyAWebAddress) {
    VersionDialog& d = Dialog();
    std::vector<std::wstring> opened;
    d.OnOpenLink = [&](const std::wstring& file, const std::wstring& parameters) {
        opened.push_back(file + L"|" + parameters);
        return common::UniqueProcess();
    };
    d.Show();
    auto click = [&] {
        const HWND label = d.UrlLabel().Hwnd();
        ::PostMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        ::PostMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        PumpUntil([] { return false; }, 50);
    };
    d.SetURL(app::kHelpPageUrl);
    click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::wstring(app::kHelpPageUrl) + L"|");
    for (const wchar_t* refused : {L"C:\\windows\\system32\\calc.exe", L"cmd.exe /c calc",
                                   L"file:///C:/windows/system32/calc.exe"}) {
        d.SetURL(refused);
        click();
    }
    EXPECT_EQ(opened.size(), 1u) << "programs and commands are never opened";
}

}  // namespace
