// The options that the three commands share: which command and whether help an argument list
// asks for, read only where options stand; what each command's reader makes of values that
// look like help or like another command; and the last handler that ends every command line
// with 1 when something unexpected is thrown.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "app/cli/diff_options.h"
#include "app/cli/list_command.h"
#include "app/cli/messages_options.h"
#include "app/cli/tree_command.h"
#include "app/cli/tree_options.h"

namespace {

using namespace app;
using Args = std::vector<std::wstring>;

std::string Line(const Args& args) {
    std::wstring line;
    for (const std::wstring& arg : args) line += arg + L' ';
    return testing::PrintToString(line);
}

TEST(CommandRequest, OnlyWhereAnOptionStandsDoesAnArgumentChooseTheCommandOrAskForHelp) {
    const struct {
        Args args;
        Command command;
        bool help;
    } cases[] = {
        {{}, Command::Tree, false},
        {{L"--tree"}, Command::Tree, false},
        {{L"--messages", L"--title", L"x"}, Command::Messages, false},
        {{L"--title", L"x", L"--messages"}, Command::Messages, false},
        {{L"--tree", L"--messagesx"}, Command::Tree, false},
        {{L"--diff", L"snap.json"}, Command::Diff, false},
        {{L"--diff=snap.json", L"--at", L"1,2"}, Command::Diff, false},
        // Values that look like another command are values.
        {{L"--tree", L"--title", L"--diff"}, Command::Tree, false},
        {{L"--tree", L"--title", L"--messages"}, Command::Tree, false},
        {{L"--messages", L"--title", L"--diff"}, Command::Messages, false},
        {{L"--diff", L"--messages"}, Command::Diff, false},  // a file named so
        {{L"--hide", L"--diff", L"--messages"}, Command::Messages, false},
        // Values that look like help are values; help stands where an option stands.
        {{L"--diff", L"snap.json", L"--title", L"-h"}, Command::Diff, false},
        {{L"--diff", L"snap.json", L"--title", L"/?"}, Command::Diff, false},
        {{L"--diff", L"snap.json", L"--ignore", L"--help"}, Command::Diff, false},
        {{L"--diff", L"--help"}, Command::Diff, false},  // a file named so
        {{L"--tree", L"--title", L"-h"}, Command::Tree, false},
        {{L"--tree", L"--api", L"-?"}, Command::Tree, false},
        {{L"--messages", L"--count", L"-h"}, Command::Messages, false},
        {{L"--diff", L"snap.json", L"-h"}, Command::Diff, true},
        {{L"--help", L"--diff"}, Command::Diff, true},
        {{L"--title=-h", L"/?"}, Command::Tree, true},  // "=" gives the value in place
        {{L"--bogus", L"-h"}, Command::Tree, true},     // an unknown option takes no value
        {{L"-?"}, Command::Tree, true},
        {{L"--messages", L"--title", L"x", L"--help"}, Command::Messages, true},
        {{L"--list"}, Command::List, false},
        {{L"--list", L"--find", L"--diff"}, Command::List, false},  // a query that reads so
        {{L"--tree", L"--title", L"--list"}, Command::Tree, false},
        {{L"--help", L"--list"}, Command::List, true},
    };
    for (const auto& c : cases) {
        const CommandRequest request = ReadCommandRequest(c.args);
        EXPECT_EQ(request.command, c.command) << Line(c.args);
        EXPECT_EQ(request.help, c.help) << Line(c.args);
    }
}

// One expected reading: the title, or the start of the error line; help never.
struct Reading {
    Args args;
    std::wstring title;  // when `error` is empty
    std::wstring error;
};

template <typename Parsed>
void ExpectReading(const Reading& c, const Parsed& parsed) {
    if (c.error.empty()) {
        ASSERT_TRUE(parsed.options) << Line(c.args) << ": " << testing::PrintToString(parsed.error);
        EXPECT_FALSE(parsed.options->help) << Line(c.args);
        EXPECT_EQ(parsed.options->title.value_or(L""), c.title) << Line(c.args);
    } else {
        EXPECT_FALSE(parsed.options) << Line(c.args);
        EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error)
            << Line(c.args) << ": " << testing::PrintToString(parsed.error);
        EXPECT_EQ(parsed.error.find(L'\n'), std::wstring::npos) << "one line";
    }
}

// The same values after --title (and elsewhere) for each of the three commands: each is the
// text searched for, never help and never another command.
TEST(CommandArguments, ValuesThatLookLikeHelpOrAnotherCommandAreValuesForEveryCommand) {
    const std::vector<std::wstring> lookalikes = {
        L"-h", L"-?", L"/?", L"--help", L"--tree", L"--messages", L"--diff", L"--diff=x.json"};
    for (const std::wstring& value : lookalikes) {
        SCOPED_TRACE(testing::PrintToString(value));
        ExpectReading({{L"--tree", L"--title", value}, value, L""},
                      ParseTreeArguments({L"--tree", L"--title", value}));
        ExpectReading({{L"--messages", L"--title", value}, value, L""},
                      ParseMessagesArguments({L"--messages", L"--title", value}));
        ExpectReading({{L"--diff", L"snap.json", L"--title", value}, value, L""},
                      ParseDiffArguments({L"--diff", L"snap.json", L"--title", value}));
    }
    // Where the commands differ, each reads the same option table the same way.
    const Reading tree[] = {
        {{L"--title", L"--tree"}, L"", L"--tree is missing"},
        {{L"--tree", L"--hide", L"-h"}, L"", L"unknown option: --hide"},
        {{L"--tree", L"--title", L""}, L"", L"--title needs a text to search for"},
        {{L"--tree", L"--title"}, L"", L"--title needs a value"},
        {{L"--tree", L"--at", L"-h"}, L"", L"malformed point for --at: \"-h\""},
    };
    for (const Reading& c : tree) ExpectReading(c, ParseTreeArguments(c.args));
    const Reading messages[] = {
        {{L"--title", L"--messages", L"--hwnd", L"1"}, L"", L"--messages is missing"},
        {{L"--messages", L"--title", L"x", L"--ignore", L"Text"}, L"", L"unknown option: --ignore"},
        {{L"--messages", L"--title", L""}, L"", L"--title needs a text to search for"},
        {{L"--messages", L"--hwnd", L"-h"}, L"", L"malformed window handle for --hwnd: \"-h\""},
        {{L"--messages", L"--count", L"--help", L"--title", L"x"}, L"", L"malformed count"},
    };
    for (const Reading& c : messages) ExpectReading(c, ParseMessagesArguments(c.args));
    const Reading diff[] = {
        {{L"--diff", L"snap.json"}, L"", L""},
        {{L"--diff=snap.json", L"--title=--tree"}, L"--tree", L""},
        {{L"--diff", L"snap.json", L"--title", L"-h", L"--slow-text"}, L"-h", L""},
        {{L"--diff", L"snap.json", L"--ignore", L"-h"},
         L"",
         L"unknown column for --ignore: \"-h\""},
        {{L"--diff", L"snap.json", L"--tree"}, L"", L"unknown option for --diff: --tree"},
        {{L"--diff", L"snap.json", L"--filter", L"all"},
         L"",
         L"unknown option for --diff: --filter"},
        {{L"--diff", L"snap.json", L"--title"}, L"", L"--title needs a value"},
        {{L"--diff", L"snap.json", L"--title", L""}, L"", L"--title needs a text to search for"},
        {{L"--diff", L""}, L"", L"--diff needs a file name"},
        {{L"--diff"}, L"", L"--diff needs a value"},
        {{L"--diff", L"a", L"--diff", L"b"}, L"", L"--diff is given twice"},
        {{L"--diff", L"a", L"--hwnd", L"1", L"--title", L"x"}, L"", L"--hwnd and --title"},
        {{L"--diff", L"a", L"stray"}, L"", L"unexpected argument: stray"},
        {{L"--diff", L"a", L"--slow-text=1"}, L"", L"--slow-text takes no value"},
        {{L"--at", L"1,2"}, L"", L"--diff is missing"},
    };
    for (const Reading& c : diff) ExpectReading(c, ParseDiffArguments(c.args));
}

// The list reader: the query parsed with the options, a bad one said with where it is wrong.
TEST(CommandArguments, TheListReaderParsesTheQuery) {
    const struct {
        Args args;
        std::wstring error;  // the start of the error line; empty when the reading is good
        bool hidden;
        bool json;
    } cases[] = {
        {{L"--list"}, L"", false, false},
        {{L"--list", L"--find", L"class:Edit -text:x", L"--hidden", L"--format", L"json"},
         L"",
         true,
         true},
        {{L"--list", L"--find=--help"}, L"", false, false},
        {{L"--list", L"--find", L"edit \"open"},
         L"bad query for --find at character 6: 引用符 \" が閉じていません",
         false,
         false},
        {{L"--list", L"--find", L"style:NOPE"},
         L"bad query for --find at character 7: 不明なスタイル名です: NOPE",
         false,
         false},
        {{L"--list", L"--find"}, L"--find needs a value", false, false},
        {{L"--list", L"--find", L"a", L"--find", L"b"}, L"--find is given twice", false, false},
        {{L"--list", L"--at", L"1,2"}, L"unknown option for --list: --at", false, false},
        {{L"--list", L"--format", L"xml"}, L"unknown format: \"xml\"", false, false},
    };
    for (const auto& c : cases) {
        const ListArguments parsed = ParseListArguments(c.args);
        if (c.error.empty()) {
            ASSERT_TRUE(parsed.options) << Line(c.args) << testing::PrintToString(parsed.error);
            EXPECT_EQ(parsed.options->hidden, c.hidden) << Line(c.args);
            EXPECT_EQ(parsed.options->format == ListFormat::Json, c.json) << Line(c.args);
        } else {
            EXPECT_FALSE(parsed.options) << Line(c.args);
            EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error)
                << Line(c.args) << ": " << testing::PrintToString(parsed.error);
        }
    }
    // The query matches as parsed.
    const ListArguments parsed = ParseListArguments({L"--list", L"--find", L"class:edit -id:3"});
    ASSERT_TRUE(parsed.options && parsed.options->query);
    capture::WindowFields edit{L"Edit", L"Edit", L"", L"a.exe"};
    edit.controlId = 2;
    EXPECT_TRUE(parsed.options->query->Matches(edit));
    edit.controlId = 3;
    EXPECT_FALSE(parsed.options->query->Matches(edit));
}

TEST(CommandArguments, TheDiffReaderFillsEveryOption) {
    const DiffArguments parsed =
        ParseDiffArguments({L"--slow-text", L"--diff", L"s.json", L"--at=-3,4", L"--hwnd", L"0x10",
                            L"--format", L"json", L"--ignore", L"Handle, rect"});
    ASSERT_TRUE(parsed.options) << testing::PrintToString(parsed.error);
    const DiffOptions& o = *parsed.options;
    EXPECT_EQ(o.file, L"s.json");
    EXPECT_TRUE(o.at && o.at->x == -3 && o.at->y == 4);
    EXPECT_EQ(o.hwnd, reinterpret_cast<HWND>(16));
    EXPECT_FALSE(o.title);
    EXPECT_TRUE(o.slowText);
    EXPECT_TRUE(o.json);
    capture::CellSet ignored;
    ignored.set(capture::Index(capture::ChangeCell::Handle));
    ignored.set(capture::Index(capture::ChangeCell::Rect));
    EXPECT_EQ(o.ignored, ignored);
    EXPECT_TRUE(ParseDiffArguments({L"--diff", L"s.json", L"--bogus", L"-h"}).options->help);
}

// A standard stream whose every write throws, as the conversion of a text can when memory
// runs out.
class ThrowingSink final : public TextSink {
  public:
    bool Write(std::string_view) override { throw std::bad_alloc(); }
};

class StringSink final : public TextSink {
  public:
    bool Write(std::string_view utf8) override {
        text.append(utf8);
        return true;
    }
    std::string text;
};

// Whatever a command throws ends with one line on standard error and 1: never 0 (success,
// "equal") and never 3 ("different"), which std::terminate's abort() gives under MinGW.
TEST(CommandLineLastHandler, AnUnexpectedFailureOfAnyCommandExitsWithOneAndOneLine) {
    for (const Args& args : {Args{L"--tree", L"--help"}, Args{L"--messages", L"-h"},
                             Args{L"--help", L"--diff"}, Args{L"--diff", L"x", L"/?"}}) {
        ThrowingSink out;
        StringSink err;
        int code = -1;
        EXPECT_NO_THROW(code = RunCommandLine(args, out, err)) << Line(args);
        EXPECT_EQ(code, 1) << Line(args);
        EXPECT_EQ(err.text, "Kelvo: メモリが不足しています\r\n") << Line(args);
    }
    // Even the line that says so cannot be written: still 1, and nothing escapes.
    ThrowingSink out, err;
    int code = -1;
    EXPECT_NO_THROW(code = RunCommandLine({L"--tree", L"--help"}, out, err));
    EXPECT_EQ(code, 1);
}

// The process's own last resort, for what no handler can catch: abort() and std::terminate end
// a command line with 1 and one line, not with abort's 3.
TEST(CommandLineLastHandlerDeathTest, AbortAndTerminateExitWithOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            GuardCommandLineExit();
            std::abort();
        },
        testing::ExitedWithCode(1), "Kelvo: an unexpected failure ended the program");
    EXPECT_EXIT(
        {
            GuardCommandLineExit();
            std::terminate();
        },
        testing::ExitedWithCode(1), "Kelvo: an unexpected failure ended the program");
}

}  // namespace
