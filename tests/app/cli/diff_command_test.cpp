// `Kelvo --diff` inside this process over real windows under Wine: a tree saved as JSON, the
// windows changed, the comparison's lines, JSON and exit codes, and the bad files and
// arguments it refuses.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/cli/diff_command.h"
#include "capture/window_facts.h"
#include "common/text.h"
#include "tests/app/cli/dump_util.h"
#include "winsys/fake_winsys.h"

namespace {

using namespace dump_testing;

class DiffCommandTest : public testing::Test {
  protected:
    void SetUp() override {
        capture::Options().fastText = true;
        file_ = std::filesystem::temp_directory_path() /
                ("kelvo-diff-" + std::to_string(GetCurrentProcessId()) + ".json");
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
    }
    // Saves the tree at the leaf as `--tree --format json` prints it.
    std::string Save() {
        const DumpRun run =
            RunArgs({L"--tree", L"--at", PointText(DumpWindows::kLeaf), L"--format", L"json"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        Write(run.out);
        return run.out;
    }
    void Write(const std::string& bytes) { std::ofstream(file_, std::ios::binary) << bytes; }
    DumpRun Diff(std::vector<std::wstring> more = {}) {
        std::vector<std::wstring> args = {L"--diff", file_.wstring(), L"--at",
                                          PointText(DumpWindows::kLeaf)};
        args.insert(args.end(), more.begin(), more.end());
        return RunArgs(args);
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
        return lines;
    }

    DumpWindows windows_;
    std::filesystem::path file_;
};

TEST_F(DiffCommandTest, OneTextChangedAndOneButtonAddedGiveOnePlusAndOneTildeLine) {
    Save();
    EXPECT_EQ(Diff().exitCode, 0) << "nothing changed yet";
    SetWindowTextW(windows_.leaf(), L"Leaf changed");
    common::UniqueWindow added = testing_support::CreateTestWindow({.parent = windows_.top(),
                                                                    .rect = {10, 220, 90, 250},
                                                                    .text = L"Added",
                                                                    .className = L"BUTTON",
                                                                    .id = 105});
    testing_support::PumpMessages();
    const DumpRun run = Diff();
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_EQ(lines[0].substr(0, 2), "+ ") << lines[0];
    EXPECT_NE(lines[0].find(" 1 Button [105] \"Added\""), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1],
              "~ 4 2 KelvoTestPlain [103] \"Leaf changed\" Text: \"Leaf \"quoted\"\" -> "
              "\"Leaf changed\"");

    const DumpRun json = Diff({L"--format", L"json"});
    EXPECT_EQ(json.exitCode, 3);
    const nlohmann::json doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc["equal"], false);
    ASSERT_EQ(doc["added"].size(), 1u);
    EXPECT_EQ(doc["added"][0]["controlId"], 105);
    EXPECT_EQ(doc["added"][0]["realClass"], "Button");
    EXPECT_EQ(doc["removed"].size(), 0u);
    ASSERT_EQ(doc["changed"].size(), 1u);
    EXPECT_EQ(doc["changed"][0]["controlId"], 103);
    EXPECT_EQ(
        doc["changed"][0]["cells"],
        nlohmann::json::parse(R"({"Text":{"before":"Leaf \"quoted\"","after":"Leaf changed"}})"));

    // The button goes again and the leaf gets a new place: one row back, one cell moved.
    added.reset();
    SetWindowTextW(windows_.leaf(), L"Leaf \"quoted\"");
    SetWindowPos(windows_.leaf(), nullptr, 20, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    testing_support::PumpMessages();
    const DumpRun moved = Diff();
    EXPECT_EQ(moved.exitCode, 3);
    const std::vector<std::string> movedLines = Lines(moved.out);
    ASSERT_EQ(movedLines.size(), 1u) << moved.out;
    EXPECT_NE(movedLines[0].find("WindowSize: 10,10,100,50 -> 20,10,100,50; ClientOrigin: "
                                 "370,220 -> 380,220; Rect: 370,220,470,270 -> 380,220,480,270"),
              std::string::npos)
        << movedLines[0];
    EXPECT_EQ(Diff({L"--ignore", L"WindowSize,clientorigin,RECT"}).exitCode, 0);
}

TEST_F(DiffCommandTest, AVanishedRowIsPrintedWithItsRowInTheFile) {
    Save();
    DestroyWindow(windows_.list());
    testing_support::PumpMessages();
    const DumpRun run = Diff();
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{"- 2 1 ListBox [101] \"\""}));
}

// A tree from another run: every handle differs, which --ignore Handle leaves out.
TEST_F(DiffCommandTest, HandlesOfAnotherRunDifferUnlessIgnored) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(Save());
    for (auto& row : doc["rows"]) row["handle"] = row["handle"].get<int64_t>() + 4;
    Write(doc.dump());
    const DumpRun run = Diff();
    EXPECT_EQ(run.exitCode, 3);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 5u) << run.out;
    for (const std::string& line : lines) EXPECT_NE(line.find(" Handle: "), std::string::npos);
    const DumpRun ignored = Diff({L"--ignore", L"Handle"});
    EXPECT_EQ(ignored.exitCode, 0) << ignored.out;
    EXPECT_EQ(ignored.out, "");
}

// A file saved with fewer columns compares only those; one without "match" (an older file)
// matches by its class and control ID.
TEST_F(DiffCommandTest, ASnapshotWithFewerColumnsComparesThoseOnly) {
    const DumpRun run = RunArgs({L"--tree", L"--at", PointText(DumpWindows::kLeaf), L"--format",
                                 L"json", L"--columns", L"Text,Control-ID"});
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(run.out);
    for (auto& row : doc["rows"]) row.erase("match");
    Write(doc.dump());
    SetWindowPos(windows_.leaf(), nullptr, 20, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    testing_support::PumpMessages();
    EXPECT_EQ(Diff().exitCode, 0) << Diff().out;
    SetWindowTextW(windows_.branch(), L"Branch 2");
    EXPECT_EQ(Lines(Diff().out),
              (std::vector<std::string>{
                  "~ 3 1 KelvoTestPlain [102] \"Branch 2\" Text: \"Branch\" -> \"Branch 2\""}));
}

// The live tree is taken with the filter the file was saved with: a tree saved with "under" (the
// windows under the point, the invisible one too) or "visible" (the visible ones among them) is
// equal to the same windows now; the same file marked "all" gets the rows it left out as added.
TEST_F(DiffCommandTest, TheLiveTreeIsTakenWithTheFilterTheFileWasSavedWith) {
    struct Case {
        const wchar_t* filter;
        POINT at;
        std::vector<std::string> addedIfAll;  // the rows that the filter left out
    } cases[] = {
        {L"under",
         DumpWindows::kHidden,
         {"+ 2 1 ListBox [101] \"\"", "+ 3 1 KelvoTestPlain [102] \"Branch\"",
          "+ 4 2 KelvoTestPlain [103] \"Leaf \"quoted\"\""}},
        {L"visible",
         DumpWindows::kLeaf,
         {"+ 2 1 ListBox [101] \"\"", "+ 5 1 KelvoTestPlain [104] \"Hidden\""}},
    };
    for (const Case& c : cases) {
        const std::string name = common::WideToUtf8(c.filter);
        const DumpRun saved = RunArgs(
            {L"--tree", L"--at", PointText(c.at), L"--format", L"json", L"--filter", c.filter});
        ASSERT_EQ(saved.exitCode, 0) << saved.err;
        Write(saved.out);
        const std::vector<std::wstring> diff = {L"--diff", file_.wstring(), L"--at",
                                                PointText(c.at)};
        const DumpRun same = RunArgs(diff);
        EXPECT_EQ(same.exitCode, 0) << name << "\n" << same.out;
        EXPECT_EQ(same.out, "") << name;
        nlohmann::ordered_json doc = nlohmann::ordered_json::parse(saved.out);
        doc["filter"] = "all";
        Write(doc.dump());
        const DumpRun all = RunArgs(diff);
        EXPECT_EQ(all.exitCode, 3) << name;
        EXPECT_EQ(Lines(all.out), c.addedIfAll) << name;
    }
}

// The JSON form places every row: a vanished row by its row in the file and the live row it
// would stand before, a changed row by its live row and its row in the file.
TEST_F(DiffCommandTest, JsonGivesTheLiveAndTheFileRowsOfVanishedAndChangedRows) {
    Save();  // top 1, list 2, branch 3 > leaf 4, hidden 5
    DestroyWindow(windows_.branch());
    SetWindowTextW(GetDlgItem(windows_.top(), 104), L"Hidden 2");
    testing_support::PumpMessages();
    const DumpRun run = Diff({L"--format", L"json"});  // now top 1, list 2, hidden 3
    EXPECT_EQ(run.exitCode, 3) << run.err;
    const nlohmann::json doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["added"], nlohmann::json::array());
    const nlohmann::json removed = nlohmann::json::parse(R"([
        {"row": 3, "depth": 1, "class": "KelvoTestPlain", "realClass": "KelvoTestPlain",
         "controlId": 102, "text": "Branch", "beforeLiveRow": 3},
        {"row": 4, "depth": 2, "class": "KelvoTestPlain", "realClass": "KelvoTestPlain",
         "controlId": 103, "text": "Leaf \"quoted\"", "beforeLiveRow": 3}])");
    EXPECT_EQ(doc["removed"], removed) << doc["removed"].dump();
    const nlohmann::json changed = nlohmann::json::parse(R"([
        {"row": 3, "depth": 1, "class": "KelvoTestPlain", "realClass": "KelvoTestPlain",
         "controlId": 104, "text": "Hidden 2", "snapshotRow": 5,
         "cells": {"Text": {"before": "Hidden", "after": "Hidden 2"}}}])");
    EXPECT_EQ(doc["changed"], changed) << doc["changed"].dump();

    // A vanished last row stands one past the live tree's last row.
    DestroyWindow(GetDlgItem(windows_.top(), 104));
    testing_support::PumpMessages();
    const nlohmann::json last = nlohmann::json::parse(Diff({L"--format", L"json"}).out);
    ASSERT_EQ(last["removed"].size(), 3u) << last.dump();
    EXPECT_EQ(last["removed"][2]["row"], 5);
    EXPECT_EQ(last["removed"][2]["beforeLiveRow"], 3);
}

// A superclassed control whose class name changes from run to run, as a framework names its
// controls anew in every run (WindowsForms10.EDIT.app.0.2bf8098_r6_ad1 and the like), matches
// by its real class: the saved tree holds the real class beside the class name, and the row of
// the other run is the same row with another class name. On the fake window system, which
// answers RealGetWindowClassW as Windows does; Wine answers a superclass's own name (below).
TEST_F(DiffCommandTest, ASuperclassedControlMatchesByItsRealClassAcrossRuns) {
    const std::wstring at = L"20,20";
    // One run of the program: its form with the edit under this run's class name.
    auto inRun = [&](const wchar_t* editClass, const std::vector<std::wstring>& args) {
        winsys::FakeWindowSystem fake;
        winsys::ScopedWindowSystem guard(fake);
        HWND form = fake.Add({.className = L"Form", .text = L"Form", .rect = {0, 0, 300, 200}});
        fake.Add({.parent = form,
                  .className = editClass,
                  .realClassName = L"Edit",
                  .text = L"Name",
                  .rect = {10, 10, 110, 30},
                  .id = 7});
        return RunArgs(args);
    };
    const DumpRun saved =
        inRun(L"WindowsForms10.EDIT.run1", {L"--tree", L"--at", at, L"--format", L"json"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    const nlohmann::json rows = nlohmann::json::parse(saved.out)["rows"];
    ASSERT_EQ(rows.size(), 2u) << saved.out;
    EXPECT_EQ(rows[1]["class"], "WindowsForms10.EDIT.run1");
    EXPECT_EQ(rows[1]["match"], nlohmann::json::parse(R"({"realClass": "Edit", "controlId": 7})"));
    Write(saved.out);

    const std::vector<std::wstring> diff = {L"--diff", file_.wstring(), L"--at",
                                            at,        L"--ignore",     L"Handle"};
    const DumpRun run = inRun(L"WindowsForms10.EDIT.run2", diff);
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(Lines(run.out),
              (std::vector<std::string>{"~ 2 1 WindowsForms10.EDIT.run2 [7] \"Name\" Class: "
                                        "\"WindowsForms10.EDIT.run1\" -> "
                                        "\"WindowsForms10.EDIT.run2\""}));
    std::vector<std::wstring> withoutClass = diff;
    withoutClass.back() = L"Handle,Class";
    const DumpRun ignored = inRun(L"WindowsForms10.EDIT.run2", withoutClass);
    EXPECT_EQ(ignored.exitCode, 0) << ignored.out;
    EXPECT_EQ(ignored.out, "");
}

// The same with real windows: a class registered from the edit control's under another name in
// each run. The saved real class is what RealGetWindowClassW answers; Windows answers "Edit",
// and the rows match, but Wine 8 answers the superclass's own name, so there the matching part
// is skipped.
TEST_F(DiffCommandTest, ARealSuperclassedEditIsSavedWithTheSystemsRealClass) {
    const wchar_t* const names[] = {L"KelvoEdit.run1", L"KelvoEdit.run2"};
    for (const wchar_t* name : names) {
        WNDCLASSEXW wc{.cbSize = sizeof(wc)};
        ASSERT_TRUE(GetClassInfoExW(nullptr, L"Edit", &wc));
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = name;
        ASSERT_TRUE(RegisterClassExW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS);
    }
    auto edit = [&](const wchar_t* name) {
        return testing_support::CreateTestWindow({.parent = windows_.top(),
                                                  .rect = {10, 220, 150, 245},
                                                  .text = L"Edit",
                                                  .className = name,
                                                  .id = 106});
    };
    common::UniqueWindow first = edit(names[0]);
    testing_support::PumpMessages();
    wchar_t real[256] = L"";
    ASSERT_GT(RealGetWindowClassW(first.get(), real, 256), 0u);
    const nlohmann::json saved = nlohmann::json::parse(Save());
    const nlohmann::json& row = saved["rows"].back();
    EXPECT_EQ(row["class"], "KelvoEdit.run1") << saved.dump();
    EXPECT_EQ(row["match"]["realClass"], common::WideToUtf8(real));
    if (std::wstring(real) != L"Edit")
        GTEST_SKIP() << "RealGetWindowClassW answers the superclass (Wine)";

    first.reset();
    common::UniqueWindow second = edit(names[1]);
    testing_support::PumpMessages();
    const DumpRun run = Diff({L"--ignore", L"Handle,Class"});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out, "");
}

TEST_F(DiffCommandTest, BadFilesAndArgumentsExitWithTwoAndNoWindowWithOne) {
    struct Case {
        std::string content;  // written to the file first; "-" for no file at all
        std::vector<std::wstring> more;
        int exitCode;
        std::string err;  // the start of standard error
    };
    const std::wstring stale = Decimal(reinterpret_cast<HWND>(static_cast<intptr_t>(0x7ff0)));
    const std::string ok = R"({"filter":"all","rows":[{"row":1,"depth":0,"class":"X"}]})";
    const std::string noTree =
        "Kelvo: " + common::WideToUtf8(file_.wstring()) + " is no saved tree: ";
    const std::vector<Case> cases = {
        {"-", {}, 2, "Kelvo: "},
        {"{not json", {}, 2, "Kelvo: "},
        {R"({"point":{}})", {}, 2, "Kelvo: "},
        {R"({"rows":[{"row":1,"class":"X"}]})", {}, 2, "Kelvo: "},
        {R"({"rows":[{"row":1,"depth":-1,"class":"X"}]})", {}, 2, "Kelvo: "},
        {R"({"rows":[{"depth":0,"class":"X","rect":{"left":1}}]})", {}, 2, "Kelvo: "},
        {R"({"filter":"odd","rows":[]})", {}, 2, "Kelvo: "},
        // Nested deeper than any saved tree (65 levels): refused before the parser builds it.
        {std::string(1 << 20, '['), {}, 2, noTree + "nested deeper than 64 levels\r\n"},
        {R"({"rows":[],"x":)" + std::string(64, '[') + std::string(64, ']') + "}",
         {},
         2,
         noTree + "nested deeper than 64 levels\r\n"},
        {ok,
         {L"--ignore", L"Handle,Nothing"},
         2,
         "Kelvo: unknown column for --ignore: \"Nothing\""},
        {ok, {L"--format", L"xml"}, 2, "Kelvo: unknown format"},
        {ok, {L"--bogus"}, 2, "Kelvo: unknown option for --diff: --bogus"},
        {ok, {L"--title", L"x", L"--hwnd", L"1"}, 2, "Kelvo: --hwnd and --title"},
        {ok, {L"--hwnd", stale}, 1, "Kelvo: no window with the handle"},
        // A value that looks like help or like another command is a value: never the usage
        // with 0, which a script reads as "equal".
        {ok,
         {L"--title", L"-h"},
         1,
         "Kelvo: no visible top-level window whose title contains \"-h\""},
        {ok, {L"--title", L"--help"}, 1, "Kelvo: no visible top-level window whose title"},
        {ok, {L"--title", L"--tree"}, 1, "Kelvo: no visible top-level window whose title"},
        {"-", {L"--title", L"/?"}, 2, "Kelvo: "},
        {ok, {L"--title", L""}, 2, "Kelvo: --title needs a text to search for"},
    };
    for (const Case& c : cases) {
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
        if (c.content != "-") Write(c.content);
        std::vector<std::wstring> args = {L"--diff", file_.wstring()};
        args.insert(args.end(), c.more.begin(), c.more.end());
        const DumpRun run = RunArgs(args);
        const std::string shown = c.content.substr(0, 100);  // not the whole of a long file
        EXPECT_EQ(run.exitCode, c.exitCode) << shown << " " << run.err;
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << shown;
        EXPECT_EQ(run.out, "") << shown;
    }
    // The file itself compared with a tree of one window: a top-level row that differs.
    Write(ok);
    const DumpRun run = Diff();
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(Lines(run.out).front().substr(0, 2), "+ ");
    const DumpRun help = RunArgs({L"--help", L"--diff"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: Kelvo --diff FILE", 0), 0u) << help.out;
    // After --diff, --help is the file's name.
    const DumpRun file = RunArgs({L"--diff", L"--help"});
    EXPECT_EQ(file.exitCode, 2);
    EXPECT_EQ(file.err, "Kelvo: --help cannot be read (error 2)\r\n");
}

// A saved tree cut short (a copy that stopped, a full disk): no saved tree, 2, one line.
TEST_F(DiffCommandTest, ATruncatedSnapshotExitsWithTwo) {
    const std::string whole = Save();
    for (const size_t size : {whole.size() / 2, whole.size() - 3, size_t{1}, size_t{0}}) {
        Write(whole.substr(0, size));
        const DumpRun run = Diff();
        EXPECT_EQ(run.exitCode, 2) << size;
        EXPECT_EQ(run.err, "Kelvo: " + common::WideToUtf8(file_.wstring()) +
                               " is no saved tree: not a JSON document\r\n")
            << size;
        EXPECT_EQ(run.out, "");
    }
}

// A file over the bound is refused before it is read: 2 and one line. The real bound (256 MiB)
// with a sparse file; the edges with a small bound, also for a file that is read in more than
// one piece.
TEST_F(DiffCommandTest, ASnapshotOverTheSizeBoundExitsWithTwo) {
    {
        common::UniqueFile file(CreateFileW(file_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        LARGE_INTEGER end{};
        end.QuadPart = static_cast<LONGLONG>(app::kMaxSnapshotBytes) + 1;
        ASSERT_TRUE(SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN));
        ASSERT_TRUE(SetEndOfFile(file.get()));
    }
    const DumpRun run = Diff();
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "Kelvo: " + common::WideToUtf8(file_.wstring()) +
                           " is no saved tree: larger than 256 MiB\r\n");
    EXPECT_EQ(run.out, "");

    const std::string saved = Save();
    const std::vector<std::wstring> args = {L"--diff", file_.wstring(), L"--at",
                                            PointText(DumpWindows::kLeaf)};
    for (const std::string& bytes : {saved, saved + std::string(3 << 20, ' ')}) {
        Write(bytes);
        StringSink out, err, tooLarge;
        EXPECT_EQ(app::RunDiffCommand(args, out, err, bytes.size()), 0) << err.text;
        EXPECT_EQ(app::RunDiffCommand(args, out, tooLarge, bytes.size() - 1), 2);
        EXPECT_EQ(tooLarge.text, "Kelvo: " + common::WideToUtf8(file_.wstring()) +
                                     " is no saved tree: larger than " +
                                     std::to_string(bytes.size() - 1) + " bytes\r\n");
    }
}

// An output that fails unexpectedly while the differences are printed: 1 with one line, never
// the 3 of "different".
TEST_F(DiffCommandTest, AFailureWhileReportingExitsWithOneNotThree) {
    Write(R"({"filter":"all","rows":[{"row":1,"depth":0,"class":"X"}]})");
    class ThrowingSink final : public app::TextSink {
      public:
        bool Write(std::string_view) override { throw std::runtime_error("the pipe broke"); }
    } out;
    StringSink err;
    EXPECT_EQ(app::RunCommandLine(
                  {L"--diff", file_.wstring(), L"--at", PointText(DumpWindows::kLeaf)}, out, err),
              1);
    EXPECT_EQ(err.text, "Kelvo: the pipe broke\r\n");
}

}  // namespace
