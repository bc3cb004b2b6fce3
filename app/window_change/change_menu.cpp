#include "app/window_change/change_menu.h"

#include <memory>

namespace app {
namespace {

using capture::ChangeKind;

// One item: its caption and the change it makes; Text, Bounds and Close ask first.
constexpr struct {
    const wchar_t* caption;  // null: a separator
    ChangeKind kind;
} kItems[] = {
    {L"表示(&S)", ChangeKind::Show},
    {L"非表示(&H)", ChangeKind::Hide},
    {nullptr, ChangeKind::Show},
    {L"有効にする(&E)", ChangeKind::Enable},
    {L"無効にする(&D)", ChangeKind::Disable},
    {nullptr, ChangeKind::Show},
    {L"最前面に固定(&T)", ChangeKind::Topmost},
    {L"最前面の固定を解除(&N)", ChangeKind::NoTopmost},
    {L"前面へ移動(&F)", ChangeKind::Front},
    {nullptr, ChangeKind::Show},
    {L"最小化(&I)", ChangeKind::Minimize},
    {L"最大化(&X)", ChangeKind::Maximize},
    {L"元のサイズに戻す(&R)", ChangeKind::Restore},
    {nullptr, ChangeKind::Show},
    {L"テキストを設定(&W)...", ChangeKind::Text},
    {L"位置とサイズ(&B)...", ChangeKind::Bounds},
    {nullptr, ChangeKind::Show},
    {L"閉じる(&C)...", ChangeKind::Close},
};

}  // namespace

void BuildChangeMenu(ui::PopupMenu& menu, std::function<HWND()> target, std::function<HWND()> owner,
                     WindowChanger& changer) {
    auto shared = std::make_shared<std::function<HWND()>>(std::move(target));
    auto ownerOf = std::make_shared<std::function<HWND()>>(std::move(owner));
    for (const auto& entry : kItems) {
        if (!entry.caption) {
            menu.AddSeparator();
            continue;
        }
        const ChangeKind kind = entry.kind;
        menu.Add(entry.caption).OnClick = [shared, ownerOf, kind, &changer](ui::MenuItem&) {
            const HWND hwnd = (*shared)();
            const HWND owner = *ownerOf ? (*ownerOf)() : nullptr;
            switch (kind) {
                case ChangeKind::Text:
                    changer.AskText(owner, hwnd);
                    return;
                case ChangeKind::Bounds:
                    changer.AskBounds(owner, hwnd);
                    return;
                case ChangeKind::Close:
                    changer.ConfirmClose(owner, hwnd);
                    return;
                default: {
                    capture::WindowChange change;
                    change.kind = kind;
                    changer.Apply(hwnd, change);
                }
            }
        };
    }
    menu.OnPopup = [shared](ui::PopupMenu& sender) {
        const bool any = (*shared)() != nullptr;
        for (const auto& item : sender.Items()) {
            if (!item->IsSeparator()) item->SetEnabled(any);
        }
    };
}

}  // namespace app
