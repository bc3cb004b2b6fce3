// The comparison of two trees of 5,000 rows, 1 % of them changed, against serialising one of
// them as `--tree --format json` does. Both trees are made from records; the comparison reads
// the records' rows and matches them by path (another run) and by handle (one run). A matching
// worse than n log n shows as a ratio that grows with the tree; the figures at 1,000 and 20,000
// rows show the growth.
//   result changes diff_ms_5000=... dump_ms_5000=... ratio=... handle_ms_5000=...
#include <windows.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "app/rules/grid_columns.h"
#include "app/cli/tree_json.h"
#include "capture/changes/record_rows.h"
#include "capture/changes/tree_changes.h"
#include "tests/bench/bench_util.h"

namespace {

const wchar_t* const kClasses[] = {L"Button",   L"Static",  L"Edit",
                                   L"ComboBox", L"ListBox", L"SysListView32"};

// A tree like a large dialog: a top-level window, 40 panes, each with controls, some of the
// same class and ID (index among alike siblings), others with IDs of their own.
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

struct Figures {
    double diffMs = 0;
    double handleMs = 0;
    double dumpMs = 0;
    size_t changed = 0;
};

Figures Measure(int n) {
    capture::RecordList before, after;
    MakeTree(n, before);
    MakeTree(n, after);
    for (int i = 7; i < n; i += 100) after[static_cast<size_t>(i)].text += L" (changed)";
    Figures f;
    std::vector<capture::TreeRow> oldRows, newRows;
    capture::TreeChanges changes;
    const int runs = n > 10000 ? 5 : 15;
    f.diffMs = bench::MedianMs(runs, [&] {
        capture::RowsFromRecords(before, oldRows);
        capture::RowsFromRecords(after, newRows);
        changes = capture::CompareTrees(oldRows, newRows, capture::MatchBy::Path);
    });
    f.changed = changes.changed.size() + changes.added.size() + changes.removed.size();
    f.handleMs = bench::MedianMs(runs, [&] {
        capture::RowsFromRecords(before, oldRows);
        capture::RowsFromRecords(after, newRows);
        changes = capture::CompareTrees(oldRows, newRows, capture::MatchBy::Handle);
    });
    app::TreeJsonInput input;
    input.filter = L"all";
    input.shownKinds = app::DefaultColumnState().ShownKinds();
    for (size_t i = 0; i < before.size(); ++i)
        input.rows.push_back({&before[i], {before[i].indent}});
    size_t bytes = 0;
    f.dumpMs = bench::MedianMs(runs, [&] { bytes += app::TreeJson(input).size(); });
    std::printf("N=%6d diff=%8.3f ms (by handle %8.3f ms) dump=%8.3f ms ratio=%.3f changes=%zu\n",
                n, f.diffMs, f.handleMs, f.dumpMs, f.diffMs / f.dumpMs, f.changed);
    return f;
}

}  // namespace

int main() {
    Measure(1000);
    const Figures f = Measure(5000);
    Measure(20000);
    if (f.changed != 50) {
        std::printf("unexpected: %zu changes instead of 50\n", f.changed);
        return 1;
    }
    std::printf(
        "result changes diff_ms_5000=%.3f dump_ms_5000=%.3f ratio=%.3f handle_ms_5000=%.3f\n",
        f.diffMs, f.dumpMs, f.diffMs / f.dumpMs, f.handleMs);
    return 0;
}
