// The arguments of `Kelvo --set`, as a table: the window (exactly one of --hwnd, --at and
// --title), the one action after the options or between them, help where an option stands;
// and what is wrong with the rest, said in one line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli/set_command.h"

namespace {

using namespace app;
using Args = std::vector<std::wstring>;

std::string Line(const Args& args) {
    std::wstring line;
    for (const std::wstring& arg : args) line += arg + L' ';
    return testing::PrintToString(line);
}

TEST(SetArguments, TheWindowAndTheAction) {
    const struct {
        Args args;
        capture::ChangeKind kind;
        const wchar_t* title;  // null: --hwnd 0x10 or --at
    } cases[] = {
        {{L"--set", L"--title", L"メモ帳", L"hide"}, capture::ChangeKind::Hide, L"メモ帳"},
        {{L"--set", L"show", L"--title", L"x"}, capture::ChangeKind::Show, L"x"},
        {{L"--title=-h", L"--set", L"text=--title"}, capture::ChangeKind::Text, L"-h"},
        {{L"--set", L"--title", L"hide", L"close"}, capture::ChangeKind::Close, L"hide"},
        {{L"--set", L"--hwnd", L"0x10", L"bounds=1,2,3,4"}, capture::ChangeKind::Bounds, nullptr},
        {{L"--set", L"--at", L"5,6", L"style=+WS_VISIBLE"}, capture::ChangeKind::Style, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Line(c.args));
        const SetArguments parsed = ParseSetArguments(c.args);
        ASSERT_TRUE(parsed.options.has_value()) << testing::PrintToString(parsed.error);
        ASSERT_TRUE(parsed.options->action.has_value());
        EXPECT_EQ(parsed.options->action->change.kind, c.kind);
        if (c.title) {
            EXPECT_EQ(parsed.options->title.value_or(L"<none>"), c.title);
        } else {
            EXPECT_TRUE(parsed.options->hwnd || parsed.options->at);
        }
    }
    EXPECT_EQ(
        ParseSetArguments({L"--set", L"--title", L"x", L"text=a b"}).options->action->change.text,
        L"a b");
    EXPECT_EQ(ReadCommandRequest({L"--set", L"--title", L"--messages", L"hide"}).command,
              Command::Set);
    EXPECT_EQ(ReadCommandRequest({L"--tree", L"--title", L"--set"}).command, Command::Tree);
    EXPECT_TRUE(ParseSetArguments({L"--set", L"--help"}).options->help);
}

TEST(SetArguments, WhatIsWrongInOneLine) {
    const struct {
        Args args;
        const wchar_t* error;
    } cases[] = {
        {{L"--set", L"--title", L"x"}, L"the action is missing"},
        {{L"--set", L"hide"}, L"the window is missing: give --hwnd, --at or --title"},
        {{L"--set", L"--title", L"x", L"--hwnd", L"1", L"hide"},
         L"--hwnd, --at and --title cannot be combined"},
        {{L"--set", L"--title", L"x", L"hide", L"show"}, L"unexpected argument: show"},
        {{L"--set", L"--title", L"x", L"flip"}, L"unknown action: \"flip\""},
        {{L"--set", L"--title", L"x", L"bounds=1,2"},
         L"malformed bounds: \"1,2\" (expected X,Y,W,H with W and H not negative)"},
        {{L"--set", L"--title", L"x", L"--format", L"json", L"hide"},
         L"unknown option for --set: --format"},
        {{L"--set", L"--title", L"x", L"-hide"}, L"unknown option for --set: -hide"},
        {{L"--set", L"--set", L"--title", L"x", L"hide"}, L"--set is given twice"},
        {{L"--set", L"--title", L"", L"hide"},
         L"--title needs a text to search for (an empty one matches every window)"},
        {{L"--set", L"--hwnd", L"zz", L"hide"}, L"malformed window handle for --hwnd: \"zz\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Line(c.args));
        const SetArguments parsed = ParseSetArguments(c.args);
        EXPECT_FALSE(parsed.options.has_value());
        EXPECT_EQ(parsed.error, c.error);
    }
}

// The tree, the log and the comparison know no action: a word after their options is still an
// unexpected argument.
TEST(SetArguments, OtherCommandsTakeNoAction) {
    EXPECT_EQ(ScanOptions({L"--tree", L"hide"}, Command::Tree,
                          [](Option, const std::wstring&) { return std::wstring(); }),
              L"unexpected argument: hide");
}

}  // namespace
