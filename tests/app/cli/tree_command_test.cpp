// The command line's tree dump inside this process, over real windows under Wine: which tree,
// its text and JSON forms, the exit codes and messages, and that it leaves no trace: no window,
// no settings file, no clipboard change.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/cli/tree_dump.h"
#include "app/cli/tree_options.h"
#include "capture/window_facts.h"
#include "common/text.h"
#include "tests/app/cli/dump_util.h"
#include "ui/clipboard.h"

namespace {

using namespace dump_testing;

class TreeCommandTest : public testing::Test {
  protected:
    // The main window's tests in this program may have left fast text off.
    void SetUp() override { capture::Options().fastText = true; }
    DumpRun At(POINT pt, std::vector<std::wstring> more = {}) {
        std::vector<std::wstring> args = {L"--tree", L"--at", PointText(pt)};
        args.insert(args.end(), more.begin(), more.end());
        return RunArgs(args);
    }
    DumpWindows windows_;
};

TEST_F(TreeCommandTest, TextAtAPointMarksTheWindowUnderIt) {
    const DumpRun run = At(DumpWindows::kLeaf);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_GE(run.out.size(), 3u);
    EXPECT_NE(run.out.substr(0, 3), "\xEF\xBB\xBF") << "no byte order mark";
    const std::vector<TreeLine> lines = ParseTree(run.out);
    ASSERT_EQ(lines.size(), 5u) << run.out;
    const std::vector<std::pair<int, char>> depthAndMark = {
        {0, ' '}, {1, ' '}, {1, ' '}, {2, '*'}, {1, '-'}};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].row, static_cast<int>(i) + 1);
        EXPECT_EQ(lines[i].depth, depthAndMark[i].first) << i;
        EXPECT_EQ(lines[i].mark, depthAndMark[i].second) << i;
        EXPECT_EQ(lines[i].indent, static_cast<size_t>(depthAndMark[i].first)) << i;
    }
    EXPECT_EQ(lines[1].cls, "ListBox");
    long long handle = 0;
    std::string text;
    ASSERT_TRUE(HandleAndText(lines[0].rest, handle, text)) << lines[0].rest;
    EXPECT_EQ(text, "Dump Fixture ツリー") << "UTF-8 on the way out";
    ASSERT_TRUE(HandleAndText(lines[3].rest, handle, text)) << lines[3].rest;
    EXPECT_EQ(handle, std::stoll(Decimal(windows_.leaf())));
    EXPECT_EQ(text, "Leaf \"quoted\"");
    EXPECT_NE(lines[3].rest.find(" (10,10 100x50) (100x50) (370,220) (370,220,470,270) 103 "),
              std::string::npos)
        << lines[3].rest;
}

TEST_F(TreeCommandTest, HandleAndTitleGiveTheSameTreeAsThePoint) {
    const DumpRun atPoint = At(DumpWindows::kLeaf);
    ASSERT_EQ(atPoint.exitCode, 0);
    const std::wstring at = PointText(DumpWindows::kLeaf);
    wchar_t hex[16];
    swprintf(hex, 16, L"0x%X", static_cast<unsigned>(reinterpret_cast<uintptr_t>(windows_.top())));
    for (const std::vector<std::wstring>& args : std::vector<std::vector<std::wstring>>{
             {L"--tree", L"--hwnd", Decimal(windows_.leaf()), L"--at", at},
             {L"--tree", L"--hwnd", hex, L"--at", at},
             {L"--tree", L"--title", L"Fixture ツリ", L"--at", at}}) {
        const DumpRun run = RunArgs(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, atPoint.out) << common::WideToUtf8(args[2]);
    }
    // Without --at the marks look at the cursor, as the main window's do.
    SetCursorPos(DumpWindows::kLeaf.x, DumpWindows::kLeaf.y);
    EXPECT_EQ(RunArgs({L"--tree", L"--hwnd", Decimal(windows_.branch())}).out, atPoint.out);
    EXPECT_EQ(RunArgs({L"--tree"}).out, atPoint.out) << "the tree under the cursor";
}

TEST_F(TreeCommandTest, NoMatchingWindowGivesExitCodeOneAndOneLine) {
    HWND gone = testing_support::CreateTestWindow({.rect = {0, 0, 10, 10}}).release();
    DestroyWindow(gone);
    const auto bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(gone));
    char hex[16];
    snprintf(hex, sizeof hex, "0x%08X", bits);
    const struct {
        std::vector<std::wstring> args;
        std::string error;
    } cases[] = {
        {{L"--tree", L"--hwnd", Decimal(gone)},
         std::string("Kelvo: no window with the handle ") + hex + " (" +
             std::to_string(static_cast<int32_t>(bits)) + ")\r\n"},
        {{L"--tree", L"--title", L"no such title anywhere"},
         "Kelvo: no visible top-level window whose title contains \"no such title anywhere\"\r\n"},
        {{L"--tree", L"--at", L"-30000,-30000"}, "Kelvo: no window at -30000,-30000\r\n"},
    };
    for (const auto& c : cases) {
        const DumpRun run = RunArgs(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.error;
        EXPECT_EQ(run.err, c.error);
        EXPECT_EQ(run.out, "");
    }
    // An invisible window's title is no match either.
    EXPECT_EQ(RunArgs({L"--tree", L"--title", L"Hidden"}).exitCode, 1);
}

// In a console the title shows the running command line, and a terminal's window may show that
// title too: such a window is never the one asked for.
TEST_F(TreeCommandTest, TitleSearchPassesOverAWindowShowingTheConsolesTitle) {
    const std::wstring commandLine = L"cmd.exe - Kelvo --tree --title \"Dump Fixture\"";
    common::UniqueWindow terminal = testing_support::CreateTestWindow(
        {.rect = {600, 600, 700, 700}, .text = commandLine, .exStyle = WS_EX_TOPMOST});
    testing_support::PumpMessages();
    EXPECT_EQ(app::FindTopWindowByTitle(L"Dump Fixture", L""), terminal.get()) << "the frontmost";
    EXPECT_EQ(app::FindTopWindowByTitle(L"Dump Fixture", commandLine), windows_.top());
    EXPECT_EQ(app::FindTopWindowByTitle(L"Dump Fixture", L"another title"), terminal.get());
}

TEST_F(TreeCommandTest, BadArgumentsGiveTheUsageOnStandardErrorAndHelpOnOutput) {
    const std::string usage = common::WideToUtf8(app::TreeUsage());
    DumpRun run = RunArgs({L"--tree", L"--bogus"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "Kelvo: unknown option: --bogus\r\n" + usage);
    EXPECT_EQ(run.out, "");
    run = RunArgs({L"--tree", L"--at", L"12x34"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.substr(0, 30), "Kelvo: malformed point for --a");
    run = RunArgs({L"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, usage);
    EXPECT_EQ(run.err, "");
}

TEST_F(TreeCommandTest, JsonAgreesWithTheTextRowByRow) {
    const DumpRun text = At(DumpWindows::kLeaf);
    const DumpRun json = At(DumpWindows::kLeaf, {L"--format", L"json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const nlohmann::json doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc["point"]["x"], DumpWindows::kLeaf.x);
    EXPECT_EQ(doc["point"]["y"], DumpWindows::kLeaf.y);
    const std::string exe = doc["exe"];
    EXPECT_NE(exe.find("test_tree_command.exe"), std::string::npos) << exe;
    EXPECT_EQ(doc["filter"], "all");
    EXPECT_FALSE(doc.contains("api"));
    const std::vector<TreeLine> lines = ParseTree(text.out);
    ASSERT_EQ(doc["rows"].size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const nlohmann::json& row = doc["rows"][i];
        long long handle = 0;
        std::string quoted;
        ASSERT_TRUE(HandleAndText(lines[i].rest, handle, quoted));
        EXPECT_EQ(row["row"], lines[i].row);
        EXPECT_EQ(row["depth"], lines[i].depth);
        EXPECT_EQ(row["class"], lines[i].cls);
        EXPECT_EQ(row["handle"], handle);
        EXPECT_EQ(row["text"], quoted);
        EXPECT_EQ(row["frontmost"], lines[i].mark == '*') << i;
        EXPECT_EQ(row["invisible"], lines[i].mark == '-') << i;
        EXPECT_FALSE(row.contains("api"));
    }
    const nlohmann::json& leaf = doc["rows"][3];
    EXPECT_EQ(leaf["windowBounds"],
              nlohmann::json::parse(R"({"left":10,"top":10,"width":100,"height":50})"));
    EXPECT_EQ(leaf["clientSize"], nlohmann::json::parse(R"({"width":100,"height":50})"));
    EXPECT_EQ(leaf["clientOrigin"], nlohmann::json::parse(R"({"x":370,"y":220})"));
    EXPECT_EQ(leaf["rect"],
              nlohmann::json::parse(R"({"left":370,"top":220,"right":470,"bottom":270})"));
    EXPECT_EQ(leaf["controlId"], 103);
    EXPECT_EQ(leaf["unicode"], true);
    EXPECT_EQ(leaf["visible"], true);
    EXPECT_EQ(leaf["enabled"], true);
    EXPECT_EQ(leaf["outsideCursor"], false);
    EXPECT_EQ(doc["rows"][1]["outsideCursor"], true) << "the list box is away from the point";
    EXPECT_EQ(doc["rows"][4]["visible"], false);
}

TEST_F(TreeCommandTest, ApiTestFillsEveryRow) {
    const DumpRun run = At(DumpWindows::kLeaf, {L"--api", L"GetParent"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<TreeLine> lines = ParseTree(run.out);
    ASSERT_EQ(lines.size(), 5u);
    const auto bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(windows_.branch()));
    const std::string branch = common::WideToUtf8(
        common::FormatW(L" 0x%08X %d KelvoTestPlain \"Branch\"", bits, static_cast<int32_t>(bits)));
    EXPECT_TRUE(lines[3].rest.ends_with(branch)) << lines[3].rest;
    EXPECT_TRUE(lines[0].rest.ends_with(" 0x00000000 0 ウィンドウハンドルが無効です"))
        << lines[0].rest;

    const DumpRun json = At(DumpWindows::kLeaf, {L"--api", L"GetAncestor:1", L"--format=json"});
    const nlohmann::json doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc["api"]["name"], "GetAncestor");
    EXPECT_EQ(doc["api"]["choice"], 1);
    EXPECT_EQ(doc["api"]["parameter"], "gaFlags: GA_ROOT");
    for (const nlohmann::json& row : doc["rows"]) {
        const std::string api = row["api"];
        EXPECT_NE(api.find("\"Dump Fixture ツリー\""), std::string::npos) << api;
    }
}

TEST_F(TreeCommandTest, SlowTextAsksByMessageAndLeavesFastTextAsItWas) {
    ASSERT_TRUE(capture::Options().fastText);
    long long handle = 0;
    std::string text;
    ASSERT_TRUE(HandleAndText(ParseTree(At(DumpWindows::kLeaf).out)[1].rest, handle, text));
    EXPECT_EQ(text, "");
    ASSERT_TRUE(HandleAndText(ParseTree(At(DumpWindows::kLeaf, {L"--slow-text"}).out)[1].rest,
                              handle, text));
    EXPECT_EQ(text, "beta") << "the list box's selected item";
    EXPECT_TRUE(capture::Options().fastText);
}

TEST_F(TreeCommandTest, FiltersAndColumnsAsTheMainWindowHasThem) {
    const auto classesAndTexts = [](const DumpRun& run) {
        std::vector<std::string> texts;
        for (const TreeLine& line : ParseTree(run.out)) {
            long long handle = 0;
            std::string text;
            texts.push_back(HandleAndText(line.rest, handle, text) ? text : line.cls);
        }
        return texts;
    };
    using Texts = std::vector<std::string>;
    EXPECT_EQ(classesAndTexts(At(DumpWindows::kLeaf, {L"--filter", L"under"})),
              (Texts{"Dump Fixture ツリー", "Branch", "Leaf \"quoted\""}));
    EXPECT_EQ(classesAndTexts(At(DumpWindows::kHidden, {L"--filter", L"under"})),
              (Texts{"Dump Fixture ツリー", "Hidden"}));
    EXPECT_EQ(classesAndTexts(At(DumpWindows::kHidden, {L"--filter", L"visible"})),
              (Texts{"Dump Fixture ツリー"}));

    const DumpRun run = At(DumpWindows::kLeaf, {L"--columns", L"Control-ID,Handle"});
    const std::vector<TreeLine> lines = ParseTree(run.out);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3].rest,
              common::WideToUtf8(L" " + app::HandleCellText(windows_.leaf()) + L" 103"));
    const nlohmann::json doc = nlohmann::json::parse(
        At(DumpWindows::kLeaf, {L"--columns=Rect", L"--format", L"json"}).out);
    std::vector<std::string> keys;
    for (auto it = doc["rows"][3].begin(); it != doc["rows"][3].end(); ++it)
        keys.push_back(it.key());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"class", "depth", "frontmost", "invisible", "match",
                                              "outsideCursor", "rect", "row"}));
    // What matching needs is there whatever the columns.
    EXPECT_EQ(doc["rows"][3]["match"],
              nlohmann::json::parse(R"({"realClass":"KelvoTestPlain","controlId":103})"));
}

// Counts the windows this thread creates while it is installed.
class WindowCreationWatch {
  public:
    WindowCreationWatch() : hook_(SetWindowsHookExW(WH_CBT, Proc, nullptr, GetCurrentThreadId())) {
        created_ = 0;
    }
    ~WindowCreationWatch() { UnhookWindowsHookEx(hook_); }
    int Created() const { return created_; }

  private:
    static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND) ++created_;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline int created_ = 0;
    HHOOK hook_;
};

TEST_F(TreeCommandTest, LeavesNoWindowNoSettingsFileAndTheClipboardAlone) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::filesystem::path ini = std::filesystem::path(self).replace_extension(L".ini");
    std::filesystem::remove(ini);
    ui::SetClipboardText(L"the user's clipboard");
    const DWORD sequence = GetClipboardSequenceNumber();

    WindowCreationWatch watch;
    const std::wstring at = PointText(DumpWindows::kLeaf);
    for (const std::vector<std::wstring>& args : std::vector<std::vector<std::wstring>>{
             {L"--tree", L"--at", at},
             {L"--tree", L"--at", at, L"--format", L"json", L"--api", L"CB_GETLBTEXT"},
             {L"--tree", L"--title", L"Dump Fixture", L"--slow-text"},
             {L"--tree", L"--hwnd", L"0x1"},
             {L"--tree", L"--bogus"},
             {L"--help"}}) {
        RunArgs(args);
    }
    EXPECT_EQ(watch.Created(), 0);
    EXPECT_FALSE(std::filesystem::exists(ini));
    EXPECT_EQ(GetClipboardSequenceNumber(), sequence);
    EXPECT_EQ(ui::GetClipboardText(), L"the user's clipboard");
    // The watch does see a window being made.
    testing_support::CreateTestWindow({.rect = {0, 0, 10, 10}});
    EXPECT_EQ(watch.Created(), 1);
}

}  // namespace

namespace {

// A window title cannot steer the terminal that shows the text form or split its row: its control
// characters arrive as visible marks, and the JSON form holds the raw title, escaped.
TEST(TreeCommandControls, ATitleWithAnEscapeSequenceShowsAsMarks) {
    capture::Options().fastText = true;
    const std::wstring title = L"Hostile \x1B]52;c;ZXZpbA==\x07 title\x1B[2J\u2028row 2\x85\x9B";
    const HWND hwnd = CreateWindowExW(0, L"STATIC", title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                      40, 40, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr) << GetLastError();
    const DumpRun text = RunArgs({L"--tree", L"--title", L"Hostile "});
    const DumpRun json = RunArgs({L"--tree", L"--title", L"Hostile ", L"--format", L"json"});
    DestroyWindow(hwnd);
    ASSERT_EQ(text.exitCode, 0) << text.err;
    ASSERT_EQ(json.exitCode, 0) << json.err;
    for (const std::string* out : {&text.out, &json.out}) {
        for (const char bad : {'\x1B', '\x07', '\x7F'})
            EXPECT_EQ(out->find(bad), std::string::npos) << *out;
        for (const char* bad : {"\xE2\x80\xA8", "\xC2\x85", "\xC2\x9B"})
            EXPECT_EQ(out->find(bad), std::string::npos) << *out;
    }
    const std::vector<TreeLine> lines = ParseTree(text.out);
    ASSERT_EQ(lines.size(), 1u) << text.out;
    EXPECT_NE(
        lines[0].rest.find(common::WideToUtf8(L"Hostile \u241B]52;c;ZXZpbA==\u2407 title\u241B[2J"
                                              L"\u21B5row 2\u21B5\u2426")),
        std::string::npos)
        << lines[0].rest;
    const nlohmann::json doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc["rows"][0]["text"], common::WideToUtf8(title));
}

}  // namespace
