// --details on the command line: the properties after the tree in text (of the marked window,
// or of window H with --hwnd H), and a "details" object with the same groups on every JSON row.
#include <gtest/gtest.h>

#include <windows.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "capture/window_facts.h"
#include "tests/app/cli/dump_util.h"

namespace {

using namespace dump_testing;

std::string Hex8(HWND hwnd) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08llX",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hwnd) & 0xFFFFFFFF));
    return buffer;
}

// The tree and the properties text, split at the blank line between them.
struct DetailsText {
    std::string tree;
    std::string properties;
};

DetailsText Split(const std::string& out) {
    const size_t blank = out.find("\r\n\r\n");
    if (blank == std::string::npos) return {out, {}};
    return {out.substr(0, blank + 2), out.substr(blank + 4)};
}

bool HasLine(const std::string& text, const std::string& line) {
    return ("\r\n" + text).find("\r\n" + line + "\r\n") != std::string::npos;
}

class TreeDetailsTest : public testing::Test {
  protected:
    void SetUp() override { capture::Options().fastText = true; }
    DumpWindows windows_;
};

TEST_F(TreeDetailsTest, TextGivesThePropertiesOfTheMarkedWindowAfterABlankLine) {
    const DumpRun plain = RunArgs({L"--tree", L"--at", PointText(DumpWindows::kLeaf)});
    const DumpRun run = RunArgs({L"--tree", L"--at", PointText(DumpWindows::kLeaf), L"--details"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const DetailsText parts = Split(run.out);
    EXPECT_EQ(parts.tree, plain.out) << "the tree itself is unchanged";
    EXPECT_EQ(ParseTree(parts.tree).size(), 5u);
    const std::string& p = parts.properties;
    EXPECT_EQ(p.substr(0, 10), "[Window]\r\n") << p;
    const std::string leaf = Hex8(windows_.leaf());
    EXPECT_TRUE(HasLine(
        p, "Handle\t" + leaf + " (" +
               std::to_string(static_cast<int32_t>(reinterpret_cast<uintptr_t>(windows_.leaf()))) +
               ")"))
        << p;
    EXPECT_TRUE(HasLine(p, "Text\tLeaf \"quoted\"")) << p;
    EXPECT_TRUE(HasLine(p, "Control ID\t103 (0x67)")) << p;
    EXPECT_TRUE(HasLine(p, "Parent\t" + Hex8(windows_.branch()) + " KelvoTestPlain")) << p;
    EXPECT_TRUE(HasLine(p, "Window rectangle\t370, 220, 470, 270 (100 × 50)")) << p;
    EXPECT_TRUE(HasLine(p, "Process ID\t" + std::to_string(GetCurrentProcessId()))) << p;
    for (const char* heading :
         {"[Styles]", "[Class]", "[Process and thread]", "[DPI]", "[Properties]", "[Scroll bars]"})
        EXPECT_TRUE(HasLine(p, heading)) << heading;
}

TEST_F(TreeDetailsTest, HwndGivesThatWindowsPropertiesNotTheMarkedOnes) {
    const DumpRun run = RunArgs({L"--tree", L"--hwnd", Decimal(windows_.list()), L"--at",
                                 PointText(DumpWindows::kLeaf), L"--details"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string p = Split(run.out).properties;
    EXPECT_TRUE(HasLine(p, "Real class\tListBox")) << p;
    EXPECT_TRUE(HasLine(p, "Control ID\t101 (0x65)")) << p;
    EXPECT_NE(p.find("GWL_STYLE\t0x"), std::string::npos);
    EXPECT_NE(p.find("WS_BORDER"), std::string::npos) << p;
}

TEST_F(TreeDetailsTest, JsonRowsCarryTheSameGroupsAndNames) {
    const DumpRun run = RunArgs(
        {L"--tree", L"--at", PointText(DumpWindows::kLeaf), L"--format", L"json", L"--details"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // In the order written: the sections as the text form has them.
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(run.out);
    const DumpRun text = RunArgs({L"--tree", L"--hwnd", Decimal(windows_.leaf()), L"--at",
                                  PointText(DumpWindows::kLeaf), L"--details"});
    const std::string p = Split(text.out).properties;
    ASSERT_EQ(doc["rows"].size(), 5u);
    const std::vector<std::string> groups{
        "Window", "Styles", "Class", "Process and thread", "DPI", "Properties", "Scroll bars"};
    for (const nlohmann::ordered_json& row : doc["rows"]) {
        ASSERT_TRUE(row.contains("details")) << row.dump();
        std::vector<std::string> keys;
        for (const auto& item : row["details"].items()) keys.push_back(item.key());
        EXPECT_EQ(keys, groups);
        const std::string handle = row["details"]["Window"]["Handle"];
        EXPECT_NE(handle.find("(" + std::to_string(row["handle"].get<long long>()) + ")"),
                  std::string::npos)
            << handle;
        EXPECT_EQ(row["details"]["Window"]["Class name"], row["class"]);
    }
    // The leaf's row holds the same names and values as its text form.
    const nlohmann::ordered_json& leaf = doc["rows"][3]["details"];
    for (const auto& [group, lines] : leaf.items()) {
        EXPECT_TRUE(HasLine(p, "[" + group + "]")) << group;
        for (const auto& [name, value] : lines.items()) {
            if (name == "Previous in Z order" || name == "Next in Z order") continue;
            EXPECT_TRUE(HasLine(p, name + "\t" + value.get<std::string>())) << name;
        }
    }
}

TEST_F(TreeDetailsTest, WithoutTheOptionNothingChanges) {
    const DumpRun text = RunArgs({L"--tree", L"--at", PointText(DumpWindows::kLeaf)});
    EXPECT_EQ(text.out.find("\r\n\r\n"), std::string::npos);
    EXPECT_EQ(text.out.find("[Window]"), std::string::npos);
    const DumpRun json =
        RunArgs({L"--tree", L"--at", PointText(DumpWindows::kLeaf), L"--format", L"json"});
    for (const nlohmann::json& row : nlohmann::json::parse(json.out)["rows"])
        EXPECT_FALSE(row.contains("details"));
    const DumpRun twice = RunArgs({L"--tree", L"--details", L"--details"});
    EXPECT_EQ(twice.exitCode, 2) << "each option once";
}

TEST_F(TreeDetailsTest, EveryRowCarriesItsSelectorsAndTheTextFormASelectorsSection) {
    const DumpRun run = RunArgs(
        {L"--tree", L"--at", PointText(DumpWindows::kLeaf), L"--format", L"json", L"--details"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(run.out);
    ASSERT_EQ(doc["rows"].size(), 5u);
    const std::vector<std::string> windowForms{"autoitWindow", "ahkWinTitle", "pywinauto", "path"};
    const std::vector<std::string> controlForms{"autoitWindow", "autoitControl", "ahkWinTitle",
                                                "ahkClassNN",   "pywinauto",     "path"};
    for (size_t i = 0; i < doc["rows"].size(); ++i) {
        const nlohmann::ordered_json& row = doc["rows"][i];
        ASSERT_TRUE(row.contains("selectors")) << row.dump();
        std::vector<std::string> keys;
        for (const auto& item : row["selectors"].items()) {
            keys.push_back(item.key());
            EXPECT_TRUE(item.value()["selector"].is_string()) << row["selectors"].dump();
        }
        EXPECT_EQ(keys, i == 0 ? windowForms : controlForms);
    }
    // The leaf (ID 103, under the branch, ID 102): its ID alone, and its path by real class,
    // ID and place.
    const nlohmann::ordered_json& leaf = doc["rows"][3]["selectors"];
    EXPECT_EQ(leaf["autoitControl"]["selector"], "[ID:103]");
    EXPECT_EQ(leaf["path"]["selector"].get<std::string>().substr(
                  leaf["path"]["selector"].get<std::string>().find('/')),
              "/KelvoTestPlain[102]/KelvoTestPlain[103]");

    const DumpRun text = RunArgs({L"--tree", L"--hwnd", Decimal(windows_.leaf()), L"--at",
                                  PointText(DumpWindows::kLeaf), L"--details"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const std::string p = Split(text.out).properties;
    const size_t section = p.find("\r\n[Selectors]\r\n");
    ASSERT_NE(section, std::string::npos) << p;
    EXPECT_TRUE(HasLine(p, "AutoIt control\t[ID:103]")) << p;
    for (const char* name : {"AutoIt window\t[", "AutoHotkey WinTitle\tahk_class ",
                             "AutoHotkey ClassNN\tKelvoTestPlain", "pywinauto\tDesktop(", "Path\t"})
        EXPECT_NE(p.find(std::string("\r\n") + name, section), std::string::npos) << name;
}

}  // namespace
