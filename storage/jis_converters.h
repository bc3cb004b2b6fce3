#pragma once
// The library's own converters for ISO-2022-JP (code page 50220) and EUC-JP (code page 20932),
// for systems whose code-page tables lack them (Wine has no 50220). Both codes carry JIS X 0208,
// which maps onto Shift-JIS by arithmetic, so the platform's Shift-JIS table (code page 932)
// does the rest. Half-width katakana: EUC-JP keeps them (SS2, 8E); ISO-2022-JP writes them as
// full-width katakana, as the platform's 50220 does, and reads every form in use (ESC ( I, SO/SI
// and 8-bit bytes). Characters that exist only as IBM extensions in Shift-JIS (FA40-FC4B) are
// written as their NEC-selected equivalents (JIS rows 89-92). JIS X 0212 and undecodable bytes
// read as U+FFFD; characters with no JIS code are written as "?".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace storage::jis {

std::wstring Iso2022JpToWide(const char* bytes, size_t count);
bool WideToIso2022Jp(std::wstring_view text, std::string& out);

std::wstring EucJpToWide(const char* bytes, size_t count);
bool WideToEucJp(std::wstring_view text, std::string& out);

// Shift-JIS double-byte code <-> JIS X 0208 code (both as lead * 256 + trail). SjisToJis gives
// 0 for a Shift-JIS code outside the 94 JIS rows.
uint16_t JisToSjis(uint16_t jis);
uint16_t SjisToJis(uint16_t sjis);

}  // namespace storage::jis
