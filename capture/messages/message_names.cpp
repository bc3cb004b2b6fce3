// Message names by the real class of the window, and the groups the log shows or hides.
#include "capture/messages/message_names.h"

#include <algorithm>
#include <array>
#include <cwchar>

#include "capture/messages/message_names_internal.h"
#include "capture/messages/message_tables.h"

namespace capture {
namespace {

constexpr uint32_t kWmUser = 0x0400;
constexpr uint32_t kWmApp = 0x8000;
constexpr uint32_t kFirstRegistered = 0xC000;
constexpr uint32_t kLastRegistered = 0xFFFF;

// The names compared are ASCII; folding ASCII only keeps the result independent of the C locale.
constexpr wchar_t AsciiLower(wchar_t c) noexcept {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

struct ClassFamily {
    std::wstring_view className;
    ControlFamily family;
};

constexpr ClassFamily kClassFamilies[] = {
    {L"ListBox", ControlFamily::ListBox},
    {L"ComboLBox", ControlFamily::ListBox},
    {L"ComboBox", ControlFamily::ComboBox},
    {L"ComboBoxEx32", ControlFamily::ComboBoxEx},
    {L"Edit", ControlFamily::Edit},
    {L"RichEdit", ControlFamily::RichEdit},
    {L"RichEdit20A", ControlFamily::RichEdit},
    {L"RichEdit20W", ControlFamily::RichEdit},
    {L"RichEdit50W", ControlFamily::RichEdit},
    {L"RichEdit60W", ControlFamily::RichEdit},
    {L"RichEditD2D", ControlFamily::RichEdit},
    {L"RichEditD2DPT", ControlFamily::RichEdit},
    {L"Button", ControlFamily::Button},
    {L"Static", ControlFamily::Static},
    {L"ScrollBar", ControlFamily::ScrollBar},
    {L"SysListView32", ControlFamily::ListView},
    {L"SysTreeView32", ControlFamily::TreeView},
    {L"SysTabControl32", ControlFamily::Tab},
    {L"ToolbarWindow32", ControlFamily::Toolbar},
    {L"msctls_statusbar32", ControlFamily::StatusBar},
    {L"msctls_progress32", ControlFamily::Progress},
    {L"msctls_trackbar32", ControlFamily::Trackbar},
    {L"msctls_updown32", ControlFamily::UpDown},
    {L"SysHeader32", ControlFamily::Header},
    {L"ReBarWindow32", ControlFamily::Rebar},
    {L"SysDateTimePick32", ControlFamily::DateTime},
    {L"SysMonthCal32", ControlFamily::MonthCalendar},
    {L"tooltips_class32", ControlFamily::Tooltip},
    {L"SysPager", ControlFamily::OtherCommonControl},
    {L"SysLink", ControlFamily::OtherCommonControl},
    {L"SysIPAddress32", ControlFamily::OtherCommonControl},
    {L"SysAnimate32", ControlFamily::OtherCommonControl},
    {L"msctls_hotkey32", ControlFamily::OtherCommonControl},
    {L"NativeFontCtrl", ControlFamily::OtherCommonControl},
};

// The family's own messages; the rich edit control also answers the edit control's.
std::array<std::span<const NamedValue>, 2> FamilyMessages(ControlFamily family) noexcept {
    using namespace tables;
    switch (family) {
        case ControlFamily::ListBox:
            return {ListBoxMessages(), {}};
        case ControlFamily::ComboBox:
            return {ComboBoxMessages(), {}};
        case ControlFamily::ComboBoxEx:
            return {ComboBoxExMessages(), ComboBoxMessages()};
        case ControlFamily::Edit:
            return {EditMessages(), {}};
        case ControlFamily::RichEdit:
            return {EditMessages(), RichEditMessages()};
        case ControlFamily::Button:
            return {ButtonMessages(), {}};
        case ControlFamily::Static:
            return {StaticMessages(), {}};
        case ControlFamily::ScrollBar:
            return {ScrollBarMessages(), {}};
        case ControlFamily::ListView:
            return {ListViewMessages(), {}};
        case ControlFamily::TreeView:
            return {TreeViewMessages(), {}};
        case ControlFamily::Tab:
            return {TabMessages(), {}};
        case ControlFamily::Toolbar:
            return {ToolbarMessages(), {}};
        case ControlFamily::StatusBar:
            return {StatusBarMessages(), {}};
        case ControlFamily::Progress:
            return {ProgressMessages(), {}};
        case ControlFamily::Trackbar:
            return {TrackbarMessages(), {}};
        case ControlFamily::UpDown:
            return {UpDownMessages(), {}};
        case ControlFamily::Header:
            return {HeaderMessages(), {}};
        case ControlFamily::Rebar:
            return {RebarMessages(), {}};
        case ControlFamily::DateTime:
            return {DateTimeMessages(), {}};
        case ControlFamily::MonthCalendar:
            return {MonthCalendarMessages(), {}};
        case ControlFamily::Tooltip:
            return {TooltipMessages(), {}};
        case ControlFamily::OtherCommonControl:
        case ControlFamily::None:
            break;
    }
    return {};
}

bool IsCtlColor(uint32_t message) noexcept {
    return message == 0x0019 /* WM_CTLCOLOR */ || (message >= 0x0132 && message <= 0x0138);
}

// Groups of the window messages below WM_USER; those not listed are "other".
MessageGroup WindowMessageGroup(uint32_t message) noexcept {
    switch (message) {
        case 0x0200:  // WM_MOUSEMOVE
        case 0x00A0:  // WM_NCMOUSEMOVE
        case 0x0084:  // WM_NCHITTEST
        case 0x0020:  // WM_SETCURSOR
        case 0x02A1:  // WM_MOUSEHOVER
        case 0x02A0:  // WM_NCMOUSEHOVER
        case 0x02A3:  // WM_MOUSELEAVE
        case 0x02A2:  // WM_NCMOUSELEAVE
            return MessageGroup::MouseMove;
        case 0x000F:  // WM_PAINT
        case 0x0085:  // WM_NCPAINT
        case 0x0014:  // WM_ERASEBKGND
        case 0x0088:  // WM_SYNCPAINT
        case 0x0026:  // WM_PAINTICON
        case 0x0027:  // WM_ICONERASEBKGND
        case 0x0317:  // WM_PRINT
        case 0x0318:  // WM_PRINTCLIENT
        case 0x002B:  // WM_DRAWITEM
            return MessageGroup::Paint;
        case 0x0113:  // WM_TIMER
        case 0x0118:  // WM_SYSTIMER
            return MessageGroup::Timer;
        case 0x0312:  // WM_HOTKEY
        case 0x0087:  // WM_GETDLGCODE
            return MessageGroup::Keyboard;
        case 0x0021:  // WM_MOUSEACTIVATE
            return MessageGroup::MouseButton;
        case 0x0001:  // WM_CREATE
        case 0x0002:  // WM_DESTROY
        case 0x0003:  // WM_MOVE
        case 0x0005:  // WM_SIZE
        case 0x0006:  // WM_ACTIVATE
        case 0x0007:  // WM_SETFOCUS
        case 0x0008:  // WM_KILLFOCUS
        case 0x000A:  // WM_ENABLE
        case 0x0010:  // WM_CLOSE
        case 0x0013:  // WM_QUERYOPEN
        case 0x0018:  // WM_SHOWWINDOW
        case 0x001C:  // WM_ACTIVATEAPP
        case 0x0022:  // WM_CHILDACTIVATE
        case 0x0024:  // WM_GETMINMAXINFO
        case 0x0046:  // WM_WINDOWPOSCHANGING
        case 0x0047:  // WM_WINDOWPOSCHANGED
        case 0x007C:  // WM_STYLECHANGING
        case 0x007D:  // WM_STYLECHANGED
        case 0x0081:  // WM_NCCREATE
        case 0x0082:  // WM_NCDESTROY
        case 0x0083:  // WM_NCCALCSIZE
        case 0x0086:  // WM_NCACTIVATE
        case 0x0214:  // WM_SIZING
        case 0x0216:  // WM_MOVING
        case 0x0215:  // WM_CAPTURECHANGED
        case 0x0231:  // WM_ENTERSIZEMOVE
        case 0x0232:  // WM_EXITSIZEMOVE
        case 0x02E0:  // WM_DPICHANGED
        case 0x02E2:  // WM_DPICHANGED_BEFOREPARENT
        case 0x02E3:  // WM_DPICHANGED_AFTERPARENT
        case 0x02E4:  // WM_GETDPISCALEDSIZE
            return MessageGroup::WindowState;
        case 0x0111:  // WM_COMMAND
        case 0x004E:  // WM_NOTIFY
        case 0x0055:  // WM_NOTIFYFORMAT
        case 0x0210:  // WM_PARENTNOTIFY
        case 0x002C:  // WM_MEASUREITEM
        case 0x002D:  // WM_DELETEITEM
        case 0x002E:  // WM_VKEYTOITEM
        case 0x002F:  // WM_CHARTOITEM
        case 0x0039:  // WM_COMPAREITEM
        case 0x0114:  // WM_HSCROLL
        case 0x0115:  // WM_VSCROLL
            return MessageGroup::Control;
        default:
            break;
    }
    if (IsCtlColor(message)) return MessageGroup::Paint;
    if (message >= 0x0100 && message <= 0x0109) return MessageGroup::Keyboard;  // keys, chars
    if ((message >= 0x010D && message <= 0x010F) || (message >= 0x0281 && message <= 0x0291)) {
        return MessageGroup::Keyboard;  // WM_IME_*
    }
    if (message >= 0x0201 && message <= 0x020E) return MessageGroup::MouseButton;
    if (message >= 0x00A1 && message <= 0x00AD) return MessageGroup::MouseButton;  // WM_NC*BUTTON*
    return MessageGroup::Other;
}

bool IsDirectionControl(wchar_t c) noexcept {
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::wstring VisibleText(std::wstring_view text) {
    std::wstring shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c < 0x20) {
            shown += static_cast<wchar_t>(0x2400 + c);
        } else if (c == 0x7F) {
            shown += L'\u2421';
        } else if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
                   IsDirectionControl(c)) {
            wchar_t code[16];
            std::swprintf(code, std::size(code), L"<U+%04X>", static_cast<unsigned>(c));
            shown += code;
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                   text[i + 1] <= 0xDFFF) {
            shown += c;
            shown += text[++i];
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            shown += L'\uFFFD';
        } else {
            shown += c;
        }
    }
    return shown;
}

std::wstring HexText(uint64_t value, int digits) {
    wchar_t text[32];
    std::swprintf(text, std::size(text), L"0x%0*llX", digits,
                  static_cast<unsigned long long>(value));
    return text;
}

std::wstring HandleText(uint64_t handle) {
    return handle == 0 ? std::wstring(L"NULL") : HexText(handle & 0xFFFFFFFF, 8);
}

std::wstring FlagsText(uint64_t value, std::span<const NamedValue> bits) {
    std::wstring text;
    uint64_t rest = value;
    for (const NamedValue& bit : bits) {
        auto mask = static_cast<uint64_t>(static_cast<uint32_t>(bit.value));
        if (mask != 0 && (value & mask) == mask) {
            if (!text.empty()) text += L'|';
            text += bit.name;
            rest &= ~mask;
        }
    }
    if (rest != 0) {
        if (!text.empty()) text += L'|';
        text += HexText(rest, 1);
    }
    return text.empty() ? std::wstring(L"0") : text;
}

std::wstring_view FindName(std::span<const NamedValue> table, int32_t value) noexcept {
    auto it = std::lower_bound(table.begin(), table.end(), value,
                               [](const NamedValue& entry, int32_t v) { return entry.value < v; });
    if (it == table.end() || it->value != value) return {};
    return it->name;
}

ControlFamily FamilyOfClass(std::wstring_view realClass) noexcept {
    for (const ClassFamily& entry : kClassFamilies) {
        if (EqualsNoCase(entry.className, realClass)) return entry.family;
    }
    return ControlFamily::None;
}

bool IsCommonControl(ControlFamily family) noexcept {
    switch (family) {
        case ControlFamily::ComboBoxEx:
        case ControlFamily::ListView:
        case ControlFamily::TreeView:
        case ControlFamily::Tab:
        case ControlFamily::Toolbar:
        case ControlFamily::StatusBar:
        case ControlFamily::Progress:
        case ControlFamily::Trackbar:
        case ControlFamily::UpDown:
        case ControlFamily::Header:
        case ControlFamily::Rebar:
        case ControlFamily::DateTime:
        case ControlFamily::MonthCalendar:
        case ControlFamily::Tooltip:
        case ControlFamily::OtherCommonControl:
            return true;
        default:
            return false;
    }
}

std::wstring_view ClassMessageName(uint32_t message, std::wstring_view realClass) noexcept {
    return ClassMessageName(message, FamilyOfClass(realClass));
}

std::wstring_view ClassMessageName(uint32_t message, ControlFamily family) noexcept {
    if (message > 0xFFFF) return {};
    for (std::span<const NamedValue> table : FamilyMessages(family)) {
        std::wstring_view name = FindName(table, static_cast<int32_t>(message));
        if (!name.empty()) return name;
    }
    if (IsCommonControl(family))
        return FindName(tables::CommonControlMessages(), static_cast<int32_t>(message));
    return {};
}

std::vector<uint32_t> ClassMessageNumbers(ControlFamily family) {
    std::vector<uint32_t> numbers;
    const auto add = [&](std::span<const NamedValue> table) {
        for (const NamedValue& entry : table) {
            if (entry.value >= 0 && entry.value <= 0xFFFF)
                numbers.push_back(static_cast<uint32_t>(entry.value));
        }
    };
    for (std::span<const NamedValue> table : FamilyMessages(family)) add(table);
    if (IsCommonControl(family)) add(tables::CommonControlMessages());
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

std::wstring_view GroupName(MessageGroup group) noexcept {
    switch (group) {
        case MessageGroup::MouseMove:
            return L"mousemove";
        case MessageGroup::Paint:
            return L"paint";
        case MessageGroup::Timer:
            return L"timer";
        case MessageGroup::Keyboard:
            return L"keyboard";
        case MessageGroup::MouseButton:
            return L"mouse";
        case MessageGroup::WindowState:
            return L"window";
        case MessageGroup::Control:
            return L"control";
        case MessageGroup::RegisteredUser:
            return L"user";
        case MessageGroup::Other:
            return L"other";
    }
    return L"other";
}

std::optional<MessageGroup> GroupFromName(std::wstring_view name) noexcept {
    for (int i = 0; i < kMessageGroupCount; ++i) {
        auto group = static_cast<MessageGroup>(i);
        if (EqualsNoCase(GroupName(group), name)) return group;
    }
    return std::nullopt;
}

MessageGroup GroupOf(uint32_t message, std::wstring_view realClass) noexcept {
    return GroupOf(message, FamilyOfClass(realClass));
}

MessageGroup GroupOf(uint32_t message, ControlFamily family) noexcept {
    if (!ClassMessageName(message, family).empty()) return MessageGroup::Control;
    if (message < kWmUser) return WindowMessageGroup(message);
    if (message <= kLastRegistered) return MessageGroup::RegisteredUser;
    return MessageGroup::Other;
}

std::wstring MessageName(uint32_t message, std::wstring_view realClass,
                         const RegisteredNameLookup& lookup) {
    std::wstring_view byClass = ClassMessageName(message, realClass);
    if (!byClass.empty()) return std::wstring(byClass);
    if (message < kWmUser) {
        std::wstring_view name = FindName(tables::WindowMessages(), static_cast<int32_t>(message));
        if (!name.empty()) return std::wstring(name);
        return HexText(message, 4);
    }
    if (message < kWmApp) return L"WM_USER+" + std::to_wstring(message - kWmUser);
    if (message < kFirstRegistered) return L"WM_APP+" + std::to_wstring(message - kWmApp);
    if (message <= kLastRegistered && lookup) {
        std::wstring name = lookup(message);
        if (!name.empty()) return VisibleText(name);
    }
    return HexText(message, 4);
}

}  // namespace capture
