#include "app/version_dialog.h"

#include <algorithm>

#include "app/main_window.h"
#include "capture/window_facts.h"
#include "ui/application.h"
#include "ui/dpi.h"

namespace app {
namespace {

std::unique_ptr<THelp_VersionInfo> g_versionInfo;

// The distance of the link from the dialog's left edge, kept on the right of a widened dialog.
constexpr int kTextMargin = 8;

// The design, at 96 DPI.
constexpr int kClientWidth = 392;
constexpr int kClientHeight = 176;
constexpr int kTitleBlockHeight = 41;
constexpr int kButtonBlockHeight = 50;
constexpr int kIconSize = 32;

ui::FontDesc DialogFontDesc(int dpi) {
    return ui::DesignFontDesc(L"MS UI Gothic", -12, SHIFTJIS_CHARSET, dpi);
}

ui::FontDesc LinkFontDesc(int dpi) {
    return ui::DesignFontDesc(L"MS UI Gothic", -12, DEFAULT_CHARSET, dpi);
}

// Bounds of a child in its parent's client area.
RECT ChildBounds(HWND child) {
    RECT rc{};
    ::GetWindowRect(child, &rc);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(child), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

int HeightOf(HWND hwnd) {
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    return rc.bottom - rc.top;
}

void SetHeight(HWND hwnd, int height) {
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    ::SetWindowPos(hwnd, nullptr, 0, 0, rc.right - rc.left, std::max(0, height),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool HasVisibleStyle(HWND hwnd) {
    return (::GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool EndsWithColon(const std::wstring& text) {
    // The full-width colon of Japanese text counts as a colon too.
    return !text.empty() && (text.back() == L':' || text.back() == L'\uFF1A');
}

// The main window, whose stay-on-top state the dialog follows.
HWND MainWindowHandle() {
    if (App_TOOLKelvo && FormExists(App_TOOLKelvo)) return App_TOOLKelvo->hwnd();
    ui::Form* main = ui::Application::Instance().MainForm();
    return FormExists(main) ? main->hwnd() : nullptr;
}

}  // namespace

THelp_VersionInfo::THelp_VersionInfo() {
    ui::FormParams params;
    params.className = kVersionInfoClass;
    params.caption = L"Help_VersionInfo";
    // Sizeable, with the system menu as its only border icon.
    params.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    params.x = 0;
    params.y = 0;
    params.clientWidth = kClientWidth;
    params.clientHeight = kClientHeight;
    // The dialog opens on the monitor under the cursor, at that monitor's density.
    params.dpi = ui::DpiAtPoint(ToPOINT(GetMousePos()));
    font_ = ui::Font(DialogFontDesc(params.dpi));
    SetFont(font_);
    CreateForm(params);
    CreateControls();
    ArrangeControls();
    FormCreate();
}

THelp_VersionInfo::~THelp_VersionInfo() = default;

// The controls, their texts, hints, events and alignment; ArrangeControls gives them their
// fonts, sizes and places.
void THelp_VersionInfo::CreateControls() {
    const RECT none{0, 0, 0, 0};
    Panel_Ver.Create(hwnd(), none);
    Layout().Set(Panel_Ver.hwnd(), ui::Align::Top);

    Image_Icon.Create(Panel_Ver.hwnd(), none);
    Hints().SetHint(Image_Icon.hwnd(), L"プログラムアイコン");

    Lable_HelpVer.SetShowAccelChar(false);
    Lable_HelpVer.SetLayout(ui::TextLayout::Center);
    Lable_HelpVer.SetAutoSize(true);
    Lable_HelpVer.Create(Panel_Ver.hwnd(), none, L"タイトル：バージョン");
    Hints().SetHint(Lable_HelpVer.hwnd(), L"ファイルバージョン");

    Label_HelpDescription.SetAutoSize(true);
    Label_HelpDescription.Create(Panel_Ver.hwnd(), none, L"説明");
    Hints().SetHint(Label_HelpDescription.hwnd(), L"プログラムの説明");

    Shape2.Create(Panel_Ver.hwnd(), {0, 0, 0, 1});
    Shape2.SetPenColor(ui::clBtnShadow);
    Panel_Ver.Layout().Set(Shape2.hwnd(), ui::Align::Bottom);

    Panel_Cmd.Create(hwnd(), none);
    Layout().Set(Panel_Cmd.hwnd(), ui::Align::Bottom);

    Label_URL.SetAutoSize(true);
    Label_URL.SetShowAccelChar(false);
    Label_URL.SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    Label_URL.Create(Panel_Cmd.hwnd(), none, L"URL");
    Label_URL.OnMouseEnter = [this] { Label_URLMouseEnter(); };
    Label_URL.OnMouseLeave = [this] { Label_URLMouseLeave(); };
    Label_URL.OnClick = [this] { Label_URLClick(); };
    Hints().SetHint(Label_URL.hwnd(), L"サイトURL");

    Button_Close.Create(Panel_Cmd.hwnd(), none, L"OK");
    Button_Close.OnClick = [this](ui::Button&) { Button_CloseClick(); };
    SetCancelButton(&Button_Close);

    Panel_Memo.Create(hwnd(), none);
    Label_Memo.SetWordWrap(true);
    Label_Memo.Create(Panel_Memo.hwnd(), none, L"補足説明");
    Shape3.Create(Panel_Memo.hwnd(), {0, 0, 0, 1});
    Shape3.SetPenColor(ui::clBtnShadow);
    Panel_Memo.Layout().Set(Shape3.hwnd(), ui::Align::Bottom);
}

// Fonts, sizes and places from the design at the dialog's DPI, at the design's client size; the
// texts then widen and heighten it as they need.
void THelp_VersionInfo::ArrangeControls() {
    font_ = ui::Font(DialogFontDesc(Dpi()));
    SetFont(font_);
    SetClientSize(Scale(kClientWidth), Scale(kClientHeight));
    const int width = Scale(kClientWidth);
    auto place = [this](const auto& control, int left, int top, int right, int bottom) {
        ::SetWindowPos(control.hwnd(), nullptr, Scale(left), Scale(top), Scale(right - left),
                       Scale(bottom - top), SWP_NOZORDER | SWP_NOACTIVATE);
    };
    auto move = [this](const auto& control, int left, int top) {
        ::SetWindowPos(control.hwnd(), nullptr, Scale(left), Scale(top), 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    ::SetWindowPos(Panel_Ver.hwnd(), nullptr, 0, 0, width, Scale(kTitleBlockHeight),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    place(Image_Icon, 4, 4, 4 + kIconSize, 4 + kIconSize);
    HICON icon = ui::Application::Instance().Icon();
    Image_Icon.SetIcon(icon ? icon : ::LoadIconW(nullptr, IDI_APPLICATION), Scale(kIconSize));
    Lable_HelpVer.SetFont(font_);
    move(Lable_HelpVer, 40, 6);
    Label_HelpDescription.SetFont(font_);
    move(Label_HelpDescription, 42, 22);
    Panel_Ver.Realign();

    ::SetWindowPos(Panel_Cmd.hwnd(), nullptr, 0, Scale(kClientHeight - kButtonBlockHeight), width,
                   Scale(kButtonBlockHeight), SWP_NOZORDER | SWP_NOACTIVATE);
    ui::FontDesc link = LinkFontDesc(Dpi());
    link.underline = Label_URL.GetFont().Desc().underline;
    Label_URL.SetFont(ui::Font(link));
    move(Label_URL, kTextMargin, 8);
    ::ShowWindow(Label_URL.hwnd(), SW_SHOWNA);
    Button_Close.SetFont(font_);
    place(Button_Close, 156, 24, 244, 45);
    // Kept at its distance from the bottom edge, and centred as the dialog widens.
    Panel_Cmd.Layout().SetAnchors(Button_Close.hwnd(), {false, false, false, true});

    ::SetWindowPos(Panel_Memo.hwnd(), nullptr, 0, Scale(kTitleBlockHeight), width, Scale(49),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    Label_Memo.SetFont(font_);
    place(Label_Memo, 8, 4, 384, 44);
    Panel_Memo.Layout().Set(Label_Memo.hwnd(), ui::Align::Client,
                            {Scale(8), Scale(4), Scale(8), Scale(3)});
    Realign();
    Panel_Memo.Realign();
}

// At another density the dialog is laid out afresh from its design, and its texts widen and
// heighten it again as they need.
void THelp_VersionInfo::ApplyDpi(int, int) {
    const std::wstring version = Lable_HelpVer.Caption();
    const std::wstring memo = GetMemo();
    const std::wstring url = Label_URL.Caption();
    const bool urlShown = HasVisibleStyle(Label_URL.hwnd());
    ArrangeControls();
    Lable_HelpVer.SetCaption(version);
    WidenFor(Lable_HelpVer);
    WidenFor(Label_HelpDescription);
    SetMemo(memo);
    SetURL(urlShown ? url : L"");
    Label_URL.SetCaption(url);
    if (tag_ != 0) {
        tag_ = 0;
        FormShow();
    }
}

void THelp_VersionInfo::FormCreate() {
    CenterOnCursorMonitor(*this);

    // The note fills whatever the title and button blocks leave free.
    Layout().Set(Panel_Memo.hwnd(), ui::Align::Client);
    Realign();
    Panel_Memo.Realign();

    SetCaption(kVersionInfoCaption);

    std::wstring title = GetAppProductName();
    if (title.empty()) title = ui::Application::Instance().Title();
    if (title.empty()) {
        const std::wstring exe = ExecutablePath();
        title = exe.substr(exe.find_last_of(L"\\/") + 1);  // npos + 1 is 0: the whole text
    }
    SetTitle(title);

    Label_HelpDescription.SetCaption(GetAppComments());
    WidenFor(Label_HelpDescription);
    SetMemo(L"");
    Label_URL.SetCaption(L"");

    const HWND main = MainWindowHandle();
    if (main && (::GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_TOPMOST)) {
        ::SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void THelp_VersionInfo::SetTitle(const std::wstring& sTitle) {
    std::wstring title = sTitle;
    if (!title.empty() && !EndsWithColon(title)) title += L':';
    Lable_HelpVer.SetCaption(title + L"Ver " + GetAppFileVersion());
    WidenFor(Lable_HelpVer);
}

void THelp_VersionInfo::WidenFor(const ui::Label& label) {
    // The title block's texts are single lines: a text that does not fit widens the dialog
    // instead of being cut off, keeping the link's margin on the right. The dialog grows to both
    // sides, so that it stays where it was centred.
    const int growth = ChildBounds(label.hwnd()).right + Scale(kTextMargin) - ClientWidth();
    if (growth <= 0) return;
    const RECT before = BoundsRect();
    ::SetWindowPos(hwnd(), nullptr, before.left - growth / 2, before.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A text wider than the screen leaves the dialog as wide as the work area, not beyond it.
    SetClientSizeInWorkArea(*this, ClientWidth() + growth, ClientHeight());
}

void THelp_VersionInfo::SetMemo(const std::wstring& value) {
    Label_Memo.SetCaption(value);
    const int blocks = HeightOf(Panel_Ver.hwnd()) + HeightOf(Panel_Cmd.hwnd());
    if (!value.empty()) {
        ::ShowWindow(Panel_Memo.hwnd(), SW_SHOWNA);
        SetClientSizeInWorkArea(*this, ClientWidth(), blocks + Scale(kVersionInfoMemoHeight));
    } else {
        ::ShowWindow(Panel_Memo.hwnd(), SW_HIDE);
        SetClientSizeInWorkArea(*this, ClientWidth(), blocks);
    }
    Realign();
}

void THelp_VersionInfo::SetURL(const std::wstring& url) {
    Label_URL.SetCaption(url);
    const HWND label = Label_URL.hwnd();
    const RECT bounds = ChildBounds(label);
    const int labelHeight = bounds.bottom - bounds.top;
    if (!url.empty()) {
        const int needed = (bounds.right - bounds.left) + 2 * bounds.left;
        if (ClientWidth() < needed) SetClientSizeInWorkArea(*this, needed, ClientHeight());
        if (!HasVisibleStyle(label)) {
            SetHeight(Panel_Cmd.hwnd(), HeightOf(Panel_Cmd.hwnd()) + labelHeight);
            SetClientSizeInWorkArea(*this, ClientWidth(), ClientHeight() + labelHeight);
            ::ShowWindow(label, SW_SHOWNA);
        }
    } else if (HasVisibleStyle(label)) {
        SetHeight(Panel_Cmd.hwnd(), HeightOf(Panel_Cmd.hwnd()) - labelHeight);
        SetClientHeight(ClientHeight() - labelHeight);
        ::ShowWindow(label, SW_HIDE);
    }
    Realign();
}

void THelp_VersionInfo::FormShow() {
    if (tag_ != 0) return;
    tag_ = 1;
    // The user may make the dialog smaller, but never smaller than the title and button blocks.
    const RECT bounds = BoundsRect();
    minHeight_ = (bounds.bottom - bounds.top) - ClientHeight() + HeightOf(Panel_Ver.hwnd()) +
                 HeightOf(Panel_Cmd.hwnd());
}

void THelp_VersionInfo::FormClose(ui::CloseAction& action) {
    action = ui::CloseAction::Free;
}

void THelp_VersionInfo::Label_URLMouseEnter() {
    ui::FontDesc desc = Label_URL.GetFont().Desc();
    if (!desc.underline) {
        desc.underline = true;
        Label_URL.SetFont(ui::Font(desc));
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
}

void THelp_VersionInfo::Label_URLMouseLeave() {
    ui::FontDesc desc = Label_URL.GetFont().Desc();
    if (desc.underline) {
        desc.underline = false;
        Label_URL.SetFont(ui::Font(desc));
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
}

void THelp_VersionInfo::Label_URLClick() {
    OpenLink(Label_URL.Caption(), OnOpenLink);
}

void THelp_VersionInfo::Button_CloseClick() {
    Close();
}

LRESULT THelp_VersionInfo::OnGetMinMaxInfo(LPARAM lParam) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    if (minHeight_ > 0) info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, minHeight_);
    return 0;
}

LRESULT THelp_VersionInfo::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SHOWWINDOW:
            if (wParam && lParam == 0) FormShow();
            break;
        case WM_GETMINMAXINFO:
            return OnGetMinMaxInfo(lParam);
        default:
            break;
    }
    return Form::HandleMessage(msg, wParam, lParam);
}

void CreateVersionInfo() {
    if (g_versionInfo && FormExists(g_versionInfo.get())) {
        const auto& forms = ui::Application::Instance().Forms();
        if (std::any_of(forms.begin(), forms.end(), [](ui::Form* f) {
                return dynamic_cast<THelp_VersionInfo*>(f) != nullptr;
            })) {
            return;
        }
    }
    // A dialog whose window is gone (it frees itself on closing) is released first.
    g_versionInfo.reset();
    g_versionInfo = std::make_unique<THelp_VersionInfo>();
}

void SetVersionInfoMemo(const std::wstring& text) {
    CreateVersionInfo();
    g_versionInfo->SetMemo(text);
}

void SetVersionInfoURL(const std::wstring& url) {
    CreateVersionInfo();
    g_versionInfo->SetURL(url);
}

int ShowVersionInfo() {
    CreateVersionInfo();
    THelp_VersionInfo& dialog = *g_versionInfo;
    dialog.SetURL(dialog.UrlLabel().Caption());
    dialog.SetMemo(dialog.GetMemo());
    return dialog.ShowModal();
}

void FreeVersionInfo() {
    g_versionInfo.reset();
}

THelp_VersionInfo* CurrentVersionInfo() {
    return g_versionInfo.get();
}

std::wstring VersionInfoNote() {
    return L"ウィンドウの親子関係をクラス名のインデントで表現\r"
           L"太字はマウス下にある一番手前のウィンドウ\r"
           L"アンダーライン表示はマウス位置にかからないウィンドウ\r"
           L"打ち消し線は非可視のウィンドウ";
}

void ShowHelpVersionInfo() {
    // The dialog is released also when showing it fails.
    struct Release {
        ~Release() { FreeVersionInfo(); }
    } release;
    CreateVersionInfo();
    SetVersionInfoMemo(VersionInfoNote());
    SetVersionInfoURL(kHelpPageUrl);
    ShowVersionInfo();
}

}  // namespace app
