#include "storage/char_codes.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "storage/ansi_code_page.h"
#include "storage/byte_scans.h"
#include "storage/program_hooks.h"

namespace storage {
namespace {

bool StartsWith(const uint8_t* bytes, size_t count, std::initializer_list<uint8_t> mark) {
    if (count < mark.size()) return false;
    return std::equal(mark.begin(), mark.end(), bytes);
}

// The UTF-16 units of count bytes (an odd last byte is dropped), up to the first zero unit.
std::wstring Utf16Units(const uint8_t* bytes, size_t count, bool bigEndian) {
    const size_t units = count / 2;
    std::wstring text(units, L'\0');
    if (units > 0) std::memcpy(text.data(), bytes, units * 2);
    const size_t zero = text.find(L'\0');
    if (zero != std::wstring::npos) text.resize(zero);
    if (bigEndian) {
        for (wchar_t& c : text) c = static_cast<wchar_t>((c >> 8) | ((c & 0xFF) << 8));
    }
    return text;
}

void CutAtNul(std::wstring& text) {
    const size_t zero = text.find(L'\0');
    if (zero != std::wstring::npos) text.resize(zero);
}

}  // namespace

const wchar_t* NewLineText(LineBreak newLine) {
    switch (newLine) {
        case LineBreak::Cr:
            return L"\r";
        case LineBreak::Lf:
            return L"\n";
        default:
            return L"\r\n";
    }
}

Encoding DetectCharCode(const uint8_t* bytes, size_t count) {
    return DetectCharCode(bytes, count, DetectCodePage);
}

Encoding DetectCharCode(const uint8_t* bytes, size_t count, CodePageDetector detector) {
    if (count > 2 && StartsWith(bytes, count, {0xEF, 0xBB, 0xBF})) return Encoding::Utf8Bom;
    if (count > 1 && StartsWith(bytes, count, {0xFF, 0xFE})) return Encoding::Utf16LeBom;
    if (count > 1 && StartsWith(bytes, count, {0xFE, 0xFF})) return Encoding::Utf16BeBom;
    const bool japanese = AnsiIsJapanese();
    Encoding code = CodePageToCharCode(detector(bytes, count));
    // EUC bytes are also the double-byte characters of the Chinese and Korean code pages, and
    // nearly any bytes are text in a single-byte one: the Japanese reading is right only where
    // the ANSI code page is Japanese, or where the ANSI code page cannot have the bytes.
    if (code == Encoding::EucJp && !japanese &&
        DecodesStrictly(AnsiCodePage(), bytes, count, true)) {
        code = Encoding::Ansi;
    }
    // A stray zero byte would make the byte heuristic answer UTF-16 or a dump for what is plain
    // text, and a settings file read so loses every setting and is saved as mojibake or not at
    // all. Zero bytes decide only when they are those of UTF-16 text, or the rest is no text.
    if ((code == Encoding::Ansi || code == Encoding::Utf16Le || code == Encoding::Utf16Be) &&
        NarrowTextWithStrayZeros(bytes, count, japanese)) {
        return Encoding::Ansi;
    }
    if (code == Encoding::Ansi) return GuessCharCodeByBytes(bytes, count);
    return code;
}

Encoding CodePageToCharCode(uint32_t codePage) {
    switch (codePage) {
        case 1200:
            return Encoding::Utf16Le;
        case 1201:
            return Encoding::Utf16Be;
        case 20932:
        case 51932:
        case 51936:
        case 51949:
            return Encoding::EucJp;
        case 50220:
        case 50221:
        case 50222:
        case 50225:
        case 50227:
            return Encoding::Iso2022Jp;
        case 65000:
            return Encoding::Utf7;
        case 65001:
            return Encoding::Utf8;
        default:
            return Encoding::Ansi;
    }
}

Encoding GuessCharCodeByBytes(const uint8_t* bytes, size_t count) {
    if (!bytes) count = 0;
    if (count == 0 || std::memchr(bytes, 0, count) == nullptr) {
        // The Shift-JIS heuristic only where the ANSI code page is Shift-JIS. Text that no code
        // accepts is still text (read in the ANSI code page) unless it holds control bytes.
        if (AnsiIsJapanese() && ValidShiftJisByHeuristic(bytes, count)) return Encoding::Ansi;
        return HasBinaryControls(bytes, count) ? Encoding::HexDump : Encoding::Ansi;
    }
    if (HasKanaShare(BytesToText(bytes, 0, count, Encoding::Utf16Le))) return Encoding::Utf16Le;
    if (HasKanaShare(BytesToText(bytes, 0, count, Encoding::Utf16Be))) return Encoding::Utf16Be;
    return Encoding::HexDump;
}

bool HasKanaShare(std::wstring_view text) {
    if (text.empty()) return true;
    size_t kana = 0;
    for (wchar_t c : text) {
        if ((c >= 0x3041 && c <= 0x3093) || (c >= 0x30A1 && c <= 0x30F6)) ++kana;
    }
    // count / length * 100 > 1, in integers.
    return kana * 100 > text.size();
}

std::wstring BytesToText(const uint8_t* bytes, size_t start, size_t count, Encoding code) {
    if (!bytes) return {};
    const uint8_t* p = bytes + start;
    if (StartsWith(p, count, {0xEF, 0xBB, 0xBF})) {
        code = Encoding::Utf8Bom;
        p += 3;
        count -= 3;
    } else if (StartsWith(p, count, {0xFF, 0xFE})) {
        code = Encoding::Utf16LeBom;
        p += 2;
        count -= 2;
    } else if (StartsWith(p, count, {0xFE, 0xFF})) {
        code = Encoding::Utf16BeBom;
        p += 2;
        count -= 2;
    }
    const auto* chars = reinterpret_cast<const char*>(p);
    std::wstring text;
    switch (code) {
        case Encoding::Utf16LeBom:
        case Encoding::Utf16Le:
            return Utf16Units(p, count, false);
        case Encoding::Utf16BeBom:
        case Encoding::Utf16Be:
            return Utf16Units(p, count, true);
        case Encoding::Utf8Bom:
        case Encoding::Utf8:
            text = DecodeCodePage(CP_UTF8, chars, count);
            break;
        case Encoding::Utf7:
            text = DecodeCodePage(CP_UTF7, chars, count);
            break;
        case Encoding::Iso2022Jp:
            text = DecodeCodePage(50220, chars, count);
            break;
        case Encoding::EucJp:
            text = DecodeCodePage(20932, chars, count);
            break;
        case Encoding::HexDump:
            text = HexDumpText(p, count);
            break;
        default:
            text = DecodeCodePage(AnsiCodePage(), chars, count);
            break;
    }
    CutAtNul(text);
    return text;
}

std::wstring HexDumpText(const uint8_t* bytes, size_t count) {
    constexpr size_t kLine = 68;
    static_assert(HexDumpLength(1) == kLine);
    if (!bytes || count == 0 || count > kMaxHexDumpBytes) return {};
    static const char kHex[] = "0123456789abcdef";
    std::array<bool, 256> lead{};
    for (int b = 0; b < 256; ++b)
        lead[static_cast<size_t>(b)] = IsDBCSLeadByte(static_cast<BYTE>(b));

    const size_t lines = (count + 15) / 16;
    std::string ansi(lines * kLine, ' ');
    IdlePacer idle;
    for (size_t line = 0; line < lines; ++line) {
        char* out = ansi.data() + line * kLine;
        const uint8_t* row = bytes + line * 16;
        const size_t n = std::min<size_t>(16, count - line * 16);
        size_t pos = 0;
        for (size_t k = 0; k < n; ++k) {
            out[pos++] = kHex[row[k] >> 4];
            out[pos++] = kHex[row[k] & 0xF];
            pos++;  // the space after the byte
            if (k == 7) {
                out[pos] = '-';
                pos += 2;
            }
        }
        out[50] = '\t';
        for (size_t k = 0; k < n; ++k) {
            const uint8_t b = row[k];
            char shown = static_cast<char>(b);
            if (b < 0x20 || b == 0x7F || b >= 0xFD) {
                shown = '.';
            } else if (lead[b] && k == 15) {
                shown = '.';  // its trail byte is on the next line
            } else if (b == 0xA0 && k > 0 && !lead[row[k - 1]]) {
                shown = '.';
            }
            out[51 + k] = shown;
        }
        out[67] = '\r';
        idle.Step();
    }
    return DecodeCodePage(CP_ACP, ansi.data(), ansi.size());
}

bool TextLosesInAnsi(std::wstring_view text) {
    if (text.empty()) return false;
    // Beyond the platform's int lengths nothing can be checked: UTF-8 keeps everything.
    if (text.size() > INT_MAX) return true;
    BOOL usedDefault = FALSE;
    const int n =
        WideCharToMultiByte(AnsiCodePage(), WC_NO_BEST_FIT_CHARS, text.data(),
                            static_cast<int>(text.size()), nullptr, 0, nullptr, &usedDefault);
    if (n <= 0) return true;
    return usedDefault != FALSE;
}

}  // namespace storage
