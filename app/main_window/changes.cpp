// The main window's change marks: the option, the snapshot commands, the colours of marked
// cells, and the marks' own time (app/change_marks.h holds the comparison and the rows).
#include <windows.h>

#include "app/rules/grid_rules.h"
#include "app/main_window/main_window.h"
#include "ui/paint.h"
#include "winsys/winsys.h"

namespace app {
namespace {

constexpr unsigned kCtrl = ui::ShortCut::kCtrl;

// Light backgrounds under black text: readable whatever the system's and the paused colours.
constexpr COLORREF kAddedColour = RGB(0xB8, 0xF0, 0xB8);
constexpr COLORREF kChangedColour = RGB(0xFF, 0xF0, 0x80);
constexpr COLORREF kRemovedColour = RGB(0xFF, 0xB8, 0xB8);
constexpr COLORREF kMarkTextColour = RGB(0, 0, 0);

DWORD Now() {
    return winsys::Current().GetTickCount();
}

}  // namespace

void MainWindow::CreateChangeActions() {
    changeMarksAction_ =
        &NewAction(L"Action_Opt_ChangeMarks")
             .SetCategory(L"オプション")
             .SetCaption(L"変化を色で示す(&G)")
             .SetHint(L"現れたウィンドウを緑、変わったセルを黄、消えたウィンドウを赤で2秒間示す")
             .SetAutoCheck(true)
             .SetChecked(true)
             .SetOnExecute([this](ui::Action&) { ToggleChangeMarks(); });
    saveSnapshotAction_ = &NewAction(L"Action_Snapshot_Save")
                               .SetCategory(L"キャプチャ")
                               .SetCaption(L"スナップショットを保存(&S)")
                               .SetHint(L"いまのツリーを比較のために保持")
                               .SetShortCut({'S', kCtrl})
                               .SetOnExecute([this](ui::Action&) { SaveSnapshot(); });
    compareSnapshotAction_ = &NewAction(L"Action_Snapshot_Compare")
                                  .SetCategory(L"キャプチャ")
                                  .SetCaption(L"スナップショットと比較(&D)")
                                  .SetHint(L"キャプチャのたびにスナップショットと比較")
                                  .SetShortCut({'D', kCtrl})
                                  .SetOnExecute([this](ui::Action&) { ToggleSnapshotCompare(); });
}

void MainWindow::ToggleChangeMarks() {
    changeMarks_.SetEnabled(changeMarksAction_->Checked());
    ::InvalidateRect(grid_.Hwnd(), nullptr, FALSE);
}

void MainWindow::SaveSnapshot() {
    changeMarks_.SaveSnapshot(changeMarks_.ShownPicture());
    if (changeMarks_.Comparing()) cycle_.CaptureNow();
}

// Without a snapshot, switching on takes one first.
void MainWindow::ToggleSnapshotCompare() {
    const bool comparing = !compareSnapshotAction_->Checked();
    if (comparing && !changeMarks_.HasSnapshot())
        changeMarks_.SaveSnapshot(changeMarks_.ShownPicture());
    compareSnapshotAction_->SetChecked(comparing);
    changeMarks_.SetComparing(comparing);
    cycle_.CaptureNow();
}

// After each tick: a vanished row whose time is over goes with a new layout of the rows, a
// colour whose time is over with a repaint.
void MainWindow::ChangeMarksTick() {
    if (!IsLive() || IsPaused()) return;
    const DWORD now = Now();
    if (changeMarks_.VanishedRowExpired(now)) {
        cycle_.CaptureNow();
    } else if (changeMarks_.ColourExpired(now)) {
        ::InvalidateRect(grid_.Hwnd(), nullptr, FALSE);
    }
}

void MainWindow::ChangeMarksPaused(bool paused) {
    paused ? changeMarks_.Pause(Now()) : changeMarks_.Resume(Now());
}

// A new picture: the marks choose the grid's rows, vanished ones among them.
void MainWindow::PlanChangeMarks() {
    const int64_t filters = (FilterUnderCursor() ? 1 : 0) | (FilterVisible() ? 2 : 0);
    const common::Point pt = cycle_.mousePos;
    const int64_t picture =
        filters == 0 ? 0
                     : (filters << 62) ^ (static_cast<int64_t>(static_cast<uint32_t>(pt.x)) << 31) ^
                           static_cast<uint32_t>(pt.y);
    grid_.SetRowCount(changeMarks_.Plan(cycle_.Shared(), Now(), picture));
    SetWindowCaption(baseCaption_);
}

// The colours of a marked data cell; false for an unmarked or selected one, whose colours stay.
bool MainWindow::ChangeMarkColours(int col, int row, bool selected, COLORREF& text, COLORREF& brush,
                                   unsigned& style) {
    if (col < 1 || static_cast<size_t>(col) > rowKinds_.size()) return false;
    const CellMark mark = changeMarks_.MarkAt(row, rowKinds_[static_cast<size_t>(col) - 1], Now());
    if (mark == CellMark::Removed) style = kStyleStrikeOut;
    if (mark == CellMark::None || selected) return false;
    brush = mark == CellMark::Added     ? kAddedColour
            : mark == CellMark::Changed ? kChangedColour
                                        : kRemovedColour;
    text = kMarkTextColour;
    return true;
}

}  // namespace app
