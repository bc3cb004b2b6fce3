// Decoded parameters and results: hand-computed expectations for the messages people look at,
// with the edge values (negative coordinates, repeat counts, extended keys, unknown codes).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "capture/messages/message_names.h"

namespace {

using capture::DecodeMessage;
using capture::MessageEvent;
using capture::MessageKind;
using capture::PayloadKind;

constexpr uint64_t Pack(int low, int high) {
    return (static_cast<uint64_t>(static_cast<uint16_t>(high)) << 16) | static_cast<uint16_t>(low);
}

MessageEvent Event(uint32_t message, uint64_t wParam, uint64_t lParam) {
    MessageEvent e;
    e.message = message;
    e.wParam = wParam;
    e.lParam = lParam;
    return e;
}

MessageEvent Returned(MessageEvent e, int64_t result) {
    e.kind = MessageKind::Returned;
    e.result = result;
    return e;
}

MessageEvent WithText(MessageEvent e, std::wstring text, bool cut = false) {
    e.payloadKind = PayloadKind::Text;
    e.text = std::move(text);
    e.payloadCut = cut;
    return e;
}

MessageEvent WithValues(MessageEvent e, PayloadKind kind, std::initializer_list<int64_t> values) {
    e.payloadKind = kind;
    size_t i = 0;
    for (int64_t v : values) e.values[i++] = v;
    return e;
}

MessageEvent Created(std::wstring className, std::wstring text) {
    MessageEvent e = WithText(Event(0x0001, 0, 0x0014F000), std::move(text));
    e.payloadKind = PayloadKind::CreateStruct;
    e.className = std::move(className);
    return e;
}

MessageEvent Notify(uint64_t id, int64_t from, int64_t code) {
    return WithValues(Event(0x004E, id, 0x0012FF00), PayloadKind::NotifyHeader,
                      {from, static_cast<int64_t>(id), code});
}

// The classes of other windows that the tool would ask RealGetWindowClassW for.
const std::map<uint64_t, std::wstring> kClasses{
    {0x000A0B2C, L"Button"},
    {0x000A0B2E, L"Edit"},
    {0x000A0B30, L"ListBox"},
    {0x000A0B32, L"ComboBox"},
    {0x00120034, L"SysListView32"},
    {0x00120036, L"SysMonthCal32"},
    {0x00120038, L"SysDateTimePick32"},
};

std::wstring ClassOf(uint64_t hwnd) {
    auto it = kClasses.find(hwnd);
    return it == kClasses.end() ? std::wstring() : it->second;
}

struct DecodeCase {
    const char* what;
    MessageEvent event;
    const wchar_t* realClass;
    const wchar_t* name;
    const wchar_t* summary;
    const wchar_t* result;  // of a returned message
};

TEST(MessageDecode, ParametersAndResultsOfTheMessagesPeopleLookAt) {
    const DecodeCase cases[] = {
        // Mouse: client points can be negative while the mouse is captured.
        {"mouse move", Event(0x0200, 0x0005, Pack(-5, -20)), L"", L"WM_MOUSEMOVE",
         L"x=-5 y=-20 keys=MK_LBUTTON|MK_SHIFT", L""},
        {"sign-extended lParam", Event(0x0201, 0x0001, 0xFFFFFFFFFFECFFFBull), L"",
         L"WM_LBUTTONDOWN", L"x=-5 y=-20 keys=MK_LBUTTON", L""},
        {"no keys", Event(0x0205, 0, Pack(10, 20)), L"", L"WM_RBUTTONUP", L"x=10 y=20 keys=0", L""},
        {"wheel down", Event(0x020A, Pack(0x0008, -120), Pack(500, 400)), L"", L"WM_MOUSEWHEEL",
         L"x=500 y=400 delta=-120 keys=MK_CONTROL", L""},
        {"x button", Event(0x020B, Pack(0x0020, 1), Pack(3, 4)), L"", L"WM_XBUTTONDOWN",
         L"x=3 y=4 keys=MK_XBUTTON1 button=XBUTTON1", L""},
        {"non-client click", Event(0x00A1, 20, Pack(-1205, 10)), L"", L"WM_NCLBUTTONDOWN",
         L"x=-1205 y=10 hitTest=HTCLOSE", L""},
        {"hit test on a monitor left of the main one", Event(0x0084, 0, Pack(-1200, 300)), L"",
         L"WM_NCHITTEST", L"x=-1200 y=300", L""},
        {"hit test answered", Returned(Event(0x0084, 0, Pack(-1200, 300)), 2), L"", L"WM_NCHITTEST",
         L"x=-1200 y=300", L"HTCAPTION"},
        {"hit test error", Returned(Event(0x0084, 0, 0), -2), L"", L"WM_NCHITTEST", L"x=0 y=0",
         L"HTERROR"},
        {"hit test unknown", Returned(Event(0x0084, 0, 0), 99), L"", L"WM_NCHITTEST", L"x=0 y=0",
         L"99"},
        {"set cursor", Returned(Event(0x0020, 0x00010010, Pack(1, 0x0200)), 1), L"",
         L"WM_SETCURSOR", L"window=0x00010010 hitTest=HTCLIENT mouseMessage=WM_MOUSEMOVE", L"TRUE"},
        {"set cursor over an error", Event(0x0020, 0x00010010, Pack(-2, 0x0201)), L"",
         L"WM_SETCURSOR", L"window=0x00010010 hitTest=HTERROR mouseMessage=WM_LBUTTONDOWN", L""},
        // Keys: repeat count, scan code and the flags of the lParam's high word.
        {"return", Event(0x0100, 0x0D, 0x001C0001), L"", L"WM_KEYDOWN",
         L"key=VK_RETURN repeat=1 scanCode=0x1C flags=0", L""},
        {"extended key released", Event(0x0101, 0x27, 0xC14D0001), L"", L"WM_KEYUP",
         L"key=VK_RIGHT repeat=1 scanCode=0x4D flags=KF_EXTENDED|KF_REPEAT|KF_UP", L""},
        {"held letter", Event(0x0100, 0x41, 0x401E0005), L"", L"WM_KEYDOWN",
         L"key=A repeat=5 scanCode=0x1E flags=KF_REPEAT", L""},
        {"digit", Event(0x0100, 0x37, 0x00080001), L"", L"WM_KEYDOWN",
         L"key=7 repeat=1 scanCode=0x08 flags=0", L""},
        {"alt+F4", Event(0x0104, 0x73, 0x203E0001), L"", L"WM_SYSKEYDOWN",
         L"key=VK_F4 repeat=1 scanCode=0x3E flags=KF_ALTDOWN", L""},
        {"unknown key", Event(0x0100, 0xFF, 0x00000001), L"", L"WM_KEYDOWN",
         L"key=0xFF repeat=1 scanCode=0x00 flags=0", L""},
        {"character", Event(0x0102, 0x61, 0x001E0001), L"Edit", L"WM_CHAR",
         L"char='a' code=U+0061 repeat=1 scanCode=0x1E flags=0", L""},
        {"carriage return", Event(0x0102, 0x0D, 0x001C0001), L"", L"WM_CHAR",
         L"char='␍' code=U+000D repeat=1 scanCode=0x1C flags=0", L""},
        {"escape", Event(0x0102, 0x1B, 0x00010001), L"", L"WM_CHAR",
         L"char='␛' code=U+001B repeat=1 scanCode=0x01 flags=0", L""},
        {"kana", Event(0x0102, 0x3042, 0x00000001), L"", L"WM_CHAR",
         L"char='あ' code=U+3042 repeat=1 scanCode=0x00 flags=0", L""},
        {"half a pair", Event(0x0102, 0xD83D, 0x00000001), L"", L"WM_CHAR",
         L"code=U+D83D repeat=1 scanCode=0x00 flags=0", L""},
        {"unichar beyond the BMP", Event(0x0109, 0x1F600, 0), L"", L"WM_UNICHAR",
         L"char='😀' code=U+1F600", L""},
        {"unichar probe", Event(0x0109, 0xFFFF, 0), L"", L"WM_UNICHAR", L"code=UNICODE_NOCHAR",
         L""},
        // Window state.
        {"size", Event(0x0005, 2, Pack(1920, 1017)), L"", L"WM_SIZE",
         L"type=SIZE_MAXIMIZED width=1920 height=1017", L""},
        {"size beyond 32767", Event(0x0005, 0, Pack(40000, 0)), L"", L"WM_SIZE",
         L"type=SIZE_RESTORED width=40000 height=0", L""},
        {"move off the screen", Event(0x0003, 0, Pack(-8, -8)), L"", L"WM_MOVE", L"x=-8 y=-8", L""},
        {"show", Event(0x0018, 1, 3), L"", L"WM_SHOWWINDOW", L"show=TRUE status=SW_PARENTOPENING",
         L""},
        {"hide by ShowWindow", Event(0x0018, 0, 0), L"", L"WM_SHOWWINDOW", L"show=FALSE status=0",
         L""},
        {"activate", Event(0x0006, Pack(2, 0), 0x00010002), L"", L"WM_ACTIVATE",
         L"state=WA_CLICKACTIVE minimized=FALSE other=0x00010002", L""},
        {"deactivate minimized", Event(0x0006, Pack(0, 1), 0), L"", L"WM_ACTIVATE",
         L"state=WA_INACTIVE minimized=TRUE other=NULL", L""},
        {"focus from nowhere", Event(0x0007, 0, 0), L"", L"WM_SETFOCUS", L"other=NULL", L""},
        {"focus lost", Event(0x0008, 0x0003004A, 0), L"", L"WM_KILLFOCUS", L"other=0x0003004A",
         L""},
        {"sign-extended handle", Event(0x0008, 0xFFFFFFFF80001234ull, 0), L"", L"WM_KILLFOCUS",
         L"other=0x80001234", L""},
        {"position changed",
         WithValues(Event(0x0047, 0, 0x0014F000), PayloadKind::WindowPos,
                    {0x00010002, 0, -10, 20, 300, 200, 0x0015 | 0x1800 | 0x10000}),
         L"", L"WM_WINDOWPOSCHANGED",
         L"x=-10 y=20 width=300 height=200 insertAfter=HWND_TOP "
         L"flags=SWP_NOSIZE|SWP_NOZORDER|SWP_NOACTIVATE|SWP_NOCLIENTSIZE|SWP_NOCLIENTMOVE|0x10000",
         L""},
        {"topmost", WithValues(Event(0x0046, 0, 0), PayloadKind::WindowPos, {1, -1, 0, 0, 0, 0, 3}),
         L"", L"WM_WINDOWPOSCHANGING",
         L"x=0 y=0 width=0 height=0 insertAfter=HWND_TOPMOST flags=SWP_NOSIZE|SWP_NOMOVE", L""},
        {"position without its payload", Event(0x0047, 0, 0x0014F000), L"", L"WM_WINDOWPOSCHANGED",
         L"", L""},
        {"style",
         WithValues(Event(0x007D, static_cast<uint64_t>(-16), 0), PayloadKind::StyleStruct,
                    {0x14CF0000, 0x16CF0000}),
         L"", L"WM_STYLECHANGED", L"which=GWL_STYLE old=0x14CF0000 new=0x16CF0000", L""},
        {"extended style",
         WithValues(Event(0x007C, 0xFFFFFFEC, 0), PayloadKind::StyleStruct,
                    {0x00000100, 0x00000108}),
         L"", L"WM_STYLECHANGING", L"which=GWL_EXSTYLE old=0x00000100 new=0x00000108", L""},
        {"created", Created(L"Edit", L"メモ"), L"", L"WM_CREATE",
         L"className=\"Edit\" text=\"メモ\"", L""},
        {"min-max",
         WithValues(Event(0x0024, 0, 0), PayloadKind::MinMaxInfo,
                    {0, 0, 1936, 1056, -8, -8, 136, 39, 1940, 1060}),
         L"", L"WM_GETMINMAXINFO",
         L"maxSize=1936x1056 maxPosition=-8,-8 minTrackSize=136x39 maxTrackSize=1940x1060", L""},
        {"sizing", WithValues(Event(0x0214, 8, 0), PayloadKind::Rect, {0, 0, 640, 480}), L"",
         L"WM_SIZING", L"edge=WMSZ_BOTTOMRIGHT rect=(0,0)-(640,480) 640x480", L""},
        {"moving left of the screen",
         WithValues(Event(0x0216, 0, 0), PayloadKind::Rect, {-100, -50, 540, 430}), L"",
         L"WM_MOVING", L"rect=(-100,-50)-(540,430) 640x480", L""},
        {"dpi",
         WithValues(Event(0x02E0, Pack(144, 144), 0), PayloadKind::Rect, {100, 50, 1060, 770}), L"",
         L"WM_DPICHANGED", L"dpiX=144 dpiY=144 rect=(100,50)-(1060,770) 960x720", L""},
        {"timer", Event(0x0113, 42, 0), L"", L"WM_TIMER", L"id=42", L""},
        {"timer with a procedure", Event(0x0113, 7, 0x7FF612340000), L"", L"WM_TIMER",
         L"id=7 proc=0x7FF612340000", L""},
        {"close command", Event(0x0112, 0xF060, 0), L"", L"WM_SYSCOMMAND",
         L"command=SC_CLOSE x=0 y=0", L""},
        {"caption drag", Event(0x0112, 0xF012, Pack(300, -2)), L"", L"WM_SYSCOMMAND",
         L"command=SC_MOVE+2 x=300 y=-2", L""},
        {"separator", Event(0x0112, 0xF00F, 0), L"", L"WM_SYSCOMMAND",
         L"command=SC_SEPARATOR x=0 y=0", L""},
        {"program's own command", Event(0x0112, 0x0010, 0), L"", L"WM_SYSCOMMAND",
         L"command=0x0010 x=0 y=0", L""},
        // Text, one line, controls shown.
        {"set text", Returned(WithText(Event(0x000C, 0, 0x0014F000), L"line1\r\nline2\x1b"), 1),
         L"", L"WM_SETTEXT", L"text=\"line1␍␊line2␛\"", L"TRUE"},
        {"set text cut", WithText(Event(0x000C, 0, 0x0014F000), L"abc", true), L"", L"WM_SETTEXT",
         L"text=\"abc…\"", L""},
        {"get text", Returned(WithText(Event(0x000D, 256, 0x0014F000), L"こんにちは"), 5), L"",
         L"WM_GETTEXT", L"max=256 text=\"こんにちは\"", L"5"},
        {"create failed", Returned(Event(0x0001, 0, 0), -1), L"", L"WM_CREATE", L"", L"-1"},
        {"non-client create", Returned(Event(0x0081, 0, 0), 1), L"", L"WM_NCCREATE", L"", L"TRUE"},
        {"mouse activate", Returned(Event(0x0021, 0x00010002, Pack(1, 0x0201)), 3), L"",
         L"WM_MOUSEACTIVATE", L"window=0x00010002 hitTest=HTCLIENT mouseMessage=WM_LBUTTONDOWN",
         L"MA_NOACTIVATE"},
        {"dialog code", Returned(Event(0x0087, 0, 0), 0x0081), L"Edit", L"WM_GETDLGCODE", L"",
         L"DLGC_WANTARROWS|DLGC_WANTCHARS"},
        // Commands, named by the control's class.
        {"button click", Event(0x0111, Pack(1001, 0), 0x000A0B2C), L"#32770", L"WM_COMMAND",
         L"id=1001 code=BN_CLICKED control=0x000A0B2C", L""},
        {"edit change", Event(0x0111, Pack(1002, 0x0300), 0x000A0B2E), L"#32770", L"WM_COMMAND",
         L"id=1002 code=EN_CHANGE control=0x000A0B2E", L""},
        {"list selection", Event(0x0111, Pack(1003, 1), 0x000A0B30), L"#32770", L"WM_COMMAND",
         L"id=1003 code=LBN_SELCHANGE control=0x000A0B30", L""},
        {"combo selection", Event(0x0111, Pack(1004, 1), 0x000A0B32), L"#32770", L"WM_COMMAND",
         L"id=1004 code=CBN_SELCHANGE control=0x000A0B32", L""},
        {"a gone control's click", Event(0x0111, Pack(1005, 0), 0x000A0B99), L"#32770",
         L"WM_COMMAND", L"id=1005 code=BN_CLICKED/STN_CLICKED control=0x000A0B99", L""},
        {"a gone control's unique code", Event(0x0111, Pack(1005, 0x0300), 0x000A0B99), L"",
         L"WM_COMMAND", L"id=1005 code=EN_CHANGE control=0x000A0B99", L""},
        {"a code nobody names", Event(0x0111, Pack(7, 0x1234), 0x000A0B2C), L"", L"WM_COMMAND",
         L"id=7 code=0x1234 control=0x000A0B2C", L""},
        {"menu", Event(0x0111, Pack(40001, 0), 0), L"Notepad", L"WM_COMMAND",
         L"id=40001 code=menu control=NULL", L""},
        {"accelerator", Event(0x0111, Pack(40002, 1), 0), L"Notepad", L"WM_COMMAND",
         L"id=40002 code=accelerator control=NULL", L""},
        // Notifications, from the copied NMHDR.
        {"click", Notify(100, 0x00120034, -2), L"#32770", L"WM_NOTIFY",
         L"id=100 code=NM_CLICK from=0x00120034", L""},
        {"item changed", Notify(100, 0x00120034, -101), L"", L"WM_NOTIFY",
         L"id=100 code=LVN_ITEMCHANGED from=0x00120034", L""},
        {"code as an unsigned number", Notify(100, 0x00120034, 4294967195), L"", L"WM_NOTIFY",
         L"id=100 code=LVN_ITEMCHANGED from=0x00120034", L""},
        {"from an unknown sender", Notify(5, 0x00999999, -101), L"", L"WM_NOTIFY",
         L"id=5 code=LVN_ITEMCHANGED from=0x00999999", L""},
        {"month calendar's day state", Notify(6, 0x00120036, -743), L"", L"WM_NOTIFY",
         L"id=6 code=MCN_GETDAYSTATE from=0x00120036", L""},
        {"date picker's format", Notify(6, 0x00120038, -743), L"", L"WM_NOTIFY",
         L"id=6 code=DTN_FORMATW from=0x00120038", L""},
        {"shared code, sender gone", Notify(6, 0x00999999, -743), L"", L"WM_NOTIFY",
         L"id=6 code=DTN_FORMATW/MCN_GETDAYSTATE from=0x00999999", L""},
        {"unknown code", Notify(7, 0x00120034, -12345), L"", L"WM_NOTIFY",
         L"id=7 code=-12345 from=0x00120034", L""},
        {"without the NMHDR", Event(0x004E, 8, 0x0012FF00), L"", L"WM_NOTIFY", L"id=8", L""},
        // Control messages and their results.
        {"list add", Returned(WithText(Event(0x0180, 0, 0x0014F000), L"item"), 0), L"ListBox",
         L"LB_ADDSTRING", L"text=\"item\"", L"0"},
        {"list full", Returned(Event(0x0180, 0, 0x0014F000), -2), L"ListBox", L"LB_ADDSTRING", L"",
         L"LB_ERRSPACE"},
        {"no selection", Returned(Event(0x0188, 0, 0), -1), L"ListBox", L"LB_GETCURSEL", L"",
         L"LB_ERR"},
        {"list text", Returned(WithText(Event(0x0189, 3, 0x0014F000), L"x\ty"), 3), L"ListBox",
         L"LB_GETTEXT", L"index=3 text=\"x␉y\"", L"3"},
        {"list select all", Event(0x0185, 1, 0xFFFFFFFF), L"ListBox", L"LB_SETSEL",
         L"select=TRUE index=-1", L""},
        {"combo no selection", Returned(Event(0x0147, 0, 0), -1), L"ComboBox", L"CB_GETCURSEL", L"",
         L"CB_ERR"},
        {"combo text", Returned(WithText(Event(0x0148, 2, 0x0014F000), L"two"), 3), L"ComboBox",
         L"CB_GETLBTEXT", L"index=2 text=\"two\"", L"3"},
        {"check state", Returned(Event(0x00F0, 0, 0), 1), L"Button", L"BM_GETCHECK", L"",
         L"BST_CHECKED"},
        {"check", Event(0x00F1, 2, 0), L"Button", L"BM_SETCHECK", L"check=BST_INDETERMINATE", L""},
        {"selection", Returned(Event(0x00B0, 0, 0), static_cast<int64_t>(Pack(3, 7))), L"Edit",
         L"EM_GETSEL", L"", L"3,7"},
        {"select all", Event(0x00B1, 0, static_cast<uint64_t>(-1)), L"Edit", L"EM_SETSEL",
         L"start=0 end=-1", L""},
        {"list view count", Returned(Event(0x1004, 0, 0), 12), L"SysListView32",
         L"LVM_GETITEMCOUNT", L"", L"12"},
        {"list view next", Returned(Event(0x100C, static_cast<uint64_t>(-1), 2), -1),
         L"SysListView32", L"LVM_GETNEXTITEM", L"start=-1 flags=0x0002", L"-1"},
        {"tab select", Returned(Event(0x130C, 2, 0), 0), L"SysTabControl32", L"TCM_SETCURSEL",
         L"index=2", L"0"},
        {"progress", Returned(Event(0x0402, 50, 0), 25), L"msctls_progress32", L"PBM_SETPOS",
         L"position=50", L"25"},
        // Nothing to decode.
        {"posted user message", Event(0x0405, 1, 2), L"#32770", L"WM_USER+5", L"", L""},
        {"returned user message", Returned(Event(0x0405, 1, 2), 77), L"#32770", L"WM_USER+5", L"",
         L""},
    };
    for (const DecodeCase& c : cases) {
        capture::DecodedMessage decoded = DecodeMessage(c.event, c.realClass, nullptr, ClassOf);
        EXPECT_EQ(decoded.name, c.name) << c.what;
        EXPECT_EQ(decoded.summary, c.summary) << c.what;
        EXPECT_EQ(decoded.resultText, c.result) << c.what;
        for (wchar_t ch : decoded.summary) {
            EXPECT_FALSE(ch < 0x20 || ch == 0x7F) << c.what << ": a raw control in the summary";
        }
    }
}

// The fields one by one, as the JSON lines carry them.
TEST(MessageDecode, FieldsCarryNamesValuesAndWhichAreTexts) {
    MessageEvent e = WithText(Event(0x000C, 0, 0x0014F000), L"a\"b");
    e.payloadKind = PayloadKind::CreateStruct;
    e.className = L"Edit";
    capture::DecodedMessage decoded = DecodeMessage(e, L"", nullptr);
    ASSERT_EQ(decoded.fields.size(), 2u);
    EXPECT_EQ(decoded.fields[0].name, L"className");
    EXPECT_EQ(decoded.fields[0].value, L"Edit");
    EXPECT_TRUE(decoded.fields[0].quoted);
    EXPECT_EQ(decoded.fields[1].name, L"text");
    EXPECT_EQ(decoded.fields[1].value, L"a\"b");
    EXPECT_EQ(decoded.summary, L"className=\"Edit\" text=\"a\"b\"");

    decoded = DecodeMessage(Event(0x0200, 0, Pack(1, 2)), L"", nullptr);
    ASSERT_EQ(decoded.fields.size(), 3u);
    EXPECT_EQ(decoded.fields[0].name, L"x");
    EXPECT_FALSE(decoded.fields[0].quoted);
}

// Text from another process: every invisible or line-breaking unit is shown, pairs are kept,
// a lone surrogate becomes the replacement character.
TEST(MessageDecode, TextsStayOnOneLineAndShowTheirControls) {
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"plain", L"plain"},
        {std::wstring(L"nul\0x", 5), L"nul␀x"},
        {L"\x7f", L"␡"},
        {L"a\x85"
         L"b",
         L"a<U+0085>b"},
        {L"a\x2028"
         L"b\x2029",
         L"a<U+2028>b<U+2029>"},
        {L"\x202E"
         L"evil",
         L"<U+202E>evil"},
        {L"😀", L"😀"},
        {L"x\xD83D"
         L"y",
         L"x\xFFFDy"},
        {L"\xDE00", L"\xFFFD"},
        {L"C:\\Windows", L"C:\\Windows"},
    };
    for (const auto& [text, shown] : cases) {
        MessageEvent e = WithText(Event(0x000C, 0, 1), text);
        capture::DecodedMessage decoded = DecodeMessage(e, L"", nullptr);
        ASSERT_EQ(decoded.fields.size(), 1u);
        EXPECT_EQ(decoded.fields[0].value, shown) << testing::PrintToString(text);
    }
}

}  // namespace
