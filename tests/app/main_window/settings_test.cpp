// The main window's settings, in the INI file beside the executable.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "common/text.h"
#include "app/api_test_window/api_test_window.h"
#include "storage/ini_file.h"
#include "tests/app/main_window/app_fixture.h"

namespace {

using app_testing::HeldKeys;
using app_testing::IniPath;
using app_testing::ReadBytes;
using app_testing::WriteIni;

class SettingsTest : public app_testing::AppFixture {};

TEST_F(SettingsTest, FirstStartUsesTheDefaultsAndWritesACompleteFile) {
    app::MainWindow& w = Open();
    EXPECT_TRUE(Checked(app::MainAction::AllWindows));
    EXPECT_TRUE(Checked(app::MainAction::FastText));
    EXPECT_FALSE(Checked(app::MainAction::StayOnTop));
    EXPECT_EQ(w.Grid().ColCount(), 12);  // every column but the API test
    Close();

    storage::IniFile ini(IniPath());
    for (const wchar_t* section : {L"Bounds", L"Visible", L"Width", L"Window", L"Option"})
        EXPECT_TRUE(ini.SectionExists(section)) << common::WideToUtf8(section);
    EXPECT_EQ(ini.ReadString(L"Visible", L"APITest", L"?"), L"0");
    EXPECT_EQ(ini.ReadString(L"Visible", L"Control-ID", L"?"), L"1");
    EXPECT_EQ(ini.ReadString(L"Window", L"AllWindow", L"?"), L"1");
    EXPECT_EQ(ini.ReadString(L"Option", L"TextFast", L"?"), L"1");
    EXPECT_EQ(ini.ReadString(L"Option", L"Font_FontName", L"?"), L"ＭＳ ゴシック");
    EXPECT_EQ(ini.ReadString(L"Option", L"Font_FontSize", L"?"), L"9");
    EXPECT_NE(ini.ReadString(L"Width", L"Class", L""), L"");
    EXPECT_NE(ini.ReadString(L"Bounds", L"App_TOOLKelvo_Right", L""), L"");
}

TEST_F(SettingsTest, WidthsAreClampedAndHiddenColumnsKeepTheirs) {
    WriteIni("[Width]\r\nClass=20\r\nText=3\r\nHandle=150\r\nAPITest=77\r\n");
    app::MainWindow& w = Open();
    EXPECT_EQ(w.ColumnWidth(0), 64);
    EXPECT_EQ(w.ColumnWidth(2), 10);
    EXPECT_EQ(w.ColumnWidth(1), 150);
    EXPECT_EQ(w.Grid().ColWidth(2), 150);
    Close();
    storage::IniFile ini(IniPath());
    EXPECT_EQ(ini.ReadInteger(L"Width", L"APITest", 0), 77);  // a hidden column's width

    WriteIni("[Width]\r\nClass=99999\r\n");
    app::MainWindow& again = Open();
    RECT client{};
    GetClientRect(again.Grid().Hwnd(), &client);
    EXPECT_LE(again.ColumnWidth(0), client.right + 1);
    EXPECT_GE(again.ColumnWidth(0), 64);
}

TEST_F(SettingsTest, FilterKeysAreReadAsOneRadioGroup) {
    WriteIni("[Window]\r\nInRectWindow=1\r\nVisibleWindow=0\r\nAllWindow=1\r\n");
    Open();
    EXPECT_TRUE(Checked(app::MainAction::AllWindows));
    EXPECT_FALSE(Checked(app::MainAction::UnderMouse));
    Close();

    WriteIni("[Window]\r\nInRectWindow=0\r\nVisibleWindow=0\r\nAllWindow=0\r\n");
    Open();
    EXPECT_FALSE(Checked(app::MainAction::AllWindows));
    EXPECT_FALSE(Checked(app::MainAction::UnderMouse));
    EXPECT_FALSE(Checked(app::MainAction::VisibleUnderMouse));
    Close();

    WriteIni("[Window]\r\nVisibleWindow=1\r\nAllWindow=0\r\n");
    Open();
    EXPECT_TRUE(Checked(app::MainAction::VisibleUnderMouse));
    EXPECT_FALSE(Checked(app::MainAction::AllWindows));
}

TEST_F(SettingsTest, StayOnTopIsAppliedAtStart) {
    WriteIni("[Option]\r\nStayOnTop=1\r\n");
    app::MainWindow& w = Open();
    EXPECT_TRUE(Checked(app::MainAction::StayOnTop));
    EXPECT_EQ(w.Caption().substr(0, 1), L"↑");
    EXPECT_NE(GetWindowLongW(w.Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    w.ActionOf(app::MainAction::StayOnTop).Execute();
    EXPECT_EQ(GetWindowLongW(w.Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_NE(w.Caption().substr(0, 1), L"↑");
}

TEST_F(SettingsTest, EverythingSurvivesARestart) {
    app::MainWindow& w = Open();
    w.ColumnMenu().Items()[4]->Click();  // hide Cサイズ
    w.ActionOf(app::MainAction::UnderMouse).Execute();
    w.ActionOf(app::MainAction::FastText).Execute();
    ASSERT_TRUE(Checked(app::MainAction::ChangeMarks)) << "on by default";
    w.ActionOf(app::MainAction::ChangeMarks).Execute();
    w.SetBounds(40, 50, 700, 300);
    Close();
    EXPECT_EQ(storage::IniFile(IniPath()).ReadString(L"Option", L"ChangeMarks", L"?"), L"0");

    app::MainWindow& again = Open();
    EXPECT_FALSE(again.ColumnMenu().Items()[4]->Checked());
    EXPECT_TRUE(Checked(app::MainAction::UnderMouse));
    EXPECT_FALSE(Checked(app::MainAction::FastText));
    EXPECT_FALSE(Checked(app::MainAction::ChangeMarks));
    EXPECT_FALSE(again.Changes().Enabled()) << "the marks follow the option read at start";
    const RECT bounds = again.BoundsRect();
    EXPECT_EQ(bounds.left, 40);
    EXPECT_EQ(bounds.top, 50);
    EXPECT_EQ(bounds.bottom - bounds.top, 300);  // the width is fitted to the columns again
}

TEST_F(SettingsTest, ShiftAndCtrlSkipTheLoadAndTheSave) {
    WriteIni("[Window]\r\nInRectWindow=1\r\nAllWindow=0\r\n");
    {
        HeldKeys held({VK_SHIFT, VK_CONTROL});
        Open();
    }
    EXPECT_TRUE(Checked(app::MainAction::AllWindows)) << "started with the defaults";
    const std::string before = ReadBytes(IniPath());
    {
        HeldKeys held({VK_SHIFT, VK_CONTROL});
        Close();
    }
    EXPECT_EQ(ReadBytes(IniPath()), before) << "the file is left untouched";
}

// At the announced end of the session the API-test window saves its own choices too (before,
// only the main window saved, and that session's choices were lost at logoff); a shutdown that
// is cancelled afterwards leaves the main window capturing again.
TEST_F(SettingsTest, SessionEndSavesEveryWindowAndACancelledOneResumesTheCapture) {
    app::MainWindow& w = Open();
    ASSERT_NE(tools_.ApiTestIfOpen(), nullptr);
    app::ApiTestWindow& api = tools_.ApiTest();
    api.ApiList().SetItemIndex(3);
    api.OnApiSelected();
    api.ParamList().SetItemIndex(1);
    api.OnParamSelected();
    const std::wstring chosenApi = api.ApiName();
    DeleteFileW(IniPath().c_str());
    EXPECT_EQ(SendMessageW(w.Hwnd(), WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_EQ(SendMessageW(api.Hwnd(), WM_QUERYENDSESSION, 0, 0), TRUE);
    {
        storage::IniFile ini(IniPath());
        EXPECT_EQ(ini.ReadString(L"Index", L"APIIndex", L""), L"3");
        EXPECT_EQ(ini.ReadString(L"Index", L"ParamIndex", L""), L"1");
        EXPECT_NE(ini.ReadString(L"Bounds", L"App_TOOL_APITest_Left", L""), L"");
        EXPECT_NE(ini.ReadString(L"Bounds", L"App_TOOLKelvo_Left", L""), L"");
    }
    EXPECT_FALSE(w.CaptureTimer().Enabled());
    SendMessageW(w.Hwnd(), WM_ENDSESSION, FALSE, 0);
    SendMessageW(api.Hwnd(), WM_ENDSESSION, FALSE, 0);
    EXPECT_TRUE(w.IsLive());
    EXPECT_TRUE(w.CaptureTimer().Enabled()) << "the cancelled shutdown left the capture stopped";
    EXPECT_EQ(api.ApiName(), chosenApi);
}

}  // namespace

namespace {

// The end of the Windows session stops the capture and saves at once; if the session goes on
// after all, closing the window later saves again.
TEST_F(SettingsTest, SessionEndSavesAndACloseLaterSavesAgain) {
    app::MainWindow& w = Open();
    EXPECT_EQ(SendMessageW(w.Hwnd(), WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_FALSE(w.IsLive());
    EXPECT_FALSE(w.CaptureTimer().Enabled());
    ASSERT_TRUE(storage::IniFile(IniPath()).SectionExists(L"Option")) << "saved at once";
    DeleteFileW(IniPath().c_str());
    w.ActionOf(app::MainAction::VisibleUnderMouse).SetChecked(true);
    Close();
    EXPECT_EQ(storage::IniFile(IniPath()).ReadString(L"Window", L"VisibleWindow", L""), L"1");
}

}  // namespace
