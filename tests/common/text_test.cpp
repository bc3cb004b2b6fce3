#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/text.h"

namespace {

struct IntCase {
    const wchar_t* text;
    int64_t expected;
};

// The lenient reading of grid cells and INI values: whole standard integers first, otherwise
// the scan over "$X-+, 0123456789ABCDEF".
TEST(TextToInt64, ReadsIntegersTheLenientWay) {
    const IntCase cases[] = {
        {L"0", 0},
        {L"42", 42},
        {L"-17", -17},
        {L"+17", 17},
        {L"  123  ", 123},
        {L"1,234", 1234},
        {L"12abc", 0x12ABC},  // letters A-F turn the gathered digits hexadecimal
        {L"12xyz", 12},       // X after digits ends the scan
        {L"12g", 12},
        {L"ff", 255},
        {L"FF", 255},
        {L"0x1F", 31},
        {L"0X1f", 31},
        {L"x1F", 31},
        {L"$FF", 255},
        {L"-$10", -16},
        {L"$FFFFFFFFFFFFFFFF", -1},  // sixteen hex digits keep the bit pattern
        {L"true", 0},
        {L"yes", 0},
        {L"-", 0},
        {L"", 0},
        {L"   ", 0},
        {L"１２３", 123},  // full-width digits
        {L"－５", -5},     // full-width minus
        {L"9223372036854775807", INT64_MAX},
        {L"-9223372036854775808", INT64_MIN},
        {L"9223372036854775808", 0},  // one beyond 64 bits
        {L"99999999999999999999999", 0},
        {L"1 2", 1},  // a blank after the number ends it
        {L"65538", 65538},
        {L"196609", 196609},
        {L"12-3", 12},
        {L"abc", 0xABC},
        {L"#12", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::TextToInt64(c.text), c.expected)
            << "text: [" << common::WideToUtf8(c.text) << "]";
    }
}

// Leading zeros carry no value: only the significant digits count towards the sixteen
// hexadecimal digits of a 64-bit integer, in the whole-text syntax and in the lenient scan.
TEST(TextToInt64, LeadingZerosDoNotCountTowardsSixteenHexDigits) {
    const IntCase cases[] = {
        {L"$0000000000000000A", 10},
        {L"$00000000000000000", 0},  // seventeen zeros
        {L"0x000000000000000000000000FF", 255},
        {L"X0000000000000000000001", 1},
        {L"$0000FFFFFFFFFFFFFFFF", -1},  // sixteen significant digits
        {L"$00007FFFFFFFFFFFFFFF", INT64_MAX},
        {L"-$00008000000000000000", INT64_MIN},
        {L"-$000000000000000000001", -1},
        {L"$00010000000000000000", 0},  // seventeen significant digits
        {L"$0001FFFFFFFFFFFFFFFF", 0},
        {L"0000000000000000000000A", 10},            // the scan turns the digits hexadecimal
        {L"00000000000000000000001F trailing", 31},  // the scan stops at the blank
        {L"$0000000000000000000000000000000000000000010", 16},
        {L"＄００００００００００００００００Ａ", 10},  // full-width
        {L"00000000000000000000000000000000042", 42},   // decimal has no digit limit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::TextToInt64(c.text), c.expected)
            << "text: [" << common::WideToUtf8(c.text) << "]";
    }
}

TEST(TryParseInt64, AcceptsOnlyTheStandardSyntax) {
    int64_t v = 7;
    EXPECT_TRUE(common::TryParseInt64(L"-12", v));
    EXPECT_EQ(v, -12);
    EXPECT_TRUE(common::TryParseInt64(L"$1A", v));
    EXPECT_EQ(v, 26);
    EXPECT_FALSE(common::TryParseInt64(L"1,2", v));
    EXPECT_FALSE(common::TryParseInt64(L"$", v));
    EXPECT_FALSE(common::TryParseInt64(L"-", v));
    EXPECT_FALSE(common::TryParseInt64(L"$10000000000000000", v));  // 17 hex digits
    EXPECT_TRUE(common::TryParseInt64(L"$00000000000000010", v));   // 17 digits, 2 significant
    EXPECT_EQ(v, 16);
}

TEST(TextHelpers, TrimControlsRemovesBlanksAndControlCharacters) {
    EXPECT_EQ(common::TrimControls(L" \t\r\nabc d\x01 "), L"abc d");
    EXPECT_EQ(common::TrimControls(L"   "), L"");
    EXPECT_EQ(common::TrimControls(L""), L"");
}

TEST(TextHelpers, Utf8RoundTripKeepsJapaneseAndSurrogatePairs) {
    const std::wstring text = L"ウィンドウ情報 \U0001F600 abc";
    EXPECT_EQ(common::Utf8ToWide(common::WideToUtf8(text)), text);
    EXPECT_EQ(common::Utf8ToWide(""), L"");
}

TEST(TextHelpers, FormatWGrowsBeyondItsFirstBuffer) {
    const std::wstring big(1000, L'x');
    EXPECT_EQ(common::FormatW(L"%ls-%d", big.c_str(), 5), big + L"-5");
    EXPECT_EQ(common::FormatW(L"%.8X %d", 0xA0B2Cu, 658220), L"000A0B2C 658220");
}

TEST(TextHelpers, BoolToText) {
    EXPECT_STREQ(common::BoolToText(true), L"True");
    EXPECT_STREQ(common::BoolToText(false), L"False");
}

// CR LF, a lone CR and a lone LF are each one line break, shown as one mark.
TEST(TextHelpers, OneLineShowsEachLineBreakAsOneMark) {
    struct Case {
        const wchar_t* text;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {L"", L""},
        {L"plain", L"plain"},
        {L"one\r\ntwo", L"one\u21B5two"},
        {L"one\rtwo\nthree", L"one\u21B5two\u21B5three"},
        {L"\r\n\r\n", L"\u21B5\u21B5"},
        {L"\n\r", L"\u21B5\u21B5"},  // LF then CR: two breaks
        {L"\r\r\n", L"\u21B5\u21B5"},
        {L"end\r\n", L"end\u21B5"},
        {L"\u21B5 \t", L"\u21B5 \t"},  // nothing else changes
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::OneLine(c.text), c.shown) << common::WideToUtf8(c.text);
}

// No control character reaches a terminal or splits a row: every C0 control but TAB, DEL and
// every C1 control show as visible marks (Control Pictures; U+2426 for C1), and the other line
// breaks (NEL, LINE SEPARATOR, PARAGRAPH SEPARATOR) as the line-break mark.
TEST(TextHelpers, OneLineShowsControlsAsVisibleMarks) {
    struct Case {
        std::wstring text;
        std::wstring shown;
        const char* what;
    };
    const Case cases[] = {
        {L"a]52;c;ZXZpbA==z", L"a␛]52;c;ZXZpbA==␇z", "OSC clipboard write, BEL"},
        {L"[31mred[0m", L"␛[31mred␛[0m", "ESC colour sequence"},
        {L"xyz", L"x␈y␋z␌", "BS, VT, FF"},
        {std::wstring(L"", 2), L"␁␟", "the ends of C0"},
        {L"tab	stays", L"tab	stays", "TAB"},
        {L"del", L"del␡", "DEL"},
        {L"c1", L"c1␦␦␦", "C1 controls, CSI among them"},
        {L"onetwo three four", L"one↵two↵three↵four",
         "NEL, LINE SEPARATOR, PARAGRAPH SEPARATOR"},
        {L" ␀␛", L" ␀␛", "the marks themselves and NBSP stay"},
    };
    for (const Case& c : cases) EXPECT_EQ(common::OneLine(c.text), c.shown) << c.what;
}

}  // namespace
