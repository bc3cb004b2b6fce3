// The main window's change marks over the fixture program's window that changes on a signal:
// between two captures one child is renamed, one added and one destroyed. The marks sit on the
// right rows and cells and show on the screen, the vanished row stays for 2 s and then goes,
// nothing is marked when another top-level window comes under the cursor, pausing freezes the
// marks, and with a snapshot the marks are steady and F2 copies the comparison.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/messages_window/messages_window.h"
#include "capture/capture_cycle.h"
#include "common/text.h"
#include "tests/app/main_window/change_marks_fixture.h"
#include "ui/clipboard.h"

namespace {

using namespace app_testing;
using app::CellMark;
using app::Kind;

TEST_F(ChangeMarksTest, LiveMarksOnTheRightRowsAndCellsThenTheVanishedRowGoes) {
    Step();
    window_->CaptureNow();
    // The rows: the window, 201 renamed, 202, 203, 205 added, and 204 vanished at the end.
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"Fixture Changes", L"After", L"OK", L"Stays",
                                                  L"Added", L"Goes"}));
    EXPECT_EQ(Marks(), ".~..+-");
    EXPECT_EQ(Mark(2, Kind::ClassName), CellMark::None) << "only the changed cell";
    EXPECT_EQ(Mark(2, Kind::Rect), CellMark::None);
    EXPECT_EQ(Mark(5, Kind::Handle), CellMark::Added) << "the whole row";
    EXPECT_EQ(Mark(6, Kind::ClassName), CellMark::Removed);

    // On the screen: yellow, green and red behind black text; plain rows keep the window colour.
    EXPECT_EQ(Painted(3, 2), RGB(0xFF, 0xF0, 0x80));
    EXPECT_EQ(Painted(1, 5), RGB(0xB8, 0xF0, 0xB8));
    EXPECT_EQ(Painted(1, 6), RGB(0xFF, 0xB8, 0xB8));
    EXPECT_EQ(Painted(3, 3), GetSysColor(COLOR_WINDOW));
    // The vanished row's class name is struck out; "Stays" (a Static too, underlined as outside
    // the cursor) has no line across its text.
    EXPECT_GE(MiddleDarkRun(1, 6), 20) << "the vanished row is not struck out";
    EXPECT_LT(MiddleDarkRun(1, 4), 10);
    // The selection keeps its colour on a marked cell.
    grid().SetSelection(3, 2);
    EXPECT_EQ(Painted(3, 2), GetSysColor(COLOR_HIGHLIGHT));

    // F2 numbers the rows that are there: the vanished row is not among them.
    Action(app::MainAction::CopyTree).Execute();
    const std::wstring copied = ui::GetClipboardText();
    EXPECT_EQ(copied.find(L"\"Goes\""), std::wstring::npos) << copied;
    EXPECT_NE(copied.find(L"5 1   Button"), std::wstring::npos) << copied;
    EXPECT_EQ(copied.find(L"\r\n6 "), std::wstring::npos) << copied;
    // The commands that read a row's record: the added row gives its own handle, the vanished
    // row none.
    ui::SetClipboardText(L"sentinel", window_->Hwnd());
    grid().SetSelection(2, 6);
    Action(app::MainAction::CopyHandleDecimal).Execute();
    EXPECT_EQ(ui::GetClipboardText(), L"sentinel");
    grid().SetSelection(2, 5);
    Action(app::MainAction::CopyHandleDecimal).Execute();
    EXPECT_EQ(
        ui::GetClipboardText(),
        std::to_wstring(static_cast<int32_t>(reinterpret_cast<intptr_t>(GetDlgItem(top_, 205)))));

    // The timer goes on: after 2 s the colours fade and the red row is gone.
    Pump(2600);
    EXPECT_EQ(Texts(),
              (std::vector<std::wstring>{L"Fixture Changes", L"After", L"OK", L"Stays", L"Added"}));
    EXPECT_EQ(Marks(), ".....");
}

TEST_F(ChangeMarksTest, AnotherTopLevelWindowIsANewPictureAndPausingFreezesTheMarks) {
    auto other = testing_support::CreateTestWindow(
        {.rect = {400, 100, 600, 300}, .text = L"Other", .exStyle = WS_EX_TOPMOST});
    testing_support::PumpMessages();
    Step();
    ASSERT_TRUE(SetCursorPos(500, 200));
    window_->CaptureNow();
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"Other"}));
    EXPECT_EQ(Marks(), ".");
    ASSERT_TRUE(SetCursorPos(kOverFixture.x, kOverFixture.y));
    window_->CaptureNow();
    EXPECT_EQ(Marks(), ".....") << "back to the fixture: a new picture again";

    // Paused, a mark stays past its 2 s; resumed, it fades.
    SetWindowTextW(GetDlgItem(top_, 203), L"Stays 2");
    window_->CaptureNow();
    EXPECT_EQ(Marks(), "...~.");
    Action(app::MainAction::Pause).Execute();
    Pump(2500);
    EXPECT_EQ(Marks(), "...~.");
    Action(app::MainAction::Pause).Execute();
    Pump(2600);
    EXPECT_EQ(Marks(), ".....");

    // Switched off, nothing is marked.
    Action(app::MainAction::ChangeMarks).Execute();
    EXPECT_FALSE(Checked(app::MainAction::ChangeMarks));
    SetWindowTextW(GetDlgItem(top_, 203), L"Stays 3");
    window_->CaptureNow();
    EXPECT_EQ(Marks(), ".....");
}

// Under the "under the cursor" filter, another point is another picture: the windows the filter
// leaves out there are not gone, and those it lets in are not new.
TEST_F(ChangeMarksTest, UnderTheCursorFilterAnotherPointMarksNothing) {
    Action(app::MainAction::UnderMouse).Execute();
    const auto centre = [](HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    for (const int id : {201, 203, 204, 203}) {
        const POINT p = centre(GetDlgItem(top_, id));
        ASSERT_TRUE(SetCursorPos(p.x, p.y));
        window_->CaptureNow();
        ASSERT_EQ(grid().RowCount(), 3) << "the window and the child under the cursor";
        EXPECT_EQ(Marks(), "..") << "over " << id;
    }
}

// Comparing without a snapshot takes one first: the capture at that moment.
TEST_F(ChangeMarksTest, CompareWithoutASnapshotTakesOneFirst) {
    ASSERT_FALSE(window_->Changes().HasSnapshot());
    Action(app::MainAction::CompareSnapshot).Execute();
    EXPECT_TRUE(Checked(app::MainAction::CompareSnapshot));
    EXPECT_TRUE(window_->Changes().HasSnapshot());
    EXPECT_EQ(Marks(), ".....");
    Step();
    window_->CaptureNow();
    EXPECT_EQ(Marks(), ".~..+-");
    EXPECT_NE(window_->Caption().find(L"比較中: +1 -1 ~1"), std::wstring::npos)
        << window_->Caption();
}

TEST_F(ChangeMarksTest, ASnapshotGivesSteadyMarksTheCaptionAndTheComparisonInF2) {
    Action(app::MainAction::SaveSnapshot).Execute();
    Step();
    Action(app::MainAction::CompareSnapshot).Execute();
    EXPECT_TRUE(Checked(app::MainAction::CompareSnapshot));
    EXPECT_EQ(Marks(), ".~..+-");
    EXPECT_NE(window_->Caption().find(L"比較中: +1 -1 ~1"), std::wstring::npos)
        << window_->Caption();
    Pump(2600);
    EXPECT_EQ(Marks(), ".~..+-") << "steady";

    Action(app::MainAction::CopyTree).Execute();
    const std::wstring copied = ui::GetClipboardText();
    std::vector<std::wstring> lines;
    for (size_t start = 0, end; (end = copied.find(L"\r\n", start)) != std::wstring::npos;
         start = end + 2)
        lines.push_back(copied.substr(start, end - start));
    ASSERT_EQ(lines.size(), 6u) << copied;
    EXPECT_EQ(lines[0].substr(0, 4), L"  1 ");
    EXPECT_EQ(lines[1].substr(0, 4), L"~ 2 ");
    EXPECT_NE(lines[1].find(L"\"After\""), std::wstring::npos);
    EXPECT_TRUE(lines[1].ends_with(L" | テキスト: Before")) << lines[1];
    EXPECT_EQ(lines[4].substr(0, 4), L"+ 5 ");
    EXPECT_EQ(lines[5].substr(0, 4), L"-   ");
    EXPECT_NE(lines[5].find(L"\"Goes\""), std::wstring::npos);

    // Off again: the live marks take over and the caption loses its note.
    Action(app::MainAction::CompareSnapshot).Execute();
    EXPECT_EQ(window_->Caption().find(L"比較中"), std::wstring::npos);
    EXPECT_EQ(Marks(), ".....");
}

// A vanished row stands among the records' rows: every command that acts on "the window" finds
// the record of the row the user sees, never its neighbour, and a vanished row is no target.
TEST_F(ChangeMarksTest, CommandsActOnTheRowsWindowWithAVanishedRowAboveIt) {
    Step(2);  // the Button "OK" (202) goes: its red row stands before "Stays" (203)
    const HWND stays = GetDlgItem(top_, 203);
    RECT r{};
    ASSERT_TRUE(GetWindowRect(stays, &r));
    ASSERT_TRUE(SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    window_->CaptureNow();
    ASSERT_EQ(Texts(), (std::vector<std::wstring>{L"Fixture Changes", L"After", L"OK", L"Stays",
                                                  L"Goes", L"Added"}));
    ASSERT_EQ(Marks(), ".~-..+");
    // The vanished row is not the frontmost window any more, nor drawn as outside the cursor.
    EXPECT_FALSE(window_->Changes().RowAt(3).marks.frontmost);
    EXPECT_FALSE(window_->Changes().RowAt(3).marks.outsideCursor);

    // Live, Ctrl+M logs the window under the cursor: "Stays", not the row after it.
    Action(app::MainAction::Messages).Execute();
    ASSERT_NE(tools_.MessagesIfOpen(), nullptr);
    EXPECT_EQ(tools_.Messages().Target(), stays);
    const std::wstring named = common::FormatW(
        L"Static %08llX", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(stays)));
    EXPECT_NE(tools_.Messages().Caption().find(named), std::wstring::npos)
        << testing::PrintToString(tools_.Messages().Caption());
    tools_.FreeMessages();

    // Paused, every command takes the selected row: "Stays" below the red row, and nothing on
    // the red row itself.
    Action(app::MainAction::Pause).Execute();
    grid().SetSelection(2, 4);
    ui::SetClipboardText(L"sentinel", window_->Hwnd());
    Action(app::MainAction::CopyHandleDecimal).Execute();
    EXPECT_EQ(ui::GetClipboardText(),
              std::to_wstring(static_cast<int32_t>(reinterpret_cast<intptr_t>(stays))));
    Action(app::MainAction::Messages).Execute();
    EXPECT_EQ(tools_.Messages().Target(), stays);
    grid().SetSelection(2, 3);
    EXPECT_FALSE(Action(app::MainAction::Highlight).Enabled()) << "the red row has no window";
    Action(app::MainAction::Messages).Execute();
    EXPECT_EQ(tools_.Messages().Target(), nullptr);
    tools_.FreeMessages();
}

}  // namespace
