// Options of the main window, the state of its main menu when it opens, and the mouse: the
// right-button gestures, the popup menus of a plain right click, and the column-width
// bookkeeping after a left click.
#include <windows.h>

#include "app/api_test_window/api_test_window.h"
#include "app/main_window/main_window.h"
#include "app/dialogs/version_dialog.h"
#include "capture/input.h"
#include "capture/window_facts.h"
#include "ui/application.h"
#include "ui/dpi.h"

namespace app {
namespace {

constexpr wchar_t kTopMark = L'↑';

}  // namespace

void MainWindow::ToggleStayOnTop() {
    ActionOf(MainAction::StayOnTop).SetChecked(!ActionOf(MainAction::StayOnTop).Checked());
    std::wstring caption = Caption();
    // The application's owner window moves into or out of the topmost band, and every window
    // of the program with it.
    if (ActionOf(MainAction::StayOnTop).Checked()) {
        ui::Application::Instance().SetTopMost(true);
        if (caption.empty() || caption[0] != kTopMark) SetCaption(kTopMark + caption);
    } else {
        ui::Application::Instance().SetTopMost(false);
        if (!caption.empty() && caption[0] == kTopMark) SetCaption(caption.substr(1));
    }
}

void MainWindow::ToggleFastText() {
    capture::Options().fastText = ActionOf(MainAction::FastText).Checked();
}

// The three filters check themselves as a radio group; the new filter shows at once, also
// while capture is paused.
void MainWindow::ApplyWindowFilter() {
    FitClientWidth();
    cycle_.CaptureNow();
}

void MainWindow::TogglePause() {
    const bool paused = !ActionOf(MainAction::Pause).Checked();
    ActionOf(MainAction::Pause).SetChecked(paused);
    ChangeMarksPaused(paused);
    captureTimer_.SetEnabled(!paused);
    ui::Font font = grid_.GetFont();
    font.SetColor(paused ? ui::kInfoTextColor : ui::kWindowTextColor);
    grid_.SetFont(font);
    grid_.SetColor(paused ? ui::kInfoBackground : ui::kWindowColor);
}

// The two handle-copy items show together, exactly where they can act: when the selected cell
// is in the handle or control-ID column.
void MainWindow::UpdateHandleCopyItems() {
    const std::wstring header = ColumnHeader(grid_.Col());
    const bool canAct = header == kHeaderHandle || header == kHeaderControlID;
    ActionOf(MainAction::CopyHandleHex).SetVisible(canAct);
    ActionOf(MainAction::CopyHandleDecimal).SetVisible(canAct);
}

void MainWindow::PrepareMainMenu() {
    POINT pt = common::ToPOINT(capture::GetMousePos());
    ::ScreenToClient(grid_.Hwnd(), &pt);
    const ui::GridCoord cell = grid_.MouseToCell(pt.x, pt.y);
    if (cell.row > 0) {
        if (cell.col > 0) {
            grid_.SetSelection(cell.col, cell.row);
        } else {
            ActionOf(MainAction::Copy).SetEnabled(false);
            ActionOf(MainAction::CopyHandleDecimal).SetEnabled(false);
            ActionOf(MainAction::CopyHandleHex).SetEnabled(false);
        }
    }
    UpdateHandleCopyItems();
    UpdateApiTestOption();
    UpdateHighlightAction();
}

void MainWindow::OnGridMouseDown(MouseSource, ui::MouseButton button, int, int) {
    if (button == ui::MouseButton::Right) gestureStart_ = capture::GetMousePos();
}

void MainWindow::OnGridMouseMove(ui::ShiftState, int x, int y) {
    if (dragging_ || !capture::IsKeyDown(VK_LBUTTON)) return;
    const ui::GridCoord cell = grid_.MouseToCell(x, y);
    if (cell.row == 0 && cell.col > 0) dragging_ = true;
}

void MainWindow::OnGridMouseUp(MouseSource source, ui::MouseButton button, int x, int y) {
    if (button == ui::MouseButton::Left) {
        LeftButtonUp();
    } else if (button == ui::MouseButton::Right) {
        RightButtonUp(source, x, y);
    }
}

// A left click refits the window to the columns; after a drag in the header (dragging_, set also
// whenever the grid's own column sizing changed a width) the columns' widths, which only such a
// drag changes, go back into the column menu's items, so that they survive hiding and showing a
// column and are saved.
void MainWindow::LeftButtonUp() {
    const bool dragged = dragging_;
    dragging_ = false;
    FitClientWidth();
    if (dragged) CopyColumnWidths();
}

void MainWindow::CopyColumnWidths() {
    int c = 1;
    for (size_t i = 0; i < kKinds.size(); ++i) {
        if (!columnItems_[i]->Checked()) continue;
        if (c < grid_.ColCount()) columnWidths_[i] = grid_.ColWidth(c);
        ++c;
    }
}

void MainWindow::RightButtonUp(MouseSource source, int x, int y) {
    // The thresholds grow with the density of the window's monitor.
    const SIZE drag{ui::DesignMetricForDpi(SM_CXDRAG, Dpi()),
                    ui::DesignMetricForDpi(SM_CYDRAG, Dpi())};
    // A gesture runs its command as the menu does, so that it waits like any command while the
    // window is busy.
    switch (capture::GetDragDirection(gestureStart_, capture::GetMousePos(), drag)) {
        case capture::Gesture::Right:
            ActionOf(MainAction::ApiTestWindow).Execute();
            break;
        case capture::Gesture::Left:
            ActionOf(MainAction::AllWindows).Execute();
            break;
        case capture::Gesture::Up:
            ActionOf(MainAction::StayOnTop).Execute();
            break;
        case capture::Gesture::Down:
            ActionOf(MainAction::Pause).Execute();
            break;
        case capture::Gesture::None:
            OpenPopupAt(source, x, y);
            break;
    }
}

// A plain right click: the column menu on the header row, the main menu elsewhere.
void MainWindow::OpenPopupAt(MouseSource source, int x, int y) {
    HWND receiver = source == MouseSource::Grid ? grid_.Hwnd() : Hwnd();
    POINT screen{x, y};
    ::ClientToScreen(receiver, &screen);
    if (source == MouseSource::Window) {
        ActionOf(MainAction::Copy).SetEnabled(false);
        PopupMainMenu(screen);
        return;
    }
    const ui::GridCoord cell = grid_.MouseToCell(x, y);
    if (cell.row == 0) {
        columnMenu_.Popup(Hwnd(), screen.x, screen.y);
        return;
    }
    if (cell.row > 0) {
        if (cell.col > 0) grid_.SetSelection(cell.col, cell.row);
        ActionOf(MainAction::Copy).SetEnabled(true);
        ActionOf(MainAction::CopyHandleDecimal).SetEnabled(true);
        ActionOf(MainAction::CopyHandleHex).SetEnabled(true);
    } else {
        ActionOf(MainAction::Copy).SetEnabled(false);
    }
    PopupMainMenu(screen);
}

// The copy commands are disabled only for the menu that shows where they cannot act; once it
// has closed their shortcuts work again.
void MainWindow::PopupMainMenu(POINT screen) {
    mainMenu_.Popup(Hwnd(), screen.x, screen.y);
    for (ui::Action* a : {&ActionOf(MainAction::Copy), &ActionOf(MainAction::CopyHandleDecimal),
                          &ActionOf(MainAction::CopyHandleHex)})
        a->SetEnabled(true);
}

}  // namespace app

namespace app {

// Shows or hides the API-test window after the option; showing it also shows its column,
// hiding it leaves the column.
void MainWindow::ToggleApiTestWindow() {
    ApiTestWindow& window = tools_.ApiTest();
    if (ActionOf(MainAction::ApiTestWindow).Checked()) {
        window.Show();
    } else {
        window.Hide();
    }
    const size_t apiItem = static_cast<size_t>(Kind::ApiTest) - 1;
    if (ActionOf(MainAction::ApiTestWindow).Checked() && !columnItems_[apiItem]->Checked()) {
        columnItems_[apiItem]->SetChecked(true);
        ApplyColumnChoice();
    }
}

// However the API-test window was hidden, the option shows whether it is visible.
void MainWindow::UpdateApiTestOption() {
    if (const ApiTestWindow* window = tools_.ApiTestIfOpen())
        ActionOf(MainAction::ApiTestWindow).SetChecked(::IsWindowVisible(window->Hwnd()) != FALSE);
}

void MainWindow::OpenVersionDialog() {
    RunVersionDialog();
}

}  // namespace app
