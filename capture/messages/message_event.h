#pragma once
// One logged window message as the tool holds it, after the record that the hook library wrote
// into the shared ring has been checked. Shared by the ring reader, the message names and
// decoders, the command line and the messages window.
#include <array>
#include <cstdint>
#include <string>

namespace capture {

// How the message reached the window procedure.
enum class MessageKind : uint8_t {
    Sent,             // sent from the window's own thread
    SentOtherThread,  // sent from another thread or process
    Posted,           // taken from the queue (GetMessage/PeekMessage with PM_REMOVE)
    Returned,         // the window procedure returned; `result` holds its answer
};

// What the hook copied from the memory the message's parameters point to.
enum class PayloadKind : uint8_t {
    None,
    Text,          // text: WM_SETTEXT's text; the returned text of WM_GETTEXT, LB_GETTEXT,
                   // CB_GETLBTEXT
    CreateStruct,  // text: the window name; className: the class name, or "#atom"
    WindowPos,     // values: hwnd, hwndInsertAfter, x, y, cx, cy, flags
    StyleStruct,   // values: styleOld, styleNew
    NotifyHeader,  // values: hwndFrom, idFrom, code
    Rect,          // values: left, top, right, bottom (WM_SIZING, WM_MOVING)
    MinMaxInfo,    // values: ptReserved x y, ptMaxSize x y, ptMaxPosition x y,
                   // ptMinTrackSize x y, ptMaxTrackSize x y
    ItemData,      // values: the item data that LB_GETTEXT or CB_GETLBTEXT of a list without
                   // strings (owner-drawn without LBS_HASSTRINGS/CBS_HASSTRINGS) answered
};

struct MessageEvent {
    uint64_t sequence = 0;
    double timeMs = 0;  // since the log started
    uint64_t hwnd = 0;
    uint32_t message = 0;
    uint64_t wParam = 0;
    uint64_t lParam = 0;
    int64_t result = 0;  // Returned only
    MessageKind kind = MessageKind::Sent;
    uint32_t threadId = 0;
    uint16_t depth = 0;  // nesting of sent messages in the target thread, 0 outermost
    PayloadKind payloadKind = PayloadKind::None;
    bool payloadCut = false;  // the text was longer than the record holds
    std::wstring text;
    std::wstring className;
    std::array<int64_t, 10> values{};
};

}  // namespace capture
