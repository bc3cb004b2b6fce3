// The main window's change marks: the option, the snapshot commands, the colours of marked
// cells, and the marks' own time (app/change_marks.h holds the comparison and the rows).
#include <windows.h>

#include <algorithm>

#include "app/rules/grid_rules.h"
#include "app/main_window/main_window.h"
#include "ui/paint.h"
#include "ui/palette.h"
#include "winsys/winsys.h"

namespace app {
namespace {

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
    return CellMarkColours(mark, selected, text, brush, style);
}

void MainWindow::DrawChangeMarkCharacter(HDC dc, int row, RECT& textRect) {
    if (ui::CurrentScheme() != ui::Scheme::HighContrast) return;
    const wchar_t mark = ChangeMarkCharacter(changeMarks_.RowMarkAt(row, Now()));
    // Every row keeps the same room, so that the tree's indentation stays aligned.
    const wchar_t text[] = {mark, L' '};
    SIZE room{};
    ::GetTextExtentPoint32W(dc, L"+ ", 2, &room);
    RECT markRect = textRect;
    markRect.right = std::min<LONG>(textRect.right, textRect.left + room.cx);
    if (mark != L' ') ::DrawTextW(dc, text, 2, &markRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    textRect.left = markRect.right;
}

}  // namespace app
