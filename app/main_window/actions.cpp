// The main window's commands as one table of actions, and the two popup menus built from it.
#include <windows.h>

#include "app/main_window/main_window.h"
#include "app/properties_window/properties_window.h"

namespace app {
namespace {

constexpr unsigned kCtrl = ui::ShortCut::kCtrl;
constexpr unsigned kAlt = ui::ShortCut::kAlt;
constexpr int kFilterGroup = 1;

}  // namespace

ui::Action& MainWindow::NewAction(const wchar_t* name) {
    ui::Action& action = actionList_.Add();
    actions_[name] = &action;
    return action;
}

void MainWindow::CreateActions() {
    copyAction_ = &NewAction(L"Action_Edit_Copy")
                       .SetCategory(L"編集")
                       .SetCaption(L"コピー(&C)")
                       .SetHint(L"コピー")
                       .SetShortCut({'C', kCtrl})
                       // With Shift held the handle and ID cells copy in hexadecimal.
                       .AddSecondaryShortCut({'C', kCtrl | ui::ShortCut::kShift})
                       .SetOnExecute([this](ui::Action&) { CopyCell(); });
    copyHandleHexAction_ = &NewAction(L"Action_Edit_CopyHandle16")
                                .SetCategory(L"編集")
                                .SetCaption(L"16進値をコピー(&H)")
                                .SetHint(L"ウィンドウハンドルを16進値でクリップボードへコピー")
                                .SetOnExecute([this](ui::Action&) { CopyHandleHex(); });
    copyHandleDecimalAction_ = &NewAction(L"Action_Edit_CopyHandle10")
                                    .SetCategory(L"編集")
                                    .SetCaption(L"10進値をコピー(&D)")
                                    .SetHint(L"ウィンドウハンドルを10進値でクリップボードへコピー")
                                    .SetOnExecute([this](ui::Action&) { CopyHandleDecimal(); });
    copyTreeAction_ = &NewAction(L"Action_Edit_CopyTree")
                           .SetCategory(L"編集")
                           .SetCaption(L"全体をコピー(&A)")
                           .SetHint(L"ウィンドウの親子関係を含めて表示データをコピー")
                           .SetShortCut({VK_F2, 0})
                           .SetOnExecute([this](ui::Action&) { CopyTree(); });

    highlightAction_ = &NewAction(L"Action_Window_Highlight")
                            .SetCategory(L"ウィンドウ")
                            .SetCaption(L"ウィンドウを強調表示(&W)")
                            .SetHint(L"選択した行のウィンドウの位置を画面上に示します")
                            .SetShortCut({VK_F4, 0})
                            .SetOnExecute([this](ui::Action&) { HighlightSelectedWindow(); });
    propertiesAction_ = &NewAction(kPropertiesActionName)
                             .SetCategory(L"ウィンドウ")
                             .SetCaption(L"プロパティ(&P)")
                             .SetHint(L"ウィンドウの詳しい情報を表示します")
                             .SetShortCut({VK_RETURN, kAlt})
                             .SetAutoCheck(true)
                             .SetOnExecute([this](ui::Action&) { TogglePropertiesWindow(); });
    messagesAction_ = &NewAction(L"Action_Window_Messages")
                           .SetCategory(L"ウィンドウ")
                           .SetCaption(L"メッセージを記録(&M)")
                           .SetHint(L"選択したウィンドウのメッセージを記録します")
                           .SetShortCut({'M', kCtrl})
                           .SetOnExecute([this](ui::Action&) { LogMessages(); });

    auto filter = [this](const wchar_t* name, const wchar_t* caption, const wchar_t* hint) {
        return &NewAction(name)
                    .SetCategory(L"ウィンドウ")
                    .SetCaption(caption)
                    .SetHint(hint)
                    .SetAutoCheck(true)
                    .SetGroupIndex(kFilterGroup)
                    .SetOnExecute([this](ui::Action&) { ApplyWindowFilter(); });
    };
    allWindowsAction_ = filter(L"Action_Window_All", L"すべて(&A)",
                               L"トップレベルウィンドウ中のすべてのウィンドウを列挙");
    allWindowsAction_->SetChecked(true);
    underMouseAction_ = filter(L"Action_Window_PtInRect", L"マウス下にあるウィンドウのみ(&I)",
                               L"マウスカーソル位置にかかるウィンドウのみ表示");
    // The hint as it reads in the menu: "the visible windows under the mouse only".
    visibleUnderMouseAction_ = filter(L"Action_Window_Visible", L"可視ウィンドウのみ(&V)",
                                      L"マウス下にある可視ウィンドウのみ表示");
    // A radio member that no menu shows and nothing checks.
    simpleViewAction_ = filter(L"Action_Window_Simple", L"シンプル(&S)", L"シンプル表示");
    simpleViewAction_->SetVisible(false);

    stayOnTopAction_ = &NewAction(L"Action_Opt_StayOnTop")
                            .SetCategory(L"オプション")
                            .SetCaption(L"常に前面に表示(&T)")
                            .SetHint(L"常に手前に表示")
                            .SetOnExecute([this](ui::Action&) { ToggleStayOnTop(); });
    fastTextAction_ = &NewAction(L"Action_Opt_TextFast")
                           .SetCategory(L"オプション")
                           .SetCaption(L"テキストの取得を高速にする(&S)")
                           .SetHint(
                               L"コンボボックスやリストボックス、他のアプリのエディットのテキス"
                               L"トを取得せずに高速にする")
                           .SetAutoCheck(true)
                           .SetChecked(true)
                           .SetOnExecute([this](ui::Action&) { ToggleFastText(); });
    chooseFontAction_ = &NewAction(L"Action_Opt_SelFont")
                             .SetCategory(L"オプション")
                             .SetCaption(L"フォント(&F)...")
                             .SetOnExecute([this](ui::Action&) { ChooseGridFont(true); });
    apiTestAction_ = &NewAction(L"Action_Opt_DispAPITest")
                          .SetCategory(L"オプション")
                          .SetCaption(L"APIテストウィンドウを表示(&A)")
                          .SetHint(L"APIテストを選択するウィンドウを表示")
                          .SetAutoCheck(true)
                          .SetOnExecute([this](ui::Action&) { ToggleApiTestWindow(); });
    sizeToFitAction_ = &NewAction(L"Action_Opt_SizeFit")
                            .SetCategory(L"オプション")
                            .SetCaption(L"ウィンドウサイズを調整")
                            .SetHint(L"ウィンドウのサイズを自動調整")
                            .SetShortCut({VK_SPACE, 0})
                            .SetOnExecute([this](ui::Action&) { SizeToFit(); });
    pauseAction_ = &NewAction(L"Action_Capture_Pause")
                        .SetCategory(L"キャプチャ")
                        .SetCaption(L"一時停止(&P)")
                        .SetHint(L"キャプチャを一時停止")
                        .SetShortCut({VK_ESCAPE, 0})
                        .SetOnExecute([this](ui::Action&) { TogglePause(); });
    versionAction_ = &NewAction(L"Action_Help_VersionInfo")
                          .SetCategory(L"ヘルプ")
                          .SetCaption(L"バージョン情報(&H)")
                          .SetHint(L"バージョン情報表示")
                          .SetShortCut({VK_F1, 0})
                          .SetOnExecute([this](ui::Action&) { OpenVersionDialog(); });
    exitAction_ = &NewAction(L"Action_File_Exit")
                       .SetCategory(L"ファイル")
                       .SetCaption(L"終了(&X)")
                       .SetHint(L"プログラム終了")
                       .SetShortCut({VK_F4, kAlt})
                       .SetOnExecute([this](ui::Action&) { CloseProgram(); });
    // An internal option that is always on.
    enumChildrenAction_ = &NewAction(L"Action_Opt_EnumChildWindow")
                               .SetCategory(L"オプション")
                               .SetCaption(L"EnumChildWindowに合わせる(&E)")
                               .SetHint(L"親子関係の並びをEnumChildWindowに合わせる")
                               .SetChecked(true)
                               .SetVisible(false)
                               .SetOnExecute([this](ui::Action&) { DoNothing(); });
    CreateChangeActions();
    AddActionList(actionList_);
}

void MainWindow::CreateMenus() {
    for (ui::Action* a : {copyAction_, copyHandleHexAction_, copyHandleDecimalAction_,
                          copyTreeAction_, highlightAction_, propertiesAction_, messagesAction_})
        mainMenu_.Add(*a);
    mainMenu_.AddSeparator();
    for (ui::Action* a : {allWindowsAction_, underMouseAction_, visibleUnderMouseAction_})
        mainMenu_.Add(*a);
    mainMenu_.AddSeparator();
    for (ui::Action* a : {stayOnTopAction_, fastTextAction_, chooseFontAction_}) mainMenu_.Add(*a);
    mainMenu_.AddSeparator();
    mainMenu_.Add(*apiTestAction_);
    mainMenu_.Add(*pauseAction_);
    mainMenu_.AddSeparator();
    for (ui::Action* a : {changeMarksAction_, saveSnapshotAction_, compareSnapshotAction_})
        mainMenu_.Add(*a);
    mainMenu_.AddSeparator();
    mainMenu_.Add(*versionAction_);
    mainMenu_.AddSeparator();
    mainMenu_.Add(*exitAction_);
    mainMenu_.OnPopup = [this](ui::PopupMenu&) { PrepareMainMenu(); };

    for (size_t i = 0; i < kKinds.size(); ++i) {
        const KindInfo& info = kKinds[i];
        ui::MenuItem& item = columnMenu_.Add(info.caption);
        item.SetHint(info.hint).SetChecked(info.checkedAtStart).SetAutoCheck(true);
        if (info.kind == Kind::ClassName) {
            item.SetEnabled(false);  // the class name is always column 1
        } else {
            item.SetOnClick([this](ui::MenuItem&) { ApplyColumnChoice(); });
        }
        columnItems_[i] = &item;
    }
}

}  // namespace app
