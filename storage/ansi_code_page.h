#pragma once
// The ANSI code page as the storage library uses it: the code page that Encoding::Ansi stands for
// when a file is read or written, and the one whose rules decide what counts as text in it. It is
// the system's ANSI code page; tests set another one to run one table through every code page.
#include <cstddef>
#include <cstdint>

namespace storage {

// The code page that Encoding::Ansi reads and writes: the system's (GetACP) unless a test set
// another.
[[nodiscard]] uint32_t AnsiCodePage() noexcept;

// For tests: makes Encoding::Ansi mean the code page (0: the system's again). Returns the previous
// setting (0 when none was set).
uint32_t SetAnsiCodePageForTests(uint32_t codePage) noexcept;

// True where the Japanese byte heuristics can be right: the ANSI code page is Shift-JIS (932).
[[nodiscard]] bool AnsiIsJapanese() noexcept;

// True when the bytes decode in the code page without an invalid or undefined sequence
// (MultiByteToWideChar with MB_ERR_INVALID_CHARS). With cutAllowed, a double-byte character cut
// by the end of the block counts as valid (the block is the start of a file). Empty is valid.
[[nodiscard]] bool DecodesStrictly(uint32_t codePage, const uint8_t* bytes, size_t count,
                                   bool cutAllowed);

// True when the bytes hold a control byte that text does not: 00-1F other than TAB, LF, FF, CR,
// ESC and SUB (the DOS end of file), or DEL.
[[nodiscard]] bool HasBinaryControls(const uint8_t* bytes, size_t count) noexcept;

}  // namespace storage
