#include "app/main_window.h"

#include <stdexcept>

#include "app/api_test_window.h"
#include "app/message_dialog.h"
#include "ui/application.h"
#include "ui/dpi.h"

namespace app {

TApp_TOOLKelvo* App_TOOLKelvo = nullptr;

namespace {

// The window's own font at a DPI, which also measures column samples and the indentation.
ui::FontDesc WindowFontDesc(int dpi) {
    return ui::DesignFontDesc(L"ＭＳ ゴシック", -13, SHIFTJIS_CHARSET, dpi);
}

// Where the window appears before its settings place it.
constexpr POINT kDesignPosition{737, 546};

}  // namespace

TApp_TOOLKelvo::TApp_TOOLKelvo() : cycle_(*this), windowFont_(WindowFontDesc(ui::kDesignDpi)) {}

// The window goes while this object is whole, so that its destruction still stops the capture
// and saves the settings.
TApp_TOOLKelvo::~TApp_TOOLKelvo() {
    if (hwnd()) ::DestroyWindow(hwnd());
    if (App_TOOLKelvo == this) App_TOOLKelvo = nullptr;
}

void TApp_TOOLKelvo::FormCreate() {
    App_TOOLKelvo = this;
    ui::FormParams params;
    params.className = L"TApp_TOOLKelvo";
    params.caption = L"Window Information";
    params.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME;
    params.x = kDesignPosition.x;
    params.y = kDesignPosition.y;
    params.clientWidth = 585;
    params.clientHeight = 260;
    params.dpi = ui::DpiAtPoint(kDesignPosition);
    windowFont_ = ui::Font(WindowFontDesc(params.dpi));
    SetFont(windowFont_);
    CreateForm(params);
    if (Dpi() != params.dpi) {
        windowFont_ = ui::Font(WindowFontDesc(Dpi()));
        SetFont(windowFont_);
    }
    RemoveMaximize();

    cycle_.FiPassTime = 0;
    cycle_.FptMousePos = {-1, -1};
    CreateControls();
    CreateActions();
    CreateMenus();
    UpdateHighlightAction();
    Label_ExeName.SetCaption(L"");

    // Every message to the grid meets the wheel hook first.
    Grid_Kelvo.SetMessageHook([this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        return GridWheelHook(msg, wParam, lParam, result);
    });
    Grid_Kelvo.SetColCount(14);
    Grid_Kelvo.SetRowCount(5);
    Grid_Kelvo.SetColWidth(0, 0);
    for (size_t i = 0; i < kKinds.size(); ++i)
        Grid_Kelvo.SetCell(static_cast<int>(i) + 1, 0, kKinds[i].header);
    SetDefaultColumnWidths();
    SetCaption(AppTitle());
    live_ = true;

    LoadSettings();
    Action_Opt_TextFastExecute();
    Action_Opt_SelFontExecute(false);
    FitClientWidth();
    CreateAPITestWindow();
    SetAPICaption();
    Action_Opt_DispAPITestExecute();
    Timer.SetEnabled(true);
}

void TApp_TOOLKelvo::CreateControls() {
    const int width = ClientWidth();
    const int labelHeight = Scale(kLabelHeight);
    const int margin = Scale(kLabelMargin);
    Label_ExeName.Create(hwnd(), {margin, 0, width - margin, labelHeight});
    Label_ExeName.SetFont(windowFont_);
    Label_ExeName.SetPathEllipsis(true);
    Label_ExeName.SetShowAccelChar(false);
    Label_ExeName.SetLayout(ui::TextLayout::Center);
    Label_ExeName.SetColor(ui::clBtnFace);
    Layout().Set(Label_ExeName.hwnd(), ui::Align::Top, {margin, 0, margin, 0});

    Shape_Border.Create(hwnd(), {0, labelHeight, width, labelHeight + kBorderHeight});
    ::EnableWindow(Shape_Border.hwnd(), FALSE);
    Layout().Set(Shape_Border.hwnd(), ui::Align::Top);

    Grid_Kelvo.Create(hwnd(), {0, labelHeight + kBorderHeight, width, ClientHeight()});
    Grid_Kelvo.SetDpi(Dpi());
    Grid_Kelvo.SetFont(
        ui::Font(ui::DesignFontDesc(L"ＭＳ ゴシック", kGridFontHeight, SHIFTJIS_CHARSET, Dpi())));
    Grid_Kelvo.SetDefaultRowHeight(Scale(17));
    Grid_Kelvo.OnDrawCell = [this](HDC dc, int col, int row, const RECT& rect,
                                   ui::GridDrawState state) {
        Grid_KelvoDrawCell(dc, col, row, rect, state);
    };
    Grid_Kelvo.OnDblClick = [this] { Grid_KelvoDblClick(); };
    Grid_Kelvo.OnSelectionChange = [this](ui::GridCoord previous) {
        Grid_KelvoSelectionChange(previous);
    };
    Grid_Kelvo.OnMouseDown = [this](ui::MouseButton b, ui::ShiftState, int x, int y) {
        Grid_KelvoMouseDown(MouseSource::Grid, b, x, y);
    };
    Grid_Kelvo.OnMouseMove = [this](ui::ShiftState s, int x, int y) {
        Grid_KelvoMouseMove(s, x, y);
    };
    // A border drag counts wherever the pointer goes: past the last column, below the header
    // row, out of the window. The width is kept at once, so that not even a drag whose release
    // never arrives (the capture taken away) loses it.
    Grid_Kelvo.OnColumnSized = [this](int) {
        FbDrag = true;
        CopyColumnWidths();
    };
    Grid_Kelvo.OnMouseUp = [this](ui::MouseButton b, ui::ShiftState, int x, int y) {
        Grid_KelvoMouseUp(MouseSource::Grid, b, x, y);
    };
    // The window's own mouse events (outside the grid) go to the same handlers.
    OnMouseDown = [this](ui::MouseButton b, ui::ShiftState, int x, int y) {
        Grid_KelvoMouseDown(MouseSource::Window, b, x, y);
    };
    OnMouseUp = [this](ui::MouseButton b, ui::ShiftState, int x, int y) {
        Grid_KelvoMouseUp(MouseSource::Window, b, x, y);
    };
    Layout().Set(Grid_Kelvo.hwnd(), ui::Align::Client);
    Realign();

    Timer.SetInterval(100);
    Timer.SetEnabled(false);
    Timer.OnTimer = [this](ui::Timer&) { TimerTimer(true); };
}

// On a monitor of another density every size follows from its design: the fonts (the grid's
// keeps its size in points), the label, the columns (the widths the user gave them keep their
// proportion), the rows, which follow the grid font, and the grid's own sizes.
void TApp_TOOLKelvo::ApplyDpi(int oldDpi, int newDpi) {
    windowFont_ = ui::Font(WindowFontDesc(newDpi));
    SetFont(windowFont_);
    blankWidth_ = -1;
    Label_ExeName.SetFont(windowFont_);
    const int margin = Scale(kLabelMargin);
    RECT label{};
    ::GetClientRect(Label_ExeName.hwnd(), &label);
    ::SetWindowPos(Label_ExeName.hwnd(), nullptr, 0, 0, label.right, Scale(kLabelHeight),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Layout().Set(Label_ExeName.hwnd(), ui::Align::Top, {margin, 0, margin, 0});

    ui::Font gridFont = Grid_Kelvo.GetFont();
    gridFont.SetSize(gridFont.Size(oldDpi), newDpi);
    Grid_Kelvo.SetFont(gridFont);
    Grid_Kelvo.SetDpi(newDpi);
    for (int& width : columnWidths_) width = ui::ScaleBetween(width, oldDpi, newDpi);
    MenuItem_Item_HandleClick();
    Action_Opt_SelFontExecute(false);
    Realign();
}

// The caption bar keeps minimise and close; the window stays sizeable by its border.
void TApp_TOOLKelvo::RemoveMaximize() {
    ::DeleteMenu(::GetSystemMenu(hwnd(), FALSE), SC_MAXIMIZE, MF_BYCOMMAND);
    ::DrawMenuBar(hwnd());
}

void TApp_TOOLKelvo::StopCapture() {
    live_ = false;
    Timer.SetEnabled(false);
}

void TApp_TOOLKelvo::OnDestroyForm() {
    StopCapture();
    highlight_.Stop();
    SaveSettings();
    cycle_.Free();
}

LRESULT TApp_TOOLKelvo::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_QUERYENDSESSION:
            return OnQueryEndSession();
        case WM_DISPLAYCHANGE:
            return OnDisplayChange(wParam, lParam);
        default:
            return Form::HandleMessage(msg, wParam, lParam);
    }
}

// The session may end: capture stops and the settings are saved now. If the session goes on
// after all, the window stays without capturing until it is closed.
LRESULT TApp_TOOLKelvo::OnQueryEndSession() {
    StopCapture();
    SaveSettings();
    return TRUE;
}

// Monitors are asked afresh wherever a placement needs them; asking for the window's monitor
// here makes the system settle the new layout before the next placement.
LRESULT TApp_TOOLKelvo::OnDisplayChange(WPARAM wParam, LPARAM lParam) {
    ::MonitorFromWindow(hwnd(), MONITOR_DEFAULTTONEAREST);
    return Form::HandleMessage(WM_DISPLAYCHANGE, wParam, lParam);
}

// One wheel message scrolls the grid by exactly one row, whatever its delta.
bool TApp_TOOLKelvo::GridWheelHook(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    if (msg != WM_MOUSEWHEEL) return false;
    const auto delta = static_cast<short>(HIWORD(wParam));
    ::SendMessageW(Grid_Kelvo.hwnd(), WM_VSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    result = 0;
    return true;
}

// Hidden first, so that the window is gone from the screen before the settings are written.
void TApp_TOOLKelvo::Action_File_ExitExecute() {
    Hide();
    Close();
}

void TApp_TOOLKelvo::TimerTimer(bool fromTimer) {
    cycle_.TimerTimer(fromTimer);
}

// Setting a caption makes the system redraw the title bar, which costs more than a capture of a
// hundred windows: a caption that stays as it was (the cursor at rest) is left alone.
void TApp_TOOLKelvo::SetWindowCaption(const std::wstring& caption) {
    const std::wstring shown = highlight_.WithNotice(caption);
    if (shown != Caption()) SetCaption(shown);
}

void TApp_TOOLKelvo::SetTimerEnabled(bool enabled) {
    Timer.SetEnabled(enabled);
}
uint32_t TApp_TOOLKelvo::IdlePeriodMs() {
    return kIdlePeriodMs;
}
bool TApp_TOOLKelvo::FilterPtInRect() {
    return Action_Window_PtInRect->Checked();
}
bool TApp_TOOLKelvo::FilterVisible() {
    return Action_Window_Visible->Checked();
}
bool TApp_TOOLKelvo::IsPaused() {
    return Action_Capture_Pause->Checked();
}
bool TApp_TOOLKelvo::IsStayOnTop() {
    return Action_Opt_StayOnTop->Checked();
}
std::wstring TApp_TOOLKelvo::AppTitle() {
    return ui::Application::Instance().Title();
}

std::wstring TApp_TOOLKelvo::GetAPITestText(HWND hWindow, TPoint pt) {
    return app::GetAPITestText(hWindow, pt);
}

void TApp_TOOLKelvo::ReportCaptureError(const std::wstring& message) {
    ShowErrorMessage(message, L"");
}

ui::Action* TApp_TOOLKelvo::FindAction(const std::wstring& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

}  // namespace app
