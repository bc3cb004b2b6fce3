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
        {Kind::APITest, L"S_OK True"},
    };
    for (const auto& [kind, text] : expected) EXPECT_EQ(CellText(kind, r), text);
}

TEST(CellTexts, HandleUsesItsSigned32BitValue) {
    EXPECT_EQ(HandleCellText(reinterpret_cast<HWND>(uintptr_t{0xFFFFFFFE})), L"FFFFFFFE -2");
    EXPECT_EQ(HandleCellText(nullptr), L"00000000 0");
}

TEST(RowTexts, FollowTheShownKindsAndKeepFlagsInColumnZero) {
    ColumnState state = DefaultColumnState();
    const capture::WindowRecord r = SampleRecord();
    std::vector<std::wstring> cells = RowTexts(r, 65541, state);
    ASSERT_EQ(cells.size(), 12u);  // column 0 and the eleven kinds shown at start
    EXPECT_EQ(cells[0], L"65541");
    EXPECT_EQ(cells[1], L"Button");
    EXPECT_EQ(cells[3], L" OK ");
    state.checked[2] = false;  // hide the text
    cells = RowTexts(r, 4, state);
    EXPECT_EQ(cells[3], L"-8,-8 1936x1056");

    capture::WindowRecord empty;
    cells = RowTexts(empty, 65537, state);
    for (const auto& c : cells) EXPECT_EQ(c, L"");
}

// A grid row rewritten in place holds the texts RowTexts gives, its strings keep their storage,
// and cells beyond the shown kinds are left alone.
TEST(RowTexts, RewrittenInPlaceInTheCellsOfARow) {
    ColumnState state = DefaultColumnState();
    state.checked[2] = false;  // no text column
    const std::vector<Kind> kinds = state.ShownKinds();
    const capture::WindowRecord r = SampleRecord();
    std::vector<std::wstring> cells(kinds.size() + 2, std::wstring(40, L'#'));
    std::vector<const wchar_t*> storage;
    for (const std::wstring& c : cells) storage.push_back(c.data());
    WriteRowTexts(r, 65541, kinds, cells);
    const std::vector<std::wstring> expected = RowTexts(r, 65541, state);
    for (size_t c = 0; c < expected.size(); ++c) {
        EXPECT_EQ(cells[c], expected[c]) << c;
        EXPECT_EQ(cells[c].data(), storage[c]) << c;
    }
    EXPECT_EQ(cells.back(), std::wstring(40, L'#'));

    // Fewer cells than kinds: those there are written; a record without a handle empties them.
    std::vector<std::wstring> three(3, L"old");
    WriteRowTexts(r, -1, kinds, three);
    EXPECT_EQ(three, (std::vector<std::wstring>{L"-1", L"Button", L"000A0B2C 658220"}));
    WriteRowTexts(capture::WindowRecord{}, 65537, kinds, three);
    EXPECT_EQ(three, (std::vector<std::wstring>{L"", L"", L""}));

    // The extremes of the 32-bit numbers.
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
    EXPECT_EQ(layout.kinds.back(), Kind::APITest);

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
        int64_t flags;
        unsigned base;
        unsigned expected;
    };
    const Case cases[] = {
        {0, italic, italic},
        {capture::kRowFrontmost, italic, kStyleBold},
        {capture::kRowOutsideCursor, italic, kStyleUnderline},
        {capture::kRowInvisible, 0, kStyleStrikeOut},
        {capture::kRowFrontmost | capture::kRowInvisible, 0, kStyleStrikeOut},
        {capture::kRowFrontmost | capture::kRowOutsideCursor, 0, kStyleBold},
        {capture::kRowInvisible | capture::kRowOutsideCursor, kStyleBold, kStyleStrikeOut},
        {(5 << 16) | capture::kRowFrontmost, 0, kStyleBold},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassCellStyle(c.flags, c.base), c.expected) << c.flags;
}

TEST(CellStyle, IndentationIsOneBlankPerLevelBelowTheDirectChildren) {
    EXPECT_EQ(IndentBlankCount(0), 0);
    EXPECT_EQ(IndentBlankCount(1 << 16), 0);
    EXPECT_EQ(IndentBlankCount((2 << 16) | 7), 1);
    EXPECT_EQ(IndentBlankCount(5 << 16), 4);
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
