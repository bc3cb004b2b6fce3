// The main window's change marks: the option, the snapshot commands, the colours of marked
// cells, and the marks' own time (app/change_marks.h holds the comparison and the rows).
#include <windows.h>

#include "app/rules/grid_rules.h"
#include "app/main_window/main_window.h"
#include "ui/paint.h"
#include "winsys/winsys.h"

namespace app {
namespace {

// Light backgrounds under black text: readable whatever the system's and the paused colours.
constexpr COLORREF kAddedColour = RGB(0xB8, 0xF0, 0xB8);
constexpr COLORREF kChangedColour = RGB(0xFF, 0xF0, 0x80);
constexpr COLORREF kRemovedColour = RGB(0xFF, 0xB8, 0xB8);
constexpr COLORREF kMarkTextColour = RGB(0, 0, 0);

DWORD Now() {
    return winsys::Current().GetTickCount();
}

}  // namespace

void MainWindow::ToggleChangeMarks() {
    changeMarks_.SetEnabled(ActionOf(MainAction::ChangeMarks).Checked());
    ::InvalidateRect(grid_.Hwnd(), nullptr, FALSE);
}

void MainWindow::SaveSnapshot() {
    changeMarks_.SaveSnapshot(changeMarks_.ShownPicture());
    if (changeMarks_.Comparing()) cycle_.CaptureNow();
}

// Without a snapshot, switching on takes one first.
void MainWindow::ToggleSnapshotCompare() {
    const bool comparing = !ActionOf(MainAction::CompareSnapshot).Checked();
    if (comparing && !changeMarks_.HasSnapshot())
        changeMarks_.SaveSnapshot(changeMarks_.ShownPicture());
    ActionOf(MainAction::CompareSnapshot).SetChecked(comparing);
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
