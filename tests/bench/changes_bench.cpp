// The comparison of two trees, 1 % of their rows changed, against its floor: the same rows
// joined by the same keys in a plain hash map, building the same output (the added, removed and
// changed rows with their places and cells). Both take the rows ready made; making them from the
// records is timed apart (rows_ms), as it is the same for both. Runs of the comparison and of
// the floor alternate and the ratio is the median of each pair's.
//
// The matching takes O(n log n) in the rows: `growth` is t(50,000) / t(5,000) of the comparison
// by path, beside the floor's own growth over the same sizes (`floor_growth`), which is what
// linear work shows on this machine (about 10, more where the tables outgrow the caches).
//   result changes diff_ms_5000=... floor_ms_5000=... ratio=... growth=... floor_growth=...
//          handle_ms_5000=... handle_floor_ms_5000=... handle_ratio=... rows_ms_5000=...
#include <windows.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "capture/changes/record_rows.h"
#include "capture/changes/tree_changes.h"
#include "tests/bench/bench_util.h"

namespace {

const wchar_t* const kClasses[] = {L"Button",   L"Static",  L"Edit",
                                   L"ComboBox", L"ListBox", L"SysListView32"};

// A tree like a large dialog: a top-level window, panes of 125 controls, some of the same class
// and ID (index among alike siblings), others with IDs of their own.
void MakeTree(int n, capture::RecordList& list) {
    list.Clear();
    for (int i = 0; i < n; ++i) {
        auto r = std::make_unique<capture::WindowRecord>();
        r->hwnd = reinterpret_cast<HWND>(static_cast<intptr_t>(0x10000 + 4 * i));
        if (i == 0) {
            r->indent = 0;
            r->className = L"#32770";
        } else if (i % 125 == 1) {
            r->indent = 2;
            r->className = L"Pane";
            r->controlId = 0;
        } else {
            r->indent = 3;
            r->className = kClasses[i % 6];
            r->controlId = i % 3 == 0 ? 0 : 1000 + i;
        }
        r->realClassName = r->className;
        r->text = L"Control text " + std::to_wstring(i);
        r->windowBounds = {i % 400, i % 300, 80, 24};
        r->screenRect = {i % 400, i % 300, i % 400 + 80, i % 300 + 24};
        r->clientRect = {0, 0, 80, 24};
        r->clientOrigin = {i % 400, i % 300};
        r->visible = r->enabled = r->unicode = true;
        r->clippedRect = r->screenRect;
        r->visibleInTree = true;
        list.Append(std::move(r));
    }
}

uint64_t Mix(uint64_t h, uint64_t v) {
    return h ^ (std::hash<uint64_t>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

// The floor's keys: by handle, or a hash of the path (real class, control ID and index among
// alike siblings at each level), with no table shared between the trees and no care for equal
// keys.
std::vector<uint64_t> FloorKeys(const std::vector<capture::TreeRow>& rows, capture::MatchBy by) {
    std::vector<uint64_t> keys(rows.size());
    if (by == capture::MatchBy::Handle) {
        for (size_t i = 0; i < rows.size(); ++i) keys[i] = static_cast<uint64_t>(rows[i].handle);
        return keys;
    }
    std::unordered_map<uint64_t, uint32_t> siblings;
    siblings.reserve(rows.size());
    std::vector<std::pair<int32_t, uint64_t>> ancestors;
    for (size_t i = 0; i < rows.size(); ++i) {
        const capture::TreeRow& row = rows[i];
        while (!ancestors.empty() && ancestors.back().first >= row.depth) ancestors.pop_back();
        const uint64_t parent = ancestors.empty() ? 0 : ancestors.back().second;
        const uint64_t alike = Mix(Mix(parent, std::hash<std::wstring_view>()(row.realClass)),
                                   static_cast<uint32_t>(row.controlId));
        keys[i] = Mix(alike, siblings[alike]++);
        ancestors.emplace_back(row.depth, keys[i]);
    }
    return keys;
}

// The floor of CompareTrees: one hash join of the new rows to the old ones, the cells of each
// pair compared, the vanished rows placed as the comparison places them.
capture::TreeChanges FloorCompare(const std::vector<capture::TreeRow>& before,
                                  const std::vector<capture::TreeRow>& after, capture::MatchBy by) {
    const std::vector<uint64_t> oldKeys = FloorKeys(before, by);
    const std::vector<uint64_t> newKeys = FloorKeys(after, by);
    std::unordered_map<uint64_t, size_t> oldIndex;
    oldIndex.reserve(before.size());
    for (size_t i = 0; i < before.size(); ++i) oldIndex.emplace(oldKeys[i], i);
    capture::TreeChanges changes;
    std::vector<size_t> newIndexOf(before.size(), capture::kNoMatch);
    for (size_t j = 0; j < after.size(); ++j) {
        const auto found = oldIndex.find(newKeys[j]);
        if (found == oldIndex.end()) {
            changes.added.push_back(j);
            continue;
        }
        const size_t i = found->second;
        newIndexOf[i] = j;
        capture::CellSet differ;
        for (size_t c = 0; c < capture::kChangeCellCount; ++c) {
            if (before[i].cells[c] != after[j].cells[c]) differ.set(c);
        }
        if (differ.any()) changes.changed.push_back({i, j, differ});
    }
    size_t position = after.size();
    std::vector<capture::RemovedRow> removed;
    for (size_t i = before.size(); i-- > 0;) {
        if (newIndexOf[i] != capture::kNoMatch) {
            position = newIndexOf[i];
        } else {
            removed.push_back({i, position});
        }
    }
    changes.removed.assign(removed.rbegin(), removed.rend());
    return changes;
}

size_t Count(const capture::TreeChanges& c) {
    return c.added.size() + c.removed.size() + c.changed.size();
}

using Pair = bench::PairedRuns;
using bench::Alternate;

struct Figures {
    Pair path;
    Pair handle;
    double rowsMs = 0;
    bool sameAsFloor = true;
    size_t changed = 0;
};

Figures Measure(int n) {
    capture::RecordList before, after;
    MakeTree(n, before);
    MakeTree(n, after);
    for (int i = 7; i < n; i += 100) after[static_cast<size_t>(i)].text += L" (changed)";
    Figures f;
    std::vector<capture::TreeRow> oldRows, newRows;
    const int runs = n > 10000 ? 9 : 21;
    f.rowsMs = bench::MedianMs(runs, [&] {
        capture::RowsFromRecords(before, oldRows);
        capture::RowsFromRecords(after, newRows);
    });
    capture::TreeChanges ours, floor;
    for (const capture::MatchBy by : {capture::MatchBy::Path, capture::MatchBy::Handle}) {
        const Pair p = Alternate(
            runs, [&] { ours = capture::CompareTrees(oldRows, newRows, by); },
            [&] { floor = FloorCompare(oldRows, newRows, by); });
        (by == capture::MatchBy::Path ? f.path : f.handle) = p;
        const bool same =
            Count(ours) == Count(floor) && ours.changed.size() == floor.changed.size();
        f.sameAsFloor = f.sameAsFloor && same;
        f.changed = Count(ours);
    }
    std::printf(
        "N=%6d by path %8.3f ms, floor %8.3f ms, ratio %.2f; by handle %8.3f ms, floor %8.3f ms, "
        "ratio %.2f; rows from records %8.3f ms; %zu changes\n",
        n, f.path.ours, f.path.floor, f.path.ratio, f.handle.ours, f.handle.floor, f.handle.ratio,
        f.rowsMs, f.changed);
    std::fflush(stdout);
    return f;
}

}  // namespace

int main() {
    Measure(500);
    const Figures small = Measure(5000);
    const Figures large = Measure(50000);
    for (const auto& [f, n] : {std::pair{&small, 5000}, std::pair{&large, 50000}}) {
        if (f->changed != static_cast<size_t>(n / 100) || !f->sameAsFloor) {
            std::printf("unexpected: %zu changes for %d rows, %s the floor's\n", f->changed, n,
                        f->sameAsFloor ? "as many as" : "not as many as");
            return 1;
        }
    }
    std::printf(
        "result changes diff_ms_5000=%.3f floor_ms_5000=%.3f ratio=%.3f growth=%.2f "
        "floor_growth=%.2f handle_ms_5000=%.3f handle_floor_ms_5000=%.3f handle_ratio=%.3f "
        "rows_ms_5000=%.3f\n",
        small.path.ours, small.path.floor, small.path.ratio, large.path.ours / small.path.ours,
        large.path.floor / small.path.floor, small.handle.ours, small.handle.floor,
        small.handle.ratio, small.rowsMs);
    return 0;
}
