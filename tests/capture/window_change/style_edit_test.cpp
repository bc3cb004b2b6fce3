// Style items by name to bits, and the action words of --set, as tables of cases: names in any
// case, fields chosen by value, hexadecimal bits and whole values; unknown names, conflicting
// bits and malformed items refused with what is wrong.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "capture/properties/style_names.h"
#include "capture/window_change/change_action.h"
#include "capture/window_change/style_edit.h"

namespace {

using capture::ChangeKind;

TEST(StyleEdit, NamesToBits) {
    struct Case {
        const wchar_t* styleText;
        const wchar_t* realClass;
        DWORD set, clear;
    } cases[] = {
        {L"+WS_VISIBLE,-WS_DISABLED", L"", WS_VISIBLE, WS_DISABLED},
        {L"+ws_visible", L"", WS_VISIBLE, 0},
        {L" +WS_BORDER , -WS_TABSTOP ", L"", WS_BORDER, WS_TABSTOP},
        // A composite: every bit of it.
        {L"-WS_CAPTION", L"", 0, WS_CAPTION},
        // A field's value: its bits set and the rest of the field cleared.
        {L"+BS_AUTORADIOBUTTON", L"Button", BS_AUTORADIOBUTTON, BS_TYPEMASK & ~BS_AUTORADIOBUTTON},
        {L"+BS_PUSHBUTTON", L"Button", 0, BS_TYPEMASK},
        {L"+ES_READONLY", L"Edit", ES_READONLY, 0},
        {L"+0x00800000,-0x10", L"", 0x00800000, 0x10},
        {L"0x50010000", L"", 0x50010000, ~DWORD{0x50010000}},
        {L"50010000", L"", 0x50010000, ~DWORD{0x50010000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::string(c.styleText, c.styleText + wcslen(c.styleText)));
        std::vector<capture::StyleTable> tables{capture::WindowStyleTable()};
        for (const auto& table : capture::ClassStyleTables(c.realClass)) tables.push_back(table);
        capture::StyleEdit edit;
        EXPECT_EQ(capture::ParseStyleEdit(c.styleText, tables, edit), L"");
        EXPECT_EQ(edit.setBits, c.set);
        EXPECT_EQ(edit.clearBits, c.clear);
    }
}

TEST(StyleEdit, RefusedWithWhatIsWrong) {
    struct Case {
        const wchar_t* styleText;
        const wchar_t* error;
    } cases[] = {
        {L"+WS_NOSUCH", L"unknown style name: \"WS_NOSUCH\""},
        {L"+ES_READONLY", L"unknown style name: \"ES_READONLY\""},  // not a button's
        {L"+WS_VISIBLE,-WS_VISIBLE",
         L"conflicting style bits: \"-WS_VISIBLE\" touches bits named before"},
        {L"+WS_CAPTION,-WS_BORDER",
         L"conflicting style bits: \"-WS_BORDER\" touches bits named before"},
        {L"+BS_CHECKBOX,+BS_AUTORADIOBUTTON",
         L"conflicting style bits: \"+BS_AUTORADIOBUTTON\" touches bits named before"},
        {L"-BS_AUTORADIOBUTTON", L"BS_AUTORADIOBUTTON is a value of a field and cannot be cleared"},
        {L"WS_VISIBLE", L"a style item needs + or - before its name: \"WS_VISIBLE\""},
        {L"+WS_VISIBLE,,-WS_DISABLED", L"an empty style item in \"+WS_VISIBLE,,-WS_DISABLED\""},
        {L"", L"an empty style item in \"\""},
        {L"+0x", L"unknown style name: \"0x\""},
        {L"+0x123456789", L"malformed style bits: \"+0x123456789\""},
        {L"+0x0", L"malformed style bits: \"+0x0\""},
        {L"0x10,+WS_VISIBLE", L"a whole style value stands alone: \"0x10,+WS_VISIBLE\""},
    };
    std::vector<capture::StyleTable> tables{capture::WindowStyleTable()};
    for (const auto& table : capture::ClassStyleTables(L"Button")) tables.push_back(table);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::string(c.styleText, c.styleText + wcslen(c.styleText)));
        capture::StyleEdit edit{1, 2};
        EXPECT_EQ(capture::ParseStyleEdit(c.styleText, tables, edit), c.error);
        EXPECT_EQ(edit.setBits, 1u) << "a refused style text leaves the edit as it was";
    }
}

TEST(ChangeAction, WordsAndValues) {
    struct Case {
        const wchar_t* text;
        ChangeKind kind;
        const wchar_t* value;
    } cases[] = {
        {L"show", ChangeKind::Show, L""},
        {L"hide", ChangeKind::Hide, L""},
        {L"enable", ChangeKind::Enable, L""},
        {L"disable", ChangeKind::Disable, L""},
        {L"topmost", ChangeKind::Topmost, L""},
        {L"notopmost", ChangeKind::NoTopmost, L""},
        {L"front", ChangeKind::Front, L""},
        {L"minimize", ChangeKind::Minimize, L""},
        {L"maximize", ChangeKind::Maximize, L""},
        {L"restore", ChangeKind::Restore, L""},
        {L"close", ChangeKind::Close, L""},
        {L"text=a=b, c", ChangeKind::Text, L"a=b, c"},
        {L"text=", ChangeKind::Text, L""},
        {L"style=+WS_VISIBLE", ChangeKind::Style, L"+WS_VISIBLE"},
        {L"exstyle=-WS_EX_TOPMOST", ChangeKind::ExStyle, L"-WS_EX_TOPMOST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + wcslen(c.text)));
        capture::ChangeAction action;
        ASSERT_EQ(capture::ParseChangeAction(c.text, action), L"");
        EXPECT_EQ(action.change.kind, c.kind);
        EXPECT_EQ(c.kind == ChangeKind::Text ? action.change.text : action.styleItems, c.value);
    }
    capture::ChangeAction bounds;
    ASSERT_EQ(capture::ParseChangeAction(L"bounds=-10, 20,300,0", bounds), L"");
    EXPECT_EQ(bounds.change.kind, ChangeKind::Bounds);
    EXPECT_EQ(std::vector<int>(
                  {bounds.change.x, bounds.change.y, bounds.change.width, bounds.change.height}),
              std::vector<int>({-10, 20, 300, 0}));

    capture::ChangeAction style;
    ASSERT_EQ(capture::ParseChangeAction(L"style=+BS_AUTORADIOBUTTON,-WS_TABSTOP", style), L"");
    EXPECT_EQ(capture::ResolveStyleAction(style, L"Button"), L"");
    EXPECT_EQ(style.change.setBits, DWORD{BS_AUTORADIOBUTTON});
    EXPECT_EQ(style.change.clearBits, (BS_TYPEMASK & ~DWORD{BS_AUTORADIOBUTTON}) | WS_TABSTOP);
    capture::ChangeAction exStyle;
    ASSERT_EQ(capture::ParseChangeAction(L"exstyle=+WS_VISIBLE", exStyle), L"");
    EXPECT_EQ(capture::ResolveStyleAction(exStyle, L"Button"),
              L"unknown style name: \"WS_VISIBLE\"");
}

TEST(ChangeAction, Refused) {
    struct Case {
        const wchar_t* text;
        const wchar_t* error;
    } cases[] = {
        {L"Show", L"unknown action: \"Show\""},
        {L"", L"unknown action: \"\""},
        {L"title=x", L"unknown action: \"title=x\""},
        {L"bounds=1,2,3",
         L"malformed bounds: \"1,2,3\" (expected X,Y,W,H with W and H not negative)"},
        {L"bounds=1,2,3,4,5",
         L"malformed bounds: \"1,2,3,4,5\" (expected X,Y,W,H with W and H not negative)"},
        {L"bounds=1,2,-3,4",
         L"malformed bounds: \"1,2,-3,4\" (expected X,Y,W,H with W and H not negative)"},
        {L"bounds=1,2,3,99999999999",
         L"malformed bounds: \"1,2,3,99999999999\" (expected X,Y,W,H with W and H not negative)"},
        {L"style=", L"style= needs at least one item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + wcslen(c.text)));
        capture::ChangeAction action;
        EXPECT_EQ(capture::ParseChangeAction(c.text, action), c.error);
    }
}

}  // namespace
