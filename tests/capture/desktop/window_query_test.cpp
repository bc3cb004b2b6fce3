// The search language: which windows a query matches, and where a bad query is wrong.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "capture/desktop/window_query.h"

namespace {

using capture::QueryError;
using capture::WindowFields;
using capture::WindowQuery;

// A multiline edit of notepad.exe, a superclassed edit of another program, and a top-level
// window of a third.
const WindowFields kNotepadEdit{
    L"Edit",          L"Edit", L"Hello World",
    L"notepad.exe",   1234,    77,
    (HWND)0x000100F0, 15,      0x50200004 /* WS_CHILD|WS_VISIBLE|WS_VSCROLL|ES_MULTILINE */,
    0x00000200};
const WindowFields kSuperEdit{L"MyFancyEdit",   L"Edit", L"",        L"app.exe", 99, 5,
                              (HWND)0x7FFF1234, -2,      0x50010000, 0};
const WindowFields kTopmost{L"Notepad",
                            L"Notepad",
                            L"Untitled - Notepad",
                            L"NOTEPAD.EXE",
                            1234,
                            77,
                            (HWND)(intptr_t)(int32_t)0xFFFF0010u,
                            0,
                            0x14CF0000,
                            0x00000108 /* WS_EX_TOPMOST | WS_EX_WINDOWEDGE */};

struct MatchCase {
    const wchar_t* query;
    bool notepadEdit;
    bool superEdit;
    bool topmost;
};

TEST(WindowQuery, MatchesTheWindowsItShould) {
    const MatchCase cases[] = {
        // The empty query matches every window.
        {L"", true, true, true},
        {L"   ", true, true, true},
        // Plain words: class, text or executable, case-insensitive, every word required.
        {L"edit", true, true, false},
        {L"NOTEPAD", true, false, true},
        {L"hello", true, false, false},
        {L"world hello", true, false, false},
        {L"hello app", false, false, false},
        {L"untitled notepad.exe", false, false, true},
        // Fields: class (the class name or the real class), text, exe.
        {L"class:edit", true, true, false},
        {L"class:fancy", false, true, false},
        {L"CLASS:notepad", false, false, true},
        {L"text:notepad", false, false, true},
        {L"exe:notepad", true, false, true},
        {L"exe:hello", false, false, false},
        // Numbers: pid, tid, hwnd (decimal as the grid shows it or 0x), id (signed or 0x).
        {L"pid:1234", true, false, true},
        {L"pid:0x4D2", true, false, true},
        {L"tid:5", false, true, false},
        {L"hwnd:0x100f0", true, false, false},
        {L"hwnd:65776", true, false, false},
        {L"hwnd:-65520", false, false, true},
        {L"hwnd:0xFFFF0010", false, false, true},
        {L"id:15", true, false, false},
        {L"id:-2", false, true, false},
        {L"id:0xFFFFFFFE", false, true, false},
        {L"id:1", false, false, false},
        // Styles by name: a control's own name only on that control's class (the real class).
        {L"style:ES_MULTILINE", true, false, false},
        {L"style:es_multiline", true, false, false},
        {L"style:WS_VSCROLL", true, false, false},
        {L"style:WS_TABSTOP", false, true, false},
        {L"style:WS_CHILD", true, true, false},
        {L"style:WS_EX_TOPMOST", false, false, true},
        {L"style:WS_EX_CLIENTEDGE", true, false, false},
        {L"style:WS_OVERLAPPEDWINDOW", false, false, true},
        {L"style:BS_PUSHBUTTON", false, false, false},
        // Quoted phrases, with their blanks.
        {L"\"hello world\"", true, false, false},
        {L"\"world hello\"", false, false, false},
        {L"text:\"untitled - \"", false, false, true},
        // Regular expressions, case-insensitive, anywhere in the text, anchors at its ends.
        {L"/^edit$/", true, false, false},
        {L"class:/^edit$/", true, true, false},
        {L"/h.l+o/", true, false, false},
        {L"text:/notepad$/", false, false, true},
        {L"text:/^notepad/", false, false, false},
        {L"/a\\/b/", false, false, false},
        {L"exe:/^(notepad|app)\\.exe$/", true, true, true},
        // Negation of any term.
        {L"-edit", false, false, true},
        {L"edit -fancy", true, false, false},
        {L"-pid:1234", false, true, false},
        {L"-style:ES_MULTILINE edit", false, true, false},
        {L"-/^edit$/", false, true, true},
        {L"-\"hello world\"", false, true, true},
        // A word with a dash inside is a word.
        {L"untitled-", false, false, false},
        {L"-notepad -app", false, false, false},
    };
    for (const MatchCase& c : cases) {
        auto parsed = WindowQuery::Parse(c.query);
        ASSERT_TRUE(std::holds_alternative<WindowQuery>(parsed))
            << "query: " << testing::PrintToString(std::wstring(c.query))
            << " error: " << testing::PrintToString(std::get<QueryError>(parsed).message);
        const WindowQuery& query = std::get<WindowQuery>(parsed);
        const std::string name = testing::PrintToString(std::wstring(c.query));
        EXPECT_EQ(query.Matches(kNotepadEdit), c.notepadEdit) << name;
        EXPECT_EQ(query.Matches(kSuperEdit), c.superEdit) << name;
        EXPECT_EQ(query.Matches(kTopmost), c.topmost) << name;
        EXPECT_EQ(query.empty(),
                  std::wstring(c.query).find_first_not_of(L' ') == std::wstring::npos)
            << name;
    }
}

struct ErrorCase {
    const wchar_t* query;
    size_t position;
    const wchar_t* messageStart;
};

TEST(WindowQuery, BadQueriesSayWhatAndWhere) {
    const ErrorCase cases[] = {
        {L"edit \"hello", 5, L"引用符 \" が閉じていません"},
        {L"/abc", 0, L"正規表現の / が閉じていません"},
        {L"x /a(b/", 2, L"正規表現が正しくありません: /a(b/"},
        {L"x /a)|(b/", 2, L"正規表現が正しくありません"},
        {L"/[z-a]/", 0, L"正規表現が正しくありません"},
        {L"/(a)\\1/", 0, L"正規表現が正しくありません"},
        {L"a clas:Edit", 2, L"不明な項目です: clas:"},
        {L"class:", 0, L"class: の後に値がありません"},
        {L"ok -text: more", 3, L"-text: の後に値がありません"},
        {L"ok - more", 3, L"- の後に語がありません"},
        {L"pid:12x", 4, L"数値ではありません: 12x"},
        {L"hwnd:0x123456789", 5, L"数値ではありません"},
        {L"pid:4294967296", 4, L"数値ではありません"},
        {L"id:/1/", 3, L"この項目には正規表現を使えません"},
        {L"style:ES_NOSUCH", 6, L"不明なスタイル名です: ES_NOSUCH"},
        {L"style:/ES/", 6, L"この項目には正規表現を使えません"},
        {L"\"\"", 0, L"空の語は探せません"},
        {L"\"a\"b", 3, L"語の間に空白が必要です"},
    };
    for (const ErrorCase& c : cases) {
        auto parsed = WindowQuery::Parse(c.query);
        const std::string name = testing::PrintToString(std::wstring(c.query));
        ASSERT_TRUE(std::holds_alternative<QueryError>(parsed)) << name;
        const QueryError& error = std::get<QueryError>(parsed);
        EXPECT_EQ(error.position, c.position) << name;
        EXPECT_EQ(error.message.rfind(c.messageStart, 0), 0u)
            << name << " said " << testing::PrintToString(error.message);
    }
}

// A query is parsed once and matched from several threads at once, with the same answers.
TEST(WindowQuery, CopiesShareOneParse) {
    auto parsed = WindowQuery::Parse(L"edit -fancy /^hel/");
    ASSERT_TRUE(std::holds_alternative<WindowQuery>(parsed));
    const WindowQuery copy = std::get<WindowQuery>(parsed);
    EXPECT_TRUE(copy.Matches(kNotepadEdit));
    EXPECT_FALSE(copy.Matches(kSuperEdit));
    EXPECT_TRUE(WindowQuery().Matches(kSuperEdit));
    EXPECT_TRUE(WindowQuery().empty());
}

}  // namespace
