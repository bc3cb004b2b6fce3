// The printed form of `Kelvo --list` over a desktop made by hand: what a search lists (the
// matches under their ancestors, the console of the command line passed over) and the JSON
// document's processes, windows and paths.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/cli/list_command.h"

namespace {

using namespace app;

capture::DesktopEntry Entry(uintptr_t handle, const wchar_t* cls, const wchar_t* text,
                            int32_t indent, int32_t parent, size_t process) {
    capture::DesktopEntry entry;
    entry.record.hwnd = reinterpret_cast<HWND>(handle);
    entry.record.className = cls;
    entry.record.realClassName = cls;
    entry.record.text = text;
    entry.record.indent = indent;
    entry.record.visible = true;
    entry.parent = parent;
    entry.process = process;
    return entry;
}

// A console whose title shows the query, Notepad with its edit, and a second process.
capture::Desktop MadeDesktop() {
    capture::Desktop desktop;
    desktop.processes = {{11, L"C:\\w\\conhost.exe", L"conhost.exe", 64, false, false},
                         {22, L"C:\\w\\notepad.exe", L"notepad.exe", 64, std::nullopt, false},
                         {33, L"C:\\w\\other.exe", L"other.exe", 32, true, true}};
    desktop.entries = {Entry(0x10, L"ConsoleWindowClass", L"Kelvo --list --find edit", 0, -1, 0),
                       Entry(0x20, L"Notepad", L"a.txt - Notepad", 0, -1, 1),
                       Entry(0x22, L"Edit", L"hello", 2, 1, 1),
                       Entry(0x30, L"Other", L"", 0, -1, 2)};
    return desktop;
}

ListOptions Options(const std::vector<std::wstring>& args) {
    const ListArguments parsed = ParseListArguments(args);
    EXPECT_TRUE(parsed.options) << testing::PrintToString(parsed.error);
    return parsed.options.value_or(ListOptions{});
}

TEST(ListText, AMatchComesUnderItsAncestorsAndTheOwnConsoleIsPassedOver) {
    const capture::Desktop desktop = MadeDesktop();
    const ListOptions find = Options({L"--list", L"--find", L"edit"});
    // Without a console of its own, the console's title matches too.
    EXPECT_NE(ListText(desktop, find).find("conhost.exe (PID 11, 64-bit, not elevated)\r\n> 1 0 "),
              std::string::npos);
    // Passed over by its window or by its title (a terminal's window).
    for (const OwnConsole& console : {OwnConsole{reinterpret_cast<HWND>(0x10), L""},
                                      OwnConsole{nullptr, L"Kelvo --list --find edit"}}) {
        const std::string text = ListText(desktop, find, console);
        EXPECT_EQ(text.find("conhost.exe"), std::string::npos) << text;
        EXPECT_EQ(text.rfind("notepad.exe (PID 22, 64-bit, elevation unknown)\r\n"
                             "  1 0  Notepad ",
                             0),
                  0u)
            << text;
        EXPECT_NE(text.find("\r\n> 2 1   Edit "), std::string::npos) << text;
        EXPECT_EQ(text.find("other.exe"), std::string::npos) << text;
    }
    EXPECT_EQ(ListText(desktop, Options({L"--list", L"--find", L"zzz"})), "");

    // JSON: the matches with their paths, by process.
    const auto doc = nlohmann::json::parse(
        ListText(desktop, Options({L"--list", L"--find", L"edit", L"--format", L"json"}),
                 {reinterpret_cast<HWND>(0x10), L""}));
    ASSERT_EQ(doc["processes"].size(), 1u);
    const auto& process = doc["processes"][0];
    EXPECT_EQ(process["exe"], "notepad.exe");
    EXPECT_EQ(process["pid"], 22);
    EXPECT_EQ(process["bitness"], 64);
    EXPECT_TRUE(process["elevated"].is_null());
    ASSERT_EQ(process["windows"].size(), 1u);
    const auto& edit = process["windows"][0];
    EXPECT_EQ(edit["class"], "Edit");
    EXPECT_EQ(edit["depth"], 1);
    EXPECT_EQ(edit["text"], "hello");
    EXPECT_EQ(edit["handle"], 0x22);
    ASSERT_EQ(edit["path"].size(), 1u);
    EXPECT_EQ(edit["path"][0]["class"], "Notepad");
    EXPECT_EQ(edit["path"][0]["text"], "a.txt - Notepad");
    EXPECT_EQ(edit["path"][0]["handle"], 0x20);
}

TEST(ListText, WithoutAQueryTheTopLevelWindowsOfEveryProcess) {
    const capture::Desktop desktop = MadeDesktop();
    const std::string text = ListText(desktop, Options({L"--list"}));
    EXPECT_NE(text.find("conhost.exe (PID 11, 64-bit, not elevated)\r\n1 0  ConsoleWindowClass "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\nother.exe (PID 33, 32-bit, elevated, this program)\r\n1 0  Other "),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Edit"), std::string::npos) << "no child window: " << text;
    const auto doc =
        nlohmann::json::parse(ListText(desktop, Options({L"--list", L"--format", L"json"})));
    ASSERT_EQ(doc["processes"].size(), 3u);
    EXPECT_EQ(doc["processes"][2]["own"], true);
    EXPECT_EQ(doc["processes"][1]["windows"][0]["class"], "Notepad");
    EXPECT_FALSE(doc["processes"][1]["windows"][0].contains("path"));
}

}  // namespace
