// The style decoder against values worked out by hand from the Windows SDK headers.
#include <gtest/gtest.h>

#include <string>

#include "capture/properties/style_names.h"

namespace {

using capture::FormatExtendedStyle;
using capture::FormatStyle;
using capture::FormatWindowStyle;

struct WindowCase {
    const wchar_t* realClass;
    DWORD style;
    const wchar_t* expected;
};

TEST(StyleNames, WindowStylesByClass) {
    const WindowCase cases[] = {
        // Generic names; WS_OVERLAPPED is "neither popup nor child".
        {L"KelvoFixture", 0x00CF0000, L"0x00CF0000 (WS_OVERLAPPEDWINDOW)"},
        {L"KelvoFixture", 0x16CF0000,
         L"0x16CF0000 (WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN)"},
        {L"KelvoFixture", 0x00C00000, L"0x00C00000 (WS_CAPTION | WS_OVERLAPPED)"},
        {L"KelvoFixture", 0x80880000, L"0x80880000 (WS_POPUPWINDOW)"},
        {L"KelvoFixture", 0x80C80000, L"0x80C80000 (WS_CAPTION | WS_POPUP | WS_SYSMENU)"},
        {L"KelvoFixture", 0x94000000, L"0x94000000 (WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS)"},
        // The same two bits are the boxes on a top-level window, group and tab stop on a child.
        {L"KelvoFixture", 0x00030000,
         L"0x00030000 (WS_OVERLAPPED | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)"},
        {L"KelvoFixture", 0x40030000, L"0x40030000 (WS_CHILD | WS_GROUP | WS_TABSTOP)"},
        // Unknown class: the low word is a remainder, not dropped.
        {L"KelvoFixture", 0x50000123, L"0x50000123 (WS_CHILD | WS_VISIBLE | 0x00000123)"},
        {L"", 0, L"0x00000000 (WS_OVERLAPPED)"},
        // Button: the type is one name under BS_TYPEMASK, BS_PUSHBUTTON being 0.
        {L"Button", 0x50010000, L"0x50010000 (WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON)"},
        {L"button", 0x50010009,
         L"0x50010009 (WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON)"},
        {L"Button", 0x50000010, L"0x50000010 (WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | 0x00000010)"},
        {L"Button", 0x40000F27,
         L"0x40000F27 (WS_CHILD | BS_GROUPBOX | BS_LEFTTEXT | BS_CENTER | BS_VCENTER)"},
        // Edit and RichEdit.
        {L"Edit", 0x50B000C4,
         L"0x50B000C4 (WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_LEFT | "
         L"ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL)"},
        {L"Edit", 0x50010802,
         L"0x50010802 (WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_RIGHT | ES_READONLY)"},
        {L"RichEdit20W", 0x50009004,
         L"0x50009004 (WS_CHILD | WS_VISIBLE | ES_LEFT | ES_MULTILINE | ES_WANTRETURN | "
         L"ES_SAVESEL)"},
        // Static: the type field takes values that would read as flags elsewhere.
        {L"Static", 0x5000010E, L"0x5000010E (WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY)"},
        {L"Static", 0x50000010, L"0x50000010 (WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ)"},
        {L"Static", 0x5000C000, L"0x5000C000 (WS_CHILD | WS_VISIBLE | SS_LEFT | SS_WORDELLIPSIS)"},
        // Combo type and list view type.
        {L"ComboBox", 0x50210003,
         L"0x50210003 (WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST)"},
        {L"SysListView32", 0x5001000D,
         L"0x5001000D (WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | "
         L"LVS_SHOWSELALWAYS)"},
        {L"SysListView32", 0x40000003, L"0x40000003 (WS_CHILD | LVS_LIST)"},
        // Bits whose meaning depends on another bit.
        {L"msctls_trackbar32", 0x50000006,
         L"0x50000006 (WS_CHILD | WS_VISIBLE | TBS_VERT | TBS_LEFT)"},
        {L"msctls_trackbar32", 0x50000004,
         L"0x50000004 (WS_CHILD | WS_VISIBLE | TBS_HORZ | TBS_TOP)"},
        {L"SysDateTimePick32", 0x50000009, L"0x50000009 (WS_CHILD | WS_VISIBLE | DTS_TIMEFORMAT)"},
        // A bar: its own names, then CCS_.
        {L"ToolbarWindow32", 0x50001841,
         L"0x50001841 (WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_TOP | "
         L"CCS_NODIVIDER)"},
        // Dialog: DS_SHELLFONT before its parts.
        {L"#32770", 0x80C800C8,
         L"0x80C800C8 (WS_CAPTION | WS_POPUP | WS_SYSMENU | DS_SHELLFONT | DS_MODALFRAME)"},
    };
    for (const WindowCase& c : cases) {
        EXPECT_EQ(FormatWindowStyle(c.style, c.realClass), c.expected)
            << std::hex << c.style << " " << testing::PrintToString(std::wstring(c.realClass));
    }
}

TEST(StyleNames, ExtendedClassAndListViewStyles) {
    struct Case {
        capture::StyleTable table;
        DWORD value;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {capture::ExtendedStyleTable(), 0x00000300, L"0x00000300 (WS_EX_OVERLAPPEDWINDOW)"},
        {capture::ExtendedStyleTable(), 0x00000188, L"0x00000188 (WS_EX_PALETTEWINDOW)"},
        {capture::ExtendedStyleTable(), 0x00040100,
         L"0x00040100 (WS_EX_WINDOWEDGE | WS_EX_APPWINDOW)"},
        {capture::ExtendedStyleTable(), 0x00000002, L"0x00000002 (0x00000002)"},
        {capture::ExtendedStyleTable(), 0, L"0x00000000 (0)"},
        {capture::ClassStyleTable(), 0x0000000B,
         L"0x0000000B (CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS)"},
        {capture::ClassStyleTable(), 0x00004004, L"0x00004004 (CS_GLOBALCLASS | 0x00000004)"},
        {capture::ListViewExtendedStyleTable(), 0x00010021,
         L"0x00010021 (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER)"},
        {capture::ListViewExtendedStyleTable(), 0x04000004,
         L"0x04000004 (LVS_EX_CHECKBOXES | 0x04000000)"},
    };
    for (const Case& c : cases) {
        const capture::StyleTable tables[] = {c.table};
        EXPECT_EQ(FormatStyle(c.value, tables), c.expected) << std::hex << c.value;
    }
    EXPECT_EQ(FormatExtendedStyle(0x00000388),
              L"0x00000388 (WS_EX_PALETTEWINDOW | WS_EX_CLIENTEDGE)");
}

TEST(StyleNames, ClassTablesChosenByRealClass) {
    EXPECT_EQ(capture::ClassStyleTables(L"EDIT").size(), 1u);
    EXPECT_EQ(capture::ClassStyleTables(L"RICHEDIT50W").size(), 1u);
    EXPECT_EQ(capture::ClassStyleTables(L"msctls_statusbar32").size(), 2u);  // SBARS_, CCS_
    EXPECT_TRUE(capture::ClassStyleTables(L"Notepad").empty());
    EXPECT_TRUE(capture::ClassStyleTables(L"Edit2").empty());
}

}  // namespace
