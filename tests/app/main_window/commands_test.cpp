// Copy commands, options, popup menus and gestures of the main window, and the API-test window,
// driven through the real input queue and read back from the clipboard, under Wine.
#include <gtest/gtest.h>

#include <algorithm>

#include <windows.h>

#include <string>
#include <vector>

#include "app/rules/grid_columns.h"
#include "common/text.h"
#include "storage/ini_file.h"
#include "tests/app/main_window/app_fixture.h"
#include "ui/clipboard.h"
#include "ui/dpi.h"

namespace {

using app_testing::HeldKeys;
using app_testing::Pump;
using app_testing::SendKeys;
using testing_support::CreateTestWindow;

void MouseButton(DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof in);
    Pump(60);
}

// A right-button drag (or click) from one screen point to another.
void RightDrag(POINT from, POINT to) {
    SetCursorPos(from.x, from.y);
    Pump(60);
    MouseButton(MOUSEEVENTF_RIGHTDOWN);
    SetCursorPos(to.x, to.y);
    Pump(60);
    MouseButton(MOUSEEVENTF_RIGHTUP);
}

void LeftClick(POINT at) {
    SetCursorPos(at.x, at.y);
    Pump(60);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
}

// Watches which popup menu opens and closes it again at once.
struct MenuWatch {
    static inline std::wstring opened;
    static void CALLBACK EndIt(HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        EndMenu();
    }
    static std::function<void(ui::PopupMenu&)> Watch(const wchar_t* name,
                                                     std::function<void(ui::PopupMenu&)> then) {
        return [name, then](ui::PopupMenu& m) {
            if (then) then(m);
            opened = name;
            SetTimer(nullptr, 0, 100, EndIt);
        };
    }
};

class CommandsTest : public app_testing::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        fixture_ = CreateTestWindow(
            {.rect = {40, 40, 340, 240}, .text = L"Fixture", .exStyle = WS_EX_TOPMOST});
        child_ = CreateTestWindow({.parent = fixture_.get(),
                                   .rect = {10, 10, 110, 60},
                                   .text = L"  child text ",
                                   .id = -1});
        Open();
        SetWindowPos(window_->Hwnd(), nullptr, 400, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        Focus();
        SetCursorPos(80, 80);  // over the child
        window_->CaptureNow();
    }
    void TearDown() override {
        AppFixture::TearDown();
        child_.reset();
        fixture_.reset();
    }
    void Focus() {
        SetForegroundWindow(window_->Hwnd());
        SetFocus(grid().Hwnd());
        Pump();
    }
    std::wstring Clipboard() { return ui::GetClipboardText(); }
    // Chooses a test and one of its choices in the API-test window, as the user does.
    app::ApiTestWindow& ChooseApiTest(int test, int choice = 0) {
        app::ApiTestWindow& api = tools_.ApiTest();
        api.ApiList().SetItemIndex(test);
        api.OnApiSelected();
        api.ParamList().SetItemIndex(choice);
        api.OnParamSelected();
        return api;
    }
    // The screen point in the middle of a grid cell.
    POINT CellPoint(int col, int row) {
        const RECT rc = grid().CellRect(col, row);
        POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ClientToScreen(grid().Hwnd(), &pt);
        return pt;
    }

    common::UniqueWindow fixture_;
    common::UniqueWindow child_;
};

TEST_F(CommandsTest, CtrlCCopiesTheSelectedCellAndShiftGivesHexadecimal) {
    ASSERT_EQ(ShownCell(1, 2), L"KelvoTestPlain");
    const int32_t handle = app::HandleValue(child_.get());
    grid().SetSelection(2, 2);
    SendKeys({VK_CONTROL, 'C'});
    EXPECT_EQ(Clipboard(), std::to_wstring(handle));
    SendKeys({VK_SHIFT, VK_CONTROL, 'C'});
    wchar_t hex[16];
    swprintf(hex, 16, L"%.8X", static_cast<uint32_t>(handle));
    EXPECT_EQ(Clipboard(), hex);

    grid().SetSelection(8, 2);  // ID -1
    SendKeys({VK_SHIFT, VK_CONTROL, 'C'});
    EXPECT_EQ(Clipboard(), L"FFFFFFFF");
    grid().SetSelection(3, 2);  // the text, blanks kept
    SendKeys({VK_CONTROL, 'C'});
    EXPECT_EQ(Clipboard(), L"  child text ");
}

// A text with line breaks keeps to its row: the grid cell, its copy, the tree and the API-test
// column show each break as one mark, so the tree has exactly one line per window.
TEST_F(CommandsTest, LineBreaksInTextsShowAsOneMark) {
    SetWindowTextW(fixture_.get(), L"one\r\ntwo\rthree\nfour");
    ChooseApiTest(6);  // GetParent: the child's line names the fixture and its text
    Action(app::MainAction::ApiTestWindow).Execute();  // shows the API-test column
    Action(app::MainAction::Pause).Execute();
    Focus();
    window_->CaptureNow();
    const std::wstring shown = L"one\u21B5two\u21B5three\u21B5four";
    ASSERT_EQ(grid().RowCount(), 3);
    EXPECT_EQ(ShownCell(3, 1), shown);
    EXPECT_NE(ShownCell(grid().ColCount() - 1, 2).find(L"\"" + shown + L"\""), std::wstring::npos);

    grid().SetSelection(3, 1);
    SendKeys({VK_CONTROL, 'C'});
    EXPECT_EQ(Clipboard(), shown);
    SendKeys({VK_F2});
    const std::wstring tree = Clipboard();
    EXPECT_NE(tree.find(L" \"" + shown + L"\" ("), std::wstring::npos);
    // Two windows, two lines: every CR is followed by LF, and there are two of them.
    size_t breaks = 0;
    for (size_t i = 0; i < tree.size(); ++i) {
        if (tree[i] == L'\r' || tree[i] == L'\n') {
            EXPECT_TRUE(tree[i] == L'\r' && i + 1 < tree.size() && tree[i + 1] == L'\n') << i;
            ++breaks;
            ++i;
        }
    }
    EXPECT_EQ(breaks, 2u);
}

TEST_F(CommandsTest, HandleCommandsActOnlyOnTheHandleAndIdColumns) {
    grid().SetSelection(2, 1);
    Action(app::MainAction::CopyHandleHex).Execute();
    wchar_t hex[16];
    swprintf(hex, 16, L"%.8X", static_cast<uint32_t>(app::HandleValue(fixture_.get())));
    EXPECT_EQ(Clipboard(), hex);
    grid().SetSelection(8, 2);
    Action(app::MainAction::CopyHandleDecimal).Execute();
    EXPECT_EQ(Clipboard(), L"-1");
    grid().SetSelection(4, 2);
    Action(app::MainAction::CopyHandleDecimal).Execute();
    EXPECT_EQ(Clipboard(), L"-1") << "another column leaves the clipboard alone";
}

TEST_F(CommandsTest, F2CopiesTheTree) {
    SendKeys({VK_F2});
    const std::wstring text = Clipboard();
    const std::wstring first = text.substr(0, text.find(L"\r\n"));
    EXPECT_EQ(first.substr(0, 20), L"1 0  KelvoTestPlain ");
    EXPECT_NE(text.find(L"\r\n2 1 * KelvoTestPlain "), std::wstring::npos);
    EXPECT_NE(text.find(L" \"  child text \" ("), std::wstring::npos);
    EXPECT_EQ(text.substr(text.size() - 2), L"\r\n");
}

TEST_F(CommandsTest, EscPausesWithTheInfoColoursAndResumes) {
    SendKeys({VK_ESCAPE});
    EXPECT_TRUE(Checked(app::MainAction::Pause));
    EXPECT_FALSE(window_->CaptureTimer().Enabled());
    EXPECT_EQ(grid().GetColor(), ui::kInfoBackground);
    EXPECT_EQ(grid().GetFont().GetColor(), ui::kInfoTextColor);
    SendKeys({VK_ESCAPE});
    EXPECT_FALSE(Checked(app::MainAction::Pause));
    EXPECT_TRUE(window_->CaptureTimer().Enabled());
    EXPECT_EQ(grid().GetColor(), ui::kWindowColor);
}

TEST_F(CommandsTest, FilterChosenWhilePausedCapturesOnceAndStaysPaused) {
    Action(app::MainAction::Pause).Execute();
    ASSERT_EQ(grid().RowCount(), 3);
    Action(app::MainAction::UnderMouse).Execute();
    EXPECT_TRUE(Checked(app::MainAction::UnderMouse));
    EXPECT_FALSE(Checked(app::MainAction::AllWindows));
    EXPECT_EQ(grid().RowCount(), 3);  // both windows are under the cursor
    SetCursorPos(300, 200);           // in the fixture, away from the child
    Action(app::MainAction::VisibleUnderMouse).Execute();
    EXPECT_EQ(grid().RowCount(), 2);
    EXPECT_TRUE(Checked(app::MainAction::Pause));
    EXPECT_FALSE(window_->CaptureTimer().Enabled());
}

TEST_F(CommandsTest, RightButtonGesturesInEveryDirection) {
    Action(app::MainAction::Pause).Execute();
    // Room to move in every direction without leaving the grid.
    window_->SetClientHeight(420);
    grid().SetRowCount(20);
    const POINT c = CellPoint(3, 10);
    const int d = 80;
    ASSERT_FALSE(tools_.ApiTest().Visible());
    RightDrag(c, {c.x + d, c.y});  // right: the API-test window
    EXPECT_TRUE(tools_.ApiTest().Visible());
    EXPECT_TRUE(Checked(app::MainAction::ApiTestWindow));
    EXPECT_EQ(ShownCell(grid().ColCount() - 1, 0).substr(0, 8), L"API Test");
    Focus();
    RightDrag(c, {c.x, c.y - d});  // up: stay on top
    EXPECT_TRUE(Checked(app::MainAction::StayOnTop));
    RightDrag(c, {c.x, c.y + 10 + d / 2});  // down: pause toggles
    EXPECT_FALSE(Checked(app::MainAction::Pause));
    Action(app::MainAction::Pause).Execute();
    Action(app::MainAction::VisibleUnderMouse).Execute();
    RightDrag(c, {c.x - d, c.y});  // left: all windows
    EXPECT_TRUE(Checked(app::MainAction::AllWindows));
    Action(app::MainAction::StayOnTop).Execute();
}

// The gesture thresholds grow with the window's density: a move of 20 pixels is a gesture at
// 96 DPI (three drag widths are 12 pixels) and a plain click at 192 (24 pixels).
TEST_F(CommandsTest, GestureThresholdsFollowTheDpi) {
    Action(app::MainAction::Pause).Execute();
    window_->SetClientHeight(420);
    grid().SetRowCount(20);
    window_->MainMenu().OnPopup = MenuWatch::Watch(L"main", window_->MainMenu().OnPopup);
    const int step = 20;
    for (const int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        const RECT bounds = window_->BoundsRect();
        SendMessageW(window_->Hwnd(), ui::kWmDpiChanged, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&bounds));
        ASSERT_EQ(window_->Dpi(), dpi);
        const POINT c = CellPoint(2, 5);
        MenuWatch::opened.clear();
        const bool paused = Checked(app::MainAction::Pause);
        RightDrag(c, {c.x, c.y + step});  // down
        if (dpi == 96) {
            EXPECT_NE(Checked(app::MainAction::Pause), paused) << "a gesture";
            EXPECT_EQ(MenuWatch::opened, L"");
        } else {
            EXPECT_EQ(Checked(app::MainAction::Pause), paused) << "no gesture";
            EXPECT_EQ(MenuWatch::opened, L"main");
        }
    }
}

TEST_F(CommandsTest, PlainRightClickOpensTheColumnMenuOnTheHeaderAndTheMainMenuElsewhere) {
    Action(app::MainAction::Pause).Execute();
    window_->ColumnMenu().OnPopup = MenuWatch::Watch(L"column", nullptr);
    window_->MainMenu().OnPopup = MenuWatch::Watch(L"main", window_->MainMenu().OnPopup);
    MenuWatch::opened.clear();
    RightDrag(CellPoint(2, 0), CellPoint(2, 0));
    EXPECT_EQ(MenuWatch::opened, L"column");

    MenuWatch::opened.clear();
    grid().SetSelection(1, 1);
    RightDrag(CellPoint(2, 2), CellPoint(2, 2));
    EXPECT_EQ(MenuWatch::opened, L"main");
    EXPECT_EQ(grid().Selection(), (ui::GridCoord{2, 2}));
    // The handle column: both handle items show; the copy command works again afterwards.
    EXPECT_TRUE(Action(app::MainAction::CopyHandleHex).Visible());
    EXPECT_TRUE(Action(app::MainAction::Copy).Enabled());

    MenuWatch::opened.clear();
    RightDrag(CellPoint(4, 1), CellPoint(4, 1));
    EXPECT_EQ(MenuWatch::opened, L"main");
    EXPECT_FALSE(Action(app::MainAction::CopyHandleHex).Visible());
    EXPECT_FALSE(Action(app::MainAction::CopyHandleDecimal).Visible());
}

TEST_F(CommandsTest, MainMenuShowsWhetherTheApiTestWindowIsVisible) {
    Action(app::MainAction::Pause).Execute();
    window_->MainMenu().OnPopup = MenuWatch::Watch(L"main", window_->MainMenu().OnPopup);
    Action(app::MainAction::ApiTestWindow).Execute();
    ASSERT_TRUE(tools_.ApiTest().Visible());
    tools_.ApiTest().Hide();  // hidden some other way than by the option
    RightDrag(CellPoint(2, 1), CellPoint(2, 1));
    EXPECT_FALSE(Checked(app::MainAction::ApiTestWindow));
}

TEST_F(CommandsTest, LeftClickRefitsTheWidthAndKeepsDraggedColumnWidths) {
    Action(app::MainAction::Pause).Execute();
    const int fitted = window_->ClientWidth();
    window_->SetClientWidth(fitted + 120);
    LeftClick(CellPoint(2, 2));
    EXPECT_EQ(window_->ClientWidth(), fitted);

    // Drag the border between columns 1 and 2 to the right by 30 pixels.
    const RECT rc = grid().CellRect(1, 0);
    POINT border{rc.right, (rc.top + rc.bottom) / 2};
    ClientToScreen(grid().Hwnd(), &border);
    const int before = grid().ColWidth(1);
    SetCursorPos(border.x, border.y);
    Pump(60);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    for (int i = 1; i <= 3; ++i) {
        SetCursorPos(border.x + 10 * i, border.y);
        Pump(40);
    }
    MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(grid().ColWidth(1), before + 30);
    EXPECT_EQ(window_->ColumnWidth(0), before + 30);
    EXPECT_EQ(window_->ClientWidth(), fitted + 30);
}

// The grid's own column sizing follows the pointer wherever it goes; the width it gives is kept
// in the column menu, survives a rebuilt layout and is saved, however the drag went.
TEST_F(CommandsTest, DraggedColumnWidthsAreKeptWhereverThePointerWent) {
    Action(app::MainAction::Pause).Execute();
    // Room on the screen right of the window, for the pointer to leave it there.
    SetWindowPos(window_->Hwnd(), nullptr, 20, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    struct DragCase {
        const char* name;
        int col;                   // the column whose right border is dragged
        std::vector<POINT> moves;  // pointer offsets from the border, in order
    };
    const int last = grid().ColCount() - 1;  // "Enabled", the last shown column
    const DragCase cases[] = {
        {"last border dragged past the grid", last, {{12, 0}, {25, 0}, {37, 0}}},
        {"every move below the header row", 1, {{4, 45}, {15, 45}, {22, 45}}},
        {"a normal drag", 3, {{-5, 0}, {-12, 0}}},
    };
    ui::PopupMenu& columns = window_->ColumnMenu();
    std::vector<int> expected(columns.Items().size());
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT rc = grid().CellRect(c.col, 0);
        POINT border{rc.right, (rc.top + rc.bottom) / 2};
        ClientToScreen(grid().Hwnd(), &border);
        const int before = grid().ColWidth(c.col);
        SetCursorPos(border.x, border.y);
        Pump(60);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        for (const POINT& m : c.moves) {
            SetCursorPos(border.x + m.x, border.y + m.y);
            Pump(40);
        }
        MouseButton(MOUSEEVENTF_LEFTUP);
        const size_t item = static_cast<size_t>(c.col) - 1;  // every kind up to it is shown
        expected[item] = before + c.moves.back().x;
        EXPECT_EQ(grid().ColWidth(c.col), expected[item]);
        EXPECT_EQ(window_->ColumnWidth(item), expected[item]);
        // Hiding "Unicode" rebuilds the layout from the menu's widths.
        columns.Items()[8]->Click();
        const int col = c.col > 9 ? c.col - 1 : c.col;
        EXPECT_EQ(grid().ColWidth(col), expected[item]) << "after hiding Unicode";
        columns.Items()[8]->Click();
    }
    Close();
    storage::IniFile ini(app_testing::IniPath());
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == 0) continue;
        EXPECT_EQ(ini.ReadInteger(L"Width", app::kKinds[i].settingsKey, 0), expected[i])
            << common::WideToUtf8(app::kKinds[i].settingsKey);
    }
}

TEST_F(CommandsTest, ApiTestWindowListsDescribesAndFillsTheColumn) {
    app::ApiTestWindow& api = tools_.ApiTest();
    ASSERT_EQ(api.ApiList().Count(), 29);
    EXPECT_EQ(api.ApiName(), L"DwmGetWindowAttribute");
    EXPECT_EQ(api.ParamName(), L"dwAttribute: DWMWA_NCRENDERING_ENABLED");
    EXPECT_EQ(api.Declaration(),
              L"HRESULT DwmGetWindowAttribute(HWND hwnd, DWORD dwAttribute, pvAttribute, DWORD "
              L"cbAttribute);");
    EXPECT_FALSE(api.DescriptionText().empty());

    api.ApiList().SetItemIndex(6);  // GetParent
    api.OnApiSelected();
    EXPECT_EQ(api.ParamList().Items(), std::vector<std::wstring>{L"戻り値"});
    EXPECT_EQ(api.ParamName(), L"戻り値");
    EXPECT_NE(api.HintText().find(L"親ウィンドウのハンドル"), std::wstring::npos);
    EXPECT_EQ(window_->ApiCaption(), L"API Test GetParent/戻り値");

    Action(app::MainAction::ApiTestWindow).Execute();  // shows the window and the column
    window_->CaptureNow();
    const int apiCol = grid().ColCount() - 1;
    EXPECT_EQ(ShownCell(apiCol, 0), L"API Test GetParent/戻り値");
    wchar_t expected[64];
    swprintf(expected, 64, L"0x%.8X %d KelvoTestPlain \"Fixture\"",
             static_cast<uint32_t>(app::HandleValue(fixture_.get())),
             app::HandleValue(fixture_.get()));
    EXPECT_EQ(ShownCell(apiCol, 2), expected);

    // Closing the window hides it, unchecks the option and keeps the column.
    api.Close();
    EXPECT_FALSE(api.Visible());
    EXPECT_FALSE(Checked(app::MainAction::ApiTestWindow));
    EXPECT_EQ(ShownCell(apiCol, 0), L"API Test GetParent/戻り値");
}

TEST_F(CommandsTest, ApiTestSelectionsAndHintHeightSurviveARestart) {
    app::ApiTestWindow* api = &ChooseApiTest(1, 2);  // GetAncestor, GA_ROOTOWNER
    api->SetMemoHeight(90);
    Close();
    Open();
    api = tools_.ApiTestIfOpen();
    EXPECT_EQ(api->ApiName(), L"GetAncestor");
    EXPECT_EQ(api->ParamName(), L"gaFlags: GA_ROOTOWNER");
    EXPECT_EQ(api->MemoHeight(), 90);
    EXPECT_EQ(window_->ApiCaption(), L"API Test GetAncestor/gaFlags: GA_ROOTOWNER");
}

// taskkill (and the end of a session) closes a program by WM_CLOSE to each of its top-level
// windows in the order the system lists them, the lists' drop-down windows among them. The
// selection saved at the end is the one the user made, and the API-test window is still kept as
// open, whichever window went first (here the API-test window).
TEST_F(CommandsTest, ApiSelectionSurvivesWmCloseToEveryWindow) {
    ChooseApiTest(1, 2);  // GetAncestor, GA_ROOTOWNER
    if (!tools_.ApiTest().Visible()) Action(app::MainAction::ApiTestWindow).Execute();
    ASSERT_TRUE(tools_.ApiTest().Visible());
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND hwnd, LPARAM p) -> BOOL {
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            if (pid == GetCurrentProcessId())
                reinterpret_cast<std::vector<HWND>*>(p)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    ASSERT_GE(windows.size(), 4u) << "the two windows and the two drop-down lists at least";
    const auto api = std::find(windows.begin(), windows.end(), tools_.ApiTest().Hwnd());
    ASSERT_NE(api, windows.end());
    std::rotate(windows.begin(), api, api + 1);
    for (HWND hwnd : windows) PostMessageW(hwnd, WM_CLOSE, 0, 0);
    Pump(300);
    EXPECT_FALSE(IsWindow(window_->Hwnd())) << "the main window has closed";
    Close();
    storage::IniFile ini(app_testing::IniPath());
    EXPECT_EQ(ini.ReadInteger(L"Index", L"APIIndex", -9), 1);
    EXPECT_EQ(ini.ReadInteger(L"Index", L"ParamIndex", -9), 2);
    EXPECT_TRUE(ini.ReadBool(L"Option", L"APITestWindow", false));
}

// A stored index that the lists cannot show keeps the list's default: the first test, or the
// first choice of the restored test, so that the column always has its texts.
TEST_F(CommandsTest, StoredIndexesOutOfRangeKeepTheFirstTestAndChoice) {
    Close();
    app_testing::WriteIni("[Index]\r\nAPIIndex=99\r\nParamIndex=0\r\n");
    Open();
    EXPECT_EQ(tools_.ApiTest().ApiName(), L"DwmGetWindowAttribute");
    EXPECT_NE(tools_.ApiTest().Declaration(), L"");
    EXPECT_EQ(tools_.ApiTest().ParamList().ItemIndex(), 0);
    EXPECT_NE(tools_.ApiTest().RunApiTest(fixture_.get(), {0, 0}), L"");
    Close();

    app_testing::WriteIni("[Index]\r\nAPIIndex=1\r\nParamIndex=7\r\n");
    Open();
    EXPECT_EQ(tools_.ApiTest().ApiName(), L"GetAncestor");
    EXPECT_EQ(tools_.ApiTest().ParamList().ItemIndex(), 0);
    EXPECT_NE(tools_.ApiTest().HintText(), L"");
    EXPECT_NE(tools_.ApiTest().RunApiTest(fixture_.get(), {0, 0}), L"") << "a choice is chosen";
}

}  // namespace
