// The window list's commands as one table of actions, its popup menu built from it, and what each
// command does with the selected row's window.
#include <windows.h>

#include <algorithm>
#include <stdexcept>

#include "app/messages_window/messages_window.h"
#include "app/rules/copy_text.h"
#include "app/window_list/window_list_window.h"
#include "capture/input.h"
#include "ui/clipboard.h"

namespace app {
namespace {

constexpr unsigned kCtrl = ui::ShortCut::kCtrl;
constexpr unsigned kAlt = ui::ShortCut::kAlt;

struct ListActionRow {
    ListAction id;
    const wchar_t* caption;
    const wchar_t* hint;
    ui::ShortCut shortCut;
    bool autoCheck;
    bool checkedAtStart;
    void (WindowListWindow::*command)();
};

}  // namespace

void WindowListWindow::CreateActions() {
    static const ListActionRow kTable[kListActionCount] = {
        {ListAction::ShowInMain,
         L"メイン画面で表示(&O)",
         L"行のトップレベルウィンドウを一時停止したメイン画面に表示し、その行を選択します",
         {VK_RETURN, 0},
         false,
         false,
         &WindowListWindow::ShowInMain},
        {ListAction::Highlight,
         L"ウィンドウを強調表示(&W)",
         L"選択した行のウィンドウの位置を画面上に示します",
         {VK_F4, 0},
         false,
         false,
         &WindowListWindow::HighlightSelected},
        {ListAction::Properties,
         L"プロパティ(&P)",
         L"ウィンドウの詳しい情報を表示します",
         {VK_RETURN, kAlt},
         false,
         false,
         &WindowListWindow::ShowProperties},
        {ListAction::Messages,
         L"メッセージを記録(&M)",
         L"選択したウィンドウのメッセージを記録します",
         {'M', kCtrl},
         false,
         false,
         &WindowListWindow::LogMessages},
        {ListAction::Copy,
         L"コピー(&C)",
         L"選択したセルをコピー",
         {'C', kCtrl},
         false,
         false,
         &WindowListWindow::CopyCell},
        {ListAction::CopyList,
         L"全体をコピー(&A)",
         L"一覧をテキストでコピー",
         {VK_F2, 0},
         false,
         false,
         &WindowListWindow::CopyList},
        {ListAction::Refresh,
         L"最新の情報に更新(&R)",
         L"デスクトップを読み直します",
         {VK_F5, 0},
         false,
         false,
         &WindowListWindow::Refresh},
        {ListAction::Expand,
         L"子ウィンドウを表示(&E)",
         L"トップレベルウィンドウの子ウィンドウを開閉します (一覧で Space)",
         {},
         false,
         false,
         &WindowListWindow::ToggleExpand},
        {ListAction::HideInvisible,
         L"不可視ウィンドウを隠す(&V)",
         L"表示されていないウィンドウを一覧から外します",
         {},
         true,
         false,
         &WindowListWindow::OptionsChanged},
        {ListAction::Grouped,
         L"プロセスごとにまとめる(&G)",
         L"オフ: トップレベルウィンドウを Z オーダーの一つの一覧で表示",
         {},
         true,
         true,
         &WindowListWindow::OptionsChanged},
    };
    for (size_t i = 0; i < kListActionCount; ++i) {
        const ListActionRow& row = kTable[i];
        if (static_cast<size_t>(row.id) != i) throw std::logic_error("action table out of order");
        ui::Action& action = actionList_.Add();
        action.SetCategory(L"ウィンドウ一覧")
            .SetCaption(row.caption)
            .SetHint(row.hint)
            .SetAutoCheck(row.autoCheck)
            .SetChecked(row.checkedAtStart)
            .OnExecute = [this, command = row.command](ui::Action&) { (this->*command)(); };
        if (!row.shortCut.Empty()) action.SetShortCut(row.shortCut);
        actions_[i] = &action;
    }
    AddActionList(actionList_);
}

void WindowListWindow::CreateMenu() {
    for (ListAction id : {ListAction::ShowInMain, ListAction::Highlight, ListAction::Properties,
                          ListAction::Messages})
        menu_.Add(ActionOf(id));
    menu_.AddSeparator();
    menu_.Add(ActionOf(ListAction::Copy));
    menu_.Add(ActionOf(ListAction::CopyList));
    menu_.AddSeparator();
    for (ListAction id :
         {ListAction::Expand, ListAction::Refresh, ListAction::HideInvisible, ListAction::Grouped})
        menu_.Add(ActionOf(id));
}

// A right click selects the row under the pointer and opens the menu there.
void WindowListWindow::OnGridMouseUp(ui::MouseButton button, int x, int y) {
    if (button != ui::MouseButton::Right) return;
    const ui::GridCoord cell = grid_.MouseToCell(x, y);
    if (cell.row > 0 && cell.col > 0 && cell.row < grid_.RowCount() && cell.col < grid_.ColCount())
        grid_.SetSelection(cell.col, cell.row);
    POINT screen{x, y};
    ::ClientToScreen(grid_.Hwnd(), &screen);
    menu_.Popup(Hwnd(), screen.x, screen.y);
}

const capture::WindowRecord* WindowListWindow::SelectedRecord() const {
    const int row = grid_.Row();
    if (row < 1 || row >= grid_.RowCount()) return nullptr;
    const ViewRow view = changeMarks_.RowAt(row);
    return view.vanished ? nullptr : view.record;
}

HWND WindowListWindow::SelectedWindow() const {
    const capture::WindowRecord* record = SelectedRecord();
    if (!record || IsProcessRow(*record) || record->hwnd == ::GetDesktopWindow()) return nullptr;
    return record->hwnd;
}

bool WindowListWindow::SelectWindow(HWND hwnd) {
    for (int row = 1; row < grid_.RowCount(); ++row) {
        const ViewRow view = changeMarks_.RowAt(row);
        if (view.record && !view.vanished && view.record->hwnd == hwnd) {
            grid_.SetSelection(std::max(1, grid_.Col()), row);
            return true;
        }
    }
    return false;
}

void WindowListWindow::ShowInMain() {
    const HWND hwnd = SelectedWindow();
    if (hwnd && links_.showInMain) links_.showInMain(hwnd);
}

void WindowListWindow::HighlightSelected() {
    if (const HWND hwnd = SelectedWindow()) highlight_.Show(hwnd);
}

void WindowListWindow::ShowProperties() {
    const HWND hwnd = SelectedWindow();
    if (hwnd && links_.showProperties) links_.showProperties(hwnd);
}

void WindowListWindow::LogMessages() {
    const HWND hwnd = SelectedWindow();
    if (!hwnd || !links_.logMessages) return;
    links_.logMessages(hwnd);
}

// As the main window's (in the search box, with text selected there, that text): the handle or ID
// alone, in decimal (hexadecimal with Shift).
void WindowListWindow::CopyCell() {
    // In the search box, its selected text.
    if (::GetFocus() == searchBox_.Hwnd()) {
        DWORD start = 0, end = 0;
        ::SendMessageW(searchBox_.Hwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
        if (start != end) {
            ::SendMessageW(searchBox_.Hwnd(), WM_COPY, 0, 0);
            return;
        }
    }
    const ui::GridCoord cell = grid_.Selection();
    if (cell.col < 1 || cell.col >= grid_.ColCount() || cell.row < 1 ||
        cell.row >= grid_.RowCount())
        return;
    const capture::WindowRecord* record = SelectedRecord();
    const std::optional<std::wstring> text = CopyCellText(
        grid_.Cell(cell.col, 0), CellText(cell.col, cell.row),
        record && !IsProcessRow(*record) ? record : nullptr, capture::IsKeyDown(VK_SHIFT));
    if (text) ui::SetClipboardText(*text, Hwnd());
}

// One line per row: the class name after its blanks (a top-level row's marker among them), then
// the other columns, separated by TAB; the header line first.
void WindowListWindow::CopyList() {
    std::wstring text;
    for (int row = 0; row < grid_.RowCount(); ++row) {
        const ViewRow view = row > 0 ? changeMarks_.RowAt(row) : ViewRow{};
        if (row > 0) text.append(static_cast<size_t>(std::max(0, view.marks.indent)), L' ');
        for (int col = 1; col < grid_.ColCount(); ++col) {
            if (col > 1) text += L'\t';
            text += CellText(col, row);
        }
        text += L"\r\n";
    }
    ui::SetClipboardText(text, Hwnd());
}

// Space on a top-level row opens or closes its child tree, which is read then.
void WindowListWindow::ToggleExpand() {
    const int row = grid_.Row();
    if (row < 1 || row >= grid_.RowCount()) return;
    const ViewRow view = changeMarks_.RowAt(row);
    if (!view.record || view.vanished || !IsTopLevelRow(*view.record, view.marks)) return;
    const HWND hwnd = view.record->hwnd;
    const auto at = std::lower_bound(expanded_.begin(), expanded_.end(), hwnd);
    if (at != expanded_.end() && *at == hwnd) {
        expanded_.erase(at);
    } else {
        expanded_.insert(at, hwnd);
    }
    SendRequest(false);
}

void WindowListWindow::OptionsChanged() {
    SendRequest(false);
}

}  // namespace app
