// Names of the values that message parameters carry: virtual keys, hit-test codes, system
// commands and flag bits.
#include "capture/messages/newest_headers.h"

namespace capture::tables {
namespace {

// Letters and digits have no VK_ constants: their key codes are their upper-case characters.
constexpr NamedValue kVirtualKeys[] = {
    KELVO_NAMED(VK_LBUTTON),
    KELVO_NAMED(VK_RBUTTON),
    KELVO_NAMED(VK_CANCEL),
    KELVO_NAMED(VK_MBUTTON),
    KELVO_NAMED(VK_XBUTTON1),
    KELVO_NAMED(VK_XBUTTON2),
    KELVO_NAMED(VK_BACK),
    KELVO_NAMED(VK_TAB),
    KELVO_NAMED(VK_CLEAR),
    KELVO_NAMED(VK_RETURN),
    KELVO_NAMED(VK_SHIFT),
    KELVO_NAMED(VK_CONTROL),
    KELVO_NAMED(VK_MENU),
    KELVO_NAMED(VK_PAUSE),
    KELVO_NAMED(VK_CAPITAL),
    KELVO_NAMED(VK_KANA),
    KELVO_NAMED(VK_IME_ON),
    KELVO_NAMED(VK_JUNJA),
    KELVO_NAMED(VK_FINAL),
    KELVO_NAMED(VK_KANJI),
    KELVO_NAMED(VK_IME_OFF),
    KELVO_NAMED(VK_ESCAPE),
    KELVO_NAMED(VK_CONVERT),
    KELVO_NAMED(VK_NONCONVERT),
    KELVO_NAMED(VK_ACCEPT),
    KELVO_NAMED(VK_MODECHANGE),
    KELVO_NAMED(VK_SPACE),
    KELVO_NAMED(VK_PRIOR),
    KELVO_NAMED(VK_NEXT),
    KELVO_NAMED(VK_END),
    KELVO_NAMED(VK_HOME),
    KELVO_NAMED(VK_LEFT),
    KELVO_NAMED(VK_UP),
    KELVO_NAMED(VK_RIGHT),
    KELVO_NAMED(VK_DOWN),
    KELVO_NAMED(VK_SELECT),
    KELVO_NAMED(VK_PRINT),
    KELVO_NAMED(VK_EXECUTE),
    KELVO_NAMED(VK_SNAPSHOT),
    KELVO_NAMED(VK_INSERT),
    KELVO_NAMED(VK_DELETE),
    KELVO_NAMED(VK_HELP),
    NamedValue{L"0", 0x30},
    NamedValue{L"1", 0x31},
    NamedValue{L"2", 0x32},
    NamedValue{L"3", 0x33},
    NamedValue{L"4", 0x34},
    NamedValue{L"5", 0x35},
    NamedValue{L"6", 0x36},
    NamedValue{L"7", 0x37},
    NamedValue{L"8", 0x38},
    NamedValue{L"9", 0x39},
    NamedValue{L"A", 0x41},
    NamedValue{L"B", 0x42},
    NamedValue{L"C", 0x43},
    NamedValue{L"D", 0x44},
    NamedValue{L"E", 0x45},
    NamedValue{L"F", 0x46},
    NamedValue{L"G", 0x47},
    NamedValue{L"H", 0x48},
    NamedValue{L"I", 0x49},
    NamedValue{L"J", 0x4A},
    NamedValue{L"K", 0x4B},
    NamedValue{L"L", 0x4C},
    NamedValue{L"M", 0x4D},
    NamedValue{L"N", 0x4E},
    NamedValue{L"O", 0x4F},
    NamedValue{L"P", 0x50},
    NamedValue{L"Q", 0x51},
    NamedValue{L"R", 0x52},
    NamedValue{L"S", 0x53},
    NamedValue{L"T", 0x54},
    NamedValue{L"U", 0x55},
    NamedValue{L"V", 0x56},
    NamedValue{L"W", 0x57},
    NamedValue{L"X", 0x58},
    NamedValue{L"Y", 0x59},
    NamedValue{L"Z", 0x5A},
    KELVO_NAMED(VK_LWIN),
    KELVO_NAMED(VK_RWIN),
    KELVO_NAMED(VK_APPS),
    KELVO_NAMED(VK_SLEEP),
    KELVO_NAMED(VK_NUMPAD0),
    KELVO_NAMED(VK_NUMPAD1),
    KELVO_NAMED(VK_NUMPAD2),
    KELVO_NAMED(VK_NUMPAD3),
    KELVO_NAMED(VK_NUMPAD4),
    KELVO_NAMED(VK_NUMPAD5),
    KELVO_NAMED(VK_NUMPAD6),
    KELVO_NAMED(VK_NUMPAD7),
    KELVO_NAMED(VK_NUMPAD8),
    KELVO_NAMED(VK_NUMPAD9),
    KELVO_NAMED(VK_MULTIPLY),
    KELVO_NAMED(VK_ADD),
    KELVO_NAMED(VK_SEPARATOR),
    KELVO_NAMED(VK_SUBTRACT),
    KELVO_NAMED(VK_DECIMAL),
    KELVO_NAMED(VK_DIVIDE),
    KELVO_NAMED(VK_F1),
    KELVO_NAMED(VK_F2),
    KELVO_NAMED(VK_F3),
    KELVO_NAMED(VK_F4),
    KELVO_NAMED(VK_F5),
    KELVO_NAMED(VK_F6),
    KELVO_NAMED(VK_F7),
    KELVO_NAMED(VK_F8),
    KELVO_NAMED(VK_F9),
    KELVO_NAMED(VK_F10),
    KELVO_NAMED(VK_F11),
    KELVO_NAMED(VK_F12),
    KELVO_NAMED(VK_F13),
    KELVO_NAMED(VK_F14),
    KELVO_NAMED(VK_F15),
    KELVO_NAMED(VK_F16),
    KELVO_NAMED(VK_F17),
    KELVO_NAMED(VK_F18),
    KELVO_NAMED(VK_F19),
    KELVO_NAMED(VK_F20),
    KELVO_NAMED(VK_F21),
    KELVO_NAMED(VK_F22),
    KELVO_NAMED(VK_F23),
    KELVO_NAMED(VK_F24),
    KELVO_NAMED(VK_NAVIGATION_VIEW),
    KELVO_NAMED(VK_NAVIGATION_MENU),
    KELVO_NAMED(VK_NAVIGATION_UP),
    KELVO_NAMED(VK_NAVIGATION_DOWN),
    KELVO_NAMED(VK_NAVIGATION_LEFT),
    KELVO_NAMED(VK_NAVIGATION_RIGHT),
    KELVO_NAMED(VK_NAVIGATION_ACCEPT),
    KELVO_NAMED(VK_NAVIGATION_CANCEL),
    KELVO_NAMED(VK_NUMLOCK),
    KELVO_NAMED(VK_SCROLL),
    KELVO_NAMED(VK_OEM_FJ_JISHO),
    KELVO_NAMED(VK_OEM_FJ_MASSHOU),
    KELVO_NAMED(VK_OEM_FJ_TOUROKU),
    KELVO_NAMED(VK_OEM_FJ_LOYA),
    KELVO_NAMED(VK_OEM_FJ_ROYA),
    KELVO_NAMED(VK_LSHIFT),
    KELVO_NAMED(VK_RSHIFT),
    KELVO_NAMED(VK_LCONTROL),
    KELVO_NAMED(VK_RCONTROL),
    KELVO_NAMED(VK_LMENU),
    KELVO_NAMED(VK_RMENU),
    KELVO_NAMED(VK_BROWSER_BACK),
    KELVO_NAMED(VK_BROWSER_FORWARD),
    KELVO_NAMED(VK_BROWSER_REFRESH),
    KELVO_NAMED(VK_BROWSER_STOP),
    KELVO_NAMED(VK_BROWSER_SEARCH),
    KELVO_NAMED(VK_BROWSER_FAVORITES),
    KELVO_NAMED(VK_BROWSER_HOME),
    KELVO_NAMED(VK_VOLUME_MUTE),
    KELVO_NAMED(VK_VOLUME_DOWN),
    KELVO_NAMED(VK_VOLUME_UP),
    KELVO_NAMED(VK_MEDIA_NEXT_TRACK),
    KELVO_NAMED(VK_MEDIA_PREV_TRACK),
    KELVO_NAMED(VK_MEDIA_STOP),
    KELVO_NAMED(VK_MEDIA_PLAY_PAUSE),
    KELVO_NAMED(VK_LAUNCH_MAIL),
    KELVO_NAMED(VK_LAUNCH_MEDIA_SELECT),
    KELVO_NAMED(VK_LAUNCH_APP1),
    KELVO_NAMED(VK_LAUNCH_APP2),
    KELVO_NAMED(VK_OEM_1),
    KELVO_NAMED(VK_OEM_PLUS),
    KELVO_NAMED(VK_OEM_COMMA),
    KELVO_NAMED(VK_OEM_MINUS),
    KELVO_NAMED(VK_OEM_PERIOD),
    KELVO_NAMED(VK_OEM_2),
    KELVO_NAMED(VK_OEM_3),
    KELVO_NAMED(VK_GAMEPAD_A),
    KELVO_NAMED(VK_GAMEPAD_B),
    KELVO_NAMED(VK_GAMEPAD_X),
    KELVO_NAMED(VK_GAMEPAD_Y),
    KELVO_NAMED(VK_GAMEPAD_RIGHT_SHOULDER),
    KELVO_NAMED(VK_GAMEPAD_LEFT_SHOULDER),
    KELVO_NAMED(VK_GAMEPAD_LEFT_TRIGGER),
    KELVO_NAMED(VK_GAMEPAD_RIGHT_TRIGGER),
    KELVO_NAMED(VK_GAMEPAD_DPAD_UP),
    KELVO_NAMED(VK_GAMEPAD_DPAD_DOWN),
    KELVO_NAMED(VK_GAMEPAD_DPAD_LEFT),
    KELVO_NAMED(VK_GAMEPAD_DPAD_RIGHT),
    KELVO_NAMED(VK_GAMEPAD_MENU),
    KELVO_NAMED(VK_GAMEPAD_VIEW),
    KELVO_NAMED(VK_GAMEPAD_LEFT_THUMBSTICK_BUTTON),
    KELVO_NAMED(VK_GAMEPAD_RIGHT_THUMBSTICK_BUTTON),
    KELVO_NAMED(VK_GAMEPAD_LEFT_THUMBSTICK_UP),
    KELVO_NAMED(VK_GAMEPAD_LEFT_THUMBSTICK_DOWN),
    KELVO_NAMED(VK_GAMEPAD_LEFT_THUMBSTICK_RIGHT),
    KELVO_NAMED(VK_GAMEPAD_LEFT_THUMBSTICK_LEFT),
    KELVO_NAMED(VK_GAMEPAD_RIGHT_THUMBSTICK_UP),
    KELVO_NAMED(VK_GAMEPAD_RIGHT_THUMBSTICK_DOWN),
    KELVO_NAMED(VK_GAMEPAD_RIGHT_THUMBSTICK_RIGHT),
    KELVO_NAMED(VK_GAMEPAD_RIGHT_THUMBSTICK_LEFT),
    KELVO_NAMED(VK_OEM_4),
    KELVO_NAMED(VK_OEM_5),
    KELVO_NAMED(VK_OEM_6),
    KELVO_NAMED(VK_OEM_7),
    KELVO_NAMED(VK_OEM_8),
    KELVO_NAMED(VK_OEM_AX),
    KELVO_NAMED(VK_OEM_102),
    KELVO_NAMED(VK_ICO_HELP),
    KELVO_NAMED(VK_ICO_00),
    KELVO_NAMED(VK_PROCESSKEY),
    KELVO_NAMED(VK_ICO_CLEAR),
    KELVO_NAMED(VK_PACKET),
    KELVO_NAMED(VK_OEM_RESET),
    KELVO_NAMED(VK_OEM_JUMP),
    KELVO_NAMED(VK_OEM_PA1),
    KELVO_NAMED(VK_OEM_PA2),
    KELVO_NAMED(VK_OEM_PA3),
    KELVO_NAMED(VK_OEM_WSCTRL),
    KELVO_NAMED(VK_OEM_CUSEL),
    KELVO_NAMED(VK_OEM_ATTN),
    KELVO_NAMED(VK_OEM_FINISH),
    KELVO_NAMED(VK_OEM_COPY),
    KELVO_NAMED(VK_OEM_AUTO),
    KELVO_NAMED(VK_OEM_ENLW),
    KELVO_NAMED(VK_OEM_BACKTAB),
    KELVO_NAMED(VK_ATTN),
    KELVO_NAMED(VK_CRSEL),
    KELVO_NAMED(VK_EXSEL),
    KELVO_NAMED(VK_EREOF),
    KELVO_NAMED(VK_PLAY),
    KELVO_NAMED(VK_ZOOM),
    KELVO_NAMED(VK_NONAME),
    KELVO_NAMED(VK_PA1),
    KELVO_NAMED(VK_OEM_CLEAR),
};
static_assert(IsStrictlyAscending(kVirtualKeys));

constexpr NamedValue kHitTestCodes[] = {
    KELVO_NAMED(HTERROR),      KELVO_NAMED(HTTRANSPARENT), KELVO_NAMED(HTNOWHERE),
    KELVO_NAMED(HTCLIENT),     KELVO_NAMED(HTCAPTION),     KELVO_NAMED(HTSYSMENU),
    KELVO_NAMED(HTGROWBOX),    KELVO_NAMED(HTMENU),        KELVO_NAMED(HTHSCROLL),
    KELVO_NAMED(HTVSCROLL),    KELVO_NAMED(HTMINBUTTON),   KELVO_NAMED(HTMAXBUTTON),
    KELVO_NAMED(HTLEFT),       KELVO_NAMED(HTRIGHT),       KELVO_NAMED(HTTOP),
    KELVO_NAMED(HTTOPLEFT),    KELVO_NAMED(HTTOPRIGHT),    KELVO_NAMED(HTBOTTOM),
    KELVO_NAMED(HTBOTTOMLEFT), KELVO_NAMED(HTBOTTOMRIGHT), KELVO_NAMED(HTBORDER),
    KELVO_NAMED(HTOBJECT),     KELVO_NAMED(HTCLOSE),       KELVO_NAMED(HTHELP),
};
static_assert(IsStrictlyAscending(kHitTestCodes));

constexpr NamedValue kSystemCommands[] = {
    KELVO_NAMED(SC_SIZE),         KELVO_NAMED(SC_SEPARATOR),   KELVO_NAMED(SC_MOVE),
    KELVO_NAMED(SC_MINIMIZE),     KELVO_NAMED(SC_MAXIMIZE),    KELVO_NAMED(SC_NEXTWINDOW),
    KELVO_NAMED(SC_PREVWINDOW),   KELVO_NAMED(SC_CLOSE),       KELVO_NAMED(SC_VSCROLL),
    KELVO_NAMED(SC_HSCROLL),      KELVO_NAMED(SC_MOUSEMENU),   KELVO_NAMED(SC_KEYMENU),
    KELVO_NAMED(SC_ARRANGE),      KELVO_NAMED(SC_RESTORE),     KELVO_NAMED(SC_TASKLIST),
    KELVO_NAMED(SC_SCREENSAVE),   KELVO_NAMED(SC_HOTKEY),      KELVO_NAMED(SC_DEFAULT),
    KELVO_NAMED(SC_MONITORPOWER), KELVO_NAMED(SC_CONTEXTHELP),
};
static_assert(IsStrictlyAscending(kSystemCommands));

// Bits 0x0800, 0x1000 and 0x8000 are not in the headers; the system sets them internally.
constexpr NamedValue kWindowPosFlags[] = {
    KELVO_NAMED(SWP_NOSIZE),
    KELVO_NAMED(SWP_NOMOVE),
    KELVO_NAMED(SWP_NOZORDER),
    KELVO_NAMED(SWP_NOREDRAW),
    KELVO_NAMED(SWP_NOACTIVATE),
    KELVO_NAMED(SWP_FRAMECHANGED),
    KELVO_NAMED(SWP_SHOWWINDOW),
    KELVO_NAMED(SWP_HIDEWINDOW),
    KELVO_NAMED(SWP_NOCOPYBITS),
    KELVO_NAMED(SWP_NOOWNERZORDER),
    KELVO_NAMED(SWP_NOSENDCHANGING),
    NamedValue{L"SWP_NOCLIENTSIZE", 0x0800},
    NamedValue{L"SWP_NOCLIENTMOVE", 0x1000},
    KELVO_NAMED(SWP_DEFERERASE),
    KELVO_NAMED(SWP_ASYNCWINDOWPOS),
    NamedValue{L"SWP_STATECHANGED", 0x8000},
};
static_assert(IsStrictlyAscending(kWindowPosFlags));

constexpr NamedValue kMouseKeyFlags[] = {
    KELVO_NAMED(MK_LBUTTON),  KELVO_NAMED(MK_RBUTTON), KELVO_NAMED(MK_SHIFT),
    KELVO_NAMED(MK_CONTROL),  KELVO_NAMED(MK_MBUTTON), KELVO_NAMED(MK_XBUTTON1),
    KELVO_NAMED(MK_XBUTTON2),
};
static_assert(IsStrictlyAscending(kMouseKeyFlags));

constexpr NamedValue kKeyFlags[] = {
    KELVO_NAMED(KF_EXTENDED), KELVO_NAMED(KF_DLGMODE), KELVO_NAMED(KF_MENUMODE),
    KELVO_NAMED(KF_ALTDOWN),  KELVO_NAMED(KF_REPEAT),  KELVO_NAMED(KF_UP),
};
static_assert(IsStrictlyAscending(kKeyFlags));

constexpr NamedValue kSizeTypes[] = {
    KELVO_NAMED(SIZE_RESTORED), KELVO_NAMED(SIZE_MINIMIZED), KELVO_NAMED(SIZE_MAXIMIZED),
    KELVO_NAMED(SIZE_MAXSHOW),  KELVO_NAMED(SIZE_MAXHIDE),
};
static_assert(IsStrictlyAscending(kSizeTypes));

constexpr NamedValue kActivateStates[] = {KELVO_NAMED(WA_INACTIVE), KELVO_NAMED(WA_ACTIVE),
                                          KELVO_NAMED(WA_CLICKACTIVE)};
static_assert(IsStrictlyAscending(kActivateStates));

constexpr NamedValue kShowWindowReasons[] = {
    KELVO_NAMED(SW_PARENTCLOSING), KELVO_NAMED(SW_OTHERZOOM), KELVO_NAMED(SW_PARENTOPENING),
    KELVO_NAMED(SW_OTHERUNZOOM)};
static_assert(IsStrictlyAscending(kShowWindowReasons));

constexpr NamedValue kSizingEdges[] = {
    KELVO_NAMED(WMSZ_LEFT),       KELVO_NAMED(WMSZ_RIGHT),       KELVO_NAMED(WMSZ_TOP),
    KELVO_NAMED(WMSZ_TOPLEFT),    KELVO_NAMED(WMSZ_TOPRIGHT),    KELVO_NAMED(WMSZ_BOTTOM),
    KELVO_NAMED(WMSZ_BOTTOMLEFT), KELVO_NAMED(WMSZ_BOTTOMRIGHT),
};
static_assert(IsStrictlyAscending(kSizingEdges));

constexpr NamedValue kScrollRequests[] = {
    KELVO_NAMED(SB_LINEUP),   KELVO_NAMED(SB_LINEDOWN),      KELVO_NAMED(SB_PAGEUP),
    KELVO_NAMED(SB_PAGEDOWN), KELVO_NAMED(SB_THUMBPOSITION), KELVO_NAMED(SB_THUMBTRACK),
    KELVO_NAMED(SB_TOP),      KELVO_NAMED(SB_BOTTOM),        KELVO_NAMED(SB_ENDSCROLL),
};
static_assert(IsStrictlyAscending(kScrollRequests));

constexpr NamedValue kMouseActivateResults[] = {
    KELVO_NAMED(MA_ACTIVATE), KELVO_NAMED(MA_ACTIVATEANDEAT), KELVO_NAMED(MA_NOACTIVATE),
    KELVO_NAMED(MA_NOACTIVATEANDEAT)};
static_assert(IsStrictlyAscending(kMouseActivateResults));

constexpr NamedValue kIconTypes[] = {KELVO_NAMED(ICON_SMALL), KELVO_NAMED(ICON_BIG),
                                     KELVO_NAMED(ICON_SMALL2)};
static_assert(IsStrictlyAscending(kIconTypes));

constexpr NamedValue kDialogCodes[] = {
    KELVO_NAMED(DLGC_WANTARROWS),      KELVO_NAMED(DLGC_WANTTAB),
    KELVO_NAMED(DLGC_WANTALLKEYS),  // also DLGC_WANTMESSAGE
    KELVO_NAMED(DLGC_HASSETSEL),       KELVO_NAMED(DLGC_DEFPUSHBUTTON),
    KELVO_NAMED(DLGC_UNDEFPUSHBUTTON), KELVO_NAMED(DLGC_RADIOBUTTON),
    KELVO_NAMED(DLGC_WANTCHARS),       KELVO_NAMED(DLGC_STATIC),
    KELVO_NAMED(DLGC_BUTTON),
};
static_assert(IsStrictlyAscending(kDialogCodes));

constexpr NamedValue kButtonCheckStates[] = {KELVO_NAMED(BST_UNCHECKED), KELVO_NAMED(BST_CHECKED),
                                             KELVO_NAMED(BST_INDETERMINATE)};
static_assert(IsStrictlyAscending(kButtonCheckStates));

}  // namespace

std::span<const NamedValue> VirtualKeys() noexcept {
    return kVirtualKeys;
}
std::span<const NamedValue> HitTestCodes() noexcept {
    return kHitTestCodes;
}
std::span<const NamedValue> SystemCommands() noexcept {
    return kSystemCommands;
}
std::span<const NamedValue> WindowPosFlags() noexcept {
    return kWindowPosFlags;
}
std::span<const NamedValue> MouseKeyFlags() noexcept {
    return kMouseKeyFlags;
}
std::span<const NamedValue> KeyFlags() noexcept {
    return kKeyFlags;
}
std::span<const NamedValue> SizeTypes() noexcept {
    return kSizeTypes;
}
std::span<const NamedValue> ActivateStates() noexcept {
    return kActivateStates;
}
std::span<const NamedValue> ShowWindowReasons() noexcept {
    return kShowWindowReasons;
}
std::span<const NamedValue> SizingEdges() noexcept {
    return kSizingEdges;
}
std::span<const NamedValue> ScrollRequests() noexcept {
    return kScrollRequests;
}
std::span<const NamedValue> MouseActivateResults() noexcept {
    return kMouseActivateResults;
}
std::span<const NamedValue> IconTypes() noexcept {
    return kIconTypes;
}
std::span<const NamedValue> DialogCodes() noexcept {
    return kDialogCodes;
}
std::span<const NamedValue> ButtonCheckStates() noexcept {
    return kButtonCheckStates;
}

}  // namespace capture::tables
