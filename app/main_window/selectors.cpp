// The main window's selector commands: the submenu "セレクターをコピー" over the selected row's
// window, and Ctrl+K, which copies the form chosen there last.
#include "app/main_window/main_window.h"
#include "ui/clipboard.h"

namespace app {

void MainWindow::CreateSelectorMenu() {
    const auto selected = [this]() -> HWND {
        const capture::WindowRecord* record = SelectedRecord();
        return record ? record->hwnd : nullptr;
    };
    BuildSelectorCopyMenu(
        selectorMenu_, selected, [this] { return Hwnd(); }, tools_.Selectors(),
        &ActionOf(MainAction::CopySelector));
    tools_.Selectors().OnChange = [this] { UpdateSelectorAction(); };
    mainMenu_.AddSubmenu(kSelectorMenuCaption, selectorMenu_)
        .SetHint(L"選択した行のウィンドウを、自動化ツールのセレクターでコピー");
    UpdateSelectorAction();
}

void MainWindow::UpdateSelectorAction() {
    ActionOf(MainAction::CopySelector)
        .SetCaption(std::wstring(SelectorSyntaxCaption(tools_.Selectors().last)) +
                    L" をもう一度コピー(&K)");
}

void MainWindow::CopyLastSelector() {
    const capture::WindowRecord* record = SelectedRecord();
    ui::SetClipboardText(SelectorToCopy(record ? record->hwnd : nullptr, tools_.Selectors().last),
                         Hwnd());
}

}  // namespace app
