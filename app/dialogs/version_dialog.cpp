#include "app/dialogs/version_dialog.h"

#include <algorithm>

#include "capture/window_facts.h"
#include "ui/application.h"
#include "ui/dpi.h"

namespace app {
namespace {

std::unique_ptr<VersionDialog> g_versionDialog;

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
    ui::Form* main = ui::Application::Instance().MainForm();
    return FormExists(main) ? main->Hwnd() : nullptr;
}

}  // namespace

VersionDialog::VersionDialog() {
    ui::FormParams params;
    params.className = kVersionDialogClass;
    params.caption = L"Help_VersionInfo";
    // Sizeable, with the system menu as its only border icon.
    params.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    params.x = 0;
    params.y = 0;
    params.clientWidth = kClientWidth;
    params.clientHeight = kClientHeight;
    // The dialog opens on the monitor under the cursor, at that monitor's density.
    params.dpi = ui::DpiAtPoint(common::ToPOINT(capture::GetMousePos()));
    font_ = ui::Font(DialogFontDesc(params.dpi));
    SetFont(font_);
    CreateForm(params);
    CreateControls();
    ArrangeControls();
    OnCreated();
}

VersionDialog::~VersionDialog() = default;

// The controls, their texts, hints, events and alignment; ArrangeControls gives them their
// fonts, sizes and places.
void VersionDialog::CreateControls() {
    const RECT none{0, 0, 0, 0};
    titlePanel_.Create(Hwnd(), none);
    Layout().Set(titlePanel_.Hwnd(), ui::Align::Top);

    icon_.Create(titlePanel_.Hwnd(), none);
    Hints().SetHint(icon_.Hwnd(), L"プログラムアイコン");

    versionLabel_.SetShowAccelChar(false);
    versionLabel_.SetLayout(ui::TextLayout::Center);
    versionLabel_.SetAutoSize(true);
    versionLabel_.Create(titlePanel_.Hwnd(), none, L"タイトル：バージョン");
    Hints().SetHint(versionLabel_.Hwnd(), L"ファイルバージョン");

    descriptionLabel_.SetAutoSize(true);
    descriptionLabel_.Create(titlePanel_.Hwnd(), none, L"説明");
    Hints().SetHint(descriptionLabel_.Hwnd(), L"プログラムの説明");

    titleRule_.Create(titlePanel_.Hwnd(), {0, 0, 0, 1});
    titleRule_.SetPenColor(ui::kButtonShadow);
    titlePanel_.Layout().Set(titleRule_.Hwnd(), ui::Align::Bottom);

    buttonPanel_.Create(Hwnd(), none);
    Layout().Set(buttonPanel_.Hwnd(), ui::Align::Bottom);

    urlLabel_.SetAutoSize(true);
    urlLabel_.SetShowAccelChar(false);
    urlLabel_.SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    urlLabel_.Create(buttonPanel_.Hwnd(), none, L"URL");
    urlLabel_.OnMouseEnter = [this] { OnUrlMouseEnter(); };
    urlLabel_.OnMouseLeave = [this] { OnUrlMouseLeave(); };
    urlLabel_.OnClick = [this] { OpenUrl(); };
    Hints().SetHint(urlLabel_.Hwnd(), L"サイトURL");

    closeButton_.Create(buttonPanel_.Hwnd(), none, L"OK");
    closeButton_.OnClick = [this](ui::Button&) { OnCloseClick(); };
    SetCancelButton(&closeButton_);

    memoPanel_.Create(Hwnd(), none);
    memoLabel_.SetWordWrap(true);
    memoLabel_.Create(memoPanel_.Hwnd(), none, L"補足説明");
    memoRule_.Create(memoPanel_.Hwnd(), {0, 0, 0, 1});
    memoRule_.SetPenColor(ui::kButtonShadow);
    memoPanel_.Layout().Set(memoRule_.Hwnd(), ui::Align::Bottom);
}

// Fonts, sizes and places from the design at the dialog's DPI, at the design's client size; the
// texts then widen and heighten it as they need.
void VersionDialog::ArrangeControls() {
    font_ = ui::Font(DialogFontDesc(Dpi()));
    SetFont(font_);
    SetClientSize(Scale(kClientWidth), Scale(kClientHeight));
    const int width = Scale(kClientWidth);
    auto place = [this](const auto& control, int left, int top, int right, int bottom) {
        ::SetWindowPos(control.Hwnd(), nullptr, Scale(left), Scale(top), Scale(right - left),
                       Scale(bottom - top), SWP_NOZORDER | SWP_NOACTIVATE);
    };
    auto move = [this](const auto& control, int left, int top) {
        ::SetWindowPos(control.Hwnd(), nullptr, Scale(left), Scale(top), 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    ::SetWindowPos(titlePanel_.Hwnd(), nullptr, 0, 0, width, Scale(kTitleBlockHeight),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    place(icon_, 4, 4, 4 + kIconSize, 4 + kIconSize);
    HICON icon = ui::Application::Instance().Icon();
    icon_.SetIcon(icon ? icon : ::LoadIconW(nullptr, IDI_APPLICATION), Scale(kIconSize));
    versionLabel_.SetFont(font_);
    move(versionLabel_, 40, 6);
    descriptionLabel_.SetFont(font_);
    move(descriptionLabel_, 42, 22);
    titlePanel_.Realign();

    ::SetWindowPos(buttonPanel_.Hwnd(), nullptr, 0, Scale(kClientHeight - kButtonBlockHeight),
                   width, Scale(kButtonBlockHeight), SWP_NOZORDER | SWP_NOACTIVATE);
    ui::FontDesc link = LinkFontDesc(Dpi());
    link.underline = urlLabel_.GetFont().Desc().underline;
    urlLabel_.SetFont(ui::Font(link));
    move(urlLabel_, kTextMargin, 8);
    ::ShowWindow(urlLabel_.Hwnd(), SW_SHOWNA);
    closeButton_.SetFont(font_);
    place(closeButton_, 156, 24, 244, 45);
    // Kept at its distance from the bottom edge, and centred as the dialog widens.
    buttonPanel_.Layout().SetAnchors(closeButton_.Hwnd(), {false, false, false, true});

    ::SetWindowPos(memoPanel_.Hwnd(), nullptr, 0, Scale(kTitleBlockHeight), width, Scale(49),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    memoLabel_.SetFont(font_);
    place(memoLabel_, 8, 4, 384, 44);
    memoPanel_.Layout().Set(memoLabel_.Hwnd(), ui::Align::Client,
                            {Scale(8), Scale(4), Scale(8), Scale(3)});
    Realign();
    memoPanel_.Realign();
}

// At another density the dialog is laid out afresh from its design, and its texts widen and
// heighten it again as they need.
void VersionDialog::ApplyDpi(int, int) {
    const std::wstring version = versionLabel_.Caption();
    const std::wstring memo = GetMemo();
    const std::wstring url = urlLabel_.Caption();
    const bool urlShown = HasVisibleStyle(urlLabel_.Hwnd());
    ArrangeControls();
    versionLabel_.SetCaption(version);
    WidenFor(versionLabel_);
    WidenFor(descriptionLabel_);
    SetMemo(memo);
    SetURL(urlShown ? url : L"");
    urlLabel_.SetCaption(url);
    if (shown_) {
        shown_ = false;
        OnFirstShow();
    }
}

void VersionDialog::OnCreated() {
    CenterOnCursorMonitor(*this);

    // The note fills whatever the title and button blocks leave free.
    Layout().Set(memoPanel_.Hwnd(), ui::Align::Client);
    Realign();
    memoPanel_.Realign();

    SetCaption(kVersionDialogCaption);

    std::wstring title = GetAppProductName();
    if (title.empty()) title = ui::Application::Instance().Title();
    if (title.empty()) {
        const std::wstring exe = ExecutablePath();
        title = exe.substr(exe.find_last_of(L"\\/") + 1);  // npos + 1 is 0: the whole text
    }
    SetTitle(title);

    descriptionLabel_.SetCaption(GetAppComments());
    WidenFor(descriptionLabel_);
    SetMemo(L"");
    urlLabel_.SetCaption(L"");

    const HWND main = MainWindowHandle();
    if (main && (::GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_TOPMOST)) {
        ::SetWindowPos(Hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void VersionDialog::SetTitle(const std::wstring& name) {
    std::wstring title = name;
    if (!title.empty() && !EndsWithColon(title)) title += L':';
    versionLabel_.SetCaption(title + L"Ver " + GetAppFileVersion());
    WidenFor(versionLabel_);
}

void VersionDialog::WidenFor(const ui::Label& label) {
    // The title block's texts are single lines: a text that does not fit widens the dialog
    // instead of being cut off, keeping the link's margin on the right. The dialog grows to both
    // sides, so that it stays where it was centred.
    const int growth = ChildBounds(label.Hwnd()).right + Scale(kTextMargin) - ClientWidth();
    if (growth <= 0) return;
    const RECT before = BoundsRect();
    ::SetWindowPos(Hwnd(), nullptr, before.left - growth / 2, before.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A text wider than the screen leaves the dialog as wide as the work area, not beyond it.
    SetClientSizeInWorkArea(*this, ClientWidth() + growth, ClientHeight());
}

void VersionDialog::SetMemo(const std::wstring& value) {
    memoLabel_.SetCaption(value);
    const int blocks = HeightOf(titlePanel_.Hwnd()) + HeightOf(buttonPanel_.Hwnd());
    if (!value.empty()) {
        ::ShowWindow(memoPanel_.Hwnd(), SW_SHOWNA);
        SetClientSizeInWorkArea(*this, ClientWidth(), blocks + Scale(kVersionDialogMemoHeight));
    } else {
        ::ShowWindow(memoPanel_.Hwnd(), SW_HIDE);
        SetClientSizeInWorkArea(*this, ClientWidth(), blocks);
    }
    Realign();
}

void VersionDialog::SetURL(const std::wstring& url) {
    urlLabel_.SetCaption(url);
    const HWND label = urlLabel_.Hwnd();
    const RECT bounds = ChildBounds(label);
    const int labelHeight = bounds.bottom - bounds.top;
    if (!url.empty()) {
        const int needed = (bounds.right - bounds.left) + 2 * bounds.left;
        if (ClientWidth() < needed) SetClientSizeInWorkArea(*this, needed, ClientHeight());
        if (!HasVisibleStyle(label)) {
            SetHeight(buttonPanel_.Hwnd(), HeightOf(buttonPanel_.Hwnd()) + labelHeight);
            SetClientSizeInWorkArea(*this, ClientWidth(), ClientHeight() + labelHeight);
            ::ShowWindow(label, SW_SHOWNA);
        }
    } else if (HasVisibleStyle(label)) {
        SetHeight(buttonPanel_.Hwnd(), HeightOf(buttonPanel_.Hwnd()) - labelHeight);
        SetClientHeight(ClientHeight() - labelHeight);
        ::ShowWindow(label, SW_HIDE);
    }
    Realign();
}

void VersionDialog::OnFirstShow() {
    if (shown_) return;
    shown_ = true;
    // The user may make the dialog smaller, but never smaller than the title and button blocks.
    const RECT bounds = BoundsRect();
    minHeight_ = (bounds.bottom - bounds.top) - ClientHeight() + HeightOf(titlePanel_.Hwnd()) +
                 HeightOf(buttonPanel_.Hwnd());
}

void VersionDialog::OnCloseRequest(ui::CloseAction& action) {
    action = ui::CloseAction::Free;
}

void VersionDialog::OnUrlMouseEnter() {
    ui::FontDesc desc = urlLabel_.GetFont().Desc();
    if (!desc.underline) {
        desc.underline = true;
        urlLabel_.SetFont(ui::Font(desc));
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
}

void VersionDialog::OnUrlMouseLeave() {
    ui::FontDesc desc = urlLabel_.GetFont().Desc();
    if (desc.underline) {
        desc.underline = false;
        urlLabel_.SetFont(ui::Font(desc));
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
}

void VersionDialog::OpenUrl() {
    OpenLink(urlLabel_.Caption(), OnOpenLink);
}

void VersionDialog::OnCloseClick() {
    Close();
}

LRESULT VersionDialog::OnGetMinMaxInfo(LPARAM lParam) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    if (minHeight_ > 0) info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, minHeight_);
    return 0;
}

LRESULT VersionDialog::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SHOWWINDOW:
            if (wParam && lParam == 0) OnFirstShow();
            break;
        case WM_GETMINMAXINFO:
            return OnGetMinMaxInfo(lParam);
        default:
            break;
    }
    return Form::HandleMessage(msg, wParam, lParam);
}

void CreateVersionDialog() {
    if (g_versionDialog && FormExists(g_versionDialog.get())) {
        const auto& forms = ui::Application::Instance().Forms();
        if (std::any_of(forms.begin(), forms.end(),
                        [](ui::Form* f) { return dynamic_cast<VersionDialog*>(f) != nullptr; })) {
            return;
        }
    }
    // A dialog whose window is gone (it frees itself on closing) is released first.
    g_versionDialog.reset();
    g_versionDialog = std::make_unique<VersionDialog>();
}

void SetVersionDialogMemo(const std::wstring& text) {
    CreateVersionDialog();
    g_versionDialog->SetMemo(text);
}

void SetVersionDialogUrl(const std::wstring& url) {
    CreateVersionDialog();
    g_versionDialog->SetURL(url);
}

int ShowVersionDialog() {
    CreateVersionDialog();
    VersionDialog& dialog = *g_versionDialog;
    dialog.SetURL(dialog.UrlLabel().Caption());
    dialog.SetMemo(dialog.GetMemo());
    return dialog.ShowModal();
}

void FreeVersionDialog() {
    g_versionDialog.reset();
}

VersionDialog* CurrentVersionDialog() {
    return g_versionDialog.get();
}

std::wstring VersionDialogNote() {
    return L"ウィンドウの親子関係をクラス名のインデントで表現\r"
           L"太字はマウス下にある一番手前のウィンドウ\r"
           L"アンダーライン表示はマウス位置にかからないウィンドウ\r"
           L"打ち消し線は非可視のウィンドウ";
}

void RunVersionDialog() {
    // The dialog is released also when showing it fails.
    struct Release {
        ~Release() { FreeVersionDialog(); }
    } release;
    CreateVersionDialog();
    SetVersionDialogMemo(VersionDialogNote());
    SetVersionDialogUrl(kHelpPageUrl);
    ShowVersionDialog();
}

}  // namespace app
