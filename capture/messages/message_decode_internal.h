#pragma once
// The decoders of control messages, notifications and results; shared by the message decoder
// only.
#include <cstdint>
#include <string>
#include <string_view>

#include "capture/messages/message_event.h"
#include "capture/messages/message_names.h"
#include "capture/messages/message_tables.h"

namespace capture {

// The words of a parameter, and numbers and flags as the decoded fields show them.
inline uint32_t Low(uint64_t v) noexcept {
    return static_cast<uint32_t>(v & 0xFFFF);
}
inline uint32_t High(uint64_t v) noexcept {
    return static_cast<uint32_t>((v >> 16) & 0xFFFF);
}
inline std::wstring Decimal(int64_t v) {
    return std::to_wstring(v);
}
inline std::wstring Bool(uint64_t v) {
    return v != 0 ? L"TRUE" : L"FALSE";
}

// A message named by the window's family (LB_GETTEXT): its index or flag parameters.
void DecodeControlMessage(DecodedMessage& out, const MessageEvent& event, ControlFamily family);

// WM_COMMAND: the ID, the code named by the control's class (empty when unknown) and the control.
void DecodeCommand(DecodedMessage& out, const MessageEvent& event, std::wstring_view controlClass);

// WM_NOTIFY: the ID, and with the copied NMHDR the code named by the sender's class (empty when
// unknown) and the sender.
void DecodeNotify(DecodedMessage& out, const MessageEvent& event, std::wstring_view senderClass);

// A returned message's result where it means something, else empty.
std::wstring ResultText(const MessageEvent& event, std::wstring_view realClass);

}  // namespace capture
