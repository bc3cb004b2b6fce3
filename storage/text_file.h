#pragma once
// Whole text files: reading a file into one UTF-16 text in a given or detected character code,
// and writing one text to a file in a character code. Failures are reported through the results
// (an empty text, false), never by raising an error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/char_codes.h"

namespace storage {

// The largest number of bytes a file may hold to be read: the byte count plus the two
// terminating zero bytes must fit a signed 32-bit size.
inline constexpr int64_t kMaxTextFileBytes = INT32_MAX - 2;

// Reads byteCount bytes from the start of the file, or up to the open handle's size when the
// file is shorter, and returns them as text. On entry
// code is the code to use (Encoding::Detect, or a value above Encoding::HexDump, to detect it from
// the first 1024 bytes); on return it holds the code used. An explicit code skips no mark (U+FEFF
// stays in the text). The file is opened up to four times, 200 ms apart, running the idle
// handler in between; when every attempt fails, Notice::ReadFailed goes to the notice sink (the
// program beeps) and the text is empty. A file that yields no byte leaves the code as it was.
// Bytes that do not decode give Notice::NotDecodable.
// A file that cannot be held as text is refused as a failed read (one notice, empty text, the code
// as it was), never read cut short: a byte count beyond kMaxTextFileBytes, a binary file beyond
// kMaxHexDumpBytes (its dump would not fit), no memory for the bytes or the text.
// Detection departs from the first 1024 bytes in one case: when they are all ASCII and the
// whole text is valid UTF-8 with non-ASCII characters further on, it is read as Encoding::Utf8 (in
// the ANSI code page those characters would be garbled, and a save would write the garbling).
std::wstring ReadTextFile(const std::wstring& fileName, Encoding& code, int64_t byteCount);

// As above, reading the whole file: up to the open handle's size (a short read is a failed
// attempt).
std::wstring ReadTextFile(const std::wstring& fileName, Encoding& code);

// How a whole file was read.
enum class ReadStatus {
    NoFile,      // there is no such file
    Whole,       // every byte was read and the text holds all of them
    Unreadable,  // it exists, but the text does not hold all it holds (see ReadWholeTextFile)
};

// ReadTextFile of the whole file, with how it went. Unreadable: it could not be opened or read
// after the retries (locked without sharing), a read came short, it is too large, it reads as a
// dump (binary), a zero byte (unit) has text after it, UTF-16 has an odd byte, or the ANSI code
// page or UTF-8 cannot decode a byte sequence (the text would hold a substitute). The text is then
// what could be decoded (empty when nothing was read).
std::wstring ReadWholeTextFile(const std::wstring& fileName, Encoding& code, ReadStatus& status);

// The size of the first non-directory entry found for the name (wildcards allowed); 0 when none.
int64_t GetFileSizeByName(const std::wstring& fileName);

// Writes the text to the file in the code and returns true on success. The text is converted
// first and written to a new file in the same folder, which then replaces the target in one
// step: on any failure the previous file stays as it was and the result is false.
//   Encoding::Utf8Bom, and Encoding::Detect when the text loses characters in the ANSI code page:
//   EF BB BF + UTF-8; Encoding::Utf8: UTF-8 alone; a leading U+FEFF of the text is not written in
//   either. Encoding::Utf16LeBom / Encoding::Utf16Le / Encoding::Utf16BeBom / Encoding::Utf16Be:
//   mark FF FE / none / FE FF / none, then the units; a leading U+FEFF of the text is dropped
//   first. Encoding::Utf7: UTF-7; Encoding::Iso2022Jp: code page 50220; Encoding::EucJp: code page
//   20932; every other value: the ANSI code page.
bool WriteTextFile(const std::wstring& fileName, std::wstring_view text, Encoding code);

// The decoding step of ReadTextFile over bytes already read (with the mark and detection rules).
// On return code holds the code used.
std::wstring FileBytesToText(const uint8_t* bytes, size_t count, Encoding& code);

// Replaces the file's contents with exactly the given bytes, in one step (see WriteTextFile).
bool ReplaceFileContents(const std::wstring& fileName, std::string_view bytes);

}  // namespace storage
