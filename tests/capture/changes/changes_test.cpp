// The matcher and the comparison of two window trees: a table of trees before and after, matched
// by handle (one run) or by path (a snapshot of another run), with the changes written out in
// a short form: "+N" a new row N, "-N@P" old row N shown before new row P, "~N>M:Cells" old row
// N is new row M with these cells changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/changes/record_rows.h"
#include "capture/changes/tree_changes.h"
#include "common/text.h"

namespace {

using namespace capture;

// A row: depth, real class, control ID, handle and text; the class cell is the real class and
// the rectangle "0,0,10,10" unless changed.
TreeRow R(int32_t depth, const wchar_t* cls, int32_t id, int64_t handle,
          const wchar_t* text = L"") {
    TreeRow row;
    row.depth = depth;
    row.realClass = cls;
    row.controlId = id;
    row.handle = handle;
    row.cells[Index(ChangeCell::Class)] = cls;
    row.cells[Index(ChangeCell::Handle)] = std::to_wstring(handle);
    row.cells[Index(ChangeCell::Text)] = text;
    row.cells[Index(ChangeCell::ControlId)] = std::to_wstring(id);
    row.cells[Index(ChangeCell::Rect)] = L"0,0,10,10";
    return row;
}

TreeRow WithRect(TreeRow row, const wchar_t* rect) {
    row.cells[Index(ChangeCell::Rect)] = rect;
    return row;
}

std::string Describe(const TreeChanges& c) {
    std::string out;
    auto add = [&out](const std::string& item) { out += (out.empty() ? "" : " ") + item; };
    for (size_t j : c.added) add("+" + std::to_string(j));
    for (const RemovedRow& r : c.removed)
        add("-" + std::to_string(r.before) + "@" + std::to_string(r.position));
    for (const ChangedRow& r : c.changed) {
        std::string cells;
        for (size_t k = 0; k < kChangeCellCount; ++k) {
            if (r.cells[k])
                cells += (cells.empty() ? "" : ",") +
                         common::WideToUtf8(ChangeCellName(static_cast<ChangeCell>(k)));
        }
        add("~" + std::to_string(r.before) + ">" + std::to_string(r.after) + ":" + cells);
    }
    return out;
}

CellSet Ignore(std::initializer_list<ChangeCell> cells) {
    CellSet set;
    for (ChangeCell c : cells) set.set(Index(c));
    return set;
}

struct Case {
    const char* name;
    std::vector<TreeRow> before;
    std::vector<TreeRow> after;
    std::string byHandle;  // the changes matched by handle
    std::string byPath;    // the changes matched by path (handles ignored)
};

std::vector<TreeRow> Chain(int levels, const wchar_t* leafText) {
    std::vector<TreeRow> rows;
    for (int i = 0; i < levels; ++i) rows.push_back(R(i, L"Pane", 0, 100 + i));
    rows.push_back(R(levels, L"Static", 7, 99, leafText));
    return rows;
}

std::vector<TreeRow> Renumbered(std::vector<TreeRow> rows, int64_t offset) {
    for (TreeRow& r : rows) {
        r.handle += offset;
        r.cells[Index(ChangeCell::Handle)] = std::to_wstring(r.handle);
    }
    return rows;
}

TEST(TreeChanges, TableOfTrees) {
    const TreeRow top = R(0, L"#32770", 0, 1, L"Dialog");
    const std::vector<Case> cases = {
        {"nothing changed",
         {top, R(1, L"Button", 1, 2, L"OK")},
         {top, R(1, L"Button", 1, 2, L"OK")},
         "",
         ""},
        // Same class and ID: told apart by their index among those siblings.
        {"same-class siblings",
         {top, R(1, L"Button", 0, 2, L"A"), R(1, L"Button", 0, 3, L"B")},
         {top, R(1, L"Button", 0, 2, L"A"), R(1, L"Button", 0, 3, L"B2")},
         "~2>2:Text",
         "~2>2:Text"},
        // The first of two same-class siblings goes: by handle the right one vanishes; by path
        // the survivor takes the first place and the second place is gone (the documented rule).
        {"same-class sibling vanishes",
         {top, R(1, L"Button", 0, 2, L"A"), R(1, L"Button", 0, 3, L"B")},
         {top, R(1, L"Button", 0, 3, L"B")},
         "-1@1",
         "-2@2 ~1>1:Text"},
        {"reordered siblings",
         {top, R(1, L"Edit", 10, 2, L"e"), R(1, L"Button", 11, 3, L"b")},
         {top, R(1, L"Button", 11, 3, L"b"), R(1, L"Edit", 10, 2, L"e")},
         "",
         ""},
        {"a window that changed class",
         {top, R(1, L"Static", 5, 2, L"x")},
         {top, R(1, L"Button", 5, 2, L"x")},
         "~1>1:Class",
         "+1 -1@2"},
        {"an inserted row in the middle",
         {top, R(1, L"Edit", 10, 2), R(2, L"Static", 0, 5, L"in edit"), R(1, L"Button", 11, 3)},
         {top, R(1, L"Edit", 10, 2), R(2, L"Static", 0, 5, L"in edit"),
          R(1, L"Static", 12, 4, L"new"), R(1, L"Button", 11, 3)},
         "+3",
         "+3"},
        {"a vanished row keeps its place before the next row still there",
         {top, R(1, L"Edit", 10, 2), R(1, L"Static", 12, 4), R(2, L"Static", 0, 6),
          R(1, L"Button", 11, 3)},
         {top, R(1, L"Edit", 10, 2), R(1, L"Button", 11, 3)},
         "-2@2 -3@2",
         "-2@2 -3@2"},
        {"a changed ID",
         {top, R(1, L"Button", 1, 2), R(1, L"Button", 2, 3)},
         {top, R(1, L"Button", 1, 2), R(1, L"Button", 3, 3)},
         "~2>2:Control-ID",
         "+2 -2@3"},
        {"deep tree, a text at the bottom", Chain(60, L"old"), Chain(60, L"new"), "~60>60:Text",
         "~60>60:Text"},
        // Two branches alike down to the leaves: the leaf under the second one is the one that
        // changed, whatever its own class and ID share with the other leaf.
        {"deep tree, two alike branches",
         {top, R(1, L"Pane", 0, 2), R(2, L"Static", 0, 3, L"x"), R(1, L"Pane", 0, 4),
          R(2, L"Static", 0, 5, L"y")},
         {top, R(1, L"Pane", 0, 2), R(2, L"Static", 0, 3, L"x"), R(1, L"Pane", 0, 4),
          R(2, L"Static", 0, 5, L"z")},
         "~4>4:Text",
         "~4>4:Text"},
        // The first branch loses its leaf: the leaf under the second branch is still the same
        // one, since the branch's own index is part of the leaf's path.
        {"deep tree, the first of two alike branches loses its leaf",
         {top, R(1, L"Pane", 0, 2), R(2, L"Static", 0, 3, L"x"), R(1, L"Pane", 0, 4),
          R(2, L"Static", 0, 5, L"y")},
         {top, R(1, L"Pane", 0, 2), R(1, L"Pane", 0, 4), R(2, L"Static", 0, 5, L"y")},
         "-2@2",
         "-2@2"},
        // One handle listed twice (an enumeration that met a window twice), or a file with two
        // top-level rows: the k-th old row with the key matches the k-th new one.
        {"two rows with the same key",
         {top, R(1, L"Button", 0, 2, L"first"), R(1, L"Button", 0, 2, L"second")},
         {top, R(1, L"Button", 0, 2, L"second")},
         "-2@2 ~1>1:Text",
         "-2@2 ~1>1:Text"},
        {"two top-level rows",
         {R(0, L"#32770", 0, 1, L"a"), R(0, L"#32770", 0, 1, L"b")},
         {R(0, L"#32770", 0, 1, L"b"), R(0, L"#32770", 0, 1, L"a")},
         "~0>0:Text ~1>1:Text",
         "~0>0:Text ~1>1:Text"},
        {"everything new", {}, {top, R(1, L"Button", 1, 2)}, "+0 +1", "+0 +1"},
        {"everything gone", {top, R(1, L"Button", 1, 2)}, {}, "-0@0 -1@0", "-0@0 -1@0"},
        // The top-level window changed class: by path every row is new.
        {"the top-level window changed class",
         {top, R(1, L"Button", 1, 2)},
         {R(0, L"Frame", 0, 1, L"Dialog"), R(1, L"Button", 1, 2)},
         "~0>0:Class",
         "+0 +1 -0@2 -1@2"},
    };
    const CellSet handle = Ignore({ChangeCell::Handle});
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(CompareTrees(c.before, c.after, MatchBy::Handle)), c.byHandle)
            << c.name << " (by handle)";
        // Another run: every handle differs, and the handle cell is left out.
        const std::vector<TreeRow> later = Renumbered(c.after, 1000);
        EXPECT_EQ(Describe(CompareTrees(c.before, later, MatchBy::Path, handle)), c.byPath)
            << c.name << " (by path)";
    }
}

TEST(TreeChanges, IgnoredCellsAreLeftOut) {
    const std::vector<TreeRow> before = {R(0, L"Top", 0, 1, L"t"), R(1, L"Edit", 1, 2, L"a")};
    const std::vector<TreeRow> after = {R(0, L"Top", 0, 1, L"t"),
                                        WithRect(R(1, L"Edit", 1, 2, L"b"), L"5,5,20,20")};
    EXPECT_EQ(Describe(CompareTrees(before, after, MatchBy::Handle)), "~1>1:Text,Rect");
    EXPECT_EQ(Describe(CompareTrees(before, after, MatchBy::Handle, Ignore({ChangeCell::Rect}))),
              "~1>1:Text");
    EXPECT_EQ(Describe(CompareTrees(before, after, MatchBy::Handle,
                                    Ignore({ChangeCell::Rect, ChangeCell::Text}))),
              "");
    // Another run's handles differ everywhere unless the handle is ignored.
    EXPECT_EQ(Describe(CompareTrees(before, Renumbered(before, 7), MatchBy::Path)),
              "~0>0:Handle ~1>1:Handle");
    // A cell missing on one side (a snapshot saved without that column) is not compared.
    std::vector<TreeRow> partial = before;
    partial[1].present.reset(Index(ChangeCell::Text));
    partial[1].cells[Index(ChangeCell::Text)].clear();
    EXPECT_EQ(Describe(CompareTrees(partial, after, MatchBy::Handle, Ignore({ChangeCell::Rect}))),
              "");
}

TEST(TreeChanges, CellNamesAreTheColumnNamesInAnyCase) {
    EXPECT_EQ(ChangeCellFromName(L"handle"), ChangeCell::Handle);
    EXPECT_EQ(ChangeCellFromName(L"CONTROL-ID"), ChangeCell::ControlId);
    EXPECT_EQ(ChangeCellFromName(L"Rect"), ChangeCell::Rect);
    EXPECT_EQ(ChangeCellFromName(L"Class"), ChangeCell::Class);
    EXPECT_FALSE(ChangeCellFromName(L"APITest"));
    EXPECT_FALSE(ChangeCellFromName(L"Rec"));
}

// The shown order: the new rows with the vanished ones at their places, a vanished subtree in
// its own order.
TEST(TreeChanges, MarkedRowsPutVanishedRowsInTheirPlaces) {
    const TreeRow top = R(0, L"Top", 0, 1);
    const std::vector<TreeRow> before = {top, R(1, L"A", 1, 2), R(2, L"A1", 0, 3),
                                         R(1, L"B", 2, 4, L"b"), R(1, L"C", 3, 5)};
    const std::vector<TreeRow> after = {top, R(1, L"B", 2, 4, L"b2"), R(1, L"New", 9, 6)};
    const TreeChanges changes = CompareTrees(before, after, MatchBy::Handle);
    const std::vector<MarkedRow> rows = MarkRows(changes, after.size());
    std::string shown;
    for (const MarkedRow& r : rows) {
        const char mark = r.mark == RowMark::Added     ? '+'
                          : r.mark == RowMark::Removed ? '-'
                          : r.mark == RowMark::Changed ? '~'
                                                       : ' ';
        shown += std::string(1, mark) + std::to_string(r.index) + " ";
    }
    EXPECT_EQ(shown, " 0 -1 -2 ~1 +2 -4 ");
    EXPECT_TRUE(rows[3].cells[Index(ChangeCell::Text)]);
}

TEST(TreeChanges, RowsFromRecordsKeepDepthRealClassAndCells) {
    capture::WindowRecord top;
    top.indent = 0;
    top.hwnd = reinterpret_cast<HWND>(static_cast<intptr_t>(-2));
    top.className = L"MyDialog";
    top.realClassName = L"#32770";
    capture::WindowRecord child;
    child.indent = 2;
    child.className = L"Edit";  // no real class read: the class name stands in
    child.controlId = 1001;
    child.windowBounds = {1, 2, 30, 40};
    child.screenRect = {10, 20, 40, 60};
    child.clientRect = {0, 0, 28, 38};
    child.clientOrigin = {11, 21};
    child.visible = true;
    capture::WindowRecord grandchild;
    grandchild.indent = 3;
    EXPECT_EQ(RecordDepth(top), 0);
    EXPECT_EQ(RecordDepth(child), 1);
    EXPECT_EQ(RecordDepth(grandchild), 2);
    const TreeRow t = RowFromRecord(top);
    EXPECT_EQ(t.realClass, L"#32770");
    EXPECT_EQ(t.handle, -2);
    EXPECT_EQ(t.cells[Index(ChangeCell::Class)], L"MyDialog");
    EXPECT_EQ(t.cells[Index(ChangeCell::Handle)], L"-2");
    const TreeRow c = RowFromRecord(child);
    EXPECT_EQ(c.realClass, L"Edit");
    EXPECT_EQ(c.controlId, 1001);
    EXPECT_EQ(c.cells[Index(ChangeCell::WindowSize)], L"1,2,30,40");
    EXPECT_EQ(c.cells[Index(ChangeCell::ClientSize)], L"28,38");
    EXPECT_EQ(c.cells[Index(ChangeCell::ClientOrigin)], L"11,21");
    EXPECT_EQ(c.cells[Index(ChangeCell::Rect)], L"10,20,40,60");
    EXPECT_EQ(c.cells[Index(ChangeCell::ControlId)], L"1001");
    EXPECT_EQ(c.cells[Index(ChangeCell::Visible)], L"1");
    EXPECT_EQ(c.cells[Index(ChangeCell::Enabled)], L"0");
}

}  // namespace
