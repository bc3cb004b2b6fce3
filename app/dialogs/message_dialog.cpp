#include "app/dialogs/message_dialog.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/dialogs/app_info.h"
#include "capture/window_facts.h"
#include "storage/monitors.h"
#include "ui/application.h"
#include "ui/dpi.h"

namespace app {
namespace {

struct ButtonKind {
    const wchar_t* caption;
    int result;
};

// Captions as a Japanese Windows labels its message boxes; each access key is used once, so that
// Alt and the key always press one button. OK and Cancel are pressed by Enter and Esc instead.
constexpr ButtonKind kButtonKinds[kDialogButtonCount] = {
    {L"はい(&Y)", IDYES},
    {L"いいえ(&N)", IDNO},
    {L"OK", IDOK},
    {L"キャンセル", IDCANCEL},
    {L"中止(&A)", IDABORT},
    {L"再試行(&R)", IDRETRY},
    {L"無視(&I)", IDIGNORE},
    {L"すべて(&L)", kResultAll},
    {L"すべていいえ(&O)", kResultNoToAll},
    {L"すべてはい(&S)", kResultYesToAll},
    {L"ヘルプ(&H)", IDHELP},
    {L"閉じる(&C)", IDCLOSE},
};

constexpr DialogButton kAllKinds[kDialogButtonCount] = {
    DialogButton::Yes,     DialogButton::No,       DialogButton::OK,     DialogButton::Cancel,
    DialogButton::Abort,   DialogButton::Retry,    DialogButton::Ignore, DialogButton::All,
    DialogButton::NoToAll, DialogButton::YesToAll, DialogButton::Help,   DialogButton::Close,
};

// The default when the caller chose none of the dialog's buttons: OK, else Yes, else Retry,
// else the leftmost button.
DialogButton PlatformDefault(DialogButtons buttons) {
    for (DialogButton b : {DialogButton::OK, DialogButton::Yes, DialogButton::Retry}) {
        if (buttons.Contains(b)) return b;
    }
    for (DialogButton b : kAllKinds) {
        if (buttons.Contains(b)) return b;
    }
    return DialogButton::OK;
}

// The font the system uses for message boxes, at a DPI.
ui::FontDesc MessageFontDesc(int dpi) {
    const NONCLIENTMETRICSW metrics = ui::NonClientMetricsForDpi(dpi);
    if (metrics.cbSize != 0) return ui::FromLogFont(metrics.lfMessageFont, ui::kWindowTextColor);
    ui::FontDesc f;
    f.height = ui::Scale(f.height, dpi);
    return f;
}

// The measures of the dialog, in pixels, from the font's average character: margins, spacing and
// button sizes as the platform's dialog units give them.
struct Metrics {
    int unitX = 0;  // average character width
    int unitY = 0;  // character height
    int X(int dlu) const { return ::MulDiv(dlu, unitX, 4); }
    int Y(int dlu) const { return ::MulDiv(dlu, unitY, 8); }
};

Metrics MeasureUnits(HDC dc) {
    static constexpr wchar_t kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    ::GetTextExtentPoint32W(dc, kAlphabet, 52, &size);
    return {std::max<int>(1, size.cx / 52), std::max<int>(1, size.cy)};
}

SIZE MeasureText(HDC dc, const std::wstring& text, UINT format, int wrapWidth) {
    RECT rc{0, 0, wrapWidth, 0};
    const std::wstring measured = text.empty() ? L" " : text;
    ::DrawTextW(dc, measured.c_str(), static_cast<int>(measured.size()), &rc, format | DT_CALCRECT);
    return {rc.right - rc.left, rc.bottom - rc.top};
}

int ScreenWidthUnderCursor() {
    const storage::Monitor monitor = storage::MonitorAtPoint(capture::GetMousePos());
    const int64_t width = common::RectWidth(monitor.bounds);
    return width > 0 ? static_cast<int>(std::min<int64_t>(width, 1 << 16)) : 1024;
}

}  // namespace

int ButtonResult(DialogButton button) {
    return kButtonKinds[static_cast<size_t>(button)].result;
}

const wchar_t* ButtonCaption(DialogButton button) {
    return kButtonKinds[static_cast<size_t>(button)].caption;
}

struct MessageDialog::Entry {
    DialogButton kind;
    ui::Button button;
};

MessageDialog::MessageDialog(const std::wstring& text, const std::wstring& caption,
                             DialogButtons buttons, DialogButton defaultButton) {
    if (buttons.Empty()) buttons = {DialogButton::OK};
    if (!buttons.Contains(defaultButton)) defaultButton = PlatformDefault(buttons);

    ui::FormParams params;
    params.className = kMessageDialogClass;
    params.caption = caption;
    params.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    params.exStyle = WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME;
    params.x = 0;
    params.y = 0;
    // The dialog opens on the monitor under the cursor, at that monitor's density; Arrange
    // gives it the size its text and buttons need.
    params.dpi = ui::DpiAtPoint(common::ToPOINT(capture::GetMousePos()));
    font_ = ui::Font(MessageFontDesc(params.dpi));
    SetFont(font_);
    CreateForm(params);

    message_.SetWordWrap(true);
    message_.SetShowAccelChar(false);  // a message may hold "&" (paths, URLs)
    message_.SetColor(GetColor());
    message_.Create(Hwnd(), {0, 0, 0, 0}, text);

    // The buttons in the platform's order, left to right, which is also their tab order.
    for (DialogButton b : kAllKinds) {
        if (!buttons.Contains(b)) continue;
        auto entry = std::make_unique<Entry>();
        entry->kind = b;
        entry->button.Create(Hwnd(), {0, 0, 0, 0}, ButtonCaption(b));
        entry->button.SetModalResult(ButtonResult(b));
        if (b == defaultButton) {
            entry->button.SetDefault(true);
            default_ = &entry->button;
        }
        buttons_.push_back(std::move(entry));
    }
    Arrange();
    SetDefaultButton(default_);
    ui::Button* cancel = CancelButton();
    SetCancelButton(cancel);
    // Without a button that means "no", closing the window would give an answer the dialog does
    // not offer: the close box is disabled and Esc does nothing.
    if (!cancel) {
        ::EnableMenuItem(::GetSystemMenu(Hwnd(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    }
}

// The message, wrapped at half the screen's width, and one row of buttons as wide as the widest
// caption, all measured in the message font at the dialog's DPI; the client area fits them.
void MessageDialog::Arrange() {
    font_ = ui::Font(MessageFontDesc(Dpi()));
    SetFont(font_);
    const std::wstring& text = message_.Caption();
    const UINT textFormat = message_.DrawFormat();
    Metrics units;
    SIZE textSize{};
    int captionWidth = 0;
    {
        common::ScopedWindowDC dc(nullptr);
        common::ScopedSelectObject select(dc.get(), font_.Handle());
        units = MeasureUnits(dc.get());
        textSize = MeasureText(dc.get(), text, textFormat, ScreenWidthUnderCursor() / 2);
        for (const auto& entry : buttons_) {
            captionWidth = std::max<int>(
                captionWidth,
                MeasureText(dc.get(), ButtonCaption(entry->kind), DT_SINGLELINE, 0).cx);
        }
    }
    const int horzMargin = units.X(8);
    const int vertMargin = units.Y(8);
    const int vertSpacing = units.Y(10);
    const int buttonSpacing = units.X(4);
    const int buttonWidth = std::max(units.X(50), captionWidth + units.X(8));
    const int buttonHeight = units.Y(14);
    const int count = static_cast<int>(buttons_.size());
    const int groupWidth = buttonWidth * count + buttonSpacing * (count - 1);
    // The dialog never grows beyond the work area of the monitor under the cursor: a taller
    // message scrolls in an area of the height that is left.
    RECT window{}, client{};
    ::GetWindowRect(Hwnd(), &window);
    ::GetClientRect(Hwnd(), &client);
    const int frameHeight = (window.bottom - window.top) - (client.bottom - client.top);
    const common::Rect work = storage::MonitorAtPoint(capture::GetMousePos()).workArea;
    const int workHeight =
        static_cast<int>(std::clamp<int64_t>(common::RectHeight(work), 0, 1 << 16));
    const int maxTextHeight = std::max(
        units.Y(8), workHeight - frameHeight - vertSpacing - buttonHeight - vertMargin * 2);
    const bool scrolls = workHeight > 0 && textSize.cy > maxTextHeight;
    if (scrolls) {
        textSize.cx += ::GetSystemMetrics(SM_CXVSCROLL) + ::GetSystemMetrics(SM_CXEDGE) * 4;
        textSize.cy = maxTextHeight;
        if (!scroller_) {
            scroller_ = std::make_unique<ui::Memo>();
            scroller_->Create(Hwnd(), {0, 0, 0, 0}, true);
            scroller_->SetText(text);
        }
    }
    ::ShowWindow(message_.Hwnd(), scrolls ? SW_HIDE : SW_SHOWNA);
    if (scroller_) ::ShowWindow(scroller_->Hwnd(), scrolls ? SW_SHOWNA : SW_HIDE);
    const int clientWidth = std::max<int>(textSize.cx, groupWidth) + horzMargin * 2;
    const int clientHeight = textSize.cy + vertSpacing + buttonHeight + vertMargin * 2;
    SetClientSize(clientWidth, clientHeight);

    message_.SetFont(font_);
    ::SetWindowPos(message_.Hwnd(), nullptr, horzMargin, vertMargin, textSize.cx, textSize.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    if (scroller_) {
        scroller_->SetFont(font_);
        ::SetWindowPos(scroller_->Hwnd(), nullptr, horzMargin, vertMargin, textSize.cx, textSize.cy,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    int x = (clientWidth - groupWidth) / 2;
    const int y = vertMargin + textSize.cy + vertSpacing;
    for (const auto& entry : buttons_) {
        entry->button.SetFont(font_);
        ::SetWindowPos(entry->button.Hwnd(), nullptr, x, y, buttonWidth, buttonHeight,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        x += buttonWidth + buttonSpacing;
    }
}

MessageDialog::~MessageDialog() = default;

ui::Button* MessageDialog::CancelButton() {
    for (DialogButton kind :
         {DialogButton::Cancel, DialogButton::Close, DialogButton::No, DialogButton::OK}) {
        for (const auto& entry : buttons_) {
            if (entry->kind == kind) return &entry->button;
        }
    }
    return nullptr;
}

LRESULT MessageDialog::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SHOWWINDOW:
            // Shown by ShowWindow (not by its owner coming back from the taskbar).
            if (wParam && lParam == 0 && OnShow) {
                const auto handler = OnShow;
                handler(this);
            }
            break;
        case WM_CLOSE:
            if (ui::Button* cancel = CancelButton()) cancel->Click();
            return 0;
        case WM_SETFOCUS:
            // The first time the dialog gets the focus, it goes to the default button, so that
            // Enter and Space press it.
            if (!focusGiven_ && default_ && default_->Hwnd()) {
                focusGiven_ = true;
                ::SetFocus(default_->Hwnd());
                return 0;
            }
            break;
        default:
            break;
    }
    return Form::HandleMessage(msg, wParam, lParam);
}

void MessageDialogPlacer::PlaceOnShow(ui::Window* sender) {
    auto* form = dynamic_cast<MessageDialog*>(sender);
    if (!form || !form->Hwnd()) return;
    const storage::Monitor monitor = storage::MonitorAtPoint(capture::GetMousePos());
    const RECT bounds = form->BoundsRect();
    const common::Point pos = MessageDialogPosition(monitor.bounds, bounds.right - bounds.left,
                                                    bounds.bottom - bounds.top);
    // A dialog as tall as the work area (a scrolling message) goes inside it, off the taskbar.
    const int64_t workTop = monitor.workArea.top;
    const int64_t lowestTop = monitor.workArea.bottom - (bounds.bottom - bounds.top);
    const int y = static_cast<int>(
        lowestTop >= workTop ? std::clamp<int64_t>(pos.y, workTop, lowestTop) : pos.y);
    ::SetWindowPos(form->Hwnd(), nullptr, pos.x, y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    BOOL snap = FALSE;
    if (!::SystemParametersInfoW(SPI_GETSNAPTODEFBUTTON, 0, &snap, 0) || !snap) return;
    const HWND button = FindDefaultButton(*form);
    RECT rc{};
    if (!button || !::GetWindowRect(button, &rc)) return;
    const common::Rect middle = storage::CenterRect(common::ToRect(rc), common::Rect{});
    ::SetCursorPos(middle.left, middle.top);
}

namespace {

struct PushButtons {
    HWND form;
    std::vector<std::pair<LONG, HWND>> found;  // left edge in the form's client area, handle
};

BOOL CALLBACK CollectPushButton(HWND hwnd, LPARAM param) {
    auto* state = reinterpret_cast<PushButtons*>(param);
    wchar_t cls[16] = {};
    if (::GetClassNameW(hwnd, cls, 16) == 0 ||
        ::CompareStringOrdinal(cls, -1, L"Button", -1, TRUE) != CSTR_EQUAL) {
        return TRUE;
    }
    const LONG type = ::GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK;
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) return TRUE;
    RECT rc{};
    if (!::GetWindowRect(hwnd, &rc)) return TRUE;
    ::MapWindowPoints(HWND_DESKTOP, state->form, reinterpret_cast<POINT*>(&rc), 2);
    try {
        state->found.emplace_back(rc.left, hwnd);
    } catch (...) {
        return FALSE;  // nothing may be thrown through the platform's callback
    }
    return TRUE;
}

}  // namespace

HWND FindDefaultButton(HWND form, int buttonIndex) {
    if (!form || buttonIndex < 0) return nullptr;
    PushButtons state{form, {}};
    ::EnumChildWindows(form, CollectPushButton, reinterpret_cast<LPARAM>(&state));
    // left to right; buttons at the same left edge keep the order the system listed them in.
    std::stable_sort(state.found.begin(), state.found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (static_cast<size_t>(buttonIndex) >= state.found.size()) return nullptr;
    return state.found[static_cast<size_t>(buttonIndex)].second;
}

HWND FindDefaultButton(const MessageDialog& form) {
    return FindDefaultButton(form.Hwnd(), form.DefaultButtonIndex());
}

common::Point MessageDialogPosition(const common::Rect& monitor, int width, int height) {
    return CenteredPosition(monitor, width, height);
}

int ShowMessageDialog(const std::wstring& text, const std::wstring& caption, DialogButtons buttons,
                      DialogButton defaultButton) {
    if (buttons.Empty()) buttons = {DialogButton::OK};
    const bool chosen = buttons.Contains(defaultButton);
    MessageDialog form(text, caption.empty() ? GetAppProductName() : caption, buttons,
                       defaultButton);
    form.SetDefaultButtonIndex(chosen ? buttons.CountBefore(defaultButton) : -1);
    ::MessageBeep(MB_OK);
    MessageDialogPlacer event;
    form.OnShow = [&event](ui::Window* sender) { event.PlaceOnShow(sender); };
    return form.ShowModal();
}

void ShowErrorMessage(const std::wstring& text, const std::wstring& caption) {
    try {
        ShowMessageDialog(text, caption, {DialogButton::OK}, DialogButton::OK);
    } catch (...) {
        // The dialog could not be built (no memory, no window): the report must still reach
        // the user.
        try {
            const std::wstring title = caption.empty() ? GetAppProductName() : caption;
            ::MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_OK | MB_TASKMODAL);
        } catch (...) {
            ::MessageBoxW(nullptr, text.c_str(), nullptr, MB_OK | MB_TASKMODAL);
        }
    }
}

}  // namespace app
