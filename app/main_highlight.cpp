// The highlight of the main window: the selected row's window framed on the screen, on request,
// and, while capture is paused, whenever the selection moves to another row. Live, the rows
// change under the pointer, so only the command highlights.
#include "app/main_window.h"

namespace app {

void TApp_TOOLKelvo::Action_Window_HighlightExecute() {
    const T_Kelvo* record = SelectedRecord();
    if (!record) return;
    highlight_.Show(record->hHandle);
}

void TApp_TOOLKelvo::Grid_KelvoSelectionChange(ui::GridCoord previous) {
    if (!Action_Capture_Pause->Checked() || Grid_Kelvo.Row() == previous.row) return;
    UpdateHighlightAction();
    Action_Window_Highlight->Execute();
}

// The command acts on a data row: a row of the last capture is selected.
void TApp_TOOLKelvo::UpdateHighlightAction() {
    Action_Window_Highlight->SetEnabled(SelectedRecord() != nullptr);
}

}  // namespace app
