// The command line prints exactly what F2 copies from the main window for the same point, with
// the main window's default settings and with other columns, filter, fast text and API test.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "common/text.h"
#include "tests/app/main_window/app_fixture.h"
#include "tests/app/cli/dump_util.h"
#include "ui/clipboard.h"

namespace {

using namespace dump_testing;

class TreeF2Test : public app_testing::AppFixture {
  protected:
    // F2's text of the tree under the point, as the main window captured it, in UTF-8.
    std::string F2At(POINT pt) {
        Open();
        SetWindowPos(window_->Hwnd(), nullptr, 700, 600, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        SetCursorPos(pt.x, pt.y);
        window_->CaptureNow();
        ui::SetClipboardText(L"");
        Action(app::MainAction::CopyTree).Execute();
        return common::WideToUtf8(ui::GetClipboardText());
    }
    DumpWindows windows_;
};

TEST_F(TreeF2Test, DefaultSettingsAndDefaultOptionsGiveTheSameBytes) {
    for (POINT pt : {DumpWindows::kLeaf, DumpWindows::kHidden}) {
        const std::string f2 = F2At(pt);
        Close();
        const DumpRun run = RunArgs({L"--tree", L"--at", PointText(pt)});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ParseTree(run.out).size(), 5u);
        EXPECT_EQ(run.out, f2);
    }
}

TEST_F(TreeF2Test, ChosenColumnsFilterSlowTextAndApiTestGiveTheSameBytes) {
    // The main window as a user left it: text and rectangle hidden, the API test GetAncestor
    // (the second test) with its third choice shown, windows under the cursor only, fast text
    // off.
    app_testing::WriteIni(
        "[Visible]\r\nText=0\r\nRect=0\r\nAPITest=1\r\n"
        "[Window]\r\nInRectWindow=1\r\nVisibleWindow=0\r\nAllWindow=0\r\n"
        "[Option]\r\nTextFast=0\r\n"
        "[Index]\r\nAPIIndex=1\r\nParamIndex=2\r\n");
    const std::string f2 = F2At(DumpWindows::kLeaf);
    Close();
    const DumpRun run =
        RunArgs({L"--tree", L"--at", PointText(DumpWindows::kLeaf), L"--columns",
                 L"Handle,WindowSize,ClientSize,ClientOrigin,Control-ID,Unicode,"
                 L"Visible,Enabled",
                 L"--api", L"GetAncestor:2", L"--filter", L"under", L"--slow-text"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(ParseTree(run.out).size(), 3u) << run.out;
    for (const TreeLine& line : ParseTree(run.out))
        EXPECT_TRUE(line.rest.ends_with(" KelvoTestPlain \"Dump Fixture ツリー\"")) << line.rest;
    EXPECT_EQ(run.out, f2);
}

}  // namespace
