// The change marks' row layout (RowAt, the one map from a view row to what it shows) as a table:
// vanished rows stand between, after and before the picture's rows, live and while comparing
// with a snapshot, and every grid row maps to the record it shows, or to a vanished window as it
// was.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/main_window/change_marks.h"
#include "capture/picture.h"

namespace {

// A picture as text: the first letter is the top-level window, every other letter a child of
// it; the letter stands for the window's handle, and the child after the top-level window is
// the frontmost.
std::shared_ptr<const capture::Picture> Tree(const std::string& windows) {
    auto picture = std::make_shared<capture::Picture>();
    for (size_t i = 0; i < windows.size(); ++i) {
        auto r = std::make_unique<capture::WindowRecord>();
        r->indent = i == 0 ? 0 : 2;
        r->hwnd = reinterpret_cast<HWND>(static_cast<intptr_t>(windows[i]));
        r->className = r->realClassName = L"Static";
        r->visible = true;
        picture->records.Append(std::move(r));
        picture->marks.push_back({i == 0 ? 0 : 2, i == 1, i != 1, false});
    }
    picture->frontmost = windows.size() > 1 ? 1 : 0;
    return picture;
}

// The grid rows as text: each record's letter, and "-" for a vanished row. A vanished row
// shows its window as it was, with no mark of the cursor.
std::string Layout(const app::ChangeMarks& marks, const capture::Picture& picture) {
    std::string rows;
    for (int32_t row = 1; row <= marks.DataRows(); ++row) {
        const app::ViewRow view = marks.RowAt(row);
        EXPECT_EQ(view.recordIndex < 0, view.vanished) << "row " << row;
        if (!view.record) {
            ADD_FAILURE() << "row " << row << " shows nothing";
            rows += '?';
            continue;
        }
        if (view.vanished) {
            EXPECT_FALSE(view.marks.frontmost || view.marks.outsideCursor) << "row " << row;
            EXPECT_EQ(view.marks.indent, view.record->indent) << "row " << row;
            rows += '-';
            continue;
        }
        const auto index = static_cast<size_t>(view.recordIndex);
        EXPECT_EQ(view.record, &picture[index]) << "row " << row;
        EXPECT_EQ(view.marks, picture.marks[index]) << "row " << row;
        rows += static_cast<char>(reinterpret_cast<intptr_t>(view.record->hwnd));
    }
    // Each record's grid row maps back to that record.
    for (size_t i = 0; i < picture.size(); ++i)
        EXPECT_EQ(marks.RowAt(marks.GridRow(static_cast<int32_t>(i) + 1)).recordIndex,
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

TEST(RowMapTest, EveryGridRowMapsToItsRecordOrToAVanishedWindow) {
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
        app::ChangeMarks marks;
        const auto before = Tree(c.before);
        const auto after = Tree(c.after);
        if (c.comparing) {
            marks.SaveSnapshot(before);
            marks.SetComparing(true);
        } else {
            marks.Plan(before, 1000);
        }
        const int32_t rows = marks.Plan(after, 1500);
        EXPECT_EQ(Layout(marks, *after), c.rows);
        EXPECT_EQ(rows, static_cast<int32_t>(c.rows.size()) + 1) << "with the header row";
        EXPECT_EQ(marks.RowAt(0).record, nullptr) << "the header row";
        EXPECT_EQ(marks.RowAt(rows).record, nullptr) << "past the last row";
    }
}

}  // namespace
