// Detection, the byte heuristic, BytesToText, the hexadecimal dump and the code-page converters.
// The expectations for Shift-JIS bytes assume the ANSI code page 932: tools/wine-run runs every
// test with LC_ALL=ja_JP.UTF-8, which gives Wine that code page.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "storage/char_codes.h"
#include "storage/jis_converters.h"
#include "tests/storage/test_support.h"

using namespace storage;
using storage_test::Encode;
using storage_test::Narrow;
using storage_test::Utf16Be;
using storage_test::Utf16Le;

namespace {

const uint8_t* U(std::string_view s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

class ForcedOwnConverters {
  public:
    ForcedOwnConverters() : previous_(ForceOwnJapaneseConverters(true)) {}
    ~ForcedOwnConverters() { ForceOwnJapaneseConverters(previous_); }

  private:
    bool previous_;
};

const wchar_t kJapanese[] = L"日本語のテキスト、カタカナとひらがな。漢字も少々。";

TEST(CharCodes, RunsWithTheJapaneseAnsiCodePage) {
    // Every Shift-JIS expectation below depends on it.
    ASSERT_EQ(GetACP(), 932u);
}

TEST(CharCodes, NewLineTexts) {
    EXPECT_STREQ(NewLineText(LineBreak::CrLf), L"\r\n");
    EXPECT_STREQ(NewLineText(LineBreak::Cr), L"\r");
    EXPECT_STREQ(NewLineText(LineBreak::Lf), L"\n");
    EXPECT_STREQ(NewLineText(static_cast<LineBreak>(7)), L"\r\n");
}

TEST(CharCodes, CodePageToCharCodeTable) {
    const struct {
        uint32_t codePage;
        Encoding code;
    } cases[] = {
        {1200, Encoding::Utf16Le},    {1201, Encoding::Utf16Be},    {20932, Encoding::EucJp},
        {51932, Encoding::EucJp},     {51936, Encoding::EucJp},     {51949, Encoding::EucJp},
        {50220, Encoding::Iso2022Jp}, {50221, Encoding::Iso2022Jp}, {50222, Encoding::Iso2022Jp},
        {50225, Encoding::Iso2022Jp}, {50227, Encoding::Iso2022Jp}, {65000, Encoding::Utf7},
        {65001, Encoding::Utf8},      {932, Encoding::Ansi},        {20127, Encoding::Ansi},
        {10001, Encoding::Ansi},      {1252, Encoding::Ansi},       {0, Encoding::Ansi}};
    for (const auto& c : cases) EXPECT_EQ(CodePageToCharCode(c.codePage), c.code) << c.codePage;
}

TEST(CharCodes, GuessCharCodeByBytesTable) {
    const struct {
        std::string bytes;
        Encoding code;
        const char* why;
    } cases[] = {
        {"Plain ASCII 123", Encoding::Ansi, "ASCII only"},
        {"\x82\xA0", Encoding::Ansi, "a lead byte and its trail byte"},
        {"\xA0"
         "abc",
         Encoding::Ansi, "a lone A0 at the start: no code has it, but no control byte either"},
        {"abc\xFD"
         "def",
         Encoding::Ansi, "FD anywhere, without a control byte"},
        {"\x80", Encoding::Ansi, "80 without a lead byte, without a control byte"},
        {"\x81\x3F", Encoding::Ansi, "a 3F where a trail byte is expected, without a control byte"},
        {"\x80\x02", Encoding::HexDump, "80 without a lead byte, with a control byte"},
        {"\xFB\xFC\xFA\xB1", Encoding::Ansi, "IBM extension lead bytes FA-FC"},
        {"\xFC\x4B", Encoding::Ansi, "the last IBM extension"},
        {"\xFC\x4C\x01", Encoding::HexDump, "FC beyond the IBM extensions, with a control byte"},
        {"A\x82", Encoding::Ansi, "a lead byte as the last byte"},
        {"\x81\x81", Encoding::Ansi, "a lead-range byte as trail byte"},
        {"\xE0\x40", Encoding::Ansi, "E0 lead"},
        {"\xB1\xB2\xB3", Encoding::Ansi, "half-width katakana"},
        {"\xF0\x40", Encoding::Ansi, "F0 outside a double-byte character, without a control byte"},
        {"\x7F", Encoding::HexDump, "7F"},
        {std::string("\0\0", 2), Encoding::Utf16Le, "00 00 decodes to an empty UTF-16LE text"},
        {Utf16Le(L"aあいう"), Encoding::Utf16Le, "UTF-16LE with kana"},
        {Utf16Be(L"aあいう"), Encoding::Utf16Be, "UTF-16BE with kana"},
        {std::string("\x01\x00\x02\x00", 4), Encoding::HexDump, "zero bytes without kana"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GuessCharCodeByBytes(U(c.bytes), c.bytes.size()), c.code) << c.why;
    }
}

TEST(CharCodes, HasKanaShareNeedsMoreThanOnePercent) {
    EXPECT_TRUE(HasKanaShare(L""));
    EXPECT_TRUE(HasKanaShare(L"あ"));
    EXPECT_TRUE(HasKanaShare(L"ヶ"));
    EXPECT_FALSE(HasKanaShare(L"ー"));  // the long vowel mark is outside both ranges
    EXPECT_FALSE(HasKanaShare(std::wstring(99, L'a') + L"あ"));  // exactly 1 %
    EXPECT_TRUE(HasKanaShare(std::wstring(98, L'a') + L"あ"));
    EXPECT_FALSE(HasKanaShare(L"漢字"));
}

TEST(CharCodes, DetectCharCodeFindsMarksAndCodes) {
    const std::wstring text = kJapanese;
    const struct {
        std::string bytes;
        Encoding code;
        const char* what;
    } cases[] = {
        {"\xEF\xBB\xBF", Encoding::Utf8Bom, "the UTF-8 mark alone"},
        {"\xFF\xFE", Encoding::Utf16LeBom, "the UTF-16LE mark alone"},
        {"\xFE\xFF", Encoding::Utf16BeBom, "the UTF-16BE mark alone"},
        {"just ascii letters and 12345", Encoding::Ansi, "ASCII"},
        {Encode(CP_UTF8, text), Encoding::Utf8, "UTF-8 without mark"},
        {Encode(932, text), Encoding::Ansi, "Shift-JIS"},
        {Encode(20932, text), Encoding::EucJp, "EUC-JP"},
        {Encode(50220, text), Encoding::Iso2022Jp, "ISO-2022-JP"},
        {Utf16Le(L"abc ") + Utf16Le(text), Encoding::Utf16Le, "UTF-16LE without mark"},
        {Utf16Be(L"abc ") + Utf16Be(text), Encoding::Utf16Be, "UTF-16BE without mark"},
        {std::string("\x01\x02\x00\xFF\xFE\x80\x90", 7), Encoding::HexDump, "binary"},
        {std::string("\x00\x01\x02\x03\x04\x05\x06\x07", 8), Encoding::HexDump, "binary from zero"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DetectCharCode(U(c.bytes), c.bytes.size()), c.code) << c.what;
    }
}

TEST(CharCodes, OwnDetectorAnswersWithWindowsCodePages) {
    const std::wstring text = kJapanese;
    std::string cutUtf8 = Encode(CP_UTF8, text);
    cutUtf8.resize(cutUtf8.size() - 1);  // a sequence cut by the 1024-byte limit
    const struct {
        std::string bytes;
        uint32_t codePage;
        const char* what;
    } cases[] = {
        {"", 20127, "empty"},
        {"[Bounds]\r\nLeft=10\r\n", 20127, "ASCII"},
        {"\x1B$BF|K\\\x1B(B", 50220, "ISO-2022-JP escapes"},
        {Encode(CP_UTF8, text), 65001, "UTF-8"},
        {cutUtf8, 65001, "UTF-8 cut in a sequence"},
        {"\xE3\x81", 932, "no complete UTF-8 sequence"},
        {Encode(932, text), 932, "Shift-JIS"},
        {Encode(20932, text), 20932, "EUC-JP"},
        {Encode(20932, L"ひらがな"), 932, "EUC-JP kana only: valid Shift-JIS as well"},
        {"\xB6\xC0\xB6\xC5", 932, "Shift-JIS half-width katakana: valid EUC-JP as well"},
        {std::string("Left=10\r\n\0", 10), 932, "ASCII with a stray zero byte"},
        {"abc\x1B(Bdef", 20127, "an escape to ASCII alone"},
        {Utf16Le(L"Left=10\r\n"), 1200, "UTF-16LE"},
        {Utf16Be(L"Left=10\r\n"), 1201, "UTF-16BE"},
        {Utf16Le(L"abc一二"), 1200, "UTF-16LE with a kanji whose low byte is 00"},
        {std::string("\x01\x00\x02\x00", 4), 932, "binary with zeros is left to the heuristic"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DetectCodePageOwn(U(c.bytes), c.bytes.size()), c.codePage) << c.what;
    }
}

TEST(CharCodes, DetectCodePageFallsBackToTheOwnDetector) {
    // Under Wine the platform detector answers E_NOTIMPL; on Windows it answers itself. Either
    // way plain UTF-8 must not end up as the ANSI code page.
    const std::string utf8 = Encode(CP_UTF8, kJapanese);
    EXPECT_EQ(DetectCodePage(U(utf8), utf8.size()), 65001u);
}

TEST(CharCodes, BytesToTextHonoursMarksCountsAndNul) {
    const std::string withMark =
        "\xEF\xBB\xBF"
        "abc";
    EXPECT_EQ(BytesToText(U(withMark), 0, withMark.size(), Encoding::Ansi), L"abc");
    const std::string le(
        "\xFF\xFE"
        "a\0b\0",
        6);
    EXPECT_EQ(BytesToText(U(le), 0, 6, Encoding::Ansi), L"ab");
    const std::string be = std::string("\xFE\xFF\0a\0b", 6);
    EXPECT_EQ(BytesToText(U(be), 0, 6, Encoding::Detect), L"ab");
    const std::string odd = std::string("a\0b\0c", 5);
    EXPECT_EQ(BytesToText(U(odd), 0, 5, Encoding::Utf16Le), L"ab");  // count div 2 units
    const std::string nul = std::string("ab\0cd", 5);
    EXPECT_EQ(BytesToText(U(nul), 0, 5, Encoding::Ansi), L"ab");
    const std::string offset = "xx\x82\xA0";
    EXPECT_EQ(BytesToText(U(offset), 2, 2, Encoding::Ansi), L"あ");
    const std::string utf7 = "+MEIwRA-";
    EXPECT_EQ(BytesToText(U(utf7), 0, utf7.size(), Encoding::Utf7), L"あい");
}

TEST(CharCodes, HexDumpOfSeventeenBytes) {
    std::string bytes = "0123456789ABCDEF";
    bytes += 'Z';
    const std::wstring dump = HexDumpText(U(bytes), bytes.size());
    const std::wstring first =
        L"30 31 32 33 34 35 36 37 - 38 39 41 42 43 44 45 46 \t0123456789ABCDEF\r";
    const std::wstring second =
        L"5a" + std::wstring(48, L' ') + L"\tZ" + std::wstring(15, L' ') + L"\r";
    ASSERT_EQ(first.size(), 68u);
    ASSERT_EQ(second.size(), 68u);
    EXPECT_EQ(dump, first + second);
}

TEST(CharCodes, HexDumpCharacterField) {
    const struct {
        std::string bytes;
        std::wstring shown;
        const char* why;
    } cases[] = {
        {std::string("\x00\x1F\x7F\xFD\xFE\xFF", 6), L"......", "controls, 7F and FD-FF"},
        {"\xA0"
         "a",
         L"\xF8F0"
         L"a",
         "A0 in column 0 shows as itself"},
        {"a\xA0", L"a.", "A0 after a byte that is no lead byte"},
        {"\x81\xA0", L"□", "A0 as the trail byte of a lead byte"},
        {"\x82\xA0", L"あ", "a double-byte character"},
        {"0123456789abcde\x82", L"0123456789abcde.", "a lead byte in the last column"},
    };
    for (const auto& c : cases) {
        const std::wstring dump = HexDumpText(U(c.bytes), c.bytes.size());
        ASSERT_GT(dump.size(), 51u) << c.why;
        std::wstring field = dump.substr(51);
        field.erase(field.find_last_not_of(L" \r") + 1);
        if (c.why == std::string("A0 in column 0 shows as itself")) {
            // What the ANSI code page makes of a lone A0 is the platform's matter.
            EXPECT_EQ(field.substr(1), L"a") << c.why;
            EXPECT_NE(field[0], L'.') << c.why;
        } else {
            EXPECT_EQ(field, c.shown) << c.why;
        }
    }
}

TEST(CharCodes, TextLosesInAnsi) {
    EXPECT_FALSE(TextLosesInAnsi(L""));
    EXPECT_FALSE(TextLosesInAnsi(L"ASCII and 日本語 and ｶﾀｶﾅ"));
    EXPECT_TRUE(TextLosesInAnsi(L"emoji \U0001F600"));
    EXPECT_TRUE(TextLosesInAnsi(L"caf\u00E9"));  // no best-fit "e" counts as kept
}

TEST(JisConverters, ArithmeticMatchesThePlatformTable) {
    // Every JIS X 0208 code maps to a Shift-JIS code and back.
    for (unsigned j1 = 0x21; j1 <= 0x7E; ++j1) {
        for (unsigned j2 = 0x21; j2 <= 0x7E; ++j2) {
            const auto jis = static_cast<uint16_t>(j1 << 8 | j2);
            const uint16_t sjis = jis::JisToSjis(jis);
            ASSERT_EQ(jis::SjisToJis(sjis), jis) << std::hex << jis;
        }
    }
    EXPECT_EQ(jis::JisToSjis(0x2121), 0x8140);  // ideographic space
    EXPECT_EQ(jis::JisToSjis(0x2422), 0x82A0);  // あ
    EXPECT_EQ(jis::JisToSjis(0x467C), 0x93FA);  // 日
    EXPECT_EQ(jis::SjisToJis(0xFA40), 0);       // beyond the 94 rows
}

TEST(JisConverters, Iso2022JpBytes) {
    ForcedOwnConverters own;
    EXPECT_EQ(Encode(50220, L"日本語"), "\x1B$BF|K\\8l\x1B(B");
    EXPECT_EQ(Encode(50220, L"a日b"), "a\x1B$BF|\x1B(Bb");
    EXPECT_EQ(Encode(50220, L"ｶﾞｲ"), "\x1B$B%,%$\x1B(B");  // half-width kana written full-width
    EXPECT_EQ(Encode(50220, L"髙"), "\x1B$B|b\x1B(B");     // IBM extension as NEC-selected
    EXPECT_EQ(Encode(50220, L"行1\r\n行2"), "\x1B$B9T\x1B(B1\r\n\x1B$B9T\x1B(B2");
}

TEST(JisConverters, Iso2022JpReadsEveryKanaForm) {
    ForcedOwnConverters own;
    const struct {
        std::string bytes;
        std::wstring text;
    } cases[] = {
        {"\x1B$BF|K\\8l\x1B(B", L"日本語"},
        {"\x1B$@F|\x1B(J~", L"日~"},
        {"\x1B(I61\x1B(B", L"ｶｱ"},
        {"\x0E"
         "61\x0F"
         "a",
         L"ｶｱa"},
        {"\xB6\xB1", L"ｶｱ"},
        {"\x1B$BF", L"\uFFFD"},    // a pair cut short
        {"\x1B$(D0!", L"\uFFFD"},  // JIS X 0212
        {"\x1BXa", L"\x1BXa"},     // an unknown escape passes through
        {"\x1B$B|b\x1B(B", L"髙"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeCodePage(50220, c.bytes.data(), c.bytes.size()), c.text) << Narrow(c.text);
    }
}

TEST(JisConverters, EucJpMatchesThePlatform) {
    // Wine and Windows both have code page 20932: the own converter must agree with it on text
    // that both cover.
    // NEC row 13 (①) and the full-width tilde differ between the platforms' tables; the own
    // converter follows Shift-JIS (code page 932) there, see EucJpSpecialBytes.
    const std::wstring text = std::wstring(kJapanese) + L" ASCII ｶﾀｶﾅ ＡＢＣ ◆";
    const std::string platform = Encode(20932, text, WC_COMPOSITECHECK);
    std::string own;
    {
        ForcedOwnConverters forced;
        own = Encode(20932, text, WC_COMPOSITECHECK);
        EXPECT_EQ(DecodeCodePage(20932, own.data(), own.size()), text);
    }
    EXPECT_EQ(own, platform);
    EXPECT_EQ(DecodeCodePage(20932, platform.data(), platform.size()), text);
}

TEST(JisConverters, EucJpSpecialBytes) {
    ForcedOwnConverters own;
    const struct {
        std::string bytes;
        std::wstring text;
    } cases[] = {
        {"\x8E\xB1", L"ｱ"},
        {"\x8F\xB0\xA1"
         "a",
         L"\uFFFD"
         L"a"},
        {"a\xA4", L"a\uFFFD"},
        {"\x8E\x41",
         L"\uFFFD"
         L"A"},
        {"\xFC\xE2", L"髙"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeCodePage(20932, c.bytes.data(), c.bytes.size()), c.text) << Narrow(c.text);
    }
    EXPECT_EQ(Encode(20932, L"髙ｱ"), "\xFC\xE2\x8E\xB1");
    EXPECT_EQ(Encode(20932, L"①Ⅲ～"), "\xAD\xA1\xAD\xB7\xA1\xC1");
    EXPECT_EQ(DecodeCodePage(20932, "\xAD\xA1\xAD\xB7\xA1\xC1", 6), L"①Ⅲ～");
}

TEST(JisConverters, PlatformIso2022JpWhereItExists) {
    if (!IsValidCodePage(50220)) GTEST_SKIP() << "the platform has no code page 50220 (Wine)";
    const std::wstring text = kJapanese;
    const std::string platform = Encode(50220, text);
    ForcedOwnConverters own;
    EXPECT_EQ(Encode(50220, text), platform);
    EXPECT_EQ(DecodeCodePage(50220, platform.data(), platform.size()), text);
}

}  // namespace
