// The change marks' row layout as a table: vanished rows stand between, after and before the
// records' rows, live and while comparing with a snapshot, and every grid row maps to the record
// it shows, or to none for a vanished row.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/main_window/change_marks.h"
#include "capture/record_list.h"
#include "ui/string_grid.h"

namespace {

// A tree as text: the first letter is the top-level window, every other letter a child of it;
// the letter stands for the window's handle.
capture::RecordList Tree(const std::string& windows) {
    capture::RecordList list;
    for (size_t i = 0; i < windows.size(); ++i) {
        auto r = std::make_unique<capture::WindowRecord>();
        r->indent = i == 0 ? 0 : 2;
        r->hwnd = reinterpret_cast<HWND>(static_cast<intptr_t>(windows[i]));
        r->className = r->realClassName = L"Static";
        list.Append(std::move(r));
    }
    return list;
}

// The grid rows as text: each record's letter, and "-" for a vanished row.
std::string Layout(const app::ChangeMarks& marks, const capture::RecordList& list) {
    std::string rows;
    for (int32_t row = 1; row <= marks.DataRows(); ++row) {
        const int32_t index = marks.RecordIndex(row);
        EXPECT_EQ(index < 0, marks.IsVanished(row)) << "row " << row;
        rows += index < 0 ? '-'
                          : static_cast<char>(
                                reinterpret_cast<intptr_t>(list[static_cast<size_t>(index)].hwnd));
    }
    // Each record's grid row maps back to that record.
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(marks.RecordIndex(marks.GridRow(static_cast<int32_t>(i) + 1)),
                  static_cast<int32_t>(i));
    return rows;
}

struct Case {
    const char* name;
    bool comparing;
    std::string before;  // the previous capture, or the snapshot
    std::string after;   // this capture
    std::string rows;    // the grid's data rows
};

TEST(RowMapTest, EveryGridRowMapsToItsRecordOrToNone) {
    const Case cases[] = {
        {"nothing vanished", false, "TABC", "TABC", "TABC"},
        {"between live rows", false, "TABC", "TAC", "TA-C"},
        {"after the last row", false, "TABC", "TAB", "TAB-"},
        {"before the first child", false, "TABC", "TBC", "T-BC"},
        {"one of each, with one added", false, "TABCDE", "TBDXE", "T-B-DXE"},
        {"all children gone", false, "TAB", "T", "T--"},
        {"comparing: between", true, "TABC", "TXAC", "TXA-C"},
        {"comparing: before the first child and after the last", true, "TABCD", "TBC", "T-BC-"},
        {"comparing: another top-level window", true, "SAB", "TC", "TC---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::StringGrid grid;  // the layout reads no cell: the grid is never created
        app::ChangeMarks marks(grid);
        const capture::RecordList before = Tree(c.before);
        const capture::RecordList after = Tree(c.after);
        if (c.comparing) {
            marks.SaveSnapshot(before, {});
            marks.SetComparing(true);
        } else {
            marks.Plan(before, 1000);
        }
        const int32_t rows = marks.Plan(after, 1500);
        EXPECT_EQ(Layout(marks, after), c.rows);
        EXPECT_EQ(rows, static_cast<int32_t>(c.rows.size()) + 1) << "with the header row";
        EXPECT_EQ(marks.RecordIndex(0), -1) << "the header row";
        EXPECT_EQ(marks.RecordIndex(rows), -1) << "past the last row";
    }
}

}  // namespace
