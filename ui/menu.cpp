#include "ui/menu.h"

#include "ui/action.h"
#include "ui/application.h"
#include "ui/window.h"

namespace ui {
namespace {

// The menu being shown by Popup on this thread.
thread_local PopupMenu* t_tracking = nullptr;

}  // namespace

std::unique_ptr<MenuItem> MenuItem::ForAction(Action& action) {
    std::unique_ptr<MenuItem> item(new MenuItem);
    item->action_ = &action;
    return item;
}

std::unique_ptr<MenuItem> MenuItem::Plain(std::wstring caption) {
    std::unique_ptr<MenuItem> item(new MenuItem);
    item->caption_ = std::move(caption);
    return item;
}

std::unique_ptr<MenuItem> MenuItem::Separator() {
    std::unique_ptr<MenuItem> item(new MenuItem);
    item->separator_ = true;
    return item;
}

std::wstring MenuItem::Caption() const {
    return action_ ? action_->Caption() : caption_;
}
std::wstring MenuItem::Hint() const {
    return action_ ? action_->Hint() : hint_;
}
std::wstring MenuItem::ShortCutText() const {
    return action_ ? action_->GetShortCut().ToText() : std::wstring();
}
bool MenuItem::Checked() const {
    return action_ ? action_->Checked() : checked_;
}
bool MenuItem::Enabled() const {
    return action_ ? action_->Enabled() : enabled_;
}
bool MenuItem::Visible() const {
    return action_ ? action_->Visible() : visible_;
}
bool MenuItem::Radio() const {
    return action_ ? action_->GroupIndex() > 0 : radio_;
}
bool MenuItem::AutoCheck() const {
    return action_ ? action_->AutoCheck() : autoCheck_;
}

MenuItem& MenuItem::SetCaption(std::wstring caption) {
    if (action_) {
        action_->SetCaption(std::move(caption));
    } else {
        caption_ = std::move(caption);
    }
    return *this;
}

MenuItem& MenuItem::SetHint(std::wstring hint) {
    if (action_) {
        action_->SetHint(std::move(hint));
    } else {
        hint_ = std::move(hint);
    }
    return *this;
}

MenuItem& MenuItem::SetChecked(bool checked) {
    if (action_) {
        action_->SetChecked(checked);
    } else {
        checked_ = checked;
    }
    return *this;
}

MenuItem& MenuItem::SetEnabled(bool enabled) {
    if (action_) {
        action_->SetEnabled(enabled);
    } else {
        enabled_ = enabled;
    }
    return *this;
}

MenuItem& MenuItem::SetVisible(bool visible) {
    if (action_) {
        action_->SetVisible(visible);
    } else {
        visible_ = visible;
    }
    return *this;
}

MenuItem& MenuItem::SetRadio(bool radio) {
    radio_ = radio;
    return *this;
}

MenuItem& MenuItem::SetAutoCheck(bool autoCheck) {
    autoCheck_ = autoCheck;
    return *this;
}

void MenuItem::Click() {
    if (separator_) return;
    if (action_) {
        action_->Execute();
        return;
    }
    if (!enabled_) return;
    if (autoCheck_) checked_ = !checked_;
    if (OnClick) {
        const ClickEvent handler = OnClick;
        RunReported([&] { handler(*this); });
    }
}

PopupMenu::~PopupMenu() {
    if (t_tracking == this) t_tracking = nullptr;
}

MenuItem& PopupMenu::Add(Action& action) {
    return *items_.emplace_back(MenuItem::ForAction(action));
}

MenuItem& PopupMenu::Add(std::wstring caption) {
    return *items_.emplace_back(MenuItem::Plain(std::move(caption)));
}

MenuItem& PopupMenu::AddSeparator() {
    return *items_.emplace_back(MenuItem::Separator());
}

MenuItem& PopupMenu::AddSubmenu(std::wstring caption, PopupMenu& submenu) {
    MenuItem& item = *items_.emplace_back(MenuItem::Plain(std::move(caption)));
    item.submenu_ = &submenu;
    return item;
}

HMENU PopupMenu::Refresh() {
    common::UniqueMenu menu(::CreatePopupMenu());
    if (!menu) return menu_.get();
    std::vector<MenuItem*> commands;
    for (const auto& item : items_) commands.push_back(item.get());
    Build(menu.get(), true, commands);
    commands_ = std::move(commands);
    menu_ = std::move(menu);
    return menu_.get();
}

// A submenu's HMENU belongs to the menu it is inserted in, which destroys it with itself.
void PopupMenu::Build(HMENU menu, bool top, std::vector<MenuItem*>& commands) {
    UINT position = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        MenuItem& item = *items_[i];
        if (!item.Visible()) continue;
        UINT id = static_cast<UINT>(i + 1);
        if (!top && !item.submenu_) {
            commands.push_back(&item);
            id = static_cast<UINT>(commands.size());
        }
        MENUITEMINFOW mii{sizeof mii};
        mii.fMask = MIIM_FTYPE | MIIM_ID;
        mii.wID = id;
        std::wstring text;
        if (item.IsSeparator()) {
            mii.fType = MFT_SEPARATOR;
        } else {
            mii.fMask |= MIIM_STATE | MIIM_STRING;
            mii.fType = MFT_STRING | (item.Radio() ? MFT_RADIOCHECK : 0);
            mii.fState = (item.Checked() ? MFS_CHECKED : MFS_UNCHECKED) |
                         (item.Enabled() ? MFS_ENABLED : MFS_DISABLED);
            text = item.Caption();
            if (const std::wstring shortCut = item.ShortCutText(); !shortCut.empty()) {
                text += L'\t';
                text += shortCut;
            }
            mii.dwTypeData = text.data();
        }
        common::UniqueMenu sub;
        if (item.submenu_) {
            sub.reset(::CreatePopupMenu());
            if (!sub) continue;
            item.submenu_->Build(sub.get(), false, commands);
            mii.fMask |= MIIM_SUBMENU;
            mii.hSubMenu = sub.get();
        }
        if (::InsertMenuItemW(menu, position, TRUE, &mii)) {
            ++position;
            (void)sub.release();  // destroyed with the menu that holds it
        }
    }
}

MenuItem* PopupMenu::ItemFromCommand(UINT id) const {
    if (id == 0 || id > commands_.size()) return nullptr;
    MenuItem* item = commands_[id - 1];
    return item && !item->submenu_ ? item : nullptr;
}

void PopupMenu::RunOnPopup() {
    if (OnPopup) {
        const auto handler = OnPopup;
        RunReported([&] { handler(*this); });
    }
    for (const auto& item : items_) {
        if (item->submenu_) item->submenu_->RunOnPopup();
    }
}

bool PopupMenu::Popup(HWND owner, int x, int y) {
    RunOnPopup();
    HMENU menu = Refresh();
    if (!menu) return false;
    PopupMenu* const previous = t_tracking;
    t_tracking = this;
    const UINT id = static_cast<UINT>(
        ::TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, x,
                           y, owner, nullptr));
    t_tracking = previous;
    Application::Instance().SetHint(L"");
    MenuItem* item = ItemFromCommand(id);
    if (!item) return false;
    item->Click();
    return true;
}

void PopupMenu::HandleMenuSelect(WPARAM wParam, LPARAM lParam) {
    const UINT flags = HIWORD(wParam);
    std::wstring hint;
    if (t_tracking && !(flags == 0xFFFF && lParam == 0) && !(flags & (MF_POPUP | MF_SEPARATOR))) {
        if (const MenuItem* item = t_tracking->ItemFromCommand(LOWORD(wParam))) hint = item->Hint();
    }
    Application::Instance().SetHint(hint);
}

}  // namespace ui
