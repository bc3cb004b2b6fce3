#pragma once
// Shared by the message names and the decoders; not for other users.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "capture/messages/message_tables.h"

namespace capture {

// The name of a message in the family of the window's real class (LB_ADDSTRING for a list box,
// CCM_ for any common control); empty when the class does not name it.
std::wstring_view ClassMessageName(uint32_t message, std::wstring_view realClass) noexcept;
std::wstring_view ClassMessageName(uint32_t message, ControlFamily family) noexcept;

// The text on one line and without invisible controls: C0 controls and DEL become their control
// pictures (CR "␍", LF "␊", ESC "␛"), C1 controls, line and paragraph separators and the
// direction overrides become "<U+XXXX>", and a lone surrogate becomes U+FFFD.
std::wstring VisibleText(std::wstring_view text);

// A window or GDI handle: "NULL", or its 32 significant bits as "0x" and 8 hexadecimal digits
// (the system keeps handles within 32 bits, so a sign-extended one shows the same).
std::wstring HandleText(uint64_t handle);

// "0x" and at least `digits` upper-case hexadecimal digits.
std::wstring HexText(uint64_t value, int digits);

// The names of the set bits joined by "|", what no name covers as hexadecimal, "0" for none.
std::wstring FlagsText(uint64_t value, std::span<const NamedValue> bits);

}  // namespace capture
