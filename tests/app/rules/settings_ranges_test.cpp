// The ranges the settings file's values are brought into, one table per kind of value.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "app/rules/settings_ranges.h"
#include "common/text.h"
#include "ui/color.h"
#include "ui/font_dialog.h"

namespace {

using namespace app;

TEST(SettingsRanges, BooleanWords) {
    const struct {
        const wchar_t* text;
        std::optional<bool> expected;
    } cases[] = {
        {L"True", true},      {L"TRUE", true},         {L" yes ", true},
        {L"On", true},        {L"false", false},       {L"False", false},
        {L"NO", false},       {L"off\t", false},       {L"1", std::nullopt},
        {L"0", std::nullopt}, {L"", std::nullopt},     {L"truth", std::nullopt},
        {L"y", std::nullopt}, {L"はい", std::nullopt}, {L"ｔｒｕｅ", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoolWord(c.text), c.expected) << common::WideToUtf8(c.text);
}

TEST(SettingsRanges, Sizes) {
    const struct {
        int32_t value, minimum, maximum, expected;
    } cases[] = {
        {53, 10, 1280, 53},        {3, 10, 1280, 10},  {INT32_MAX, 10, 1280, 1280},
        {INT32_MIN, 10, 1280, 10}, {-1, 64, 1280, 64}, {1280, 10, 1280, 1280},
        {100, 64, 20, 64},  // a maximum below the minimum: the minimum wins
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClampToRange(c.value, c.minimum, c.maximum), c.expected)
            << c.value << " in " << c.minimum << ".." << c.maximum;
    }
}

TEST(SettingsRanges, Fonts) {
    const struct {
        int32_t points, expected;
    } sizes[] = {{9, 9},
                 {0, ui::kFontDialogMinSize},
                 {-12, ui::kFontDialogMinSize},
                 {INT32_MIN, ui::kFontDialogMinSize},
                 {72, 72},
                 {73, ui::kFontDialogMaxSize},
                 {INT32_MAX, ui::kFontDialogMaxSize}};
    for (const auto& c : sizes) EXPECT_EQ(ClampFontSize(c.points), c.expected) << c.points;

    const struct {
        std::wstring name;
        bool usable;
    } names[] = {{L"ＭＳ ゴシック", true},
                 {L"Meiryo UI", true},
                 {std::wstring(31, L'A'), true},
                 {std::wstring(32, L'A'), false},
                 {std::wstring(300, L'A'), false},
                 {L"", false},
                 {L"Tab\tName", false},
                 {std::wstring(L"A\0B", 3), false}};
    for (const auto& c : names) EXPECT_EQ(IsUsableFontName(c.name), c.usable) << c.name.size();

    const struct {
        int32_t color;
        bool valid;
    } colors[] = {{0, true},
                  {0xFFFFFF, true},
                  {ui::kWindowTextColor, true},
                  {ui::kInfoTextColor, true},
                  {ui::SystemColor(COLOR_MENUBAR), true},
                  {ui::SystemColor(COLOR_MENUBAR + 1), false},
                  {-1, false},
                  {0x01000000, false},
                  {INT32_MAX, false},
                  {INT32_MIN, false}};
    for (const auto& c : colors) EXPECT_EQ(IsColorValue(c.color), c.valid) << c.color;

    const storage::FontSetting fallback{L"ＭＳ ゴシック", 9, ui::kWindowTextColor};
    storage::FontSetting read{std::wstring(300, L'x'), INT32_MAX, INT32_MAX, true};
    const storage::FontSetting sane = SaneFontInfo(read, fallback);
    EXPECT_EQ(sane.name, fallback.name);
    EXPECT_EQ(sane.size, ui::kFontDialogMaxSize);
    EXPECT_EQ(sane.color, fallback.color);
    EXPECT_TRUE(sane.bold) << "what is in range stays";
    read = {L"Meiryo", 12, 0x0000FF};
    EXPECT_EQ(SaneFontInfo(read, fallback), read);
}

TEST(SettingsRanges, Indexes) {
    const struct {
        int32_t index, count, expected;
    } cases[] = {{0, 29, 0},         {28, 29, 28},       {29, 29, 3}, {-1, 29, 3},
                 {INT32_MIN, 29, 3}, {INT32_MAX, 29, 3}, {0, 0, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(IndexInRange(c.index, c.count, 3), c.expected) << c.index << " of " << c.count;
}

}  // namespace
