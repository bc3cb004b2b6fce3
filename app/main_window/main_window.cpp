#include "app/main_window/main_window.h"

#include <stdexcept>

#include "app/api_test_window/api_test_window.h"
#include "app/dialogs/message_dialog.h"
#include "storage/unreadable_files.h"
#include "ui/application.h"
#include "ui/dpi.h"
#include "common/window_classes.h"

namespace app {

namespace {

// The window's own font at a DPI, which also measures column samples and the indentation.
ui::FontDesc WindowFontDesc(int dpi) {
    return ui::DesignFontDesc(L"ＭＳ ゴシック", -13, SHIFTJIS_CHARSET, dpi);
}

// Where the window appears before its settings place it.
constexpr POINT kDesignPosition{737, 546};

}  // namespace

MainWindow::MainWindow(ToolWindows& tools)
    : tools_(tools), cycle_(*this), windowFont_(WindowFontDesc(ui::kDesignDpi)) {}

// The window goes while this object is whole, so that its destruction still stops the capture
// and saves the settings.
MainWindow::~MainWindow() {
    tools_.SetLinks({});  // the tool windows may outlive this one
    tools_.Changer().OnChanged = nullptr;
    if (Hwnd()) ::DestroyWindow(Hwnd());
}

void MainWindow::Initialize() {
    tools_.SetLinks(
        {.apiTestChosen = [this] { SetApiCaption(); },
         .apiTestHidden = [this] { ActionOf(MainAction::ApiTestWindow).SetChecked(false); },
         .propertiesHidden = [this] { ActionOf(MainAction::Properties).SetChecked(false); },
         .shortCut = [this](const ui::ShortCut& key,
                            HWND target) { return RunShortCutFor(key, target); },
         .windowListHidden = [this] { ActionOf(MainAction::WindowList).SetChecked(false); },
         .showInMain = [this](HWND hwnd) { ShowWindowPaused(hwnd); },
         .showProperties = [this](HWND hwnd) { ShowPropertiesPaused(hwnd); }});
    ui::FormParams params;
    params.className = common::kMainWindowClass;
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

    cycle_.passTime = 0;
    cycle_.mousePos = {-1, -1};
    CreateControls();
    CreateActions();
    GateActions();
    CreateMenus();
    UpdateHighlightAction();
    exeLabel_.SetCaption(L"");

    // Every message to the grid meets the wheel hook first.
    grid_.SetMessageHook([this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        return GridWheelHook(msg, wParam, lParam, result);
    });
    grid_.SetColCount(14);
    grid_.SetRowCount(5);
    grid_.SetColWidth(0, 0);
    for (size_t i = 0; i < kKinds.size(); ++i)
        grid_.SetCell(static_cast<int>(i) + 1, 0, kKinds[i].header);
    SetDefaultColumnWidths();
    SetCaption(AppTitle());
    live_ = true;

    LoadSettings();
    UpdateScheme();
    // A settings file that could not be read whole: said once, without blocking.
    if (!storage::TakeUnreadableFileNotice().empty()) {
        highlight_.ShowLongNotice(L"設定ファイルを読み取れません (終了時に .bak として残します)",
                                  10000);
    }
    ToggleFastText();
    ChooseGridFont(false);
    FitClientWidth();
    tools_.ApiTest();
    SetApiCaption();
    ToggleApiTestWindow();
    TogglePropertiesWindow();
    ToggleWindowList();
    captureTimer_.SetEnabled(true);
}

void MainWindow::CreateControls() {
    const int width = ClientWidth();
    const int labelHeight = Scale(kLabelHeight);
    const int margin = Scale(kLabelMargin);
    exeLabel_.Create(Hwnd(), {margin, 0, width - margin, labelHeight});
    exeLabel_.SetFont(windowFont_);
    exeLabel_.SetPathEllipsis(true);
    exeLabel_.SetShowAccelChar(false);
    exeLabel_.SetLayout(ui::TextLayout::Center);
    exeLabel_.SetColor(ui::kButtonFace);
    Layout().Set(exeLabel_.Hwnd(), ui::Align::Top, {margin, 0, margin, 0});

    border_.Create(Hwnd(), {0, labelHeight, width, labelHeight + kBorderHeight});
    ::EnableWindow(border_.Hwnd(), FALSE);
    Layout().Set(border_.Hwnd(), ui::Align::Top);

    grid_.Create(Hwnd(), {0, labelHeight + kBorderHeight, width, ClientHeight()});
    grid_.SetDpi(Dpi());
    grid_.SetFont(
        ui::Font(ui::DesignFontDesc(L"ＭＳ ゴシック", kGridFontHeight, SHIFTJIS_CHARSET, Dpi())));
    grid_.SetDefaultRowHeight(Scale(17));
    grid_.OnDrawCell = [this](HDC dc, int col, int row, const RECT& rect, ui::GridDrawState state) {
        DrawGridCell(dc, col, row, rect, state);
    };
    grid_.OnDblClick = [this] { OnGridDoubleClick(); };
    grid_.OnSelectionChange = [this](ui::GridCoord previous) { OnGridSelectionChange(previous); };
    grid_.OnMouseDown = [this](ui::MouseButton b, ui::ShiftState, int x, int y) {
        OnGridMouseDown(MouseSource::Grid, b, x, y);
    };
    grid_.OnMouseMove = [this](ui::ShiftState s, int x, int y) { OnGridMouseMove(s, x, y); };
    // A border drag counts wherever the pointer goes: past the last column, below the header
    // row, out of the window. The width is kept at once, so that not even a drag whose release
    // never arrives (the capture taken away) loses it.
    grid_.OnColumnSized = [this](int) {
        dragging_ = true;
        CopyColumnWidths();
    };
    // The button's release that ends the double click refits the window to the columns.
    grid_.OnColumnBorderDblClick = [this](int col) { FitColumn(col); };
    grid_.OnMouseUp = [this](ui::MouseButton b, ui::ShiftState, int x, int y) {
        OnGridMouseUp(MouseSource::Grid, b, x, y);
    };
    OnMenuKey = [this](POINT screen) { OnMenuKeyPressed(screen); };
    // The window's own mouse events (outside the grid) go to the same handlers.
    OnMouseDown = [this](ui::MouseButton b, ui::ShiftState, int x, int y) {
        OnGridMouseDown(MouseSource::Window, b, x, y);
    };
    OnMouseUp = [this](ui::MouseButton b, ui::ShiftState, int x, int y) {
        OnGridMouseUp(MouseSource::Window, b, x, y);
    };
    Layout().Set(grid_.Hwnd(), ui::Align::Client);
    Realign();

    captureTimer_.SetInterval(100);
    captureTimer_.SetEnabled(false);
    captureTimer_.OnTimer = [this](ui::Timer&) { OnCaptureTick(true); };
}

// On a monitor of another density every size follows from its design: the fonts (the grid's
// keeps its size in points), the label, the columns (the widths the user gave them keep their
// proportion), the rows, which follow the grid font, and the grid's own sizes.
void MainWindow::ApplyDpi(int oldDpi, int newDpi) {
    windowFont_ = ui::Font(WindowFontDesc(newDpi));
    SetFont(windowFont_);
    blankWidth_ = -1;
    exeLabel_.SetFont(windowFont_);
    const int margin = Scale(kLabelMargin);
    RECT label{};
    ::GetClientRect(exeLabel_.Hwnd(), &label);
    ::SetWindowPos(exeLabel_.Hwnd(), nullptr, 0, 0, label.right, Scale(kLabelHeight),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Layout().Set(exeLabel_.Hwnd(), ui::Align::Top, {margin, 0, margin, 0});

    ui::Font gridFont = grid_.GetFont();
    gridFont.SetSize(gridFont.Size(oldDpi), newDpi);
    grid_.SetFont(gridFont);
    grid_.SetDpi(newDpi);
    for (int& width : columnWidths_) width = ui::ScaleBetween(width, oldDpi, newDpi);
    ApplyColumnChoice();
    ChooseGridFont(false);
    Realign();
}

// The caption bar keeps minimise and close; the window stays sizeable by its border.
void MainWindow::RemoveMaximize() {
    ::DeleteMenu(::GetSystemMenu(Hwnd(), FALSE), SC_MAXIMIZE, MF_BYCOMMAND);
    ::DrawMenuBar(Hwnd());
}

void MainWindow::StopCapture() {
    live_ = false;
    captureTimer_.SetEnabled(false);
}

void MainWindow::OnDestroyForm() {
    StopCapture();
    highlight_.Stop();
    SaveSettings();
    // A capture still on the stack keeps its records; they go with the window object.
    if (!busy_) cycle_.ReleaseRecords();
}

LRESULT MainWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (DeferWhileBusy(msg, wParam, lParam)) return 0;
    if (ui::IsSchemeChangeMessage(msg, wParam, lParam)) UpdateScheme();
    switch (msg) {
        case kMsgRunDeferred:
            RunDeferred();
            return 0;
        case WM_QUERYENDSESSION:
            return OnQueryEndSession();
        case WM_ENDSESSION:
            OnEndSession(wParam != FALSE);
            return 0;
        case WM_DISPLAYCHANGE:
            return OnDisplayChange(wParam, lParam);
        default:
            return Form::HandleMessage(msg, wParam, lParam);
    }
}

// The session may end: capture stops and the settings are saved now (every window with
// settings saves its own at this message).
LRESULT MainWindow::OnQueryEndSession() {
    StopCapture();
    SaveSettings();
    return TRUE;
}

// A shutdown that was cancelled (by another program or the user) leaves the tool as it was:
// capturing again, unless it is paused.
void MainWindow::OnEndSession(bool ending) {
    if (ending || !Hwnd()) return;
    live_ = true;
    captureTimer_.SetEnabled(!ActionOf(MainAction::Pause).Checked());
}

// Monitors are asked afresh wherever a placement needs them; asking for the window's monitor
// here makes the system settle the new layout before the next placement.
LRESULT MainWindow::OnDisplayChange(WPARAM wParam, LPARAM lParam) {
    ::MonitorFromWindow(Hwnd(), MONITOR_DEFAULTTONEAREST);
    return Form::HandleMessage(WM_DISPLAYCHANGE, wParam, lParam);
}

// One wheel message scrolls the grid by exactly one row, whatever its delta.
bool MainWindow::GridWheelHook(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    if (msg != WM_MOUSEWHEEL) return false;
    const auto delta = static_cast<short>(HIWORD(wParam));
    ::SendMessageW(grid_.Hwnd(), WM_VSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    result = 0;
    return true;
}

// Hidden first, so that the window is gone from the screen before the settings are written.
void MainWindow::CloseProgram() {
    Hide();
    Close();
}

// Setting a caption makes the system redraw the title bar, which costs more than a capture of a
// hundred windows: a caption that stays as it was (the cursor at rest) is left alone.
void MainWindow::SetWindowCaption(const std::wstring& caption) {
    baseCaption_ = caption;
    const std::wstring note = changeMarks_.CaptionNote();
    const std::wstring shown =
        highlight_.WithNotice(note.empty() ? caption : caption + L"  " + note);
    if (shown != Caption()) SetCaption(shown);
}

void MainWindow::SetTimerEnabled(bool enabled) {
    captureTimer_.SetEnabled(enabled);
}
uint32_t MainWindow::IdlePeriodMs() {
    return kIdlePeriodMs;
}
bool MainWindow::FilterUnderCursor() {
    return ActionOf(MainAction::UnderMouse).Checked();
}
bool MainWindow::FilterVisible() {
    return ActionOf(MainAction::VisibleUnderMouse).Checked();
}
bool MainWindow::IsPaused() {
    return ActionOf(MainAction::Pause).Checked();
}
bool MainWindow::IsStayOnTop() {
    return ActionOf(MainAction::StayOnTop).Checked();
}
std::wstring MainWindow::AppTitle() {
    return ui::Application::Instance().Title();
}

std::wstring MainWindow::GetApiTestText(HWND hwnd, common::Point pt) {
    return tools_.ApiTest().RunApiTest(hwnd, pt);
}

void MainWindow::ReportCaptureError(const std::wstring& message) {
    ShowErrorMessage(message, L"");
}

}  // namespace app
