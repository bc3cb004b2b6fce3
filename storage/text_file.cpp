#include "storage/text_file.h"

#include <windows.h>

#include <algorithm>
#include <bitset>
#include <climits>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>

#include "common/handles.h"
#include "storage/ansi_code_page.h"
#include "storage/byte_scans.h"
#include "storage/error_mode.h"
#include "storage/file_replace.h"
#include "storage/program_hooks.h"

namespace storage {
namespace {

constexpr int kReadAttempts = 4;
constexpr DWORD kRetryDelayMs = 200;
constexpr size_t kDetectionBytes = 1024;
constexpr DWORD kIoChunk = 1u << 26;  // 64 MB per ReadFile call

enum class ReadResult { Ok, Failed, NotFound, TooLarge };

// The bytes of a file and two zero bytes behind them, which end both a narrow and a UTF-16 text.
// Not zero-filled before reading: the bytes read are all that is looked at.
struct FileBuffer {
    std::unique_ptr<uint8_t[]> bytes;
    size_t count = 0;
};

// The code of bytes that start with a mark, with the number of mark bytes; Encoding::Detect without
// one.
Encoding MarkCode(const uint8_t* bytes, size_t count, size_t& skip) {
    skip = 0;
    if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        skip = 3;
        return Encoding::Utf8Bom;
    }
    if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        skip = 2;
        return Encoding::Utf16LeBom;
    }
    if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        skip = 2;
        return Encoding::Utf16BeBom;
    }
    return Encoding::Detect;
}

// True when detection will make a dump of a file that starts with these bytes.
bool DetectedAsDump(const uint8_t* first, size_t count) {
    size_t skip = 0;
    if (MarkCode(first, count, skip) != Encoding::Detect) return false;
    return DetectCharCode(first, std::min(count, kDetectionBytes)) == Encoding::HexDump;
}

// One attempt: open, read up to byteCount bytes, close. The dump of a binary file takes four
// times its size: one beyond the dump's limit is TooLarge as soon as its first bytes show it (or
// at once when the code is Encoding::HexDump).
ReadResult ReadOnce(const std::wstring& fileName, int64_t byteCount, Encoding code,
                    FileBuffer& buffer) {
    common::UniqueFile file(CreateFileW(fileName.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadResult::NotFound
                                                                              : ReadResult::Failed;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return ReadResult::Failed;
    // Never more room than the file can fill: the open handle's size, not a listing's.
    const int64_t wanted = std::min<int64_t>(byteCount, size.QuadPart);
    if (wanted > kMaxTextFileBytes) return ReadResult::TooLarge;
    const auto toRead = static_cast<size_t>(wanted);
    if (code == Encoding::HexDump && toRead > kMaxHexDumpBytes) return ReadResult::TooLarge;
    buffer.bytes.reset(new (std::nothrow) uint8_t[toRead + 2]);
    if (!buffer.bytes) return ReadResult::TooLarge;
    size_t done = 0;
    bool checked = code != Encoding::Detect || toRead <= kMaxHexDumpBytes;
    while (done < toRead) {
        // The detection window comes first when the file may be too large to dump.
        const size_t chunk = checked ? kIoChunk : kDetectionBytes;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(toRead - done, chunk));
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer.bytes.get() + done, want, &got, nullptr)) {
            return ReadResult::Failed;
        }
        if (got == 0) return ReadResult::Failed;  // a short read: the file became shorter
        done += got;
        if (!checked && done >= std::min(toRead, kDetectionBytes)) {
            if (DetectedAsDump(buffer.bytes.get(), done)) return ReadResult::TooLarge;
            checked = true;
        }
    }
    buffer.bytes[done] = 0;
    buffer.bytes[done + 1] = 0;
    buffer.count = done;
    return ReadResult::Ok;
}

std::wstring Utf16FromBuffer(const uint8_t* p, size_t bytesWithPadding, bool bigEndian) {
    // The units up to the first zero unit; the padding guarantees one.
    const size_t maxUnits = bytesWithPadding / 2;
    size_t n = 0;
    // Four units at a time until a block holds a zero unit, then unit by unit.
    constexpr uint64_t kLow = 0x0001000100010001ull;
    constexpr uint64_t kHigh = 0x8000800080008000ull;
    for (; n + 4 <= maxUnits; n += 4) {
        uint64_t block;
        std::memcpy(&block, p + 2 * n, sizeof(block));
        if ((block - kLow) & ~block & kHigh) break;
    }
    while (n < maxUnits && (p[2 * n] | p[2 * n + 1]) != 0) ++n;
    std::wstring text(reinterpret_cast<const wchar_t*>(p), n);  // copied bytewise
    if (bigEndian) {
        for (wchar_t& c : text) c = static_cast<wchar_t>((c >> 8) | ((c & 0xFF) << 8));
    }
    return text;
}

size_t LengthToZero(const uint8_t* p, size_t count) {
    const void* zero = std::memchr(p, 0, count);
    return zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - p) : count;
}

std::string_view Bytes(std::wstring_view text) {
    return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)};
}

// WC_COMPOSITECHECK joins a base character and a following non-spacing mark into one
// precomposed character. Without any non-spacing mark in the text it changes nothing, and some
// systems make every conversion with it many times slower, so it is asked for only when needed.
bool HasNonSpacingMarks(std::wstring_view text) {
    // One bit per UTF-16 unit, set for the non-spacing marks that can join a base character.
    static const std::bitset<65536> marks = [] {
        std::bitset<65536> bits;
        const std::pair<wchar_t, wchar_t> ranges[] = {
            {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05C7}, {0x0610, 0x061A},
            {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06ED}, {0x0900, 0x0DFF},
            {0x0E31, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF},
            {0x302A, 0x302F}, {0x3099, 0x309A}, {0xFE20, 0xFE2F}};
        for (const auto& [first, last] : ranges) {
            for (unsigned c = first; c <= last; ++c) bits.set(c);
        }
        return bits;
    }();
    for (wchar_t c : text) {
        if (marks.test(c)) return true;
    }
    return false;
}

uint32_t CompositeCheck(std::wstring_view text) {
    return HasNonSpacingMarks(text) ? WC_COMPOSITECHECK : 0;
}

// The code of the bytes when they carry no mark: DetectCharCode of the first 1024 bytes. When
// those are all ASCII they say nothing about the rest, which may hold UTF-8 that the ANSI code
// page would garble (and a save then corrupt): then the whole text up to its first zero byte
// decides between the two.
Encoding DetectFileCode(const uint8_t* bytes, size_t count) {
    const size_t window = std::min(count, kDetectionBytes);
    const Encoding code = DetectCharCode(bytes, window);
    if (code != Encoding::Ansi || count == window || !AllAscii(bytes, window)) return code;
    const size_t textLength = LengthToZero(bytes, count);
    return ValidUtf8WithNonAscii(bytes + window, textLength - window, false) ? Encoding::Utf8
                                                                             : code;
}

// Decodes by the code; Encoding::Ansi stands for every code without a decoder of its own.
std::wstring DecodeAs(const uint8_t* bytes, size_t count, size_t skip, Encoding& code) {
    const auto* chars = reinterpret_cast<const char*>(bytes);
    switch (code) {
        case Encoding::HexDump:
            return HexDumpText(bytes, count);
        case Encoding::Utf8Bom:
        case Encoding::Utf8:
            return DecodeCodePage(CP_UTF8, chars + skip, LengthToZero(bytes + skip, count - skip));
        case Encoding::Utf16LeBom:
        case Encoding::Utf16Le:
        case Encoding::Utf16BeBom:
        case Encoding::Utf16Be:
            return Utf16FromBuffer(bytes + skip, count - skip + 2,
                                   code == Encoding::Utf16BeBom || code == Encoding::Utf16Be);
        case Encoding::Utf7:
            return DecodeCodePage(CP_UTF7, chars, LengthToZero(bytes, count));
        case Encoding::Iso2022Jp:
            return DecodeCodePage(50220, chars, LengthToZero(bytes, count));
        case Encoding::EucJp:
            return DecodeCodePage(20932, chars, LengthToZero(bytes, count));
        default:
            code = Encoding::Ansi;
            return DecodeCodePage(AnsiCodePage(), chars, LengthToZero(bytes, count));
    }
}

// bytes[count] and bytes[count + 1] are zero: the decoders may read up to them. False when the
// bytes cannot be held as text (a dump beyond its limit, no memory): text is then empty and code
// as it was.
bool DecodePadded(const uint8_t* bytes, size_t count, Encoding& code, std::wstring& text) {
    Encoding found = code > Encoding::HexDump ? Encoding::Detect : code;
    size_t skip = 0;
    if (found == Encoding::Detect) {
        found = MarkCode(bytes, count, skip);
        if (found == Encoding::Detect) found = DetectFileCode(bytes, count);
    }
    if (found == Encoding::HexDump && count > kMaxHexDumpBytes) return false;
    try {
        text = DecodeAs(bytes, count, skip, found);
    } catch (const std::exception&) {
        text.clear();
        return false;
    }
    code = found;
    return true;
}

// True when the text decoded from the bytes holds all of them: no dump, no zero byte (unit) with
// text after it, no odd byte of UTF-16, and for the ANSI code page and UTF-8 no byte sequence
// that the code cannot decode (which would become a substitute, and a save would write that).
bool DecodedWhole(const uint8_t* bytes, size_t count, size_t skip, Encoding code) {
    auto zerosOnly = [&](size_t from) {
        return std::all_of(bytes + from, bytes + count, [](uint8_t b) { return b == 0; });
    };
    switch (code) {
        case Encoding::HexDump:
            return false;
        case Encoding::Utf16LeBom:
        case Encoding::Utf16Le:
        case Encoding::Utf16BeBom:
        case Encoding::Utf16Be: {
            if ((count - skip) % 2 != 0) return false;
            size_t i = skip;
            while (i < count && (bytes[i] | bytes[i + 1]) != 0) i += 2;
            return zerosOnly(i);
        }
        default:
            break;
    }
    const bool marked = code == Encoding::Utf8Bom || code == Encoding::Utf8;
    const size_t from = marked ? skip : 0;
    const size_t length = LengthToZero(bytes + from, count - from);
    if (!zerosOnly(from + length)) return false;
    if (marked) return DecodesStrictly(CP_UTF8, bytes + from, length, false);
    if (code == Encoding::Ansi) return DecodesStrictly(AnsiCodePage(), bytes, length, false);
    return true;
}

}  // namespace

int64_t GetFileSizeByName(const std::wstring& fileName) {
    WIN32_FIND_DATAW data{};
    common::UniqueFind find(FindFirstFileW(fileName.c_str(), &data));
    if (!find) return 0;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return static_cast<int64_t>(uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow);
        }
    } while (FindNextFileW(find.get(), &data));
    return 0;
}

std::wstring ReadTextFile(const std::wstring& fileName, Encoding& code, int64_t byteCount) {
    if (byteCount <= 0) return {};
    // A failed read gives a notice (the program beeps), whether the file could not be read or is
    // too large to be held as text: the user hears that the file was not taken in.
    if (byteCount > kMaxTextFileBytes) {
        Notify(Notice::ReadFailed);
        return {};
    }
    FileBuffer buffer;
    ReadResult result = ReadResult::Failed;
    for (int attempt = 1; attempt <= kReadAttempts; ++attempt) {
        result = ReadOnce(fileName, byteCount, code > Encoding::HexDump ? Encoding::Detect : code,
                          buffer);
        if (result != ReadResult::Failed) break;
        if (attempt < kReadAttempts) {
            Sleep(kRetryDelayMs);
            RunIdleHandler();
        }
    }
    if (result != ReadResult::Ok) {
        Notify(Notice::ReadFailed);
        return {};
    }
    if (buffer.count == 0) return {};
    std::wstring text;
    if (!DecodePadded(buffer.bytes.get(), buffer.count, code, text)) Notify(Notice::NotDecodable);
    return text;
}

std::wstring ReadTextFile(const std::wstring& fileName, Encoding& code) {
    ReadStatus status = ReadStatus::NoFile;
    return ReadWholeTextFile(fileName, code, status);
}

std::wstring ReadWholeTextFile(const std::wstring& fileName, Encoding& code, ReadStatus& status) {
    status = ReadStatus::Unreadable;
    FileBuffer buffer;
    ReadResult result = ReadResult::Failed;
    for (int attempt = 1; attempt <= kReadAttempts; ++attempt) {
        result = ReadOnce(fileName, kMaxTextFileBytes + 1,
                          code > Encoding::HexDump ? Encoding::Detect : code, buffer);
        if (result == ReadResult::NotFound) {
            status = ReadStatus::NoFile;
            return {};
        }
        if (result != ReadResult::Failed) break;
        if (attempt < kReadAttempts) {
            Sleep(kRetryDelayMs);
            RunIdleHandler();
        }
    }
    if (result != ReadResult::Ok) {
        Notify(Notice::ReadFailed);
        return {};
    }
    if (buffer.count == 0) {
        status = ReadStatus::Whole;
        return {};
    }
    std::wstring text;
    const Encoding asked = code;
    if (!DecodePadded(buffer.bytes.get(), buffer.count, code, text)) {
        Notify(Notice::NotDecodable);
        return text;
    }
    size_t skip = 0;
    if (asked == Encoding::Detect || asked > Encoding::HexDump)
        MarkCode(buffer.bytes.get(), buffer.count, skip);
    try {
        if (DecodedWhole(buffer.bytes.get(), buffer.count, skip, code)) {
            status = ReadStatus::Whole;
        }
    } catch (const std::exception&) {
        // no memory to check: the read counts as not whole
    }
    return text;
}

std::wstring FileBytesToText(const uint8_t* bytes, size_t count, Encoding& code) {
    if (!bytes || count == 0) return {};
    try {
        std::string padded(reinterpret_cast<const char*>(bytes), count);
        padded.append(2, '\0');
        std::wstring text;
        DecodePadded(reinterpret_cast<const uint8_t*>(padded.data()), count, code, text);
        return text;
    } catch (const std::exception&) {
        return {};  // no memory for the copy: nothing decoded, the code as it was
    }
}

bool ReplaceFileContents(const std::wstring& fileName, std::string_view bytes) {
    return ReplaceWithParts(fileName, {bytes});
}

bool WriteTextFile(const std::wstring& fileName, std::wstring_view text, Encoding code) {
    ScopedErrorMode errorMode;
    try {
        std::string bytes;
        switch (code) {
            case Encoding::Detect:
                if (!TextLosesInAnsi(text)) break;
                [[fallthrough]];
            case Encoding::Utf8Bom:
            case Encoding::Utf8: {
                if (!EncodeCodePage(CP_UTF8, 0, text, bytes)) return false;
                std::string_view body = bytes;
                if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
                if (code == Encoding::Utf8) return ReplaceWithParts(fileName, {body});
                return ReplaceWithParts(fileName, {"\xEF\xBB\xBF", body});
            }
            case Encoding::Utf16LeBom:
            case Encoding::Utf16Le:
            case Encoding::Utf16BeBom:
            case Encoding::Utf16Be: {
                if (!text.empty() && text.front() == 0xFEFF) text.remove_prefix(1);
                const bool big = code == Encoding::Utf16BeBom || code == Encoding::Utf16Be;
                const std::string_view mark = code == Encoding::Utf16LeBom   ? "\xFF\xFE"
                                              : code == Encoding::Utf16BeBom ? "\xFE\xFF"
                                                                             : "";
                if (!big) return ReplaceWithParts(fileName, {mark, Bytes(text)});
                std::wstring swapped(text);
                for (wchar_t& c : swapped) c = static_cast<wchar_t>((c >> 8) | ((c & 0xFF) << 8));
                return ReplaceWithParts(fileName, {mark, Bytes(swapped)});
            }
            case Encoding::Utf7:
                if (!EncodeCodePage(CP_UTF7, 0, text, bytes)) return false;
                return ReplaceWithParts(fileName, {bytes});
            case Encoding::Iso2022Jp:
                if (!EncodeCodePage(50220, 0, text, bytes)) return false;
                return ReplaceWithParts(fileName, {bytes});
            case Encoding::EucJp:
                if (!EncodeCodePage(20932, CompositeCheck(text), text, bytes)) return false;
                return ReplaceWithParts(fileName, {bytes});
            default:
                break;
        }
        // Encoding::Ansi, Encoding::HexDump, Encoding::Detect without loss and unknown values: the
        // ANSI code page.
        if (!EncodeCodePage(AnsiCodePage(), CompositeCheck(text), text, bytes)) return false;
        return ReplaceWithParts(fileName, {bytes});
    } catch (const std::exception&) {
        return false;  // out of memory while converting: the old file is untouched
    }
}

}  // namespace storage
