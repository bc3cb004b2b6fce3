// The messages window over the fixture program's window: started through the main window's
// command, it shows the target's messages in order with their names, kinds, nesting and decoded
// columns; the groups hide what they should from the next line on; clear, the line limit, copy,
// save, find and stop; and the tool's end with a log running.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/messages_window/messages_window.h"
#include "common/text.h"
#include "tests/app/main_window/app_fixture.h"
#include "tests/app/messages_window/messages_window_fixture.h"
#include "tests/support/folder_watch.h"
#include "ui/clipboard.h"
#include "ui/dpi.h"

namespace {

using app::MessageColumn;
using app_testing::Pump;
using app_testing::SendKeys;
using messages_window_testing::Cell;
using messages_window_testing::CountNamed;
using messages_window_testing::LinesNamed;
using messages_window_testing::MessagesWindowTest;
using messages_window_testing::Send;
using messages_window_testing::SyntheticEvents;
using messages_window_testing::Target;
using messages_window_testing::WaitFor;

constexpr UINT kSendSelf = WM_APP + 20;
constexpr UINT kSetOwnText = WM_APP + 24;

std::string ReadBytes(const std::wstring& path) {
    return app_testing::ReadBytes(path);
}

// Starts a save and waits until it has ended (the window says how in its status line).
bool SaveAndWait(app::MessagesWindow& w, const std::wstring& path) {
    return w.SaveTo(path) && WaitFor([&] { return !w.Saving(); }, 60000);
}

TEST_F(MessagesWindowTest, TheCommandLogsTheWindowUnderTheCursorInOrderWithNestingAndDecoding) {
    Target target(L"KelvoMessagesWindowOrder");
    ASSERT_NE(target.top, nullptr);
    app::MessagesWindow& w = StartThroughTheCommand(target.top);
    ASSERT_EQ(w.Target(), target.top);
    ASSERT_TRUE(w.Logging()) << testing::PrintToString(w.Status());
    EXPECT_TRUE(w.Visible());

    // The hooks are in once the first message comes.
    ASSERT_TRUE(Marker(target.top, w, 0));
    EXPECT_EQ(Send(target.top, kSetOwnText, 0, 0), TRUE);
    ASSERT_TRUE(Marker(target.top, w, 1, 2));
    ShowWindow(target.top, SW_HIDE);
    ShowWindow(target.top, SW_SHOW);
    ASSERT_TRUE(Marker(target.top, w, 3));

    const app::MessageLines& lines = w.Lines();
    const std::vector<size_t> seen =
        LinesNamed(lines, {L"WM_APP+24", L"WM_SETTEXT", L"WM_USER+5", L"WM_SHOWWINDOW"});
    struct Expected {
        const wchar_t* name;
        const wchar_t* kind;
        uint16_t indent;
    };
    const std::vector<Expected> expected = {
        {L"WM_USER+5", L"ポスト", 0},             // marker 0
        {L"WM_APP+24", L"送信 (他スレッド)", 0},  // the target sets its own text inside it
        {L"WM_SETTEXT", L"送信", 1},
        {L"WM_SETTEXT", L"戻り", 2},
        {L"WM_APP+24", L"戻り", 1},
        {L"WM_USER+5", L"ポスト", 0},
        {L"WM_SHOWWINDOW", L"送信", 0},
        {L"WM_SHOWWINDOW", L"戻り", 1},
        {L"WM_SHOWWINDOW", L"送信", 0},
        {L"WM_SHOWWINDOW", L"戻り", 1},
        {L"WM_USER+5", L"ポスト", 0},  // marker 3
    };
    std::wstring listing;
    for (size_t i : seen) listing += lines.At(i).Text() + L"\n";
    ASSERT_EQ(seen.size(), expected.size()) << testing::PrintToString(listing);
    for (size_t k = 0; k < seen.size(); ++k) {
        const app::MessageRow& line = lines.At(seen[k]);
        EXPECT_EQ(Cell(line, MessageColumn::Message), expected[k].name) << k;
        EXPECT_EQ(Cell(line, MessageColumn::Kind), expected[k].kind) << k;
        EXPECT_EQ(line.indent, expected[k].indent) << k;
        EXPECT_EQ(Cell(line, MessageColumn::Handle),
                  common::FormatW(L"%08llX", static_cast<unsigned long long>(
                                                 reinterpret_cast<UINT_PTR>(target.top))));
        EXPECT_EQ(Cell(line, MessageColumn::Class), L"KelvoMessageTarget");
    }
    // The decoded columns: the text set, its result, the posted parameters, show and hide.
    EXPECT_NE(Cell(lines.At(seen[2]), MessageColumn::Content).find(L"こんにちは"),
              std::wstring::npos);
    EXPECT_EQ(Cell(lines.At(seen[3]), MessageColumn::Result), L"TRUE");
    EXPECT_EQ(Cell(lines.At(seen[5]), MessageColumn::WParam), L"1");
    EXPECT_EQ(Cell(lines.At(seen[5]), MessageColumn::LParam), L"2");
    EXPECT_EQ(Cell(lines.At(seen[6]), MessageColumn::WParam), L"0");
    EXPECT_EQ(Cell(lines.At(seen[8]), MessageColumn::WParam), L"1");
    // Numbers run from 1 in the order of the lines; times do not go back.
    for (size_t i = 0; i < lines.Size(); ++i) {
        EXPECT_EQ(Cell(lines.At(i), MessageColumn::Number), std::to_wstring(i + 1));
        if (i > 0) {
            EXPECT_LE(std::stod(Cell(lines.At(i - 1), MessageColumn::Time)),
                      std::stod(Cell(lines.At(i), MessageColumn::Time)) + 0.001);
        }
    }
    // One grid row per line under the header, and the caption says what is logged.
    EXPECT_EQ(w.Grid().RowCount(), static_cast<int>(lines.Size()) + 1);
    EXPECT_EQ(w.Grid().Cell(6, 0), L"メッセージ");
    const std::wstring caption =
        common::FormatW(L"メッセージ - KelvoMessageTarget %08llX - 記録中 ",
                        static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(target.top)));
    EXPECT_EQ(w.Caption().substr(0, caption.size()), caption)
        << testing::PrintToString(w.Caption());
    // The view follows the newest line.
    EXPECT_GE(w.Grid().TopRow() + w.Grid().VisibleRowCount(), w.Grid().RowCount() - 1);

    // Ctrl+M in the messages window stops the log; the target is untouched.
    SetForegroundWindow(w.Hwnd());
    SetFocus(w.Grid().Hwnd());
    SendKeys({VK_CONTROL, 'M'});
    EXPECT_FALSE(w.Logging());
    EXPECT_NE(w.Caption().find(L" - 停止 "), std::wstring::npos);
    const size_t held = lines.Size();
    PostMessageW(target.top, WM_USER + 5, 9, 0);
    Pump(300);
    EXPECT_EQ(lines.Size(), held);
    EXPECT_EQ(Send(target.top, WM_USER + 5, 2, 3), 5);
}

TEST_F(MessagesWindowTest, GroupsApplyToNewLinesAndClearAndTheLimitDropTheOldest) {
    Target target(L"KelvoMessagesWindowGroups");
    ASSERT_NE(target.top, nullptr);
    app::MessagesWindow& w = StartThroughTheCommand(target.top);
    ASSERT_TRUE(w.Logging()) << testing::PrintToString(w.Status());
    ASSERT_TRUE(Marker(target.top, w, 0));
    ShowWindow(target.top, SW_HIDE);
    ShowWindow(target.top, SW_SHOW);
    ASSERT_TRUE(Marker(target.top, w, 1));
    const size_t shown = CountNamed(w.Lines(), L"WM_SHOWWINDOW");
    EXPECT_EQ(shown, 4u);

    // The window-state group hidden: no new WM_SHOWWINDOW lines, the old ones stay.
    w.FindAction(L"Action_Msg_Group_window")->Execute();
    EXPECT_FALSE(w.GroupShown(capture::MessageGroup::WindowState));
    ShowWindow(target.top, SW_HIDE);
    ShowWindow(target.top, SW_SHOW);
    ASSERT_TRUE(Marker(target.top, w, 2));
    EXPECT_EQ(CountNamed(w.Lines(), L"WM_SHOWWINDOW"), shown);
    // The user group hidden too: the markers go, and they come back with it.
    w.FindAction(L"Action_Msg_Group_user")->Execute();
    PostMessageW(target.top, WM_USER + 5, 7, 0);
    Pump(300);
    w.FindAction(L"Action_Msg_Group_user")->Execute();
    ASSERT_TRUE(Marker(target.top, w, 8));
    EXPECT_EQ(CountNamed(w.Lines(), L"WM_USER+5"), 4u);  // 0, 1, 2 and 8
    // Shown again: the next show and hide are lines again.
    w.FindAction(L"Action_Msg_Group_window")->Execute();
    ShowWindow(target.top, SW_HIDE);
    ShowWindow(target.top, SW_SHOW);
    ASSERT_TRUE(Marker(target.top, w, 3));
    EXPECT_EQ(CountNamed(w.Lines(), L"WM_SHOWWINDOW"), shown + 4);

    // Ctrl+L empties the lines and the grid (stopped, so that nothing comes in meanwhile); the
    // log started again counts from 1.
    w.StopLog();
    ASSERT_GT(w.Grid().RowCount(), 1);
    SetForegroundWindow(w.Hwnd());
    SetFocus(w.Grid().Hwnd());
    SendKeys({VK_CONTROL, 'L'});
    EXPECT_EQ(w.Grid().RowCount(), 1);
    EXPECT_EQ(w.Lines().Added(), 0u);
    EXPECT_NE(w.Caption().find(L" - 停止 0 件"), std::wstring::npos);
    SendKeys({VK_CONTROL, 'M'});
    ASSERT_TRUE(w.Logging());
    ASSERT_TRUE(Marker(target.top, w, 4));
    EXPECT_EQ(Cell(w.Lines().At(0), MessageColumn::Number), L"1");
    EXPECT_EQ(CountNamed(w.Lines(), L"WM_SHOWWINDOW"), 0u);

    // The limit at its least, chosen from the menu's check items: 700 messages sent and returned
    // push the oldest lines out.
    EXPECT_TRUE(w.FindAction(L"Action_Msg_Limit_100000")->Checked()) << "the default";
    w.FindAction(L"Action_Msg_Limit_1000")->Execute();
    EXPECT_TRUE(w.FindAction(L"Action_Msg_Limit_1000")->Checked());
    EXPECT_FALSE(w.FindAction(L"Action_Msg_Limit_100000")->Checked());
    EXPECT_GT(Send(target.top, kSendSelf, 700, 0), 0);
    ASSERT_TRUE(Marker(target.top, w, 5));
    const app::MessageLines& lines = w.Lines();
    EXPECT_GE(lines.Added(), 1400u);
    EXPECT_EQ(lines.Size(), 1000u);
    EXPECT_EQ(lines.DroppedByLimit(), lines.Added() - 1000);
    EXPECT_EQ(Cell(lines.At(0), MessageColumn::Number), std::to_wstring(lines.Added() - 999));
    EXPECT_EQ(w.Grid().RowCount(), 1001);
    EXPECT_NE(
        w.Caption().find(L"(古い " + app::GroupedNumber(lines.DroppedByLimit()) + L" 件を削除)"),
        std::wstring::npos)
        << testing::PrintToString(w.Caption());
}

TEST_F(MessagesWindowTest, CopySaveAndFindGiveTheLinesAsShown) {
    Target target(L"KelvoMessagesWindowCopy");
    ASSERT_NE(target.top, nullptr);
    app::MessagesWindow& w = StartThroughTheCommand(target.top);
    ASSERT_TRUE(w.Logging()) << testing::PrintToString(w.Status());
    ASSERT_TRUE(Marker(target.top, w, 0));
    PostMessageW(target.top, WM_USER + 5, 0x1234, 0x42);
    ASSERT_TRUE(Marker(target.top, w, 1));
    w.StopLog();
    const app::MessageLines& lines = w.Lines();
    ASSERT_GE(lines.Size(), 3u);

    // Ctrl+A, Ctrl+C: the header and every line, tab-separated, CR LF after each.
    SetForegroundWindow(w.Hwnd());
    SetFocus(w.Grid().Hwnd());
    SendKeys({VK_CONTROL, 'A'});
    SendKeys({VK_CONTROL, 'C'});
    const std::wstring all = ui::GetClipboardText();
    std::vector<std::wstring> rows;
    for (size_t start = 0; start < all.size();) {
        const size_t end = all.find(L"\r\n", start);
        ASSERT_NE(end, std::wstring::npos);
        rows.push_back(all.substr(start, end - start));
        start = end + 2;
    }
    ASSERT_EQ(rows.size(), lines.Size() + 1);
    EXPECT_EQ(rows[0],
              L"No.\t時刻\tハンドル\tクラス\t種類\tメッセージ\twParam\tlParam\t内容\t戻り値");
    size_t posted = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(std::count(rows[i].begin(), rows[i].end(), L'\t'), 9) << i;
        EXPECT_EQ(rows[i].substr(0, rows[i].find(L'\t')), std::to_wstring(i));
        if (rows[i].find(L"\tポスト\tWM_USER+5\t1234\t42\t") != std::wstring::npos) ++posted;
    }
    EXPECT_EQ(posted, 1u);

    // Find (F3 and Shift+F3 after the first search) selects the line; Ctrl+C copies it alone.
    ASSERT_TRUE(w.FindNext(L"1234", true));
    const size_t first = w.SelectedLines().at(0);
    EXPECT_NE(lines.At(first).Text().find(L"1234"), std::wstring::npos);
    SendKeys({VK_CONTROL, 'C'});
    EXPECT_EQ(ui::GetClipboardText(), lines.At(first).Text() + L"\r\n");
    EXPECT_TRUE(w.FindNext(L"WM_USER+5", true));
    const size_t next = w.SelectedLines().at(0);
    EXPECT_GT(next, first);
    SendKeys({VK_SHIFT, VK_F3});
    EXPECT_EQ(w.SelectedLines().at(0), first);
    SendKeys({VK_F3});
    EXPECT_EQ(w.SelectedLines().at(0), next);
    EXPECT_FALSE(w.FindNext(L"no line holds this", true));
    EXPECT_EQ(w.SelectedLines().at(0), next);

    // In the find box Ctrl+A and Ctrl+C are the box's own: its text is copied, not the lines.
    SendKeys({VK_CONTROL, 'F'});
    HWND box = GetFocus();
    ASSERT_NE(box, w.Grid().Hwnd());
    ASSERT_TRUE(IsChild(w.Hwnd(), box));
    SetWindowTextW(box, L"WM_USER");
    SendKeys({VK_CONTROL, 'A'});
    SendKeys({VK_CONTROL, 'C'});
    EXPECT_EQ(ui::GetClipboardText(), L"WM_USER");
    SendKeys({VK_ESCAPE});

    // Saved: UTF-8 with its mark, the copy format for .txt, CSV for .csv.
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring txt = std::wstring(folder) + L"kelvo_messages_test.txt";
    const std::wstring csv = std::wstring(folder) + L"kelvo_messages_test.csv";
    ASSERT_TRUE(SaveAndWait(w, txt));
    EXPECT_EQ(w.Status(), L"保存しました: " + txt);
    EXPECT_EQ(ReadBytes(txt), "\xEF\xBB\xBF" + common::WideToUtf8(all));
    ASSERT_TRUE(SaveAndWait(w, csv));
    const std::string csvBytes = ReadBytes(csv);
    EXPECT_EQ(csvBytes.substr(0, 3 + 11), "\xEF\xBB\xBFNo.,\xE6\x99\x82\xE5\x88\xBB,");
    EXPECT_EQ(std::count(csvBytes.begin(), csvBytes.end(), '\n'),
              static_cast<long>(lines.Size() + 1));
    DeleteFileW(txt.c_str());
    DeleteFileW(csv.c_str());
    const std::wstring nowhere = std::wstring(folder) + L"no such folder\\x.txt";
    ASSERT_TRUE(SaveAndWait(w, nowhere));
    EXPECT_EQ(w.Status().rfind(L"保存できません (エラー 3", 0), 0u)
        << testing::PrintToString(w.Status());
    EXPECT_NE(w.Status().find(nowhere), std::wstring::npos);
}

// A save writes a new file beside the chosen one and replaces it only when the new file is whole:
// a replace that fails (another program holds the old file open without letting it be deleted,
// as editors and scanners do) leaves the old file byte for byte and no other file, and says
// why with the error's code. The save holds its own copy of the lines: lines added or cleared
// while it runs are not in the file. Released, the same save replaces the file with exactly the
// lines' text, in CSV and in the copy format.
TEST_F(MessagesWindowTest, AFailedSaveLeavesTheOldFileWholeAndSaysWhy) {
    tools_.Messages().LogWindow(nullptr);
    ASSERT_NE(tools_.MessagesIfOpen(), nullptr);
    app::MessagesWindow& w = tools_.Messages();
    w.AddEvents(SyntheticEvents(30000));
    const app::MessageLines& lines = w.Lines();
    ASSERT_EQ(lines.Size(), 30000u);
    std::vector<size_t> all(lines.Size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    const std::string csvBytes = "\xEF\xBB\xBF" + common::WideToUtf8(app::LinesAsCsv(lines, all));
    const std::string textBytes = "\xEF\xBB\xBF" + common::WideToUtf8(app::LinesAsText(lines, all));

    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::filesystem::path folder =
        std::filesystem::path(temp) / (L"kelvo_save_" + std::to_wstring(GetCurrentProcessId()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::wstring file = (folder / L"log.csv").wstring();
    const std::wstring text = (folder / L"log.txt").wstring();
    const std::string old = "the user's old file\r\n";
    std::ofstream(folder / L"log.csv", std::ios::binary) << old;
    auto entries = [&] {
        std::vector<std::wstring> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().wstring());
        return names;
    };
    {
        common::UniqueFile holder(CreateFileW(file.c_str(), GENERIC_READ,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(holder) << GetLastError();
        testing_support::FolderWatch watch(folder.wstring());
        ASSERT_TRUE(watch.Started()) << GetLastError();
        ASSERT_TRUE(SaveAndWait(w, file));
        // The save got as far as its new file beside the old one before it failed.
        const std::vector<std::wstring> added = watch.Added();
        ASSERT_EQ(added.size(), 1u) << "no new file was written beside the old one";
        EXPECT_NE(added[0], L"log.csv");
        EXPECT_EQ(w.Status().rfind(L"保存できません (エラー ", 0), 0u)
            << testing::PrintToString(w.Status());
        EXPECT_EQ(w.Status().find(L"(エラー 0"), std::wstring::npos) << "no code";
    }
    EXPECT_EQ(app_testing::ReadBytes(file), old);
    EXPECT_EQ(entries(), std::vector<std::wstring>{L"log.csv"}) << "a temporary file is left";

    // The file holds the lines as they were when the save began; meanwhile the window goes on.
    ASSERT_TRUE(w.SaveTo(file));
    w.AddEvents(SyntheticEvents(10));
    w.FindAction(L"Action_Msg_Clear")->Execute();
    w.AddEvents(SyntheticEvents(5));
    EXPECT_FALSE(w.SaveTo(text)) << "a second save while one runs";
    ASSERT_TRUE(WaitFor([&] { return !w.Saving(); }, 60000));
    EXPECT_EQ(w.Status(), L"保存しました: " + file);
    EXPECT_TRUE(app_testing::ReadBytes(file) == csvBytes) << "the CSV differs";
    EXPECT_EQ(entries(), std::vector<std::wstring>{L"log.csv"});

    // The same lines again, in the copy format.
    w.FindAction(L"Action_Msg_Clear")->Execute();
    w.AddEvents(SyntheticEvents(30000));
    ASSERT_TRUE(SaveAndWait(w, text));
    EXPECT_TRUE(app_testing::ReadBytes(text) == textBytes) << "the text differs";
    std::filesystem::remove_all(folder);
}

// The tool ends with a log running: the hooks go, the target goes on, the settings are written.
TEST_F(MessagesWindowTest, EndingTheToolWithALogRunningStopsItAndSavesTheSettings) {
    Target target(L"KelvoMessagesWindowEnd");
    ASSERT_NE(target.top, nullptr);
    app::MessagesWindow& w = StartThroughTheCommand(target.top);
    ASSERT_TRUE(w.Logging());
    ASSERT_TRUE(Marker(target.top, w, 0));
    w.FindAction(L"Action_Msg_Group_paint")->Execute();
    w.SetLineLimit(5000);  // as an INI may give it: none of the menu's choices
    for (const wchar_t* name : {L"Action_Msg_Limit_1000", L"Action_Msg_Limit_10000",
                                L"Action_Msg_Limit_100000", L"Action_Msg_Limit_1000000"})
        EXPECT_FALSE(w.FindAction(name)->Checked()) << testing::PrintToString(name);
    Close();
    tools_.FreeMessages();
    EXPECT_EQ(tools_.MessagesIfOpen(), nullptr);
    EXPECT_EQ(Send(target.top, WM_USER + 5, 2, 3), 5);
    const std::string ini = app_testing::ReadBytes(app_testing::IniPath());
    for (const char* key :
         {"App_TOOL_Messages_Left=", "App_TOOL_Messages_Dpi=", "[Messages]",
          "Width_Message=", "Group_paint=0", "Group_window=1", "LineLimit=5000", "Children=0"})
        EXPECT_NE(ini.find(key), std::string::npos) << key << "\n" << ini;
}

}  // namespace

namespace {

// A target that goes away ends the log; the window says so in its caption and its status line,
// without a dialog. F4 frames the window of the selected line.
TEST_F(MessagesWindowTest, AGoneTargetStopsTheLogAndSaysSoInTheWindow) {
    auto target = std::make_unique<Target>(L"KelvoMessagesWindowGone");
    ASSERT_NE(target->top, nullptr);
    app::MessagesWindow& w = StartThroughTheCommand(target->top);
    ASSERT_TRUE(w.Logging());
    ASSERT_TRUE(Marker(target->top, w, 0));
    ASSERT_TRUE(w.FindNext(L"WM_USER+5", true));
    SetForegroundWindow(w.Hwnd());
    SetFocus(w.Grid().Hwnd());
    SendKeys({VK_F4});
    EXPECT_TRUE(w.Highlight().FrameShowing());

    PostMessageW(target->top, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !w.Logging(); }));
    EXPECT_EQ(w.Status(), capture::kLogWindowGone);
    EXPECT_NE(w.Caption().find(std::wstring(L" - ") + capture::kLogWindowGone + L" "),
              std::wstring::npos)
        << testing::PrintToString(w.Caption());
    // Started again on the gone window: refused in the window, nothing blocks.
    w.StartLog();
    EXPECT_FALSE(w.Logging());
    EXPECT_EQ(w.Status(), capture::kLogWindowGone);
    // Its own window cannot be logged: said the same way.
    tools_.Messages().LogWindow(window_->Hwnd());
    EXPECT_FALSE(w.Logging());
    EXPECT_EQ(w.Status(), capture::kLogOwnProcess);
    EXPECT_EQ(w.Grid().RowCount(), 1);  // a new target starts with no lines
}

// On a monitor of twice the density the rows, the font and the columns are twice as large.
TEST_F(MessagesWindowTest, AtTwiceTheDensityRowsAndColumnsAreTwiceAsLarge) {
    Open();
    tools_.Messages().LogWindow(nullptr);
    ASSERT_NE(tools_.MessagesIfOpen(), nullptr);
    app::MessagesWindow& w = tools_.Messages();
    const int dpi = w.Dpi();
    const int row = w.Grid().DefaultRowHeight();
    const int column = w.Grid().ColWidth(6);
    const int font = std::abs(w.Grid().GetFont().Height());
    RECT bounds = w.BoundsRect();
    RECT suggested{bounds.left, bounds.top, bounds.left + 2 * (bounds.right - bounds.left),
                   bounds.top + 2 * (bounds.bottom - bounds.top)};
    SendMessageW(w.Hwnd(), ui::kWmDpiChanged, MAKEWPARAM(dpi * 2, dpi * 2),
                 reinterpret_cast<LPARAM>(&suggested));
    Pump();
    EXPECT_EQ(w.Dpi(), dpi * 2);
    EXPECT_NEAR(w.Grid().DefaultRowHeight(), 2 * row, 1);
    EXPECT_NEAR(w.Grid().ColWidth(6), 2 * column, 1);
    EXPECT_NEAR(std::abs(w.Grid().GetFont().Height()), 2 * font, 1);
}

}  // namespace

namespace {

// The window's keys in the settings file are brought into their ranges as every setting is.
TEST_F(MessagesWindowTest, SettingsOutsideTheirRangesAreBroughtIntoThem) {
    const struct {
        const char* limit;
        size_t kept;
    } limits[] = {{"5", 1000},
                  {"250000", 250000},
                  {"2000000", 1000000},
                  {"99999999999", 100000},
                  {"", 100000}};
    for (const auto& limit : limits) {
        app_testing::WriteIni(std::string("[Messages]\r\nLineLimit=") + limit.limit +
                              "\r\nWidth_Number=-3\r\nWidth_Content=99999999\r\n"
                              "Width_Kind=200\r\nGroup_paint=off\r\nGroup_timer=0\r\n"
                              "Group_user=yes\r\nChildren=1\r\n"
                              "[Bounds]\r\nApp_TOOL_Messages_Dpi=192\r\n");
        tools_.Messages().LogWindow(nullptr);
        ASSERT_NE(tools_.MessagesIfOpen(), nullptr);
        app::MessagesWindow& w = tools_.Messages();
        EXPECT_EQ(w.Lines().Limit(), limit.kept) << limit.limit;
        const int dpi = w.Dpi();
        EXPECT_EQ(w.Grid().ColWidth(1), ui::ScaleBetween(10, 96, dpi));
        EXPECT_EQ(w.Grid().ColWidth(9), GetSystemMetrics(SM_CXVIRTUALSCREEN));
        EXPECT_EQ(w.Grid().ColWidth(5), ui::ScaleBetween(100, 96, dpi));  // 200 at 192 DPI
        EXPECT_FALSE(w.GroupShown(capture::MessageGroup::Paint));
        EXPECT_FALSE(w.GroupShown(capture::MessageGroup::Timer));
        EXPECT_TRUE(w.GroupShown(capture::MessageGroup::RegisteredUser));
        EXPECT_TRUE(w.GroupShown(capture::MessageGroup::Keyboard));
        EXPECT_TRUE(w.FindAction(L"Action_Msg_Children")->Checked());
        tools_.FreeMessages();
        // Written back in range.
        const std::string ini = app_testing::ReadBytes(app_testing::IniPath());
        EXPECT_NE(ini.find("LineLimit=" + std::to_string(limit.kept)), std::string::npos) << ini;
        EXPECT_NE(ini.find("Group_paint=0"), std::string::npos) << ini;
    }
}

}  // namespace

namespace {

// The main window's command: in its table and in its menu after the properties command.
TEST_F(MessagesWindowTest, TheCommandIsInTheMainWindowsTableAndMenu) {
    Open();
    ui::Action& action = Action(app::MainAction::Messages);
    EXPECT_EQ(action.Caption(), L"メッセージを記録(&M)");
    EXPECT_EQ(action.Hint(), L"選択したウィンドウのメッセージを記録します");
    EXPECT_EQ(action.GetShortCut().ToText(), L"Ctrl+M");
    EXPECT_EQ(action.Category(), L"ウィンドウ");
    const auto& items = window_->MainMenu().Items();
    const auto at = std::find_if(items.begin(), items.end(),
                                 [&](const auto& item) { return item->GetAction() == &action; });
    ASSERT_NE(at, items.end());
    ASSERT_NE(at, items.begin());
    EXPECT_EQ((*(at - 1))->GetAction(), &window_->ActionOf(app::MainAction::Properties));
}

}  // namespace
