// Message names in their class context, the ranges around WM_USER, WM_APP and the registered
// messages, and the groups the log shows or hides.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "capture/messages/message_names.h"

namespace {

using capture::GroupFromName;
using capture::GroupName;
using capture::GroupOf;
using capture::MessageGroup;
using capture::MessageName;

// Stands in for GetClipboardFormatNameW and remembers what it was asked.
struct FakeRegistry {
    std::map<uint32_t, std::wstring> names{
        {0xC000, L"TaskbarCreated"}, {0xC0F1, L"Bad\r\nName\x1b"}, {0xFFFF, L"LastOne"}};
    std::vector<uint32_t> asked;
    capture::RegisteredNameLookup Lookup() {
        return [this](uint32_t message) {
            asked.push_back(message);
            auto it = names.find(message);
            return it == names.end() ? std::wstring() : it->second;
        };
    }
};

struct NameCase {
    uint32_t message;
    const wchar_t* realClass;
    const wchar_t* expected;
};

TEST(MessageNames, NameEveryMessageByTheWindowsRealClass) {
    const NameCase cases[] = {
        // Window messages, whatever the class.
        {0x0000, L"", L"WM_NULL"},
        {0x000C, L"Edit", L"WM_SETTEXT"},
        {0x001A, L"", L"WM_SETTINGCHANGE"},
        {0x0046, L"", L"WM_WINDOWPOSCHANGING"},
        {0x004E, L"", L"WM_NOTIFY"},
        {0x0084, L"", L"WM_NCHITTEST"},
        {0x00A1, L"", L"WM_NCLBUTTONDOWN"},
        {0x00AD, L"", L"WM_NCXBUTTONDBLCLK"},
        {0x00FF, L"", L"WM_INPUT"},
        {0x0109, L"", L"WM_UNICHAR"},
        {0x010F, L"", L"WM_IME_COMPOSITION"},
        {0x0112, L"", L"WM_SYSCOMMAND"},
        {0x0118, L"", L"WM_SYSTIMER"},
        {0x0138, L"", L"WM_CTLCOLORSTATIC"},
        {0x020E, L"", L"WM_MOUSEHWHEEL"},
        {0x0281, L"", L"WM_IME_SETCONTEXT"},
        {0x0291, L"", L"WM_IME_KEYUP"},
        {0x02A1, L"", L"WM_MOUSEHOVER"},
        {0x02E0, L"", L"WM_DPICHANGED"},
        {0x02E4, L"", L"WM_GETDPISCALEDSIZE"},
        {0x031A, L"", L"WM_THEMECHANGED"},
        {0x03E0, L"", L"WM_DDE_INITIATE"},
        // A number between the named ones.
        {0x0004, L"", L"0x0004"},
        {0x0180, L"Notepad", L"0x0180"},
        // Classic controls below WM_USER, compared without case.
        {0x0180, L"ListBox", L"LB_ADDSTRING"},
        {0x0180, L"LISTBOX", L"LB_ADDSTRING"},
        {0x0188, L"ComboLBox", L"LB_GETCURSEL"},
        {0x0143, L"ComboBox", L"CB_ADDSTRING"},
        {0x0143, L"ComboBoxEx32", L"CB_ADDSTRING"},
        {0x0180, L"ComboBox", L"0x0180"},
        {0x00B1, L"Edit", L"EM_SETSEL"},
        {0x00C5, L"Edit", L"EM_LIMITTEXT"},
        {0x00B1, L"RichEdit20W", L"EM_SETSEL"},
        {0x00F5, L"Button", L"BM_CLICK"},
        {0x00F5, L"Edit", L"0x00F5"},
        {0x0172, L"Static", L"STM_SETIMAGE"},
        {0x00E0, L"ScrollBar", L"SBM_SETPOS"},
        // From WM_USER on, by the class.
        {0x0437, L"RICHEDIT50W", L"EM_EXSETSEL"},
        {0x0437, L"RichEdit60W", L"EM_EXSETSEL"},
        {0x0437, L"Edit", L"WM_USER+55"},
        {0x1501, L"Edit", L"EM_SETCUEBANNER"},
        {0x1601, L"Button", L"BCM_GETIDEALSIZE"},
        {0x1703, L"ComboBox", L"CB_SETCUEBANNER"},
        {0x0401, L"ComboBoxEx32", L"CBEM_INSERTITEMA"},
        {0x1004, L"SysListView32", L"LVM_GETITEMCOUNT"},
        {0x104B, L"SysListView32", L"LVM_GETITEMW"},
        {0x1004, L"SysDateTimePick32", L"DTM_SETRANGE"},
        {0x1004, L"SysMonthCal32", L"MCM_SETMAXSELCOUNT"},
        {0x1004, L"Notepad", L"WM_USER+3076"},
        {0x1105, L"SysTreeView32", L"TVM_GETCOUNT"},
        {0x130B, L"SysTabControl32", L"TCM_GETCURSEL"},
        {0x0418, L"ToolbarWindow32", L"TB_BUTTONCOUNT"},
        {0x040B, L"msctls_statusbar32", L"SB_SETTEXTW"},
        {0x0402, L"msctls_progress32", L"PBM_SETPOS"},
        {0x0400, L"msctls_trackbar32", L"TBM_GETPOS"},
        {0x0467, L"msctls_updown32", L"UDM_SETPOS"},
        {0x1200, L"SysHeader32", L"HDM_GETITEMCOUNT"},
        {0x040C, L"ReBarWindow32", L"RB_GETBANDCOUNT"},
        {0x0432, L"tooltips_class32", L"TTM_ADDTOOLW"},
        {0x0402, L"tooltips_class32", L"WM_USER+2"},
        // CCM_ for every common control, under the control's own name where it has one.
        {0x2005, L"SysListView32", L"LVM_SETUNICODEFORMAT"},
        {0x2001, L"msctls_trackbar32", L"CCM_SETBKCOLOR"},
        {0x2008, L"SysTabControl32", L"CCM_GETVERSION"},
        {0x2008, L"SysLink", L"CCM_GETVERSION"},
        {0x2008, L"Button", L"WM_USER+7176"},
        // The edges of the ranges.
        {0x03FF, L"", L"0x03FF"},
        {0x0400, L"", L"WM_USER+0"},
        {0x0405, L"#32770", L"WM_USER+5"},
        {0x7FFF, L"", L"WM_USER+31743"},
        {0x8000, L"", L"WM_APP+0"},
        {0xBFFF, L"", L"WM_APP+16383"},
        {0xC000, L"", L"TaskbarCreated"},
        {0xC001, L"", L"0xC001"},
        {0xC0F1, L"", L"Bad␍␊Name␛"},
        {0xFFFF, L"", L"LastOne"},
        {0x10000, L"", L"0x10000"},
    };
    for (const NameCase& c : cases) {
        FakeRegistry registry;
        EXPECT_EQ(MessageName(c.message, c.realClass, registry.Lookup()), c.expected)
            << std::hex << c.message << " in " << testing::PrintToString(std::wstring(c.realClass));
        bool registered = c.message >= 0xC000 && c.message <= 0xFFFF;
        EXPECT_EQ(registry.asked,
                  registered ? std::vector<uint32_t>{c.message} : std::vector<uint32_t>{})
            << "only registered messages are looked up: " << std::hex << c.message;
    }
}

TEST(MessageNames, RegisteredMessagesWithoutALookupShowTheirNumber) {
    EXPECT_EQ(MessageName(0xC000, L"", nullptr), L"0xC000");
    EXPECT_EQ(MessageName(0xC000, L"", [](uint32_t) { return std::wstring(); }), L"0xC000");
}

struct GroupCase {
    uint32_t message;
    const wchar_t* realClass;
    MessageGroup expected;
};

TEST(MessageGroups, EachMessageFallsInItsGroupByItsRealClass) {
    const GroupCase cases[] = {
        {0x0200, L"", MessageGroup::MouseMove},     // WM_MOUSEMOVE
        {0x00A0, L"", MessageGroup::MouseMove},     // WM_NCMOUSEMOVE
        {0x0084, L"", MessageGroup::MouseMove},     // WM_NCHITTEST
        {0x0020, L"", MessageGroup::MouseMove},     // WM_SETCURSOR
        {0x02A1, L"", MessageGroup::MouseMove},     // WM_MOUSEHOVER
        {0x000F, L"", MessageGroup::Paint},         // WM_PAINT
        {0x0085, L"", MessageGroup::Paint},         // WM_NCPAINT
        {0x0014, L"", MessageGroup::Paint},         // WM_ERASEBKGND
        {0x0132, L"", MessageGroup::Paint},         // WM_CTLCOLORMSGBOX
        {0x0138, L"Static", MessageGroup::Paint},   // WM_CTLCOLORSTATIC
        {0x0113, L"", MessageGroup::Timer},         // WM_TIMER
        {0x0118, L"Edit", MessageGroup::Timer},     // WM_SYSTIMER
        {0x0100, L"", MessageGroup::Keyboard},      // WM_KEYDOWN
        {0x0102, L"Edit", MessageGroup::Keyboard},  // WM_CHAR
        {0x0105, L"", MessageGroup::Keyboard},      // WM_SYSKEYUP
        {0x0109, L"", MessageGroup::Keyboard},      // WM_UNICHAR
        {0x010F, L"", MessageGroup::Keyboard},      // WM_IME_COMPOSITION
        {0x0286, L"", MessageGroup::Keyboard},      // WM_IME_CHAR
        {0x0201, L"", MessageGroup::MouseButton},   // WM_LBUTTONDOWN
        {0x020A, L"", MessageGroup::MouseButton},   // WM_MOUSEWHEEL
        {0x020E, L"", MessageGroup::MouseButton},   // WM_MOUSEHWHEEL
        {0x020D, L"", MessageGroup::MouseButton},   // WM_XBUTTONDBLCLK
        {0x00A1, L"", MessageGroup::MouseButton},   // WM_NCLBUTTONDOWN
        {0x0001, L"", MessageGroup::WindowState},   // WM_CREATE
        {0x0002, L"", MessageGroup::WindowState},   // WM_DESTROY
        {0x0003, L"", MessageGroup::WindowState},   // WM_MOVE
        {0x0005, L"", MessageGroup::WindowState},   // WM_SIZE
        {0x0018, L"", MessageGroup::WindowState},   // WM_SHOWWINDOW
        {0x0006, L"", MessageGroup::WindowState},   // WM_ACTIVATE
        {0x0007, L"", MessageGroup::WindowState},   // WM_SETFOCUS
        {0x0008, L"", MessageGroup::WindowState},   // WM_KILLFOCUS
        {0x0047, L"", MessageGroup::WindowState},   // WM_WINDOWPOSCHANGED
        {0x02E0, L"", MessageGroup::WindowState},   // WM_DPICHANGED
        {0x0111, L"", MessageGroup::Control},       // WM_COMMAND
        {0x004E, L"", MessageGroup::Control},       // WM_NOTIFY
        {0x0180, L"ListBox", MessageGroup::Control},
        {0x0180, L"Notepad", MessageGroup::Other},
        {0x00F5, L"button", MessageGroup::Control},
        {0x1004, L"SysListView32", MessageGroup::Control},
        {0x1004, L"Notepad", MessageGroup::RegisteredUser},
        {0x2005, L"SysTreeView32", MessageGroup::Control},
        {0x2005, L"Edit", MessageGroup::RegisteredUser},
        {0x0405, L"", MessageGroup::RegisteredUser},
        {0x0400, L"", MessageGroup::RegisteredUser},
        {0x8000, L"", MessageGroup::RegisteredUser},
        {0xBFFF, L"", MessageGroup::RegisteredUser},
        {0xC000, L"", MessageGroup::RegisteredUser},
        {0xFFFF, L"", MessageGroup::RegisteredUser},
        {0x10000, L"", MessageGroup::Other},
        {0x0000, L"", MessageGroup::Other},  // WM_NULL
        {0x000C, L"", MessageGroup::Other},  // WM_SETTEXT
        {0x03FF, L"", MessageGroup::Other},
    };
    for (const GroupCase& c : cases) {
        EXPECT_EQ(GroupOf(c.message, c.realClass), c.expected)
            << std::hex << c.message << " in " << testing::PrintToString(std::wstring(c.realClass));
    }
}

TEST(MessageGroups, NamesOnTheCommandLineGoBothWays) {
    const std::pair<MessageGroup, const wchar_t*> names[] = {
        {MessageGroup::MouseMove, L"mousemove"}, {MessageGroup::Paint, L"paint"},
        {MessageGroup::Timer, L"timer"},         {MessageGroup::Keyboard, L"keyboard"},
        {MessageGroup::MouseButton, L"mouse"},   {MessageGroup::WindowState, L"window"},
        {MessageGroup::Control, L"control"},     {MessageGroup::RegisteredUser, L"user"},
        {MessageGroup::Other, L"other"},
    };
    ASSERT_EQ(std::size(names), static_cast<size_t>(capture::kMessageGroupCount));
    for (const auto& [group, name] : names) {
        EXPECT_EQ(GroupName(group), name);
        EXPECT_EQ(GroupFromName(name), group) << testing::PrintToString(std::wstring(name));
    }
    EXPECT_EQ(GroupFromName(L"Paint"), MessageGroup::Paint) << "any case";
    EXPECT_EQ(GroupFromName(L""), std::nullopt);
    EXPECT_EQ(GroupFromName(L"mouse "), std::nullopt);
    EXPECT_EQ(GroupFromName(L"keys"), std::nullopt);
}

}  // namespace
