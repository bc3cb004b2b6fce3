// Options of the main window, the state of its main menu when it opens, and the mouse: the
// right-button gestures, the popup menus of a plain right click, and the column-width
// bookkeeping after a left click.
#include <windows.h>

#include "app/api_test_window.h"
#include "app/main_window.h"
#include "app/version_dialog.h"
#include "capture/input.h"
#include "capture/window_facts.h"
#include "ui/application.h"
#include "ui/dpi.h"

namespace app {
namespace {

constexpr wchar_t kTopMark = L'↑';

}  // namespace

void TApp_TOOLKelvo::Action_Opt_StayOnTopExecute() {
    Action_Opt_StayOnTop->SetChecked(!Action_Opt_StayOnTop->Checked());
    std::wstring caption = Caption();
    // The application's owner window moves into or out of the topmost band, and every window
    // of the program with it.
    if (Action_Opt_StayOnTop->Checked()) {
        ui::Application::Instance().SetTopMost(true);
        if (caption.empty() || caption[0] != kTopMark) SetCaption(kTopMark + caption);
    } else {
        ui::Application::Instance().SetTopMost(false);
        if (!caption.empty() && caption[0] == kTopMark) SetCaption(caption.substr(1));
    }
}

void TApp_TOOLKelvo::Action_Opt_TextFastExecute() {
    gbTextFast = Action_Opt_TextFast->Checked();
}

// The three filters check themselves as a radio group; the new filter shows at once, also
// while capture is paused.
void TApp_TOOLKelvo::Action_Window_AllExecute() {
    FitClientWidth();
    cycle_.CaptureNow();
}

void TApp_TOOLKelvo::Action_Capture_PauseExecute() {
    const bool paused = !Action_Capture_Pause->Checked();
    Action_Capture_Pause->SetChecked(paused);
    Timer.SetEnabled(!paused);
    ui::Font font = Grid_Kelvo.GetFont();
    font.SetColor(paused ? ui::clInfoText : ui::clWindowText);
    Grid_Kelvo.SetFont(font);
    Grid_Kelvo.SetColor(paused ? ui::clInfoBk : ui::clWindow);
}

// The two handle-copy items show together, exactly where they can act: when the selected cell
// is in the handle or control-ID column.
void TApp_TOOLKelvo::UpdateHandleCopyItems() {
    const int col = Grid_Kelvo.Col();
    const std::wstring header = col < Grid_Kelvo.ColCount() ? Grid_Kelvo.Cell(col, 0) : L"";
    const bool canAct = header == kHeaderHandle || header == kHeaderControlID;
    Action_Edit_CopyHandle16->SetVisible(canAct);
    Action_Edit_CopyHandle10->SetVisible(canAct);
}

void TApp_TOOLKelvo::Menu_MainPopup() {
    POINT pt = ToPOINT(GetMousePos());
    ::ScreenToClient(Grid_Kelvo.hwnd(), &pt);
    const ui::GridCoord cell = Grid_Kelvo.MouseToCell(pt.x, pt.y);
    if (cell.row > 0) {
        if (cell.col > 0) {
            Grid_Kelvo.SetSelection(cell.col, cell.row);
        } else {
            Action_Edit_Copy->SetEnabled(false);
            Action_Edit_CopyHandle10->SetEnabled(false);
            Action_Edit_CopyHandle16->SetEnabled(false);
        }
    }
    UpdateHandleCopyItems();
    UpdateApiTestOption();
    UpdateHighlightAction();
}

void TApp_TOOLKelvo::Grid_KelvoMouseDown(MouseSource, ui::MouseButton button, int, int) {
    if (button == ui::MouseButton::Right) FptMouseGesture = GetMousePos();
}

void TApp_TOOLKelvo::Grid_KelvoMouseMove(ui::ShiftState, int x, int y) {
    if (FbDrag || !IsKeyDown(VK_LBUTTON)) return;
    const ui::GridCoord cell = Grid_Kelvo.MouseToCell(x, y);
    if (cell.row == 0 && cell.col > 0) FbDrag = true;
}

void TApp_TOOLKelvo::Grid_KelvoMouseUp(MouseSource source, ui::MouseButton button, int x, int y) {
    if (button == ui::MouseButton::Left) {
        LeftButtonUp();
    } else if (button == ui::MouseButton::Right) {
        RightButtonUp(source, x, y);
    }
}

// A left click refits the window to the columns; after a drag in the header (FbDrag, set also
// whenever the grid's own column sizing changed a width) the columns' widths, which only such a
// drag changes, go back into the column menu's items, so that they survive hiding and showing a
// column and are saved.
void TApp_TOOLKelvo::LeftButtonUp() {
    const bool dragged = FbDrag;
    FbDrag = false;
    FitClientWidth();
    if (dragged) CopyColumnWidths();
}

void TApp_TOOLKelvo::CopyColumnWidths() {
    int c = 1;
    for (size_t i = 0; i < kKinds.size(); ++i) {
        if (!columnItems_[i]->Checked()) continue;
        if (c < Grid_Kelvo.ColCount()) columnWidths_[i] = Grid_Kelvo.ColWidth(c);
        ++c;
    }
}

void TApp_TOOLKelvo::RightButtonUp(MouseSource source, int x, int y) {
    // The thresholds grow with the density of the window's monitor.
    const SIZE drag{ui::DesignMetricForDpi(SM_CXDRAG, Dpi()),
                    ui::DesignMetricForDpi(SM_CYDRAG, Dpi())};
    switch (GetDragDirection(FptMouseGesture, GetMousePos(), drag)) {
        case Gesture::Right:
            Action_Opt_DispAPITest->SetChecked(!Action_Opt_DispAPITest->Checked());
            Action_Opt_DispAPITestExecute();
            break;
        case Gesture::Left:
            Action_Window_All->SetChecked(true);
            Action_Window_AllExecute();
            break;
        case Gesture::Up:
            Action_Opt_StayOnTopExecute();
            break;
        case Gesture::Down:
            Action_Capture_PauseExecute();
            break;
        case Gesture::None:
            OpenPopupAt(source, x, y);
            break;
    }
}

// A plain right click: the column menu on the header row, the main menu elsewhere.
void TApp_TOOLKelvo::OpenPopupAt(MouseSource source, int x, int y) {
    HWND receiver = source == MouseSource::Grid ? Grid_Kelvo.hwnd() : hwnd();
    POINT screen{x, y};
    ::ClientToScreen(receiver, &screen);
    if (source == MouseSource::Window) {
        Action_Edit_Copy->SetEnabled(false);
        PopupMainMenu(screen);
        return;
    }
    const ui::GridCoord cell = Grid_Kelvo.MouseToCell(x, y);
    if (cell.row == 0) {
        Menu_Item.Popup(hwnd(), screen.x, screen.y);
        return;
    }
    if (cell.row > 0) {
        if (cell.col > 0) Grid_Kelvo.SetSelection(cell.col, cell.row);
        Action_Edit_Copy->SetEnabled(true);
        Action_Edit_CopyHandle10->SetEnabled(true);
        Action_Edit_CopyHandle16->SetEnabled(true);
    } else {
        Action_Edit_Copy->SetEnabled(false);
    }
    PopupMainMenu(screen);
}

// The copy commands are disabled only for the menu that shows where they cannot act; once it
// has closed their shortcuts work again.
void TApp_TOOLKelvo::PopupMainMenu(POINT screen) {
    Menu_Main.Popup(hwnd(), screen.x, screen.y);
    for (ui::Action* a : {Action_Edit_Copy, Action_Edit_CopyHandle10, Action_Edit_CopyHandle16})
        a->SetEnabled(true);
}

}  // namespace app

namespace app {

// Shows or hides the API-test window after the option; showing it also shows its column,
// hiding it leaves the column.
void TApp_TOOLKelvo::Action_Opt_DispAPITestExecute() {
    CreateAPITestWindow();
    if (Action_Opt_DispAPITest->Checked()) {
        App_TOOL_APITest->Show();
    } else {
        App_TOOL_APITest->Hide();
    }
    const size_t apiItem = static_cast<size_t>(Kind::APITest) - 1;
    if (Action_Opt_DispAPITest->Checked() && !columnItems_[apiItem]->Checked()) {
        columnItems_[apiItem]->SetChecked(true);
        MenuItem_Item_HandleClick();
    }
}

// However the API-test window was hidden, the option shows whether it is visible.
void TApp_TOOLKelvo::UpdateApiTestOption() {
    if (APITestWindowExists())
        Action_Opt_DispAPITest->SetChecked(::IsWindowVisible(App_TOOL_APITest->hwnd()) != FALSE);
}

void TApp_TOOLKelvo::Action_Help_VersionInfoExecute() {
    ShowHelpVersionInfo();
}

}  // namespace app
