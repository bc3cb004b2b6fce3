// The command line of the tree dump: which arguments ask for it, and what they ask.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli/tree_options.h"

namespace {

using namespace app;
using Args = std::vector<std::wstring>;

HWND H(intptr_t value) {
    return reinterpret_cast<HWND>(value);
}

TEST(TreeArguments, WhichArgumentsAskForTheCommandLine) {
    const struct {
        Args args;
        bool commandLine;
    } cases[] = {
        {{}, false},
        {{L"notes.txt"}, false},  // the main window has always ignored such
                                  // arguments
        {{L"-x"}, false},
        {{L"--tree"}, true},
        {{L"notes.txt", L"--at=1,2"}, true},
        {{L"--"}, true},
        {{L"-h"}, true},
        {{L"-?"}, true},
        {{L"/?"}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsCommandLineRequest(c.args), c.commandLine)
            << testing::PrintToString(c.args.empty() ? std::wstring() : c.args[0]);
    }
}

TEST(TreeArguments, DefaultsAreTheMainWindowsAtStart) {
    const TreeArguments parsed = ParseTreeArguments({L"--tree"});
    ASSERT_TRUE(parsed.options) << testing::PrintToString(parsed.error);
    const TreeOptions& o = *parsed.options;
    EXPECT_FALSE(o.help);
    EXPECT_FALSE(o.at || o.hwnd || o.title);
    EXPECT_EQ(o.filter, TreeFilter::All);
    EXPECT_FALSE(o.slowText);
    EXPECT_TRUE(o.apiName.empty());
    EXPECT_EQ(o.format, TreeFormat::Text);
    EXPECT_EQ(o.columns.ShownKinds(), DefaultColumnState().ShownKinds());
    EXPECT_FALSE(o.columns.Shown(Kind::ApiTest));
}

// Each accepted command line and one thing it must have set.
TEST(TreeArguments, AcceptedValues) {
    const auto point = [](int32_t x, int32_t y) {
        return [=](const TreeOptions& o) { return o.at && o.at->x == x && o.at->y == y; };
    };
    const auto handle = [](intptr_t h) {
        return [=](const TreeOptions& o) { return o.hwnd && *o.hwnd == H(h); };
    };
    const auto shown = [](std::vector<Kind> kinds) {
        return [=](const TreeOptions& o) { return o.columns.ShownKinds() == kinds; };
    };
    const struct {
        Args args;
        std::function<bool(const TreeOptions&)> check;
    } cases[] = {
        {{L"--tree", L"--at", L"10,-20"}, point(10, -20)},
        {{L"--at=-2147483648,2147483647", L"--tree"}, point(INT32_MIN, INT32_MAX)},
        {{L"--tree", L"--hwnd", L"0x1A2b"}, handle(0x1A2B)},
        {{L"--tree", L"--hwnd", L"65614"}, handle(65614)},
        // The grid shows handles as signed 32-bit decimals; the system sign-extends them.
        {{L"--tree", L"--hwnd", L"-2"}, handle(-2)},
        {{L"--tree", L"--hwnd", L"0xFFFFFFFE"}, handle(-2)},
        {{L"--tree", L"--hwnd", L"4294967294"}, handle(-2)},
        {{L"--tree", L"--hwnd=0x10", L"--at", L"5,6"},
         [](const TreeOptions& o) { return o.hwnd == H(16) && o.at && o.at->x == 5; }},
        {{L"--tree", L"--title", L"Fixture Tree"},
         [](const TreeOptions& o) { return o.title == L"Fixture Tree"; }},
        {{L"--tree", L"--title", L"--at"},  // a value is taken as it is
         [](const TreeOptions& o) { return o.title == L"--at" && !o.at; }},
        {{L"--tree", L"--filter", L"under"},
         [](const TreeOptions& o) { return o.filter == TreeFilter::Under; }},
        {{L"--tree", L"--filter=visible"},
         [](const TreeOptions& o) { return o.filter == TreeFilter::Visible; }},
        {{L"--tree", L"--slow-text"}, [](const TreeOptions& o) { return o.slowText; }},
        {{L"--tree", L"--format", L"json"},
         [](const TreeOptions& o) { return o.format == TreeFormat::Json; }},
        {{L"--tree", L"--api", L"GetParent"},
         [](const TreeOptions& o) {
             return o.apiName == L"GetParent" && o.apiChoice == 0 && o.columns.Shown(Kind::ApiTest);
         }},
        {{L"--tree", L"--api=GetAncestor:2"},
         [](const TreeOptions& o) { return o.apiName == L"GetAncestor" && o.apiChoice == 2; }},
        {{L"--tree", L"--columns", L"text, HANDLE"},
         shown({Kind::ClassName, Kind::Handle, Kind::Text})},
        {{L"--tree", L"--columns", L"Enabled,Class,Control-ID,WindowSize"},
         shown({Kind::ClassName, Kind::WindowSize, Kind::ControlID, Kind::Enabled})},
        {{L"--tree", L"--columns", L""}, shown({Kind::ClassName})},
        {{L"--tree", L"--columns", L"Rect", L"--api", L"GetParent"},
         shown({Kind::ClassName, Kind::Rect, Kind::ApiTest})},
        {{L"--tree", L"--columns", L"APITest,ClientSize", L"--api", L"GetParent"},
         shown({Kind::ClassName, Kind::ClientSize, Kind::ApiTest})},
        {{L"--tree", L"--bogus", L"--help"}, [](const TreeOptions& o) { return o.help; }},
        {{L"/?"}, [](const TreeOptions& o) { return o.help; }},
    };
    for (const auto& c : cases) {
        const TreeArguments parsed = ParseTreeArguments(c.args);
        const std::wstring line = [&] {
            std::wstring s;
            for (const auto& a : c.args) s += a + L' ';
            return s;
        }();
        ASSERT_TRUE(parsed.options)
            << testing::PrintToString(line) << ": " << testing::PrintToString(parsed.error);
        EXPECT_TRUE(c.check(*parsed.options)) << testing::PrintToString(line);
    }
}

// Each bad command line and the start of the one line that says what is wrong.
TEST(TreeArguments, BadArgumentsSayWhich) {
    const struct {
        Args args;
        std::wstring error;
    } cases[] = {
        {{}, L"--tree is missing"},
        {{L"--at", L"1,2"}, L"--tree is missing"},
        {{L"--tree", L"--bogus"}, L"unknown option: --bogus"},
        {{L"--tree", L"-at", L"1,2"}, L"unknown option: -at"},
        {{L"--tree", L"stray"}, L"unexpected argument: stray"},
        {{L"--tree", L"--at"}, L"--at needs a value"},
        {{L"--tree", L"--tree"}, L"--tree is given twice"},
        {{L"--tree", L"--at", L"1,2", L"--at=3,4"}, L"--at is given twice"},
        {{L"--tree", L"--slow-text=yes"}, L"--slow-text takes no value"},
        {{L"--tree", L"--at", L"1;2"}, L"malformed point for --at"},
        {{L"--tree", L"--at", L"1,"}, L"malformed point for --at"},
        {{L"--tree", L"--at", L",2"}, L"malformed point for --at"},
        {{L"--tree", L"--at", L"1,2,3"}, L"malformed point for --at"},
        {{L"--tree", L"--at", L" 1,2"}, L"malformed point for --at"},
        {{L"--tree", L"--at", L"x,y"}, L"malformed point for --at"},
        {{L"--tree", L"--at", L"2147483648,0"}, L"malformed point for --at"},
        {{L"--tree", L"--at", L"--1,0"}, L"malformed point for --at"},
        {{L"--tree", L"--hwnd", L"0x"}, L"malformed window handle"},
        {{L"--tree", L"--hwnd", L"0x123456789"}, L"malformed window handle"},
        {{L"--tree", L"--hwnd", L"12ab"}, L"malformed window handle"},
        {{L"--tree", L"--hwnd", L"4294967296"}, L"malformed window handle"},
        {{L"--tree", L"--hwnd", L""}, L"malformed window handle"},
        {{L"--tree", L"--hwnd", L"1", L"--title", L"x"}, L"--hwnd and --title cannot be combined"},
        {{L"--tree", L"--filter", L"some"}, L"unknown filter"},
        {{L"--tree", L"--format", L"xml"}, L"unknown format"},
        {{L"--tree", L"--api", L"Nope"}, L"unknown API test: \"Nope\""},
        {{L"--tree", L"--api", L"getparent"}, L"unknown API test"},
        {{L"--tree", L"--api", L":1"}, L"unknown API test"},
        {{L"--tree", L"--api", L"GetAncestor:3"}, L"GetAncestor has 3 parameter choices"},
        {{L"--tree", L"--api", L"GetAncestor:-1"}, L"malformed parameter choice"},
        {{L"--tree", L"--api", L"GetAncestor:"}, L"malformed parameter choice"},
        {{L"--tree", L"--columns", L"Handle,Bogus"}, L"unknown column: \"Bogus\""},
        {{L"--tree", L"--columns", L"APITest"}, L"the APITest column needs --api"},
        // Every title contains the empty text.
        {{L"--tree", L"--title", L""}, L"--title needs a text to search for"},
        {{L"--tree", L"--title="}, L"--title needs a text to search for"},
    };
    for (const auto& c : cases) {
        const TreeArguments parsed = ParseTreeArguments(c.args);
        std::wstring line;
        for (const auto& a : c.args) line += a + L' ';
        EXPECT_FALSE(parsed.options) << testing::PrintToString(line);
        EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error) << testing::PrintToString(line);
        EXPECT_EQ(parsed.error.find(L'\n'), std::wstring::npos) << "one line";
    }
}

// The value of an option is never taken as another option, help included: --title -h searches
// for "-h", and every other option that takes a value says its value is wrong.
TEST(TreeArguments, AnOptionsValueIsNeverAnotherOption) {
    for (const wchar_t* value : {L"-h", L"-?", L"/?", L"--help", L"--tree", L"--slow-text"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(value)));
        TreeArguments parsed = ParseTreeArguments({L"--tree", L"--title", value});
        ASSERT_TRUE(parsed.options) << testing::PrintToString(parsed.error);
        EXPECT_FALSE(parsed.options->help);
        EXPECT_EQ(parsed.options->title, value);
        EXPECT_FALSE(parsed.options->slowText);
        const struct {
            const wchar_t* option;
            std::wstring error;
        } others[] = {
            {L"--at", L"malformed point for --at: \""},
            {L"--hwnd", L"malformed window handle for --hwnd: \""},
            {L"--filter", L"unknown filter: \""},
            {L"--api", L"unknown API test: \""},
            {L"--columns", L"unknown column: \""},
            {L"--format", L"unknown format: \""},
        };
        for (const auto& other : others) {
            parsed = ParseTreeArguments({L"--tree", other.option, value});
            EXPECT_FALSE(parsed.options) << testing::PrintToString(std::wstring(other.option));
            EXPECT_EQ(parsed.error.rfind(other.error + value + L"\"", 0), 0u)
                << testing::PrintToString(parsed.error);
        }
        // Taken as a value, --tree is not there.
        parsed = ParseTreeArguments({L"--title", L"--tree"});
        EXPECT_EQ(parsed.error, L"--tree is missing");
    }
    // A help option in an option's place still asks for the usage.
    EXPECT_TRUE(ParseTreeArguments({L"--tree", L"--title", L"x", L"-h"}).options->help);
}

TEST(TreeArguments, UsageNamesEveryOptionAndEndsItsLinesWithCrLf) {
    const std::wstring usage = TreeUsage();
    for (const wchar_t* option :
         {L"--tree", L"--at X,Y", L"--hwnd H", L"--title TEXT", L"--filter all|under|visible",
          L"--slow-text", L"--api NAME[:CHOICE]", L"--columns LIST", L"--format text|json",
          L"--help"}) {
        EXPECT_NE(usage.find(option), std::wstring::npos) << testing::PrintToString(option);
    }
    EXPECT_EQ(usage.substr(usage.size() - 2), L"\r\n");
    for (size_t i = 0; (i = usage.find(L'\n', i)) != std::wstring::npos; ++i)
        EXPECT_EQ(usage[i - 1], L'\r') << "at " << i;
}

}  // namespace
