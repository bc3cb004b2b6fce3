// Code-page conversions and code-page detection.
#include <windows.h>
#include <mlang.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <optional>

#include "common/handles.h"
#include "storage/ansi_code_page.h"
#include "storage/byte_scans.h"
#include "storage/char_codes.h"
#include "storage/jis_converters.h"

namespace storage {
namespace {

std::atomic<bool> g_forceOwnJapanese{false};

bool IsIso2022Jp(uint32_t codePage) {
    return codePage == 50220 || codePage == 50221 || codePage == 50222;
}

bool UseOwnConverter(uint32_t codePage) {
    if (!IsIso2022Jp(codePage) && codePage != 20932) return false;
    return g_forceOwnJapanese.load() || !IsValidCodePage(codePage);
}

// CLSID_CMultiLanguage and IID_IMultiLanguage2, spelled out so no import library is needed.
constexpr CLSID kClsidMultiLanguage = {
    0x275C23E2, 0x3747, 0x11D0, {0x9F, 0xEA, 0x00, 0xAA, 0x00, 0x3F, 0x86, 0x46}};
constexpr IID kIidMultiLanguage2 = {
    0xDCCFC164, 0x2B38, 0x11D2, {0xB7, 0xEC, 0x00, 0xC0, 0x4F, 0x8F, 0x5D, 0x9A}};

// Units that make up most of real text: ASCII text, Latin-1 letters, Greek and Cyrillic,
// general punctuation, CJK with kana, Hangul, full-width forms, and characters beyond the BMP.
bool IsCommonTextUnit(unsigned u) {
    return u == 0x09 || u == 0x0A || u == 0x0D || (u >= 0x20 && u <= 0x7E) ||
           (u >= 0xA0 && u <= 0xFF) || (u >= 0x370 && u <= 0x4FF) || (u >= 0x2000 && u <= 0x206F) ||
           (u >= 0x3000 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7A3) ||
           (u >= 0xD800 && u <= 0xDFFF) || (u >= 0xFF00 && u <= 0xFFEF);
}

// True when the block reads as UTF-16 text in the byte order: no NUL, no control other than
// TAB, CR, LF, FF and ESC, no U+FFFE / U+FFFF, surrogates only in pairs (a high surrogate may end
// a cut block), and at least three quarters of the units common in text.
bool LooksLikeUtf16(const uint8_t* bytes, size_t count, bool bigEndian) {
    const size_t units = count / 2;
    if (units == 0) return false;
    auto unit = [&](size_t i) -> unsigned {
        const unsigned a = bytes[2 * i];
        const unsigned b = bytes[2 * i + 1];
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    size_t common = 0;
    for (size_t i = 0; i < units; ++i) {
        const unsigned u = unit(i);
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D && u != 0x0C && u != 0x1B) {
            return false;
        }
        if (u == 0xFFFE || u == 0xFFFF) return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 == units) break;
            const unsigned next = unit(i + 1);
            if (next < 0xDC00 || next > 0xDFFF) return false;
            common += 2;
            ++i;
            continue;
        }
        if (u >= 0xDC00 && u <= 0xDFFF) return false;
        if (IsCommonTextUnit(u)) ++common;
    }
    return common * 4 >= units * 3;
}

}  // namespace

std::optional<uint32_t> DetectCodePageByPlatform(const uint8_t* bytes, size_t count) {
    if (!bytes || count == 0 || count > INT_MAX) return std::nullopt;
    common::UniqueComPtr<IMultiLanguage2> detector;
    HRESULT hr = CoCreateInstance(kClsidMultiLanguage, nullptr, CLSCTX_INPROC_SERVER,
                                  kIidMultiLanguage2, reinterpret_cast<void**>(detector.put()));
    if (FAILED(hr) || !detector) return std::nullopt;
    INT size = static_cast<INT>(count);
    INT results = 1;
    DetectEncodingInfo info{};
    // The interface takes a non-const pointer but only reads the bytes.
    hr = detector->DetectInputCodepage(0, 0, reinterpret_cast<CHAR*>(const_cast<uint8_t*>(bytes)),
                                       &size, &info, &results);
    if (hr != S_OK || results < 1 || info.nCodePage == 0) return std::nullopt;
    return info.nCodePage;
}

bool ForceOwnJapaneseConverters(bool force) {
    return g_forceOwnJapanese.exchange(force);
}

std::wstring DecodeCodePage(uint32_t codePage, const char* bytes, size_t count) {
    if (!bytes || count == 0 || count > INT_MAX) return {};
    if (UseOwnConverter(codePage)) {
        return IsIso2022Jp(codePage) ? jis::Iso2022JpToWide(bytes, count)
                                     : jis::EucJpToWide(bytes, count);
    }
    const int inLen = static_cast<int>(count);
    // No code page yields more UTF-16 units than bytes, so one call usually does.
    std::wstring text(count, L'\0');
    int n = MultiByteToWideChar(codePage, 0, bytes, inLen, text.data(), inLen);
    if (n <= 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        n = MultiByteToWideChar(codePage, 0, bytes, inLen, nullptr, 0);
        if (n <= 0) return {};
        text.assign(static_cast<size_t>(n), L'\0');
        n = MultiByteToWideChar(codePage, 0, bytes, inLen, text.data(), n);
    }
    if (n <= 0) return {};
    text.resize(static_cast<size_t>(n));
    return text;
}

bool EncodeCodePage(uint32_t codePage, uint32_t flags, std::wstring_view text, std::string& out) {
    out.clear();
    if (text.empty()) return true;
    if (text.size() > INT_MAX / 4) return false;
    if (UseOwnConverter(codePage)) {
        return IsIso2022Jp(codePage) ? jis::WideToIso2022Jp(text, out)
                                     : jis::WideToEucJp(text, out);
    }
    const int inLen = static_cast<int>(text.size());
    // UTF-8 needs at most three bytes per unit, the double-byte code pages two; other code pages
    // are measured first when the guess is short.
    out.resize(text.size() * (codePage == CP_UTF8 ? 3 : 2));
    auto convert = [&](DWORD f, char* buffer, int size) {
        return WideCharToMultiByte(codePage, f, text.data(), inLen, buffer, size, nullptr, nullptr);
    };
    int n = convert(flags, out.data(), static_cast<int>(out.size()));
    if (n <= 0 && flags != 0 && GetLastError() == ERROR_INVALID_FLAGS) {
        flags = 0;  // code pages such as UTF-8 and 50220 take no flags
        n = convert(flags, out.data(), static_cast<int>(out.size()));
    }
    if (n <= 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        n = convert(flags, nullptr, 0);
        if (n > 0) {
            out.assign(static_cast<size_t>(n), '\0');
            n = convert(flags, out.data(), n);
        }
    }
    if (n <= 0) {
        out.clear();
        return false;
    }
    out.resize(static_cast<size_t>(n));
    return true;
}

uint32_t DetectCodePage(const uint8_t* bytes, size_t count) {
    if (auto platform = DetectCodePageByPlatform(bytes, count)) return *platform;
    return DetectCodePageOwn(bytes, count);
}

uint32_t DetectCodePageOwn(const uint8_t* bytes, size_t count) {
    if (!bytes) count = 0;
    const ZeroBytes zeros = CountZeroBytes(bytes, count);
    if (zeros.any) {
        // UTF-16 only with the zero bytes of its ASCII characters on one side, and units that
        // read as text. Anything else with zero bytes (stray ones in narrow text, binary data) is
        // left to DetectCharCode's checks and the byte heuristic.
        if (ZerosOfUtf16(zeros, false) && LooksLikeUtf16(bytes, count, false)) return 1200;
        if (ZerosOfUtf16(zeros, true) && LooksLikeUtf16(bytes, count, true)) return 1201;
        return AnsiIsJapanese() ? 932 : AnsiCodePage();
    }
    const bool high = std::any_of(bytes, bytes + count, [](uint8_t b) { return b >= 0x80; });
    if (!high) return HasIso2022JpEscape(bytes, count) ? 50220 : 20127;
    if (ValidUtf8WithNonAscii(bytes, count, true)) return 65001;
    // Every other high byte is the ANSI code page's, as the tool writes it. The Japanese choice
    // between Shift-JIS and EUC-JP is made only where the ANSI code page is Japanese: elsewhere
    // EUC-JP's byte pairs are the code page's own characters (Chinese, Korean) or letters.
    if (!AnsiIsJapanese()) return AnsiCodePage();
    // Shift-JIS is the answer unless its byte heuristic rules it out and EUC-JP fits. Bytes valid
    // in both (half-width katakana in Shift-JIS are EUC-JP pairs) stay Shift-JIS: read in the
    // ANSI code page they also save back unchanged, where a wrong EUC-JP reading would not.
    if (!ValidShiftJisByHeuristic(bytes, count) && ValidEucJp(bytes, count)) return 20932;
    return 932;
}

}  // namespace storage
