#pragma once
// How grid rows look and how the window fits them: the one font style of a class-name cell, its
// indentation, and the client sizes that fit the columns and rows exactly.
#include <cstdint>
#include <string>
#include <vector>

#include "capture/picture.h"
#include "common/geometry.h"

namespace app {

// The style bits of a grid font.
using FontStyle = unsigned;
inline constexpr FontStyle kStyleBold = 1;
inline constexpr FontStyle kStyleItalic = 2;
inline constexpr FontStyle kStyleUnderline = 4;
inline constexpr FontStyle kStyleStrikeOut = 8;

// The style of a class-name cell: underline for a window without the cursor, then strike-out
// for an invisible one or else bold for the frontmost; each replaces the whole style, so a row
// shows at most one mark. A row without marks keeps the grid font's style.
unsigned ClassCellStyle(const capture::RowMarks& marks, unsigned gridStyle);

// Blanks before the class name: one per level below the top-level window's direct children,
// from the record's indent (0 top-level, 2 its children, then one more per level).
int32_t IndentBlankCount(int32_t indent);

// The main window's caption after a capture at `pt`: "ウィンドウ情報 (100,100)", with a leading
// "↑" while the window stays on top.
std::wstring CaptureCaption(const std::wstring& title, bool stayOnTop, common::Point pt);

// Client width that shows every column exactly: each column's width plus the grid line,
// plus 2 for a border.
int32_t FitWidth(const std::vector<int32_t>& columnWidths, int32_t lineWidth, bool border);

// Client height for every row plus the label and the line above the grid.
int32_t FitHeight(int32_t rowHeight, int32_t rowCount, int32_t lineWidth, int32_t labelHeight,
                  int32_t lineHeight, bool border);

}  // namespace app
