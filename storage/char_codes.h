#pragma once
// Character codes of text files: the shared enumerations, the detection of a byte block's code,
// the conversions between UTF-16 and each code, and the hexadecimal dump of binary data.
// Text in memory is UTF-16; bytes appear only here and in the file functions of text_file.h.
// Nothing here raises an error: failures give empty texts or the documented fallbacks.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace storage {

// The character code of a file. Any value above Encoding::HexDump reads as Encoding::Detect and
// writes as Encoding::Ansi.
enum class Encoding : uint8_t {
    Detect = 0,      // read: detect; write: ANSI when nothing is lost, else UTF-8 with mark
    Ansi = 1,        // the system ANSI code page (Shift-JIS, 932, on a Japanese system)
    Utf16LeBom = 2,  // UTF-16LE, written with the mark FF FE
    Utf16Le = 3,     // UTF-16LE without mark
    Utf16BeBom = 4,  // UTF-16BE, written with the mark FE FF
    Utf16Be = 5,     // UTF-16BE without mark
    Utf8Bom = 6,     // UTF-8, written with the mark EF BB BF
    Utf8 = 7,        // UTF-8 without mark
    Utf7 = 8,        // UTF-7 (code page 65000)
    Iso2022Jp = 9,   // ISO-2022-JP (code page 50220)
    EucJp = 10,      // EUC-JP (code page 20932)
    HexDump = 11,    // read: hexadecimal dump of the bytes; write: as Encoding::Ansi
};

// The line break of a list's text form. Any other value means CR LF.
enum class LineBreak : uint8_t {
    CrLf = 0,
    Cr = 1,
    Lf = 2,
};

// CR LF, CR or LF; CR LF for any value outside the enumeration.
const wchar_t* NewLineText(LineBreak newLine);

// The code of a byte block: a mark first, then the detected code page, then for the ANSI answer
// the byte heuristic. Where the ANSI code page is not Japanese, an EUC answer for bytes that are
// valid in the ANSI code page reads as the ANSI code page (what the tool writes reads back).
// Callers pass at most the first 1024 bytes of a file. Zero bytes that are not those of UTF-16
// text, in a block that is otherwise text in the ANSI code page (a stray zero byte, zeros padding
// the end), give Encoding::Ansi: neither the heuristic's UTF-16 or dump nor a detector's UTF-16
// answer (see NarrowTextWithStrayZeros in byte_scans.h).
Encoding DetectCharCode(const uint8_t* bytes, size_t count);

// A detector of a block's Windows code page, such as DetectCodePage.
using CodePageDetector = uint32_t (*)(const uint8_t* bytes, size_t count);

// DetectCharCode with the code page taken from the given detector (so that one table of samples
// can run through the platform's detector and the library's own).
Encoding DetectCharCode(const uint8_t* bytes, size_t count, CodePageDetector detector);

// The character code of a Windows code page; everything that is not a Unicode, EUC or JIS code
// page counts as the ANSI code page (Encoding::Ansi).
Encoding CodePageToCharCode(uint32_t codePage);

// The Windows code page of a byte block. The platform's language detector (IMultiLanguage2)
// answers first; where it cannot (it is missing, or answers E_NOTIMPL as under Wine), the
// library's own detector answers (DetectCodePageOwn). COM must be initialised on the thread for
// the platform detector to be asked at all.
uint32_t DetectCodePage(const uint8_t* bytes, size_t count);

// The platform detector's answer alone; nothing when it is missing or cannot answer.
std::optional<uint32_t> DetectCodePageByPlatform(const uint8_t* bytes, size_t count);

// The library's own detector: 20127 for plain ASCII, 50220 for 7-bit data with an ISO-2022-JP
// escape into a Japanese set, 65001 for valid UTF-8 with non-ASCII bytes (a sequence cut at the
// end of the block is allowed), 1200 / 1201 for UTF-16 without mark (the zero bytes of its ASCII
// characters on one side, units that read as text). Everything else is the ANSI code page
// (AnsiCodePage). Where that is Japanese (932), 20932 for EUC-JP when the byte heuristic rules
// out Shift-JIS; bytes valid in both Japanese codes are Shift-JIS.
uint32_t DetectCodePageOwn(const uint8_t* bytes, size_t count);

// The Shift-JIS / UTF-16 / binary heuristic over the bytes. Without zero bytes: text in the
// ANSI code page unless it holds control bytes (HasBinaryControls) and, where the ANSI code page
// is Japanese, is not valid Shift-JIS by the byte heuristic; then binary.
Encoding GuessCharCodeByBytes(const uint8_t* bytes, size_t count);

// True when more than 1 % of the text's UTF-16 units are hiragana or katakana; true when empty.
bool HasKanaShare(std::wstring_view text);

// Decodes count bytes from start. A mark at start overrides the code and is skipped. The result
// ends at its first U+0000.
std::wstring BytesToText(const uint8_t* bytes, size_t start, size_t count, Encoding code);

// The hexadecimal dump: one line of 68 ANSI characters per 16 bytes, each ending with CR.
std::wstring HexDumpText(const uint8_t* bytes, size_t count);

// The number of characters of the dump of count bytes.
constexpr uint64_t HexDumpLength(uint64_t count) {
    return (count + 15) / 16 * 68;
}

// The most bytes whose dump the platform's conversions take (their lengths are signed 32-bit):
// about 505 MB. HexDumpText gives an empty text beyond it; ReadTextFile refuses such a file.
inline constexpr uint64_t kMaxHexDumpBytes = uint64_t{INT32_MAX} / 68 * 16;

// True when the text cannot be written in the ANSI code page without a substitute character.
bool TextLosesInAnsi(std::wstring_view text);

// ---- Conversions ----------------------------------------------------------------------------

// Bytes of a code page to UTF-16. Code pages 50220 (ISO-2022-JP) and 20932 (EUC-JP) use the
// library's own converters where the platform lacks them. Invalid bytes become substitutes;
// nothing is cut. Empty on failure.
std::wstring DecodeCodePage(uint32_t codePage, const char* bytes, size_t count);

// UTF-16 to the bytes of a code page with the given WideCharToMultiByte flags (dropped when the
// code page refuses them). Own converters stand in for 50220 and 20932 as above. False when the
// conversion fails; out is then empty.
bool EncodeCodePage(uint32_t codePage, uint32_t flags, std::wstring_view text, std::string& out);

// For tests: makes the two Japanese code pages use the library's own converters even where the
// platform has them. Returns the previous setting.
bool ForceOwnJapaneseConverters(bool force);

}  // namespace storage
