#include "capture/changes/tree_changes.h"

#include <algorithm>
#include <cwctype>
#include <functional>
#include <unordered_map>
#include <utility>

namespace capture {
namespace {

constexpr std::array<const wchar_t*, kChangeCellCount> kCellNames = {
    L"Class", L"Handle",     L"Text",    L"WindowSize", L"ClientSize", L"ClientOrigin",
    L"Rect",  L"Control-ID", L"Unicode", L"Visible",    L"Enabled"};

bool SameNameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    }
    return true;
}

// One step of a path: the parent's path, the real class, the control ID and the index among
// the parent's children with that class and ID. Keys of both trees share one table, so that
// equal paths get equal numbers.
struct Step {
    uint32_t parent;
    std::wstring_view realClass;
    int32_t controlId;
    uint32_t ordinal;
    bool operator==(const Step&) const = default;
};

struct StepHash {
    size_t operator()(const Step& s) const noexcept {
        size_t h = std::hash<std::wstring_view>()(s.realClass);
        auto mix = [&h](uint64_t v) {
            h ^= std::hash<uint64_t>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        };
        mix(s.parent);
        mix(static_cast<uint32_t>(s.controlId));
        mix(s.ordinal);
        return h;
    }
};

class PathTable {
  public:
    // The path number of every row of a tree; 0 stands for "above the top".
    std::vector<uint64_t> Number(std::span<const TreeRow> rows) {
        std::vector<uint64_t> numbers(rows.size());
        // Siblings seen so far under each parent with each class and ID: the next ordinal.
        std::unordered_map<Step, uint32_t, StepHash> siblings;
        siblings.reserve(rows.size());
        std::vector<std::pair<int32_t, uint32_t>> ancestors;  // depth, path number
        for (size_t i = 0; i < rows.size(); ++i) {
            const TreeRow& row = rows[i];
            while (!ancestors.empty() && ancestors.back().first >= row.depth) ancestors.pop_back();
            const uint32_t parent = ancestors.empty() ? 0 : ancestors.back().second;
            uint32_t& next = siblings[Step{parent, row.realClass, row.controlId, 0}];
            const Step step{parent, row.realClass, row.controlId, next++};
            auto [it, inserted] =
                steps_.try_emplace(step, static_cast<uint32_t>(steps_.size() + 1));
            numbers[i] = it->second;
            ancestors.emplace_back(row.depth, it->second);
        }
        return numbers;
    }

  private:
    std::unordered_map<Step, uint32_t, StepHash> steps_;
};

std::vector<uint64_t> HandleKeys(std::span<const TreeRow> rows) {
    std::vector<uint64_t> keys(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) keys[i] = static_cast<uint64_t>(rows[i].handle);
    return keys;
}

// The k-th old row with a key matches the k-th new row with that key.
std::vector<size_t> MatchKeys(const std::vector<uint64_t>& before,
                              const std::vector<uint64_t>& after) {
    std::vector<std::pair<uint64_t, size_t>> sorted(before.size());
    for (size_t i = 0; i < before.size(); ++i) sorted[i] = {before[i], i};
    std::sort(sorted.begin(), sorted.end());
    std::unordered_map<uint64_t, size_t> taken;
    taken.reserve(after.size());
    std::vector<size_t> match(after.size(), kNoMatch);
    for (size_t j = 0; j < after.size(); ++j) {
        const uint64_t key = after[j];
        auto first =
            std::lower_bound(sorted.begin(), sorted.end(), std::pair<uint64_t, size_t>{key, 0});
        if (first == sorted.end() || first->first != key) continue;
        size_t& k = taken[key];
        const auto at = first + static_cast<std::ptrdiff_t>(k);
        if (at == sorted.end() || at->first != key) continue;
        match[j] = at->second;
        ++k;
    }
    return match;
}

}  // namespace

const wchar_t* ChangeCellName(ChangeCell cell) {
    return kCellNames[Index(cell)];
}

std::optional<ChangeCell> ChangeCellFromName(std::wstring_view name) {
    for (size_t i = 0; i < kCellNames.size(); ++i) {
        if (SameNameIgnoringCase(name, kCellNames[i])) return static_cast<ChangeCell>(i);
    }
    return std::nullopt;
}

std::vector<size_t> MatchRows(std::span<const TreeRow> before, std::span<const TreeRow> after,
                              MatchBy by) {
    if (by == MatchBy::Handle) return MatchKeys(HandleKeys(before), HandleKeys(after));
    PathTable table;
    const std::vector<uint64_t> old = table.Number(before);
    return MatchKeys(old, table.Number(after));
}

TreeChanges CompareTrees(std::span<const TreeRow> before, std::span<const TreeRow> after,
                         MatchBy by, CellSet ignored) {
    const std::vector<size_t> match = MatchRows(before, after, by);
    TreeChanges changes;
    std::vector<size_t> newIndexOf(before.size(), kNoMatch);
    for (size_t j = 0; j < after.size(); ++j) {
        const size_t i = match[j];
        if (i == kNoMatch) {
            changes.added.push_back(j);
            continue;
        }
        newIndexOf[i] = j;
        const TreeRow& a = before[i];
        const TreeRow& b = after[j];
        const CellSet compared = a.present & b.present & ~ignored;
        CellSet differ;
        for (size_t c = 0; c < kChangeCellCount; ++c) {
            if (compared[c] && a.cells[c] != b.cells[c]) differ.set(c);
        }
        if (differ.any()) changes.changed.push_back({i, j, differ});
    }
    // A vanished row shows where the next old row that is still there shows now.
    size_t position = after.size();
    std::vector<RemovedRow> removed;
    for (size_t i = before.size(); i-- > 0;) {
        if (newIndexOf[i] != kNoMatch) {
            position = newIndexOf[i];
        } else {
            removed.push_back({i, position});
        }
    }
    changes.removed.assign(removed.rbegin(), removed.rend());
    return changes;
}

std::vector<MarkedRow> MarkRows(const TreeChanges& changes, size_t afterCount) {
    std::vector<MarkedRow> rows(afterCount);
    for (size_t j = 0; j < afterCount; ++j) rows[j].index = j;
    for (size_t j : changes.added) rows.at(j).mark = RowMark::Added;
    for (const ChangedRow& c : changes.changed) {
        rows.at(c.after).mark = RowMark::Changed;
        rows.at(c.after).cells = c.cells;
    }
    if (changes.removed.empty()) return rows;
    // Vanished rows in the order of their places, stable so that a vanished subtree keeps its
    // order.
    std::vector<RemovedRow> removed = changes.removed;
    std::stable_sort(removed.begin(), removed.end(), [](const RemovedRow& a, const RemovedRow& b) {
        return a.position < b.position;
    });
    std::vector<MarkedRow> merged;
    merged.reserve(afterCount + removed.size());
    size_t r = 0;
    for (size_t j = 0; j <= afterCount; ++j) {
        while (r < removed.size() && removed[r].position <= j) {
            merged.push_back({RowMark::Removed, removed[r].before, {}});
            ++r;
        }
        if (j < afterCount) merged.push_back(rows[j]);
    }
    return merged;
}

}  // namespace capture
