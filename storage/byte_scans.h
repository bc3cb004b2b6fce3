#pragma once
// Scans of byte blocks on which the detection of a character code rests: where the zero bytes
// sit, and whether the bytes are valid Shift-JIS, EUC-JP, UTF-8 or ISO-2022-JP. Each answers
// one question about the bytes and decides nothing; char_codes.h and the own detector weigh the
// answers.
#include <cstddef>
#include <cstdint>

namespace storage {

// Where the zero bytes of a block sit.
struct ZeroBytes {
    size_t count = 0;       // the block's length
    size_t textLength = 0;  // the block without the zero bytes that end it
    size_t even = 0;        // zero bytes at even offsets
    size_t odd = 0;         // and at odd offsets
    bool any = false;
};

ZeroBytes CountZeroBytes(const uint8_t* bytes, size_t count);

// True when the zero bytes are those of UTF-16 text in the byte order: ASCII characters, line
// breaks and blanks put a zero beside them, on the side of each unit's high byte (odd offsets
// for little-endian, even offsets for big-endian). Asks for a real share: at least two such
// zeros, in at least one unit of sixteen, and at least three times as many as on the other side
// (where characters such as U+4E00 put a few). A stray zero byte in narrow text is no such share.
bool ZerosOfUtf16(const ZeroBytes& zeros, bool bigEndian);

// True when the block is text in the ANSI code page but for a few stray zero bytes, or zeros
// that pad it to its end (as an interrupted write leaves them): it has zero bytes, they are not
// those of UTF-16 text, at most 8 of them (or one in 16 bytes) stand before the padding, and the
// rest has no control characters but TAB, LF, FF, CR and SUB (the DOS end of file) and, where
// the ANSI code page is Japanese (japanese), is valid Shift-JIS by the byte heuristic.
bool NarrowTextWithStrayZeros(const uint8_t* bytes, size_t count, bool japanese = true);

// Shift-JIS as the byte heuristic of GuessCharCodeByBytes judges it: lead bytes 81-9F, E0-EF and
// FA-FC (the IBM extensions of code page 932: 髙, 﨑) take any trail byte from 40 up (FC only
// up to 4B, where the extensions end); A1-DF stand alone; 80, A0 and F0-F9 only as trail bytes;
// 7F and FD-FF never; a lead byte as the last byte is cut, not wrong. A zero byte makes the
// block invalid.
bool ValidShiftJisByHeuristic(const uint8_t* bytes, size_t count);

// Valid EUC-JP: two-byte characters A1-FE A1-FE, half-width katakana 8E A1-DF, JIS X 0212
// 8F A1-FE A1-FE; a character cut by the end of the block is allowed.
bool ValidEucJp(const uint8_t* bytes, size_t count);

// Valid UTF-8 with at least one complete multi-byte sequence. With cutAllowed a sequence cut by
// the end of the block counts as valid (the block is the start of a file).
bool ValidUtf8WithNonAscii(const uint8_t* bytes, size_t count, bool cutAllowed);

// True when every byte is 01-7F.
bool AllAscii(const uint8_t* bytes, size_t count);

// An ISO-2022-JP escape into a set that carries Japanese characters: ESC $ @, ESC $ B,
// ESC $ ( (JIS X 0212 and later) or ESC ( I (half-width katakana). The escapes back to ASCII or
// JIS-Roman (ESC ( B, ESC ( J) carry nothing by themselves and also occur in ASCII text.
bool HasIso2022JpEscape(const uint8_t* bytes, size_t count);

}  // namespace storage
