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

MenuItem& MenuItem::SetSubmenu(PopupMenu* submenu) {
    submenu_ = submenu;
    return *this;
}

HMENU PopupMenu::Refresh() {
    common::UniqueMenu menu(Build(0));
    if (!menu) return menu_.get();
    menu_ = std::move(menu);
    return menu_.get();
}

HMENU PopupMenu::Build(UINT idBase) {
    common::UniqueMenu menu(::CreatePopupMenu());
    if (!menu) return nullptr;
    UINT position = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const MenuItem& item = *items_[i];
        if (!item.Visible()) continue;
        MENUITEMINFOW mii{sizeof mii};
        mii.fMask = MIIM_FTYPE | MIIM_ID;
        mii.wID = idBase + static_cast<UINT>(i + 1);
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
        common::UniqueMenu submenu;
        if (PopupMenu* sub = item.Submenu(); sub && idBase == 0) {
            if (sub->OnPopup) {
                const auto handler = sub->OnPopup;
                RunReported([&] { handler(*sub); });
            }
            submenu.reset(sub->Build(mii.wID * kSubmenuIdStep));
            mii.fMask |= MIIM_SUBMENU;
            mii.hSubMenu = submenu.get();
        }
        if (::InsertMenuItemW(menu.get(), position, TRUE, &mii)) {
            ++position;
            (void)submenu.release();  // destroyed with the menu that holds it
        }
    }
    return menu.release();
}

MenuItem* PopupMenu::ItemFromCommand(UINT id) const {
    if (id >= kSubmenuIdStep) {
        const MenuItem* holder = ItemFromCommand(id / kSubmenuIdStep);
        return holder && holder->Submenu() ? holder->Submenu()->ItemFromCommand(id % kSubmenuIdStep)
                                           : nullptr;
    }
    if (id == 0 || id > items_.size()) return nullptr;
    return items_[id - 1].get();
}

bool PopupMenu::Popup(HWND owner, int x, int y) {
    if (OnPopup) {
        const auto handler = OnPopup;
        RunReported([&] { handler(*this); });
    }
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
