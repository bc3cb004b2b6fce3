#pragma once
// What changed between two captures of a window tree: the rows that appeared, the rows that
// vanished (with the place they had) and the rows whose cells differ, old and new value. A pure
// function over plain rows, shared by the main window's change marks and by `Kelvo --diff`.
//
// Matching rows:
// - MatchBy::Handle (two captures of one run): a row is the window with the same handle.
// - MatchBy::Path (a snapshot from another run, whose handles mean nothing now): a row is
//   identified by its path from the top-level window. At each level the path holds the real
//   class, the control ID and the index among the siblings that have that same real class and
//   ID (0 for the first). The parent of a row is the nearest row above it with a smaller depth.
// - Two rows of one tree with the same key (a handle listed twice, or two rows whose path comes
//   out the same): the k-th such row of the old tree, in row order, matches the k-th of the new
//   tree; rows left over on either side are removed or added.
// The cost is O(n log n) in the number of rows.
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace capture {

// The compared cells, in the grid's column order. Their names are the column names of the
// settings file (`Class` for the class-name column).
enum class ChangeCell {
    Class,
    Handle,
    Text,
    WindowSize,
    ClientSize,
    ClientOrigin,
    Rect,
    ControlId,
    Unicode,
    Visible,
    Enabled,
};

inline constexpr size_t kChangeCellCount = 11;
using CellSet = std::bitset<kChangeCellCount>;

inline constexpr size_t Index(ChangeCell cell) {
    return static_cast<size_t>(cell);
}

// "Class", "Handle", "Text", ..., "Control-ID", "Unicode", "Visible", "Enabled".
const wchar_t* ChangeCellName(ChangeCell cell);
// The cell of a name, in any case; none for an unknown name.
std::optional<ChangeCell> ChangeCellFromName(std::wstring_view name);

// One row of a tree, in tree order: each window before its descendants.
struct TreeRow {
    int32_t depth = 0;  // 0 for the top-level window, 1 for its children, ...
    std::wstring realClass;
    int32_t controlId = 0;
    int64_t handle = 0;
    // The compared values as text; a cell whose `present` bit is off is not compared (a
    // snapshot saved without that column).
    std::array<std::wstring, kChangeCellCount> cells;
    CellSet present = CellSet().set();
};

enum class MatchBy { Handle, Path };

// For every row of `after`, the index of its row in `before`, or kNoMatch.
inline constexpr size_t kNoMatch = static_cast<size_t>(-1);
std::vector<size_t> MatchRows(std::span<const TreeRow> before, std::span<const TreeRow> after,
                              MatchBy by);

struct ChangedRow {
    size_t before = 0;  // index in the old tree
    size_t after = 0;   // index in the new tree
    CellSet cells;      // the cells whose values differ
};

struct RemovedRow {
    size_t before = 0;  // index in the old tree
    // Where it shows among the new rows: before the new row of this index (the new size for
    // after the last). It is the place of the next old row that is still there.
    size_t position = 0;
};

struct TreeChanges {
    std::vector<size_t> added;        // indices in the new tree, ascending
    std::vector<RemovedRow> removed;  // ascending by old index
    std::vector<ChangedRow> changed;  // ascending by new index
    [[nodiscard]] bool Empty() const { return added.empty() && removed.empty() && changed.empty(); }
};

// Compares two trees; cells in `ignored` are left out.
TreeChanges CompareTrees(std::span<const TreeRow> before, std::span<const TreeRow> after,
                         MatchBy by, CellSet ignored = {});

// The rows as they show with their marks: every new row in its order with the vanished rows
// at their places among them.
enum class RowMark { None, Added, Removed, Changed };
struct MarkedRow {
    RowMark mark = RowMark::None;
    size_t index = 0;  // in the new tree; in the old tree for a removed row
    CellSet cells;     // the changed cells
};
std::vector<MarkedRow> MarkRows(const TreeChanges& changes, size_t afterCount);

}  // namespace capture
