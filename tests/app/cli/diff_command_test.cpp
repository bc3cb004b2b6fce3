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
