// The main window's commands as one table of actions, and the two popup menus built from it.
#include <windows.h>

#include "app/main_window/main_window.h"
#include <stdexcept>

#include "app/properties_window/properties_window.h"
#include "app/window_change/change_menu.h"

namespace app {
namespace {

constexpr unsigned kCtrl = ui::ShortCut::kCtrl;
constexpr unsigned kAlt = ui::ShortCut::kAlt;
constexpr int kFilterGroup = 1;
constexpr int kThemeGroup = 2;

// How an action of the table starts: checking itself, checked, hidden, in the filters' group.
enum ActionFlag : unsigned {
    kAutoCheck = 1,
    kCheckedAtStart = 2,
    kHidden = 4,
    kFilter = 8,
    kTheme = 16,
    // Acts on "the window": its shortcut works the same from the tool windows, on their target
    // (tool_keys.cpp).
    kToolWindows = 32,
};

}  // namespace

// One row per action, in the order of MainAction.
struct MainWindow::ActionRow {
    MainAction id;
    const wchar_t* name;  // the action's name, data that keeps its spelling
    const wchar_t* category;
    const wchar_t* caption;
    const wchar_t* hint;
    ui::ShortCut shortCut;
    ui::ShortCut secondary;  // none when its key is 0
    unsigned flags;
    void (MainWindow::*command)();
};

const MainWindow::ActionRow MainWindow::kActionTable[kMainActionCount] = {
    {MainAction::Copy,
     L"Action_Edit_Copy",
     L"編集",
     L"コピー(&C)",
     L"コピー",
     {'C', kCtrl},
     // With Shift held the handle and ID cells copy in hexadecimal.
     {'C', kCtrl | ui::ShortCut::kShift},
     kToolWindows,
     &MainWindow::CopyCell},
    {MainAction::CopyHandleHex,
     L"Action_Edit_CopyHandle16",
     L"編集",
     L"16進値をコピー(&H)",
     L"ウィンドウハンドルを16進値でクリップボードへコピー",
     {},
     {},
     kToolWindows,
     &MainWindow::CopyHandleHex},
    {MainAction::CopyHandleDecimal,
     L"Action_Edit_CopyHandle10",
     L"編集",
     L"10進値をコピー(&D)",
     L"ウィンドウハンドルを10進値でクリップボードへコピー",
     {},
     {},
     kToolWindows,
     &MainWindow::CopyHandleDecimal},
    {MainAction::CopyTree,
     L"Action_Edit_CopyTree",
     L"編集",
     L"全体をコピー(&A)",
     L"ウィンドウの親子関係を含めて表示データをコピー",
     {VK_F2, 0},
     {},
     kToolWindows,
     &MainWindow::CopyTree},
    {MainAction::Highlight,
     L"Action_Window_Highlight",
     L"ウィンドウ",
     L"ウィンドウを強調表示(&W)",
     L"選択した行のウィンドウの位置を画面上に示します",
     {VK_F4, 0},
     {},
     kToolWindows,
     &MainWindow::HighlightSelectedWindow},
    {MainAction::Properties,
     L"Action_Window_Properties",
     L"ウィンドウ",
     L"プロパティ(&P)",
     L"ウィンドウの詳しい情報を表示します",
     {VK_RETURN, kAlt},
     {},
     kAutoCheck | kToolWindows,
     &MainWindow::TogglePropertiesWindow},
    {MainAction::Messages,
     L"Action_Window_Messages",
     L"ウィンドウ",
     L"メッセージを記録(&M)",
     L"選択したウィンドウのメッセージを記録します",
     {'M', kCtrl},
     {},
     kToolWindows,
     &MainWindow::LogMessages},
    {MainAction::AllWindows,
     L"Action_Window_All",
     L"ウィンドウ",
     L"すべて(&A)",
     L"トップレベルウィンドウ中のすべてのウィンドウを列挙",
     {},
     {},
     kFilter | kCheckedAtStart,
     &MainWindow::ApplyWindowFilter},
    {MainAction::UnderMouse,
     L"Action_Window_PtInRect",
     L"ウィンドウ",
     L"マウス下にあるウィンドウのみ(&I)",
     L"マウスカーソル位置にかかるウィンドウのみ表示",
     {},
     {},
     kFilter,
     &MainWindow::ApplyWindowFilter},
    // The hint as it reads in the menu: "the visible windows under the mouse only".
    {MainAction::VisibleUnderMouse,
     L"Action_Window_Visible",
     L"ウィンドウ",
     L"可視ウィンドウのみ(&V)",
     L"マウス下にある可視ウィンドウのみ表示",
     {},
     {},
     kFilter,
     &MainWindow::ApplyWindowFilter},
    // A radio member that no menu shows and nothing checks.
    {MainAction::SimpleView,
     L"Action_Window_Simple",
     L"ウィンドウ",
     L"シンプル(&S)",
     L"シンプル表示",
     {},
     {},
     kFilter | kHidden,
     &MainWindow::ApplyWindowFilter},
    {MainAction::StayOnTop,
     L"Action_Opt_StayOnTop",
     L"オプション",
     L"常に前面に表示(&T)",
     L"常に手前に表示",
     {},
     {},
     0,
     &MainWindow::ToggleStayOnTop},
    {MainAction::FastText,
     L"Action_Opt_TextFast",
     L"オプション",
     L"テキストの取得を高速にする(&S)",
     L"コンボボックスやリストボックス、他のアプリのエディットのテキストを取得せずに高速にする",
     {},
     {},
     kAutoCheck | kCheckedAtStart,
     &MainWindow::ToggleFastText},
    {MainAction::ChooseFont,
     L"Action_Opt_SelFont",
     L"オプション",
     L"フォント(&F)...",
     L"",
     {},
     {},
     0,
     &MainWindow::ChooseGridFontFromMenu},
    {MainAction::ApiTestWindow,
     L"Action_Opt_DispAPITest",
     L"オプション",
     L"APIテストウィンドウを表示(&A)",
     L"APIテストを選択するウィンドウを表示",
     {},
     {},
     kAutoCheck,
     &MainWindow::ToggleApiTestWindow},
    {MainAction::SizeToFit,
     L"Action_Opt_SizeFit",
     L"オプション",
     L"ウィンドウサイズを調整",
     L"ウィンドウのサイズを自動調整",
     {VK_SPACE, 0},
     {},
     0,
     &MainWindow::SizeToFit},
    {MainAction::Pause,
     L"Action_Capture_Pause",
     L"キャプチャ",
     L"一時停止(&P)",
     L"キャプチャを一時停止",
     {VK_ESCAPE, 0},
     {},
     kToolWindows,
     &MainWindow::TogglePause},
    {MainAction::Version,
     L"Action_Help_VersionInfo",
     L"ヘルプ",
     L"バージョン情報(&H)",
     L"バージョン情報表示",
     {VK_F1, 0},
     {},
     0,
     &MainWindow::OpenVersionDialog},
    {MainAction::Exit,
     L"Action_File_Exit",
     L"ファイル",
     L"終了(&X)",
     L"プログラム終了",
     {VK_F4, kAlt},
     {},
     0,
     &MainWindow::CloseProgram},
    // An internal option that is always on.
    {MainAction::EnumChildren,
     L"Action_Opt_EnumChildWindow",
     L"オプション",
     L"EnumChildWindowに合わせる(&E)",
     L"親子関係の並びをEnumChildWindowに合わせる",
     {},
     {},
     kCheckedAtStart | kHidden,
     &MainWindow::DoNothing},
    {MainAction::ChangeMarks,
     L"Action_Opt_ChangeMarks",
     L"オプション",
     L"変化を色で示す(&G)",
     L"現れたウィンドウを緑、変わったセルを黄、消えたウィンドウを赤で2秒間示す",
     {},
     {},
     kAutoCheck | kCheckedAtStart,
     &MainWindow::ToggleChangeMarks},
    {MainAction::SaveSnapshot,
     L"Action_Snapshot_Save",
     L"キャプチャ",
     L"スナップショットを保存(&S)",
     L"いまのツリーを比較のために保持",
     {'S', kCtrl},
     {},
     0,
     &MainWindow::SaveSnapshot},
    {MainAction::CompareSnapshot,
     L"Action_Snapshot_Compare",
     L"キャプチャ",
     L"スナップショットと比較(&D)",
     L"キャプチャのたびにスナップショットと比較",
     {'D', kCtrl},
     {},
     0,
     &MainWindow::ToggleSnapshotCompare},
    {MainAction::ThemeSystem,
     L"Action_Opt_ThemeSystem",
     L"オプション",
     L"配色: システムに合わせる(&Y)",
     L"Windowsのアプリモード(ライト/ダーク)に合わせて表示",
     {},
     {},
     kTheme | kCheckedAtStart,
     &MainWindow::ApplyThemeChoice},
    {MainAction::ThemeLight,
     L"Action_Opt_ThemeLight",
     L"オプション",
     L"配色: ライト(&L)",
     L"明るい配色で表示",
     {},
     {},
     kTheme,
     &MainWindow::ApplyThemeChoice},
    {MainAction::ThemeDark,
     L"Action_Opt_ThemeDark",
     L"オプション",
     L"配色: ダーク(&K)",
     L"暗い配色で表示",
     {},
     {},
     kTheme,
     &MainWindow::ApplyThemeChoice},
    // The caption names the last syntax chosen in the submenu (UpdateSelectorAction).
    {MainAction::CopySelector,
     L"Action_Edit_CopySelector",
     L"編集",
     L"セレクターをコピー(&K)",
     L"選択した行のウィンドウを、前回選んだ形式のセレクターでコピー",
     {'K', kCtrl},
     {},
     kToolWindows,
     &MainWindow::CopyLastSelector},
    // Ctrl with the plus key, as list views fit every column.
    {MainAction::FitColumns,
     L"Action_Opt_FitColumns",
     L"オプション",
     L"列幅を内容に合わせる(&W)",
     L"表示している列の幅を見出しと見えているセルの内容に合わせる",
     {VK_ADD, kCtrl},
     {VK_OEM_PLUS, kCtrl},
     0,
     &MainWindow::FitColumnsToContent},
    {MainAction::WindowList,
     L"Action_Window_List",
     L"ウィンドウ",
     L"ウィンドウを検索(&F)",
     L"デスクトップのすべてのウィンドウを一覧にして検索します",
     {'F', kCtrl},
     {},
     kAutoCheck | kToolWindows,
     &MainWindow::ToggleWindowList},
    {MainAction::UndoChange,
     L"Action_Window_Undo",
     L"ウィンドウ",
     L"元に戻す(&U)",
     L"ウィンドウへの最後の変更を元に戻す",
     {'Z', kCtrl},
     {},
     kToolWindows,
     &MainWindow::UndoChange},
};

// The actions made from the table, each at its id's place.
void MainWindow::CreateActions() {
    for (size_t i = 0; i < kMainActionCount; ++i) {
        const ActionRow& row = kActionTable[i];
        if (static_cast<size_t>(row.id) != i) throw std::logic_error("action table out of order");
        ui::Action& action = actionList_.Add();
        action.SetCategory(row.category)
            .SetCaption(row.caption)
            .SetHint(row.hint)
            .SetAutoCheck((row.flags & kAutoCheck) != 0)
            .SetChecked((row.flags & kCheckedAtStart) != 0)
            .SetVisible((row.flags & kHidden) == 0)
            .OnExecute = [this, command = row.command](ui::Action&) { (this->*command)(); };
        if (!row.shortCut.Empty()) action.SetShortCut(row.shortCut);
        if (!row.secondary.Empty()) action.AddSecondaryShortCut(row.secondary);
        if (row.flags & kFilter) action.SetAutoCheck(true).SetGroupIndex(kFilterGroup);
        if (row.flags & kTheme) action.SetAutoCheck(true).SetGroupIndex(kThemeGroup);
        actions_[i] = &action;
        forToolWindows_[i] = (row.flags & kToolWindows) != 0;
    }
    AddActionList(actionList_);
}

void MainWindow::CreateMenus() {
    for (ui::Action* a : {&ActionOf(MainAction::Copy), &ActionOf(MainAction::CopyHandleHex),
                          &ActionOf(MainAction::CopyHandleDecimal), &ActionOf(MainAction::CopyTree),
                          &ActionOf(MainAction::Highlight), &ActionOf(MainAction::Properties),
                          &ActionOf(MainAction::Messages), &ActionOf(MainAction::WindowList)})
        mainMenu_.Add(*a);
    CreateSelectorMenu();
    CreateChangeMenu();
    mainMenu_.AddSubmenu(kChangeMenuCaption, changeMenu_);
    mainMenu_.Add(ActionOf(MainAction::UndoChange));
    mainMenu_.AddSeparator();
    for (ui::Action* a : {&ActionOf(MainAction::AllWindows), &ActionOf(MainAction::UnderMouse),
                          &ActionOf(MainAction::VisibleUnderMouse)})
        mainMenu_.Add(*a);
    mainMenu_.AddSeparator();
    for (ui::Action* a : {&ActionOf(MainAction::StayOnTop), &ActionOf(MainAction::FastText),
                          &ActionOf(MainAction::ChooseFont), &ActionOf(MainAction::ThemeSystem),
                          &ActionOf(MainAction::ThemeLight), &ActionOf(MainAction::ThemeDark),
                          &ActionOf(MainAction::FitColumns)})
        mainMenu_.Add(*a);
    mainMenu_.AddSeparator();
    mainMenu_.Add(ActionOf(MainAction::ApiTestWindow));
    mainMenu_.Add(ActionOf(MainAction::Pause));
    mainMenu_.AddSeparator();
    for (ui::Action* a : {&ActionOf(MainAction::ChangeMarks), &ActionOf(MainAction::SaveSnapshot),
                          &ActionOf(MainAction::CompareSnapshot)})
        mainMenu_.Add(*a);
    mainMenu_.AddSeparator();
    mainMenu_.Add(ActionOf(MainAction::Version));
    mainMenu_.AddSeparator();
    mainMenu_.Add(ActionOf(MainAction::Exit));
    mainMenu_.OnPopup = [this](ui::PopupMenu&) { PrepareMainMenu(); };

    for (size_t i = 0; i < kKinds.size(); ++i) {
        const KindInfo& info = kKinds[i];
        ui::MenuItem& item = columnMenu_.Add(info.caption);
        item.SetHint(info.hint).SetChecked(info.checkedAtStart).SetAutoCheck(true);
        if (info.kind == Kind::ClassName) {
            item.SetEnabled(false);  // the class name is always column 1
        } else {
            item.OnClick = [this](ui::MenuItem&) { ApplyColumnChoice(); };
        }
        columnItems_[i] = &item;
    }
}

}  // namespace app
