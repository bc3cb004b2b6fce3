#pragma once
// The name tables behind the message names and decoders: window messages, control messages by
// family, notification codes and the values that parameters carry. Each table is sorted by value
// and free of duplicates, checked when it is compiled; the values come from the system headers.
#include <cstdint>
#include <span>
#include <string_view>

namespace capture {

struct NamedValue {
    std::wstring_view name;
    int32_t value;
};

// True when every value is greater than the one before: sorted, and no value named twice.
template <size_t N>
constexpr bool IsStrictlyAscending(const NamedValue (&table)[N]) {
    for (size_t i = 1; i < N; ++i) {
        if (table[i - 1].value >= table[i].value) return false;
    }
    return true;
}

// The name of `value` in a sorted table, empty when the table does not name it.
std::wstring_view FindName(std::span<const NamedValue> table, int32_t value) noexcept;

// The families of controls whose messages and notifications have names of their own, by the
// real class of the window.
enum class ControlFamily : uint8_t {
    None,
    ListBox,
    ComboBox,
    ComboBoxEx,
    Edit,
    RichEdit,
    Button,
    Static,
    ScrollBar,
    ListView,
    TreeView,
    Tab,
    Toolbar,
    StatusBar,
    Progress,
    Trackbar,
    UpDown,
    Header,
    Rebar,
    DateTime,
    MonthCalendar,
    Tooltip,
    OtherCommonControl,  // a common control without messages of its own here: CCM_ only
};

// Case-insensitive, as Windows compares class names.
ControlFamily FamilyOfClass(std::wstring_view realClass) noexcept;
// The families that answer the CCM_ messages shared by the common controls.
bool IsCommonControl(ControlFamily family) noexcept;

namespace tables {

// WM_ messages below WM_USER.
std::span<const NamedValue> WindowMessages() noexcept;

// Control messages, by family (below WM_USER for the classic controls, above for the rest).
std::span<const NamedValue> ListBoxMessages() noexcept;
std::span<const NamedValue> ComboBoxMessages() noexcept;    // CB_ including CBM_FIRST ones
std::span<const NamedValue> ComboBoxExMessages() noexcept;  // CBEM_
std::span<const NamedValue> EditMessages() noexcept;        // EM_ below WM_USER and ECM_
std::span<const NamedValue> RichEditMessages() noexcept;    // EM_ from WM_USER on
std::span<const NamedValue> ButtonMessages() noexcept;      // BM_ and BCM_
std::span<const NamedValue> StaticMessages() noexcept;
std::span<const NamedValue> ScrollBarMessages() noexcept;
std::span<const NamedValue> ListViewMessages() noexcept;
std::span<const NamedValue> TreeViewMessages() noexcept;
std::span<const NamedValue> TabMessages() noexcept;
std::span<const NamedValue> HeaderMessages() noexcept;
std::span<const NamedValue> ToolbarMessages() noexcept;
std::span<const NamedValue> StatusBarMessages() noexcept;
std::span<const NamedValue> ProgressMessages() noexcept;
std::span<const NamedValue> TrackbarMessages() noexcept;
std::span<const NamedValue> UpDownMessages() noexcept;
std::span<const NamedValue> RebarMessages() noexcept;
std::span<const NamedValue> TooltipMessages() noexcept;
std::span<const NamedValue> DateTimeMessages() noexcept;
std::span<const NamedValue> MonthCalendarMessages() noexcept;
std::span<const NamedValue> CommonControlMessages() noexcept;  // CCM_

// WM_COMMAND notification codes, by family.
std::span<const NamedValue> ButtonCommands() noexcept;    // BN_
std::span<const NamedValue> EditCommands() noexcept;      // EN_
std::span<const NamedValue> ListBoxCommands() noexcept;   // LBN_
std::span<const NamedValue> ComboBoxCommands() noexcept;  // CBN_
std::span<const NamedValue> StaticCommands() noexcept;    // STN_

// WM_NOTIFY codes: the shared NM_ ones, then each family's.
std::span<const NamedValue> CommonNotifications() noexcept;  // NM_
std::span<const NamedValue> ListViewNotifications() noexcept;
std::span<const NamedValue> TreeViewNotifications() noexcept;
std::span<const NamedValue> TabNotifications() noexcept;
std::span<const NamedValue> HeaderNotifications() noexcept;
std::span<const NamedValue> ToolbarNotifications() noexcept;
std::span<const NamedValue> TooltipNotifications() noexcept;
std::span<const NamedValue> UpDownNotifications() noexcept;
std::span<const NamedValue> DateTimeNotifications() noexcept;
std::span<const NamedValue> MonthCalendarNotifications() noexcept;
std::span<const NamedValue> RebarNotifications() noexcept;
std::span<const NamedValue> ComboBoxExNotifications() noexcept;
std::span<const NamedValue> RichEditNotifications() noexcept;  // EN_ sent with WM_NOTIFY

// Values that parameters carry.
std::span<const NamedValue> VirtualKeys() noexcept;     // VK_, and "A" or "0" for letters, digits
std::span<const NamedValue> HitTestCodes() noexcept;    // HT
std::span<const NamedValue> SystemCommands() noexcept;  // SC_
std::span<const NamedValue> WindowPosFlags() noexcept;  // SWP_ bits
std::span<const NamedValue> MouseKeyFlags() noexcept;   // MK_ bits
std::span<const NamedValue> KeyFlags() noexcept;        // KF_ bits of the lParam's high word
std::span<const NamedValue> SizeTypes() noexcept;       // SIZE_
std::span<const NamedValue> ActivateStates() noexcept;  // WA_
std::span<const NamedValue> ShowWindowReasons() noexcept;     // SW_PARENTCLOSING ...
std::span<const NamedValue> SizingEdges() noexcept;           // WMSZ_
std::span<const NamedValue> ScrollRequests() noexcept;        // SB_LINEUP ...
std::span<const NamedValue> MouseActivateResults() noexcept;  // MA_
std::span<const NamedValue> IconTypes() noexcept;             // ICON_
std::span<const NamedValue> DialogCodes() noexcept;           // DLGC_ bits
std::span<const NamedValue> ButtonCheckStates() noexcept;     // BST_

}  // namespace tables
}  // namespace capture
