// Names of the notification codes: WM_COMMAND codes of the classic controls and WM_NOTIFY codes
// of the common controls and the rich edit control.
// The tables name everything the system headers define, whatever Windows the program targets,
// so they ask for the newest definitions. Each entry takes its value from the header constant.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#undef WINVER
#define WINVER 0x0A00
#undef _WIN32_IE
#define _WIN32_IE 0x0A00
#undef NTDDI_VERSION
#define NTDDI_VERSION 0x0A000000
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include "capture/messages/message_tables.h"

#define KELVO_NAMED(constant)                                                \
    NamedValue {                                                             \
        L"" #constant, static_cast<int32_t>(static_cast<uint32_t>(constant)) \
    }

namespace capture::tables {
namespace {

// WM_COMMAND codes.
constexpr NamedValue kButtonCommands[] = {
    KELVO_NAMED(BN_CLICKED),  KELVO_NAMED(BN_PAINT),     KELVO_NAMED(BN_HILITE),
    KELVO_NAMED(BN_UNHILITE), KELVO_NAMED(BN_DISABLE),   KELVO_NAMED(BN_DBLCLK),
    KELVO_NAMED(BN_SETFOCUS), KELVO_NAMED(BN_KILLFOCUS),
};
static_assert(IsStrictlyAscending(kButtonCommands));

constexpr NamedValue kEditCommands[] = {
    KELVO_NAMED(EN_SETFOCUS),     KELVO_NAMED(EN_KILLFOCUS),    KELVO_NAMED(EN_CHANGE),
    KELVO_NAMED(EN_UPDATE),       KELVO_NAMED(EN_ERRSPACE),     KELVO_NAMED(EN_MAXTEXT),
    KELVO_NAMED(EN_HSCROLL),      KELVO_NAMED(EN_VSCROLL),      KELVO_NAMED(EN_ALIGN_LTR_EC),
    KELVO_NAMED(EN_ALIGN_RTL_EC), KELVO_NAMED(EN_BEFORE_PASTE), KELVO_NAMED(EN_AFTER_PASTE),
};
static_assert(IsStrictlyAscending(kEditCommands));

constexpr NamedValue kListBoxCommands[] = {
    KELVO_NAMED(LBN_ERRSPACE),  KELVO_NAMED(LBN_SELCHANGE), KELVO_NAMED(LBN_DBLCLK),
    KELVO_NAMED(LBN_SELCANCEL), KELVO_NAMED(LBN_SETFOCUS),  KELVO_NAMED(LBN_KILLFOCUS),
};
static_assert(IsStrictlyAscending(kListBoxCommands));

constexpr NamedValue kComboBoxCommands[] = {
    KELVO_NAMED(CBN_ERRSPACE),   KELVO_NAMED(CBN_SELCHANGE),    KELVO_NAMED(CBN_DBLCLK),
    KELVO_NAMED(CBN_SETFOCUS),   KELVO_NAMED(CBN_KILLFOCUS),    KELVO_NAMED(CBN_EDITCHANGE),
    KELVO_NAMED(CBN_EDITUPDATE), KELVO_NAMED(CBN_DROPDOWN),     KELVO_NAMED(CBN_CLOSEUP),
    KELVO_NAMED(CBN_SELENDOK),   KELVO_NAMED(CBN_SELENDCANCEL),
};
static_assert(IsStrictlyAscending(kComboBoxCommands));

constexpr NamedValue kStaticCommands[] = {
    KELVO_NAMED(STN_CLICKED),
    KELVO_NAMED(STN_DBLCLK),
    KELVO_NAMED(STN_ENABLE),
    KELVO_NAMED(STN_DISABLE),
};
static_assert(IsStrictlyAscending(kStaticCommands));

// WM_NOTIFY codes; sorted by their signed value.
constexpr NamedValue kCommonNotifications[] = {
    KELVO_NAMED(NM_CUSTOMTEXT), KELVO_NAMED(NM_FONTCHANGED), KELVO_NAMED(NM_THEMECHANGED),
    KELVO_NAMED(NM_RDOWN),      KELVO_NAMED(NM_LDOWN),       KELVO_NAMED(NM_TOOLTIPSCREATED),
    KELVO_NAMED(NM_CHAR),       KELVO_NAMED(NM_SETCURSOR),   KELVO_NAMED(NM_RELEASEDCAPTURE),
    KELVO_NAMED(NM_KEYDOWN),    KELVO_NAMED(NM_NCHITTEST),   KELVO_NAMED(NM_HOVER),
    KELVO_NAMED(NM_CUSTOMDRAW), KELVO_NAMED(NM_KILLFOCUS),   KELVO_NAMED(NM_SETFOCUS),
    KELVO_NAMED(NM_RDBLCLK),    KELVO_NAMED(NM_RCLICK),      KELVO_NAMED(NM_RETURN),
    KELVO_NAMED(NM_DBLCLK),     KELVO_NAMED(NM_CLICK),       KELVO_NAMED(NM_OUTOFMEMORY),
};
static_assert(IsStrictlyAscending(kCommonNotifications));

constexpr NamedValue kListViewNotifications[] = {
    KELVO_NAMED(LVN_GETEMPTYMARKUP),
    KELVO_NAMED(LVN_LINKCLICK),
    KELVO_NAMED(LVN_ENDSCROLL),
    KELVO_NAMED(LVN_BEGINSCROLL),
    KELVO_NAMED(LVN_ODFINDITEMW),
    KELVO_NAMED(LVN_SETDISPINFOW),
    KELVO_NAMED(LVN_GETDISPINFOW),
    KELVO_NAMED(LVN_ENDLABELEDITW),
    KELVO_NAMED(LVN_BEGINLABELEDITW),
    KELVO_NAMED(LVN_COLUMNOVERFLOWCLICK),
    KELVO_NAMED(LVN_COLUMNDROPDOWN),
    KELVO_NAMED(LVN_INCREMENTALSEARCHW),
    KELVO_NAMED(LVN_INCREMENTALSEARCHA),
    KELVO_NAMED(LVN_GETINFOTIPW),
    KELVO_NAMED(LVN_GETINFOTIPA),
    KELVO_NAMED(LVN_MARQUEEBEGIN),
    KELVO_NAMED(LVN_KEYDOWN),
    KELVO_NAMED(LVN_ODFINDITEMA),
    KELVO_NAMED(LVN_SETDISPINFOA),
    KELVO_NAMED(LVN_GETDISPINFOA),
    KELVO_NAMED(LVN_HOTTRACK),
    KELVO_NAMED(LVN_ODSTATECHANGED),
    KELVO_NAMED(LVN_ITEMACTIVATE),
    KELVO_NAMED(LVN_ODCACHEHINT),
    KELVO_NAMED(LVN_BEGINRDRAG),
    KELVO_NAMED(LVN_BEGINDRAG),
    KELVO_NAMED(LVN_COLUMNCLICK),
    KELVO_NAMED(LVN_ENDLABELEDITA),
    KELVO_NAMED(LVN_BEGINLABELEDITA),
    KELVO_NAMED(LVN_DELETEALLITEMS),
    KELVO_NAMED(LVN_DELETEITEM),
    KELVO_NAMED(LVN_INSERTITEM),
    KELVO_NAMED(LVN_ITEMCHANGED),
    KELVO_NAMED(LVN_ITEMCHANGING),
};
static_assert(IsStrictlyAscending(kListViewNotifications));

constexpr NamedValue kTreeViewNotifications[] = {
    KELVO_NAMED(TVN_ENDLABELEDITW),  KELVO_NAMED(TVN_BEGINLABELEDITW),
    KELVO_NAMED(TVN_DELETEITEMW),    KELVO_NAMED(TVN_BEGINRDRAGW),
    KELVO_NAMED(TVN_BEGINDRAGW),     KELVO_NAMED(TVN_ITEMEXPANDEDW),
    KELVO_NAMED(TVN_ITEMEXPANDINGW), KELVO_NAMED(TVN_SETDISPINFOW),
    KELVO_NAMED(TVN_GETDISPINFOW),   KELVO_NAMED(TVN_SELCHANGEDW),
    KELVO_NAMED(TVN_SELCHANGINGW),   KELVO_NAMED(TVN_ASYNCDRAW),
    KELVO_NAMED(TVN_ITEMCHANGEDW),   KELVO_NAMED(TVN_ITEMCHANGEDA),
    KELVO_NAMED(TVN_ITEMCHANGINGW),  KELVO_NAMED(TVN_ITEMCHANGINGA),
    KELVO_NAMED(TVN_SINGLEEXPAND),   KELVO_NAMED(TVN_GETINFOTIPW),
    KELVO_NAMED(TVN_GETINFOTIPA),    KELVO_NAMED(TVN_KEYDOWN),
    KELVO_NAMED(TVN_ENDLABELEDITA),  KELVO_NAMED(TVN_BEGINLABELEDITA),
    KELVO_NAMED(TVN_DELETEITEMA),    KELVO_NAMED(TVN_BEGINRDRAGA),
    KELVO_NAMED(TVN_BEGINDRAGA),     KELVO_NAMED(TVN_ITEMEXPANDEDA),
    KELVO_NAMED(TVN_ITEMEXPANDINGA), KELVO_NAMED(TVN_SETDISPINFOA),
    KELVO_NAMED(TVN_GETDISPINFOA),   KELVO_NAMED(TVN_SELCHANGEDA),
    KELVO_NAMED(TVN_SELCHANGINGA),
};
static_assert(IsStrictlyAscending(kTreeViewNotifications));

constexpr NamedValue kTabNotifications[] = {
    KELVO_NAMED(TCN_FOCUSCHANGE), KELVO_NAMED(TCN_GETOBJECT), KELVO_NAMED(TCN_SELCHANGING),
    KELVO_NAMED(TCN_SELCHANGE),   KELVO_NAMED(TCN_KEYDOWN),
};
static_assert(IsStrictlyAscending(kTabNotifications));

constexpr NamedValue kHeaderNotifications[] = {
    KELVO_NAMED(HDN_GETDISPINFOW),
    KELVO_NAMED(HDN_TRACKW),
    KELVO_NAMED(HDN_ENDTRACKW),
    KELVO_NAMED(HDN_BEGINTRACKW),
    KELVO_NAMED(HDN_DIVIDERDBLCLICKW),
    KELVO_NAMED(HDN_ITEMDBLCLICKW),
    KELVO_NAMED(HDN_ITEMCLICKW),
    KELVO_NAMED(HDN_ITEMCHANGEDW),
    KELVO_NAMED(HDN_ITEMCHANGINGW),
    KELVO_NAMED(HDN_OVERFLOWCLICK),
    KELVO_NAMED(HDN_DROPDOWN),
    KELVO_NAMED(HDN_ITEMKEYDOWN),
    KELVO_NAMED(HDN_ITEMSTATEICONCLICK),
    KELVO_NAMED(HDN_ENDFILTEREDIT),
    KELVO_NAMED(HDN_BEGINFILTEREDIT),
    KELVO_NAMED(HDN_FILTERBTNCLICK),
    KELVO_NAMED(HDN_FILTERCHANGE),
    KELVO_NAMED(HDN_ENDDRAG),
    KELVO_NAMED(HDN_BEGINDRAG),
    KELVO_NAMED(HDN_GETDISPINFOA),
    KELVO_NAMED(HDN_TRACKA),
    KELVO_NAMED(HDN_ENDTRACKA),
    KELVO_NAMED(HDN_BEGINTRACKA),
    KELVO_NAMED(HDN_DIVIDERDBLCLICKA),
    KELVO_NAMED(HDN_ITEMDBLCLICKA),
    KELVO_NAMED(HDN_ITEMCLICKA),
    KELVO_NAMED(HDN_ITEMCHANGEDA),
    KELVO_NAMED(HDN_ITEMCHANGINGA),
};
static_assert(IsStrictlyAscending(kHeaderNotifications));

constexpr NamedValue kToolbarNotifications[] = {
    KELVO_NAMED(TBN_MAPACCELERATOR),
    KELVO_NAMED(TBN_DRAGOVER),
    KELVO_NAMED(TBN_WRAPACCELERATOR),
    KELVO_NAMED(TBN_DUPACCELERATOR),
    KELVO_NAMED(TBN_WRAPHOTITEM),
    KELVO_NAMED(TBN_INITCUSTOMIZE),
    KELVO_NAMED(TBN_SAVE),
    KELVO_NAMED(TBN_RESTORE),
    KELVO_NAMED(TBN_GETBUTTONINFOW),
    KELVO_NAMED(TBN_GETINFOTIPW),
    KELVO_NAMED(TBN_GETINFOTIPA),
    KELVO_NAMED(TBN_GETDISPINFOW),
    KELVO_NAMED(TBN_GETDISPINFOA),
    KELVO_NAMED(TBN_DELETINGBUTTON),
    KELVO_NAMED(TBN_DRAGOUT),
    KELVO_NAMED(TBN_HOTITEMCHANGE),
    KELVO_NAMED(TBN_GETOBJECT),
    KELVO_NAMED(TBN_DROPDOWN),
    KELVO_NAMED(TBN_CUSTHELP),
    KELVO_NAMED(TBN_TOOLBARCHANGE),
    KELVO_NAMED(TBN_QUERYDELETE),
    KELVO_NAMED(TBN_QUERYINSERT),
    KELVO_NAMED(TBN_RESET),
    KELVO_NAMED(TBN_ENDADJUST),
    KELVO_NAMED(TBN_BEGINADJUST),
    KELVO_NAMED(TBN_ENDDRAG),
    KELVO_NAMED(TBN_BEGINDRAG),
    KELVO_NAMED(TBN_GETBUTTONINFOA),
};
static_assert(IsStrictlyAscending(kToolbarNotifications));

constexpr NamedValue kTooltipNotifications[] = {
    KELVO_NAMED(TTN_GETDISPINFOW), KELVO_NAMED(TTN_LINKCLICK),    KELVO_NAMED(TTN_POP),
    KELVO_NAMED(TTN_SHOW),         KELVO_NAMED(TTN_GETDISPINFOA),
};
static_assert(IsStrictlyAscending(kTooltipNotifications));

constexpr NamedValue kUpDownNotifications[] = {
    KELVO_NAMED(UDN_DELTAPOS),
};
static_assert(IsStrictlyAscending(kUpDownNotifications));

constexpr NamedValue kDateTimeNotifications[] = {
    KELVO_NAMED(DTN_DATETIMECHANGE), KELVO_NAMED(DTN_USERSTRINGA),  KELVO_NAMED(DTN_WMKEYDOWNA),
    KELVO_NAMED(DTN_FORMATA),        KELVO_NAMED(DTN_FORMATQUERYA), KELVO_NAMED(DTN_DROPDOWN),
    KELVO_NAMED(DTN_CLOSEUP),        KELVO_NAMED(DTN_USERSTRINGW),  KELVO_NAMED(DTN_WMKEYDOWNW),
    KELVO_NAMED(DTN_FORMATW),        KELVO_NAMED(DTN_FORMATQUERYW),
};
static_assert(IsStrictlyAscending(kDateTimeNotifications));

constexpr NamedValue kMonthCalendarNotifications[] = {
    KELVO_NAMED(MCN_VIEWCHANGE),
    KELVO_NAMED(MCN_SELCHANGE),
    KELVO_NAMED(MCN_SELECT),
    KELVO_NAMED(MCN_GETDAYSTATE),
};
static_assert(IsStrictlyAscending(kMonthCalendarNotifications));

constexpr NamedValue kRebarNotifications[] = {
    KELVO_NAMED(RBN_AUTOBREAK),     KELVO_NAMED(RBN_MINMAX),        KELVO_NAMED(RBN_SPLITTERDRAG),
    KELVO_NAMED(RBN_CHEVRONPUSHED), KELVO_NAMED(RBN_CHILDSIZE),     KELVO_NAMED(RBN_DELETEDBAND),
    KELVO_NAMED(RBN_DELETINGBAND),  KELVO_NAMED(RBN_ENDDRAG),       KELVO_NAMED(RBN_BEGINDRAG),
    KELVO_NAMED(RBN_AUTOSIZE),      KELVO_NAMED(RBN_LAYOUTCHANGED), KELVO_NAMED(RBN_GETOBJECT),
    KELVO_NAMED(RBN_HEIGHTCHANGE),
};
static_assert(IsStrictlyAscending(kRebarNotifications));

constexpr NamedValue kComboBoxExNotifications[] = {
    KELVO_NAMED(CBEN_DRAGBEGINW), KELVO_NAMED(CBEN_DRAGBEGINA), KELVO_NAMED(CBEN_GETDISPINFOW),
    KELVO_NAMED(CBEN_ENDEDITW),   KELVO_NAMED(CBEN_ENDEDITA),   KELVO_NAMED(CBEN_BEGINEDIT),
    KELVO_NAMED(CBEN_DELETEITEM), KELVO_NAMED(CBEN_INSERTITEM), KELVO_NAMED(CBEN_GETDISPINFOA),
};
static_assert(IsStrictlyAscending(kComboBoxExNotifications));

constexpr NamedValue kRichEditNotifications[] = {
    KELVO_NAMED(EN_MSGFILTER),    KELVO_NAMED(EN_REQUESTRESIZE),     KELVO_NAMED(EN_SELCHANGE),
    KELVO_NAMED(EN_DROPFILES),    KELVO_NAMED(EN_PROTECTED),         KELVO_NAMED(EN_CORRECTTEXT),
    KELVO_NAMED(EN_STOPNOUNDO),   KELVO_NAMED(EN_IMECHANGE),         KELVO_NAMED(EN_SAVECLIPBOARD),
    KELVO_NAMED(EN_OLEOPFAILED),  KELVO_NAMED(EN_OBJECTPOSITIONS),   KELVO_NAMED(EN_LINK),
    KELVO_NAMED(EN_DRAGDROPDONE), KELVO_NAMED(EN_PARAGRAPHEXPANDED), KELVO_NAMED(EN_PAGECHANGE),
    KELVO_NAMED(EN_LOWFIRTF),     KELVO_NAMED(EN_ALIGNLTR),          KELVO_NAMED(EN_ALIGNRTL),
    KELVO_NAMED(EN_CLIPFORMAT),   KELVO_NAMED(EN_STARTCOMPOSITION),  KELVO_NAMED(EN_ENDCOMPOSITION),
};
static_assert(IsStrictlyAscending(kRichEditNotifications));

}  // namespace

std::span<const NamedValue> ButtonCommands() noexcept {
    return kButtonCommands;
}
std::span<const NamedValue> EditCommands() noexcept {
    return kEditCommands;
}
std::span<const NamedValue> ListBoxCommands() noexcept {
    return kListBoxCommands;
}
std::span<const NamedValue> ComboBoxCommands() noexcept {
    return kComboBoxCommands;
}
std::span<const NamedValue> StaticCommands() noexcept {
    return kStaticCommands;
}
std::span<const NamedValue> CommonNotifications() noexcept {
    return kCommonNotifications;
}
std::span<const NamedValue> ListViewNotifications() noexcept {
    return kListViewNotifications;
}
std::span<const NamedValue> TreeViewNotifications() noexcept {
    return kTreeViewNotifications;
}
std::span<const NamedValue> TabNotifications() noexcept {
    return kTabNotifications;
}
std::span<const NamedValue> HeaderNotifications() noexcept {
    return kHeaderNotifications;
}
std::span<const NamedValue> ToolbarNotifications() noexcept {
    return kToolbarNotifications;
}
std::span<const NamedValue> TooltipNotifications() noexcept {
    return kTooltipNotifications;
}
std::span<const NamedValue> UpDownNotifications() noexcept {
    return kUpDownNotifications;
}
std::span<const NamedValue> DateTimeNotifications() noexcept {
    return kDateTimeNotifications;
}
std::span<const NamedValue> MonthCalendarNotifications() noexcept {
    return kMonthCalendarNotifications;
}
std::span<const NamedValue> RebarNotifications() noexcept {
    return kRebarNotifications;
}
std::span<const NamedValue> ComboBoxExNotifications() noexcept {
    return kComboBoxExNotifications;
}
std::span<const NamedValue> RichEditNotifications() noexcept {
    return kRichEditNotifications;
}

}  // namespace capture::tables
