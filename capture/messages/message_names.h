#pragma once
// Names, groups and decoded parameters of window messages, for the message log. Pure functions:
// the only system call behind them is the lookup of registered message names, passed in.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/messages/message_event.h"
#include "capture/messages/message_tables.h"

namespace capture {

// The name of a registered message (0xC000 to 0xFFFF), empty when there is none; on Windows
// GetClipboardFormatNameW.
using RegisteredNameLookup = std::function<std::wstring(uint32_t message)>;

// The groups the log shows or hides; the hook library drops hidden ones before they take ring
// space.
enum class MessageGroup : uint8_t {
    MouseMove,       // WM_MOUSEMOVE, WM_NCMOUSEMOVE, WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEHOVER
    Paint,           // WM_PAINT, WM_NCPAINT, WM_ERASEBKGND, WM_CTLCOLOR*
    Timer,           // WM_TIMER, WM_SYSTIMER
    Keyboard,        // keys and characters
    MouseButton,     // buttons and wheel
    WindowState,     // create, destroy, size, move, show, activate, focus, position
    Control,         // control messages and notifications
    RegisteredUser,  // registered messages, WM_USER and WM_APP ranges not named by the class
    Other,
};
inline constexpr int kMessageGroupCount = 9;

// The group's name on the command line ("mousemove", "paint", "timer", "keyboard", "mouse",
// "window", "control", "user", "other") and back.
std::wstring_view GroupName(MessageGroup group) noexcept;
std::optional<MessageGroup> GroupFromName(std::wstring_view name) noexcept;

// The group of a message sent to a window of the given real class (RealGetWindowClassW).
MessageGroup GroupOf(uint32_t message, std::wstring_view realClass) noexcept;
// The same by the class's family (FamilyOfClass), for callers that look at many messages: the
// group depends on the class only through its family.
MessageGroup GroupOf(uint32_t message, ControlFamily family) noexcept;
// The message numbers that the family names (its control group), ascending, each once.
std::vector<uint32_t> ClassMessageNumbers(ControlFamily family);

// "WM_SETTEXT", "LB_ADDSTRING" (by the real class), a registered message's name, "WM_USER+5",
// "WM_APP+1", or "0x1234" for a number nothing names.
std::wstring MessageName(uint32_t message, std::wstring_view realClass,
                         const RegisteredNameLookup& lookup);

struct DecodedField {
    std::wstring name;    // e.g. "x", "key", "text", "id", "code"
    std::wstring value;   // as shown
    bool quoted = false;  // a text, shown in quotes in the summary
};

struct DecodedMessage {
    std::wstring name;                 // MessageName
    std::vector<DecodedField> fields;  // the decoded parameters, in order
    std::wstring summary;              // the fields in one line, for the 内容 column
    std::wstring resultText;           // a returned message's result where it means something
};

DecodedMessage DecodeMessage(const MessageEvent& event, std::wstring_view realClass,
                             const RegisteredNameLookup& lookup);

// The real class of another window, empty when it is unknown or gone; on Windows
// RealGetWindowClassW. It names WM_COMMAND codes by the control's class (BN_CLICKED, EN_CHANGE)
// and WM_NOTIFY codes by the sender's; without it a code that several classes share shows
// every name it can have ("BN_CLICKED/STN_CLICKED").
using WindowClassLookup = std::function<std::wstring(uint64_t hwnd)>;

DecodedMessage DecodeMessage(const MessageEvent& event, std::wstring_view realClass,
                             const RegisteredNameLookup& lookup, const WindowClassLookup& classOf);

}  // namespace capture
