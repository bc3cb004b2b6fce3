// The selectors' texts in each syntax, their quoting and escaping, and their reading back: a
// table of cases per syntax, each written and read again to the same criteria.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "capture/selectors/selector_syntax.h"

namespace {

using capture::Criteria;
using capture::ParsedSelector;
using capture::SelectorError;
using capture::SelectorSyntax;

ParsedSelector MustParse(const std::wstring& text, SelectorSyntax syntax) {
    auto parsed = capture::ParseSelector(text, syntax);
    if (auto* error = std::get_if<SelectorError>(&parsed)) {
        ADD_FAILURE() << "does not parse at " << error->position;
        return {};
    }
    return std::get<ParsedSelector>(parsed);
}

Criteria Class(std::wstring name) {
    Criteria c;
    c.className = std::move(name);
    return c;
}

TEST(SelectorText, AutoItDoublesSemicolonsAndKeepsEverythingElse) {
    struct Case {
        Criteria criteria;
        const wchar_t* text;
    };
    Criteria instance = Class(L"Edit");
    instance.instance = 1;
    Criteria id;
    id.controlId = 15;
    Criteria semicolon = Class(L"a;b;;c");
    Criteria titled = Class(L"Notepad");
    titled.title = L"x; \"y\" \\ メモ帳";
    titled.titleMatch = capture::TitleMatch::Prefix;
    Criteria emptyTitle = Class(L"Notepad");
    emptyTitle.title = L"";
    emptyTitle.titleMatch = capture::TitleMatch::Prefix;
    const Case cases[] = {
        {instance, L"[CLASS:Edit; INSTANCE:1]"},
        {id, L"[ID:15]"},
        {semicolon, L"[CLASS:a;;b;;;;c]"},
        {titled, L"[CLASS:Notepad; TITLE:x;; \"y\" \\ メモ帳]"},
        {emptyTitle, L"[CLASS:Notepad; TITLE:]"},
        {Class(L"WindowsForms10.Window.8.app.0.141b42a_r9_ad1"),
         L"[CLASS:WindowsForms10.Window.8.app.0.141b42a_r9_ad1]"},
        {Class(L"]x["), L"[CLASS:]x[]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(capture::AutoItText(c.criteria), c.text);
        const ParsedSelector back = MustParse(c.text, SelectorSyntax::AutoIt);
        ASSERT_EQ(back.steps.size(), 1u) << c.text;
        const Criteria& read = back.steps[0].criteria;
        EXPECT_EQ(read.className, c.criteria.className);
        EXPECT_EQ(read.title, c.criteria.title);
        EXPECT_EQ(read.controlId, c.criteria.controlId);
        EXPECT_EQ(read.instance, c.criteria.instance);
    }
}

TEST(SelectorText, PythonLiteralsKeepQuotesBackslashesUnicodeAndControlsExact) {
    struct Case {
        std::wstring value;
        const wchar_t* literal;
    };
    const Case cases[] = {
        {L"", L"\"\""},
        {L"Edit", L"\"Edit\""},
        {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
        {L"C:\\temp\\new", L"\"C:\\\\temp\\\\new\""},
        {L"it's", L"\"it's\""},
        {L"a\r\nb\tc", L"\"a\\r\\nb\\tc\""},
        {L"\x1b[31m\x07", L"\"\\x1b[31m\\x07\""},
        {L"\x7f\x85", L"\"\\x7f\\x85\""},
        {L"line\x2028sep\x2029", L"\"line\\u2028sep\\u2029\""},
        {L"無題 - メモ帳", L"\"無題 - メモ帳\""},
        {L"\xD83D\xDE00 smile", L"\"\xD83D\xDE00 smile\""},
        {std::wstring(L"lone \xD800", 6), L"\"lone \\ud800\""},
        {L"WindowsForms10.Window.8.app.0.141b42a_r9_ad1",
         L"\"WindowsForms10.Window.8.app.0.141b42a_r9_ad1\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(capture::PythonString(c.value), c.literal);
        Criteria window = Class(c.value);
        window.title = c.value;
        window.visibleOnly = true;
        const std::wstring text = capture::PywinautoText(window, nullptr);
        const ParsedSelector back = MustParse(text, SelectorSyntax::Pywinauto);
        ASSERT_EQ(back.steps.size(), 1u);
        EXPECT_EQ(back.steps[0].criteria.title, c.value) << text;
        EXPECT_EQ(back.steps[0].criteria.className, c.value) << text;
    }
    // Python's other spellings of the same text read alike.
    const ParsedSelector other = MustParse(
        L"Desktop(backend='win32').window(title='a\\'b\\u00fc\\x41\\101\\U0001F600', "
        L"class_name=r\"C:\\x\", found_index=2, visible_only=False,)",
        SelectorSyntax::Pywinauto);
    ASSERT_EQ(other.steps.size(), 1u);
    EXPECT_EQ(other.steps[0].criteria.title, L"a'büAA\xD83D\xDE00");
    EXPECT_EQ(other.steps[0].criteria.className, L"C:\\x");
    EXPECT_EQ(other.steps[0].criteria.foundIndex, 2);
    EXPECT_FALSE(other.steps[0].criteria.visibleOnly);
}

TEST(SelectorText, PywinautoWritesOnlyTheArgumentsGivenAndAChildWindow) {
    Criteria window = Class(L"Notepad");
    window.visibleOnly = true;
    Criteria control = Class(L"Edit");
    control.controlId = 15;
    control.foundIndex = 0;
    control.visibleOnly = false;
    const std::wstring text = capture::PywinautoText(window, &control);
    EXPECT_EQ(text,
              L"Desktop(backend=\"win32\").window(class_name=\"Notepad\")"
              L".child_window(class_name=\"Edit\", control_id=15, visible_only=False, "
              L"found_index=0)");
    const ParsedSelector back = MustParse(text, SelectorSyntax::Pywinauto);
    ASSERT_EQ(back.steps.size(), 2u);
    EXPECT_EQ(back.steps[1].scope, capture::StepScope::Descendants);
    EXPECT_EQ(back.steps[1].criteria.controlId, 15);
    EXPECT_EQ(back.steps[1].criteria.foundIndex, 0);
}

TEST(SelectorText, AutoHotkeyWinTitleAndClassNN) {
    Criteria plain = Class(L"Notepad");
    plain.exe = L"notepad.exe";
    Criteria titled = plain;
    titled.title = L"無題 - メモ帳";
    Criteria handle = plain;
    handle.hwnd = reinterpret_cast<HWND>(static_cast<intptr_t>(0x100F0));
    struct Case {
        Criteria criteria;
        const wchar_t* text;
    };
    const Case cases[] = {
        {plain, L"ahk_class Notepad ahk_exe notepad.exe"},
        {titled, L"無題 - メモ帳 ahk_class Notepad ahk_exe notepad.exe"},
        {handle, L"ahk_class Notepad ahk_exe notepad.exe ahk_id 0x000100F0"},
        {Class(L"WindowsForms10.Window.8.app.0.1"), L"ahk_class WindowsForms10.Window.8.app.0.1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(capture::AhkWinTitle(c.criteria), c.text);
        const ParsedSelector back = MustParse(c.text, SelectorSyntax::Ahk);
        ASSERT_EQ(back.steps.size(), 1u);
        const Criteria& read = back.steps[0].criteria;
        EXPECT_EQ(back.steps[0].scope, capture::StepScope::TopLevel) << c.text;
        EXPECT_TRUE(read.visibleOnly) << "DetectHiddenWindows is off by default";
        EXPECT_EQ(read.className, c.criteria.className);
        EXPECT_EQ(read.exe, c.criteria.exe);
        EXPECT_EQ(read.title, c.criteria.title);
        EXPECT_EQ(read.hwnd, c.criteria.hwnd);
    }
    for (const wchar_t* classNN : {L"Edit1", L"WindowsForms10.Window.8.app.0.112", L"Edit11"}) {
        const ParsedSelector back = MustParse(classNN, SelectorSyntax::Ahk);
        ASSERT_EQ(back.steps.size(), 1u);
        EXPECT_EQ(back.steps[0].scope, capture::StepScope::Descendants);
        EXPECT_EQ(back.steps[0].criteria.classNN, classNN);
    }
}

TEST(SelectorText, PathEscapesItsSeparatorsAndControlsOnOneLine) {
    struct Case {
        std::vector<capture::PathLevel> levels;
        const wchar_t* text;
    };
    const Case cases[] = {
        {{{L"Notepad", 0, 0}, {L"Edit", 15, 0}}, L"Notepad/Edit[15]"},
        {{{L"Notepad", 0, 1}, {L"Button", 0, 2}}, L"Notepad#1/Button#2"},
        {{{L"a/b[c]#d\\e", -5, 0}}, L"a\\/b\\[c]\\#d\\\\e[-5]"},
        {{{L"x\r\ny\x2028", 0, 0}}, L"x\\x0D\\x0Ay\\u2028"},
        {{{L"WindowsForms10.Window.8.app.0.1", 400, 0}, {L"メモ", 0, 0}},
         L"WindowsForms10.Window.8.app.0.1[400]/メモ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(capture::PathText(c.levels), c.text);
        const ParsedSelector back = MustParse(c.text, SelectorSyntax::Path);
        ASSERT_EQ(back.path.size(), c.levels.size()) << c.text;
        for (size_t i = 0; i < c.levels.size(); ++i) {
            EXPECT_EQ(back.path[i].realClass, c.levels[i].realClass) << c.text;
            EXPECT_EQ(back.path[i].controlId, c.levels[i].controlId) << c.text;
            EXPECT_EQ(back.path[i].index, c.levels[i].index) << c.text;
        }
    }
}

TEST(SelectorText, ReadingSaysWhereItStops) {
    struct Case {
        const wchar_t* text;
        SelectorSyntax syntax;
        size_t position;
    };
    const Case cases[] = {
        {L"[CLASS:Edit; FOO:1]", SelectorSyntax::AutoIt, 13},
        {L"[CLASS:Edit", SelectorSyntax::AutoIt, 11},
        {L"[CLASS:Edit; INSTANCE:0]", SelectorSyntax::AutoIt, 22},
        {L"  [Edit]", SelectorSyntax::AutoIt, 3},
        {L"Desktop(backend=\"uia\").window()", SelectorSyntax::Pywinauto, 8},
        {L"Desktop(backend=\"win32\").window(class_name=\"a)", SelectorSyntax::Pywinauto, 46},
        {L"Desktop(backend=\"win32\").window(best_match=\"a\")", SelectorSyntax::Pywinauto, 32},
        {L"Desktop(backend=\"win32\").child_window()", SelectorSyntax::Pywinauto, 24},
        {L"ahk_class Notepad ahk_id zz", SelectorSyntax::Ahk, 24},
        {L"ahk_class Notepad ahk_pid 12", SelectorSyntax::Ahk, 18},
        {L"Notepad/Edit[x]", SelectorSyntax::Path, 13},
        {L"Notepad//Edit", SelectorSyntax::Path, 8},
        {L"   ", SelectorSyntax::Path, 3},
    };
    for (const Case& c : cases) {
        auto parsed = capture::ParseSelector(c.text, c.syntax);
        const auto* error = std::get_if<SelectorError>(&parsed);
        ASSERT_NE(error, nullptr) << "parsed: " << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(error->position, c.position) << testing::PrintToString(std::wstring(c.text));
        EXPECT_FALSE(error->message.empty());
    }
}

TEST(SelectorText, SyntaxIsRecognisedByShape) {
    EXPECT_EQ(capture::GuessSyntax(L" [CLASS:Edit; INSTANCE:1]"), SelectorSyntax::AutoIt);
    EXPECT_EQ(capture::GuessSyntax(L"[ID:15]"), SelectorSyntax::AutoIt);
    EXPECT_EQ(capture::GuessSyntax(L"Desktop(backend=\"win32\").window()"),
              SelectorSyntax::Pywinauto);
    EXPECT_EQ(capture::GuessSyntax(L"ahk_class Notepad"), SelectorSyntax::Ahk);
    EXPECT_EQ(capture::GuessSyntax(L"無題 ahk_exe notepad.exe"), SelectorSyntax::Ahk);
    EXPECT_EQ(capture::GuessSyntax(L"Edit1"), SelectorSyntax::Ahk);
    EXPECT_EQ(capture::GuessSyntax(L"Notepad/Edit[15]"), SelectorSyntax::Path);
    EXPECT_EQ(capture::GuessSyntax(L"Notepad"), SelectorSyntax::Path);
    EXPECT_EQ(capture::TitleOnOneLine(L"first\r\nsecond"), L"first");
    EXPECT_EQ(capture::TitleOnOneLine(L"a\x1b"
                                      L"b"),
              L"a");
}

}  // namespace
