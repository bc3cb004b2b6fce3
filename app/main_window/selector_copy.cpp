#include "app/main_window/selector_copy.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "capture/selectors/selectors.h"
#include "common/text.h"
#include "ui/clipboard.h"

namespace app {
namespace {

constexpr capture::SelectorSyntax kSyntaxes[] = {
    capture::SelectorSyntax::AutoIt, capture::SelectorSyntax::Ahk,
    capture::SelectorSyntax::Pywinauto, capture::SelectorSyntax::Path};

}  // namespace

const wchar_t* SelectorSyntaxCaption(capture::SelectorSyntax syntax) {
    switch (syntax) {
        case capture::SelectorSyntax::AutoIt:
            return L"AutoIt";
        case capture::SelectorSyntax::Ahk:
            return L"AutoHotkey";
        case capture::SelectorSyntax::Pywinauto:
            return L"pywinauto";
        case capture::SelectorSyntax::Path:
            break;
    }
    return L"パス";
}

std::wstring SelectorToCopy(HWND hwnd, capture::SelectorSyntax syntax) {
    if (!hwnd) throw std::runtime_error(common::WideToUtf8(L"ウィンドウがありません"));
    capture::SelectorScene scene = capture::SelectorScene::Read();
    const std::vector<capture::Selector> selectors = capture::ComposeSelectors(hwnd, scene);
    const bool control = std::any_of(selectors.begin(), selectors.end(), [](const auto& s) {
        return s.kind == capture::SelectorKind::AutoItControl;
    });
    capture::SelectorKind wanted = capture::SelectorKind::Path;
    switch (syntax) {
        case capture::SelectorSyntax::AutoIt:
            wanted = control ? capture::SelectorKind::AutoItControl
                             : capture::SelectorKind::AutoItWindow;
            break;
        case capture::SelectorSyntax::Ahk:
            wanted =
                control ? capture::SelectorKind::AhkClassNN : capture::SelectorKind::AhkWinTitle;
            break;
        case capture::SelectorSyntax::Pywinauto:
            wanted = capture::SelectorKind::Pywinauto;
            break;
        case capture::SelectorSyntax::Path:
            break;
    }
    for (const capture::Selector& selector : selectors) {
        if (selector.kind != wanted) continue;
        if (selector.text.empty()) {
            throw std::runtime_error(common::WideToUtf8(
                std::wstring(SelectorSyntaxCaption(syntax)) + L": " + selector.problem));
        }
        return selector.text;
    }
    throw std::runtime_error(common::WideToUtf8(L"ウィンドウがありません"));
}

void BuildSelectorCopyMenu(ui::PopupMenu& menu, std::function<HWND()> target,
                           std::function<HWND()> owner, SelectorChoice& choice,
                           ui::Action* repeat) {
    if (repeat) {
        menu.Add(*repeat);
        menu.AddSeparator();
    }
    std::vector<ui::MenuItem*> items;
    // Each item with its accelerator: A, H, Y, T.
    constexpr const wchar_t* kItemCaptions[] = {L"&AutoIt", L"Auto&Hotkey", L"p&ywinauto",
                                                L"パス(&T)"};
    for (size_t i = 0; i < std::size(kSyntaxes); ++i) {
        const capture::SelectorSyntax syntax = kSyntaxes[i];
        ui::MenuItem& item = menu.Add(kItemCaptions[i]);
        item.SetRadio(true);
        item.OnClick = [target, owner, &choice, syntax](ui::MenuItem&) {
            const std::wstring text = SelectorToCopy(target(), syntax);
            choice.last = syntax;
            if (choice.OnChange) choice.OnChange();
            ui::SetClipboardText(text, owner());
        };
        items.push_back(&item);
    }
    menu.OnPopup = [items, &choice](ui::PopupMenu&) {
        for (size_t i = 0; i < items.size(); ++i) items[i]->SetChecked(kSyntaxes[i] == choice.last);
    };
}

}  // namespace app
