// The commands of the messages window as one table of actions, the popup menu built from it, and
// the commands themselves: copy, save, find, clear, the highlight of a line's window.
#include <windows.h>

#include <commdlg.h>

#include "app/messages_window/messages_window.h"
#include "common/errors.h"
#include "common/text.h"
#include "ui/clipboard.h"

namespace app {
namespace {

constexpr unsigned kCtrl = ui::ShortCut::kCtrl;
constexpr unsigned kShift = ui::ShortCut::kShift;

struct GroupItem {
    capture::MessageGroup group;
    const wchar_t* caption;
};
constexpr GroupItem kGroupItems[] = {
    {capture::MessageGroup::MouseMove, L"マウスの移動(&1)"},
    {capture::MessageGroup::Paint, L"描画(&2)"},
    {capture::MessageGroup::Timer, L"タイマー(&3)"},
    {capture::MessageGroup::Keyboard, L"キーボード(&4)"},
    {capture::MessageGroup::MouseButton, L"マウスのボタン(&5)"},
    {capture::MessageGroup::WindowState, L"ウィンドウの状態(&6)"},
    {capture::MessageGroup::Control, L"コントロール(&7)"},
    {capture::MessageGroup::RegisteredUser, L"登録・ユーザー定義(&8)"},
    {capture::MessageGroup::Other, L"その他(&9)"},
};

}  // namespace

ui::Action& MessagesWindow::NewAction(const wchar_t* name, std::vector<ui::Action*>* menu) {
    ui::Action& action = actionList_.Add();
    actions_[name] = &action;
    if (menu) menu->push_back(&action);
    return action;
}

void MessagesWindow::CreateActions() {
    logAction_ = &NewAction(L"Action_Msg_Log", &menuHead_)
                      .SetCategory(L"メッセージ")
                      .SetCaption(L"記録(&M)")
                      .SetHint(L"記録を開始または停止します")
                      .SetShortCut({'M', kCtrl});
    logAction_->OnExecute = [this](ui::Action&) { ToggleLog(); };
    NewAction(L"Action_Msg_Clear", &menuHead_)
        .SetCategory(L"メッセージ")
        .SetCaption(L"クリア(&L)")
        .SetHint(L"記録した行をすべて消します")
        .SetShortCut({'L', kCtrl})
        .OnExecute = [this](ui::Action&) { ClearLog(); };
    childrenAction_ = &NewAction(L"Action_Msg_Children", &menuHead_)
                           .SetCategory(L"メッセージ")
                           .SetCaption(L"子ウィンドウも含める(&H)")
                           .SetHint(L"対象の子孫ウィンドウのメッセージも記録します")
                           .SetAutoCheck(true);
    childrenAction_->OnExecute = [this](ui::Action&) {
        // The hooks of the descendants' threads come with a new start.
        if (!Logging()) return;
        StopLog();
        StartLog();
    };
    for (size_t i = 0; i < kLimitChoices.size(); ++i) {
        const size_t limit = kLimitChoices[i];
        const std::wstring name = L"Action_Msg_Limit_" + std::to_wstring(limit);
        limitActions_[i] = &NewAction(name.c_str())
                                .SetCategory(L"メッセージ")
                                .SetCaption(L"上限 " + GroupedNumber(limit) + L" 行")
                                .SetHint(L"記録しておく行数の上限です (古い行から消えます)");
        limitActions_[i]->OnExecute = [this, limit](ui::Action&) { SetLineLimit(limit); };
    }
    for (const GroupItem& item : kGroupItems) {
        const std::wstring name = L"Action_Msg_Group_" + std::wstring(GroupName(item.group));
        groupActions_[static_cast<size_t>(item.group)] =
            &NewAction(name.c_str())
                 .SetCategory(L"グループ")
                 .SetCaption(item.caption)
                 .SetHint(L"このグループのメッセージを記録します")
                 .SetAutoCheck(true)
                 .SetChecked(true);
        groupActions_[static_cast<size_t>(item.group)]->OnExecute = [this](ui::Action&) {
            ApplyGroups();
        };
    }
    NewAction(L"Action_Msg_Find", &menuTail_)
        .SetCategory(L"編集")
        .SetCaption(L"検索(&F)...")
        .SetHint(L"どの列かに文字列を含む行を探します")
        .SetShortCut({'F', kCtrl})
        .OnExecute = [this](ui::Action&) { ShowFind(); };
    NewAction(L"Action_Msg_FindNext", &menuTail_)
        .SetCategory(L"編集")
        .SetCaption(L"次を検索(&N)")
        .SetShortCut({VK_F3, 0})
        .OnExecute = [this](ui::Action&) { FindNext(findText_, true); };
    NewAction(L"Action_Msg_FindPrevious", &menuTail_)
        .SetCategory(L"編集")
        .SetCaption(L"前を検索(&P)")
        .SetShortCut({VK_F3, kShift})
        .OnExecute = [this](ui::Action&) { FindNext(findText_, false); };
    // Enter and Esc of the find box; disabled (the keys pass on) while it is hidden.
    findEnterAction_ = &NewAction(L"Action_Msg_FindEnter");
    findEnterAction_->SetShortCut({VK_RETURN, 0})
        .AddSecondaryShortCut({VK_RETURN, kShift})
        .SetVisible(false)
        .SetEnabled(false)
        .OnExecute = [this](ui::Action&) { OnFindKey(VK_RETURN); };
    findCloseAction_ = &NewAction(L"Action_Msg_FindClose");
    findCloseAction_->SetShortCut({VK_ESCAPE, 0}).SetVisible(false).SetEnabled(false).OnExecute =
        [this](ui::Action&) { OnFindKey(VK_ESCAPE); };
    NewAction(L"Action_Msg_SelectAll", &menuTail_)
        .SetCategory(L"編集")
        .SetCaption(L"すべて選択(&A)")
        .SetShortCut({'A', kCtrl})
        .OnExecute = [this](ui::Action&) {
        // In the find box the keys are the box's own.
        if (findEdit_ && ::GetFocus() == findEdit_) {
            ::SendMessageW(findEdit_, EM_SETSEL, 0, -1);
            return;
        }
        SelectAll();
    };
    NewAction(L"Action_Msg_Copy", &menuTail_)
        .SetCategory(L"編集")
        .SetCaption(L"コピー(&C)")
        .SetHint(L"選択した行をタブ区切りでコピーします")
        .SetShortCut({'C', kCtrl})
        .OnExecute = [this](ui::Action&) {
        if (findEdit_ && ::GetFocus() == findEdit_) {
            ::SendMessageW(findEdit_, WM_COPY, 0, 0);
            return;
        }
        CopySelection();
    };
    NewAction(L"Action_Msg_Save", &menuTail_)
        .SetCategory(L"ファイル")
        .SetCaption(L"ファイルに保存(&S)...")
        .SetHint(L"記録をテキスト (UTF-8) か CSV で保存します")
        .SetShortCut({'S', kCtrl})
        .OnExecute = [this](ui::Action&) { SaveLog(); };
    NewAction(L"Action_Msg_Highlight", &menuTail_)
        .SetCategory(L"ウィンドウ")
        .SetCaption(L"ウィンドウを強調表示(&W)")
        .SetHint(L"選択した行のウィンドウの位置を画面上に示します")
        .SetShortCut({VK_F4, 0})
        .OnExecute = [this](ui::Action&) { HighlightSelected(); };
    AddActionList(actionList_);
    UpdateLimitChecks();
}

void MessagesWindow::CreateMenu() {
    for (ui::Action* action : menuHead_) menu_.Add(*action);
    menu_.AddSeparator();
    for (ui::Action* action : limitActions_) menu_.Add(*action);
    menu_.AddSeparator();
    for (ui::Action* action : groupActions_) menu_.Add(*action);
    menu_.AddSeparator();
    for (ui::Action* action : menuTail_) menu_.Add(*action);
}

std::wstring MessagesWindow::SelectionText() const {
    return LinesAsText(lines_, SelectedLines());
}

void MessagesWindow::CopySelection() {
    const std::vector<size_t> selected = SelectedLines();
    if (selected.empty()) return;
    try {
        ui::SetClipboardText(LinesAsText(lines_, selected), Hwnd());
    } catch (...) {
        SetStatus(common::CurrentExceptionMessage());
    }
}

bool MessagesWindow::SaveTo(const std::wstring& path) {
    if (save_) {
        SetStatus(L"保存中です: " + save_->Path());
        return false;
    }
    try {
        save_ = std::make_unique<LinesSave>(path, CopyLines(lines_), Hwnd(), kMsgSaveDone);
    } catch (...) {
        SetStatus(L"保存できません (" + common::CurrentExceptionMessage() + L"): " + path);
        return false;
    }
    SetStatus(L"保存中: " + path + L" (" + GroupedNumber(save_->Count()) + L" 行)");
    return true;
}

void MessagesWindow::OnSaveDone() {
    if (!save_ || !save_->Finished()) return;
    const std::unique_ptr<LinesSave> save = std::move(save_);
    const DWORD error = save->Error();
    if (error != 0) {
        const std::wstring text = common::SystemErrorText(error);
        SetStatus(common::FormatW(L"保存できません (エラー %lu", error) +
                  (text.empty() ? L"" : L": " + text) + L"): " + save->Path());
        return;
    }
    SetStatus(L"保存しました: " + save->Path());
}

void MessagesWindow::SaveLog() {
    wchar_t path[MAX_PATH] = L"messages.txt";
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = Hwnd();
    ofn.lpstrFilter = L"テキスト (*.txt)\0*.txt\0CSV (*.csv)\0*.csv\0すべてのファイル\0*.*\0";
    ofn.lpstrFile = path;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrDefExt = L"txt";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (save_) {
        SetStatus(L"保存中です: " + save_->Path());
        return;
    }
    // The dialog lets messages in; the drain goes on meanwhile and the lines are taken after it.
    if (!::GetSaveFileNameW(&ofn)) return;
    SaveTo(path);
}

void MessagesWindow::ShowFind() {
    if (!findEdit_) return;
    ::ShowWindow(findEdit_, SW_SHOW);
    Realign();
    findEnterAction_->SetEnabled(true);
    findCloseAction_->SetEnabled(true);
    ::SetFocus(findEdit_);
    ::SendMessageW(findEdit_, EM_SETSEL, 0, -1);
}

void MessagesWindow::OnFindKey(UINT key) {
    if (key == VK_RETURN) {
        wchar_t text[512] = {};
        const int n = ::GetWindowTextW(findEdit_, text, 511);
        findText_.assign(text, static_cast<size_t>(std::clamp(n, 0, 511)));
        FindNext(findText_, ::GetKeyState(VK_SHIFT) >= 0);
        return;
    }
    ::ShowWindow(findEdit_, SW_HIDE);
    Realign();
    findEnterAction_->SetEnabled(false);
    findCloseAction_->SetEnabled(false);
    ::SetFocus(grid_.Hwnd());
}

bool MessagesWindow::FindNext(const std::wstring& text, bool forward) {
    if (text.empty()) {
        ShowFind();
        return false;
    }
    findText_ = text;
    std::optional<size_t> from;
    if (userSelected_ && !lines_.Empty()) from = static_cast<size_t>(std::max(grid_.Row() - 1, 0));
    const std::optional<size_t> found = lines_.Find(text, from, forward);
    if (!found) {
        SetStatus(L"見つかりません: " + text);
        return false;
    }
    SetStatus(L"");
    userSelected_ = true;
    rangeSelected_ = false;
    anchor_ = *found;
    SelectRow(static_cast<int>(*found) + 1);
    grid_.Repaint();
    return true;
}

void MessagesWindow::HighlightSelected() {
    const std::vector<size_t> selected = SelectedLines();
    if (selected.empty()) return;
    const uint64_t hwnd = lines_.At(selected.back()).hwnd;
    highlight_.Show(reinterpret_cast<HWND>(static_cast<UINT_PTR>(hwnd)));
}

}  // namespace app
