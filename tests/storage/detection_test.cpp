// One table of byte samples with the character code each must be detected as, run through the
// platform's language detector (where it answers: Wine's answers E_NOTIMPL, so that half is
// skipped there and runs on Windows) and through the library's own detector. Ambiguous bytes
// read as the ANSI code page; another code needs bytes that say so clearly.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/char_codes.h"
#include "tests/storage/test_support.h"

using namespace storage;
using storage_test::Encode;
using storage_test::Utf16Be;
using storage_test::Utf16Le;

namespace {

struct Sample {
    std::string bytes;
    Encoding code;
    const char* what;
};

std::string Bytes(const char* text, size_t count) {
    return std::string(text, count);
}

std::vector<Sample> Samples() {
    const std::string ini = "; the user's remark\r\n[Window]\r\nLeft=120\r\nTop=80\r\n";
    const std::wstring japanese = L"日本語のテキスト、カタカナとひらがな。漢字も少々。";
    return {
        {Bytes("\xEF\xBB\xBF[A]", 6), Encoding::Utf8Bom, "the UTF-8 mark"},
        {Bytes("\xFF\xFE[\0A\0]\0", 8), Encoding::Utf16LeBom, "the UTF-16LE mark"},
        {Bytes("\xFE\xFF\0[\0A\0]", 8), Encoding::Utf16BeBom, "the UTF-16BE mark"},
        {ini, Encoding::Ansi, "ASCII"},
        {"\xB6\xC0\xB6\xC5", Encoding::Ansi, "half-width katakana in Shift-JIS (valid EUC-JP too)"},
        {Encode(932, L"[Caption]\r\nText=ｶﾀｶﾅ ﾃｷｽﾄ\r\n"), Encoding::Ansi,
         "an INI with half-width kana"},
        {Encode(932, L"ﾃｷｽﾄ 日本語 ｶﾅ\r\n"), Encoding::Ansi, "half-width kana among kanji"},
        {Encode(932, japanese), Encoding::Ansi, "Shift-JIS"},
        {Encode(20932, L"ひらがな"), Encoding::Ansi,
         "EUC-JP bytes that are valid Shift-JIS as well"},
        {Encode(20932, L"こんにちは、世界"), Encoding::EucJp,
         "EUC-JP with bytes Shift-JIS cannot have"},
        {Encode(20932, japanese), Encoding::EucJp, "EUC-JP text"},
        {Encode(CP_UTF8, japanese), Encoding::Utf8, "UTF-8 without mark"},
        {Encode(50220, japanese), Encoding::Iso2022Jp, "ISO-2022-JP"},
        {"ASCII \x1B(B only", Encoding::Ansi, "an escape to ASCII alone is no ISO-2022-JP"},
        {ini + Bytes("\0", 1), Encoding::Ansi, "ASCII with one zero byte at an even offset"},
        {ini + Bytes(" \0", 2), Encoding::Ansi, "ASCII with one zero byte at an odd offset"},
        {Bytes("[A]\r\nx=1\r\n\0\0[B]\r\ny=2\r\n", 22), Encoding::Ansi,
         "ASCII with two zero bytes"},
        {ini + std::string(300, '\0'), Encoding::Ansi,
         "text followed by zero bytes (a damaged file)"},
        {Encode(932, L"[表示]\r\n幅=10\r\n") + Bytes("\0", 1), Encoding::Ansi,
         "Shift-JIS with a zero"},
        {Utf16Le(L"[Window]\r\nLeft=120\r\n"), Encoding::Utf16Le, "UTF-16LE without mark"},
        {Utf16Be(L"[Window]\r\nLeft=120\r\n"), Encoding::Utf16Be, "UTF-16BE without mark"},
        {Utf16Le(japanese + L"\r\n" + japanese), Encoding::Utf16Le, "Japanese UTF-16LE, few zeros"},
        {Utf16Le(L"[表示]\r\n幅=10\r\n"), Encoding::Utf16Le, "UTF-16LE settings with kanji"},
        {Bytes("\x01\x02\x00\xFF\xFE\x80\x90", 7), Encoding::HexDump, "binary"},
        {Bytes("\x05\0\0\0\x0A\0\0\0\x10\0\0\0\x7F\0\0\0", 16), Encoding::HexDump,
         "small integers"},
        {Bytes("\0\x01\x02\x03\x04\x05\x06\x07", 8), Encoding::HexDump, "control bytes from zero"},
        {"abc\xFF def", Encoding::Ansi, "a byte that no Japanese code has, but no control byte"},
        {"abc\xFF\x01"
         "def",
         Encoding::HexDump, "a byte that no Japanese code has, and a control byte"},
    };
}

uint32_t PlatformDetector(const uint8_t* bytes, size_t count) {
    // Where the platform cannot answer, the detector counts as answering 1252.
    return DetectCodePageByPlatform(bytes, count).value_or(1252);
}

void CheckTable(CodePageDetector detector) {
    for (const Sample& s : Samples()) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(s.bytes.data());
        EXPECT_EQ(int(DetectCharCode(bytes, s.bytes.size(), detector)), int(s.code)) << s.what;
    }
}

TEST(DetectionTable, OwnDetector) {
    CheckTable(DetectCodePageOwn);
}

TEST(DetectionTable, PlatformDetector) {
    const std::string probe = Encode(CP_UTF8, L"日本語のテキスト");
    if (!DetectCodePageByPlatform(reinterpret_cast<const uint8_t*>(probe.data()), probe.size())) {
        GTEST_SKIP() << "the platform's language detector does not answer (Wine)";
    }
    CheckTable(PlatformDetector);
}

}  // namespace
