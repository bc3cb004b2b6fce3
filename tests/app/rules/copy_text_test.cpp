// The texts of the copy commands.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/rules/copy_text.h"
#include "capture/picture.h"

namespace {

using namespace app;

TEST(CopyCell, HandleAndIdColumnsCopyTheValueAlone) {
    capture::WindowRecord r;
    r.hwnd = reinterpret_cast<HWND>(uintptr_t{0xA0B2C});
    r.controlId = -1;
    EXPECT_EQ(CopyCellText(kHeaderHandle, L"000A0B2C 658220", &r, false), L"658220");
    EXPECT_EQ(CopyCellText(kHeaderHandle, L"000A0B2C 658220", &r, true), L"000A0B2C");
    EXPECT_EQ(CopyCellText(kHeaderControlID, L"-1", &r, false), L"-1");
    EXPECT_EQ(CopyCellText(kHeaderControlID, L"-1", &r, true), L"FFFFFFFF");
    EXPECT_EQ(CopyCellText(kHeaderHandle, L"", nullptr, false), std::nullopt);
}

TEST(CopyCell, ClassNameIsTrimmedAndOtherCellsCopiedExactly) {
    EXPECT_EQ(CopyCellText(kHeaderClassName, L"  \tButton\r\n", nullptr, false), L"Button");
    EXPECT_EQ(CopyCellText(L"テキスト", L"  two  blanks ", nullptr, false), L"  two  blanks ");
    EXPECT_EQ(CopyCellText(L"テキスト", L"", nullptr, true), L"");
}

TEST(CopyHandle, OnlyTheHandleAndIdColumnsAct) {
    capture::WindowRecord r;
    r.hwnd = reinterpret_cast<HWND>(uintptr_t{0xA0B2C});
    r.controlId = 1001;
    EXPECT_EQ(CopyHandleText(kHeaderHandle, &r, false), L"658220");
    EXPECT_EQ(CopyHandleText(kHeaderHandle, &r, true), L"000A0B2C");
    EXPECT_EQ(CopyHandleText(kHeaderControlID, &r, true), L"000003E9");
    EXPECT_EQ(CopyHandleText(L"Rect", &r, false), std::nullopt);
    EXPECT_EQ(CopyHandleText(kHeaderClassName, &r, false), std::nullopt);
}

// The marks a row may have, for the table below.
constexpr int kFrontmost = 1;
constexpr int kOutsideCursor = 2;
constexpr int kInvisible = 4;

// Rows for the tree copy: each with its marks and its made-up cells.
class TreeGrid {
  public:
    void AddRow(int32_t indent, int marks, std::vector<std::wstring> cells) {
        rows_.push_back({{indent, (marks & kFrontmost) != 0, (marks & kOutsideCursor) != 0,
                          (marks & kInvisible) != 0},
                         std::move(cells)});
    }
    std::wstring Cell(int32_t col, int32_t row) const {
        return rows_.at(static_cast<size_t>(row) - 1).second.at(static_cast<size_t>(col) - 1);
    }
    int32_t Rows() const { return static_cast<int32_t>(rows_.size()); }
    std::wstring Copy(const std::vector<Kind>& kinds) const {
        return CopyTreeText(
            Rows(), kinds, [this](int32_t r) { return rows_.at(static_cast<size_t>(r) - 1).first; },
            [this](int32_t c, int32_t r) { return Cell(c, r); });
    }

  private:
    std::vector<std::pair<capture::RowMarks, std::vector<std::wstring>>> rows_;
};

std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t pos; (pos = text.find(L"\r\n", start)) != std::wstring::npos; start = pos + 2)
        lines.push_back(text.substr(start, pos - start));
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
}

const std::vector<Kind> kElevenKinds = {Kind::ClassName,  Kind::Handle,     Kind::Text,
                                        Kind::WindowSize, Kind::ClientSize, Kind::ClientOrigin,
                                        Kind::Rect,       Kind::ControlID,  Kind::Unicode,
                                        Kind::Visible,    Kind::Enabled};

TEST(CopyTree, TheWorkedLine) {
    TreeGrid grid;
    const std::vector<std::wstring> cells = {
        L"Cls",  L"000A0B2C 658220", L"text", L"1,2 3x4", L"3x4",
        L"5,6",  L"1,2,4,6",         L"0",    L"True",    L"True",
        L"False"};
    for (int i = 1; i <= 12; ++i) {
        const int indent = i == 1 ? 0 : i == 4 ? 3 : 2;
        grid.AddRow(indent, i == 4 ? kFrontmost : 0, cells);
    }
    const auto lines = Lines(grid.Copy(kElevenKinds));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[3],
              L" 4 2 *  Cls 000A0B2C 658220 \"text\" (1,2 3x4) (3x4) (5,6) (1,2,4,6) 0 True "
              L"True False");
    EXPECT_EQ(lines[0].substr(0, 8), L" 1 0  Cl");
    EXPECT_EQ(lines[11].substr(0, 8), L"12 1   C");  // depth 1: mark blank, one blank
}

TEST(CopyTree, RowNumberWidthFollowsTheRowCount) {
    for (int rows : {9, 10}) {
        TreeGrid grid;
        for (int i = 0; i < rows; ++i) grid.AddRow(i == 0 ? 0 : 2, 0, {L"C"});
        const auto lines = Lines(grid.Copy({Kind::ClassName}));
        ASSERT_EQ(lines.size(), static_cast<size_t>(rows));
        EXPECT_EQ(lines[0], rows == 9 ? L"1 0  C" : L" 1 0  C");
        EXPECT_EQ(lines.back(), rows == 9 ? L"9 1   C" : L"10 1   C");
    }
}

TEST(CopyTree, MarksAndHiddenColumns) {
    TreeGrid grid;
    grid.AddRow(0, kOutsideCursor, {L"Top", L""});
    grid.AddRow(2, kFrontmost | kInvisible, {L"Hidden", L"x"});
    grid.AddRow(3, kFrontmost, {L"Front", L"y"});
    const auto lines = Lines(grid.Copy({Kind::ClassName, Kind::Text}));
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"1 0  Top \"\"", L"2 1 - Hidden \"x\"",
                                                L"3 2 *  Front \"y\""}));
    EXPECT_EQ(Lines(grid.Copy({Kind::ClassName, Kind::Handle}))[1], L"2 1 - Hidden x");
    EXPECT_EQ(grid.Copy({}), L"\r\n\r\n\r\n");
    EXPECT_EQ(TreeGrid().Copy(kElevenKinds), L"");
}

}  // namespace
