// The column model, cell texts, cell styles and the window fits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/rules/grid_columns.h"
#include "app/rules/grid_rules.h"
#include "capture/capture_cycle.h"
#include "common/checked.h"

namespace {

using namespace app;

capture::WindowRecord SampleRecord() {
    capture::WindowRecord r;
    r.hwnd = reinterpret_cast<HWND>(uintptr_t{0xA0B2C});
    r.className = L"Button";
    r.text = L" OK ";
    r.windowBounds = {-8, -8, 1936, 1056};
    r.clientRect = {0, 0, 1920, 1040};
    r.clientOrigin = {-4, 30};
    r.screenRect = {-8, -8, 1928, 1048};
    r.controlId = -1;
    r.unicode = true;
    r.visible = false;
    r.enabled = true;
    r.apiTest = L"S_OK True";
    return r;
}

TEST(CellTexts, EveryKindAsTheGridShowsIt) {
    const capture::WindowRecord r = SampleRecord();
    const std::vector<std::pair<Kind, std::wstring>> expected = {
        {Kind::ClassName, L"Button"},
        {Kind::Handle, L"000A0B2C 658220"},
        {Kind::Text, L" OK "},
        {Kind::WindowSize, L"-8,-8 1936x1056"},
        {Kind::ClientSize, L"1920x1040"},
        {Kind::ClientOrigin, L"-4,30"},
        {Kind::Rect, L"-8,-8,1928,1048"},
        {Kind::ControlID, L"-1"},
        {Kind::Unicode, L"True"},
        {Kind::Visible, L"False"},
        {Kind::Enabled, L"True"},
        {Kind::ApiTest, L"S_OK True"},
    };
    for (const auto& [kind, text] : expected) EXPECT_EQ(CellText(kind, r), text);
}

TEST(CellTexts, HandleUsesItsSigned32BitValue) {
    EXPECT_EQ(HandleCellText(reinterpret_cast<HWND>(uintptr_t{0xFFFFFFFE})), L"FFFFFFFE -2");
    EXPECT_EQ(HandleCellText(nullptr), L"00000000 0");
}

// A view's row: each shown kind's text of the record, and an empty row for a record without a
// window; written into a string whose storage is kept.
TEST(RowTexts, FollowTheKindAndARecordWithoutAWindowIsEmpty) {
    const capture::WindowRecord r = SampleRecord();
    EXPECT_EQ(RowCellText(Kind::ClassName, r), L"Button");
    EXPECT_EQ(RowCellText(Kind::Text, r), L" OK ");
    EXPECT_EQ(RowCellText(Kind::WindowSize, r), L"-8,-8 1936x1056");
    for (const KindInfo& info : kKinds)
        EXPECT_EQ(RowCellText(info.kind, capture::WindowRecord{}), L"") << info.settingsKey;

    std::wstring cell(40, L'#');
    const wchar_t* storage = cell.data();
    WriteRowCellText(Kind::Handle, r, cell);
    EXPECT_EQ(cell, L"000A0B2C 658220");
    EXPECT_EQ(cell.data(), storage);
    EXPECT_EQ(HeaderOf(Kind::Handle), std::wstring(kHeaderHandle));
    EXPECT_EQ(HeaderOf(Kind::ApiTest), std::wstring(kApiTestTitle));
}

TEST(Caption, PointAndStayOnTopArrow) {
    EXPECT_EQ(CaptureCaption(L"ウィンドウ情報", false, {100, 100}), L"ウィンドウ情報 (100,100)");
    EXPECT_EQ(CaptureCaption(L"ウィンドウ情報", true, {-3, 7}), L"↑ウィンドウ情報 (-3,7)");
}

TEST(RowTexts, TheExtremesOfThe32BitNumbers) {
    capture::WindowRecord extreme = SampleRecord();
    extreme.screenRect = {INT32_MIN, INT32_MAX, 0, -10};
    EXPECT_EQ(CellText(Kind::Rect, extreme), L"-2147483648,2147483647,0,-10");
}

TEST(ColumnLayout, HidingAKindMovesTheLaterColumnsLeftWithTheirWidths) {
    ColumnState state = DefaultColumnState();
    for (int i = 0; i < kKindCount; ++i) state.width[static_cast<size_t>(i)] = 100 + i;
    ColumnLayout layout = BuildColumnLayout(state, L"API Test");
    ASSERT_EQ(layout.headers.size(), 12u);
    EXPECT_EQ(layout.headers[0], L"");
    EXPECT_EQ(layout.widths[0], 0);
    EXPECT_EQ(layout.headers[3], L"テキスト");
    EXPECT_EQ(layout.headers[4], L"Wサイズ");
    state.checked[2] = false;
    layout = BuildColumnLayout(state, L"API Test");
    EXPECT_EQ(layout.headers[3], L"Wサイズ");
    EXPECT_EQ(layout.widths[3], 103);

    state.checked[11] = true;
    layout = BuildColumnLayout(state, L"API Test GetParent/戻り値");
    EXPECT_EQ(layout.headers.back(), L"API Test GetParent/戻り値");
    EXPECT_EQ(layout.kinds.back(), Kind::ApiTest);

    for (int i = 1; i < kKindCount; ++i) state.checked[static_cast<size_t>(i)] = false;
    layout = BuildColumnLayout(state, L"");
    EXPECT_EQ(layout.headers, (std::vector<std::wstring>{L"", L"クラス名"}));
}

TEST(ColumnLayout, ApiTestCaption) {
    EXPECT_EQ(ApiTestCaption(false, L"x", L"y"), L"API Test");
    EXPECT_EQ(
        ApiTestCaption(true, L"DwmGetWindowAttribute", L"dwAttribute: DWMWA_NCRENDERING_ENABLED"),
        L"API Test DwmGetWindowAttribute/dwAttribute: DWMWA_NCRENDERING_ENABLED");
}

TEST(CellStyle, OneMarkPerRowWithStrikeOutBeforeBoldBeforeUnderline) {
    const unsigned italic = kStyleItalic;
    struct Case {
        capture::RowMarks marks;  // indent, frontmost, outside the cursor, invisible
        unsigned base;
        unsigned expected;
    };
    const Case cases[] = {
        {{0, false, false, false}, italic, italic},
        {{0, true, false, false}, italic, kStyleBold},
        {{0, false, true, false}, italic, kStyleUnderline},
        {{0, false, false, true}, 0, kStyleStrikeOut},
        {{0, true, false, true}, 0, kStyleStrikeOut},
        {{0, true, true, false}, 0, kStyleBold},
        {{0, false, true, true}, kStyleBold, kStyleStrikeOut},
        {{5, true, false, false}, 0, kStyleBold},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ClassCellStyle(cases[i].marks, cases[i].base), cases[i].expected) << i;
}

TEST(CellStyle, IndentationIsOneBlankPerLevelBelowTheDirectChildren) {
    EXPECT_EQ(IndentBlankCount(0), 0);
    EXPECT_EQ(IndentBlankCount(1), 0);
    EXPECT_EQ(IndentBlankCount(2), 1);
    EXPECT_EQ(IndentBlankCount(5), 4);
    EXPECT_EQ(IndentBlankCount(-4), 0);
}

TEST(Fits, WidthAndHeight) {
    // Fourteen columns: column 0 of width 0, thirteen of the default 64, each with its line.
    std::vector<int32_t> widths(14, 64);
    widths[0] = 0;
    EXPECT_EQ(FitWidth(widths, 1, false), 846);
    EXPECT_EQ(FitWidth(widths, 1, true), 848);
    // Five rows of 17 pixels with their lines, plus the label (18) and the line (1).
    EXPECT_EQ(FitHeight(17, 5, 1, 18, 1, false), 5 * 18 + 19);
    EXPECT_THROW(FitWidth({INT32_MAX, 1}, 1, false), common::checked::OverflowError);
}

}  // namespace
