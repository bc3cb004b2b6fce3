#include "app/main_window/change_marks.h"

#include <algorithm>

#include "app/rules/copy_text.h"
#include "app/rules/grid_rules.h"
#include "capture/changes/record_rows.h"
#include "common/text.h"
#include "ui/palette.h"

namespace app {

// Light backgrounds under black text: readable whatever the system's and the paused colours.
bool CellMarkColours(CellMark mark, bool selected, COLORREF& text, COLORREF& brush,
                     unsigned& style) {
    if (mark == CellMark::Removed) style = kStyleStrikeOut;
    if (mark == CellMark::None || selected) return false;
    using ui::PaletteRole;
    brush = ui::CurrentColor(mark == CellMark::Added     ? PaletteRole::AddedMark
                             : mark == CellMark::Changed ? PaletteRole::ChangedMark
                                                         : PaletteRole::RemovedMark);
    text = ui::CurrentColor(PaletteRole::MarkText);
    return true;
}

namespace {

// The compared cell of a column kind; none for the API test.
int CellOf(Kind kind) {
    return kind == Kind::ApiTest ? -1 : static_cast<int>(kind) - 1;
}

DWORD Until(DWORD now) {
    const DWORD until = now + ChangeMarks::kShowMs;
    return until == 0 ? 1 : until;  // 0 stands for "steady"
}

}  // namespace

void ChangeMarks::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        live_.clear();
        if (!Comparing()) vanished_.clear();
    }
}

void ChangeMarks::SetComparing(bool comparing) {
    comparing_ = comparing;
    vanished_.clear();
    live_.clear();
    added_ = removed_ = changed_ = 0;
}

std::wstring ChangeMarks::CaptionNote() const {
    if (!Comparing()) return {};
    return common::FormatW(L"比較中: +%zu -%zu ~%zu", added_, removed_, changed_);
}

void ChangeMarks::SaveSnapshot(std::shared_ptr<const capture::Picture> picture) {
    if (!picture) return;
    capture::RowsFromRecords(picture->records, snapshotRows_);
    snapshot_ = std::move(picture);
}

// A vanished row keeps what it was (its depth, invisible) but none of the marks that tell how it
// stood to the cursor: it is neither the frontmost window nor outside the cursor now.
ChangeMarks::Vanished ChangeMarks::VanishedOf(const capture::Picture& from, size_t index) {
    Vanished v;
    if (index >= from.size()) return v;
    v.record = from[index];
    if (index < from.marks.size()) v.marks = from.marks[index];
    v.marks.frontmost = false;
    v.marks.outsideCursor = false;
    return v;
}

void ChangeMarks::Forget() {
    live_.clear();
    vanished_.clear();
}

void ChangeMarks::CompareLive(DWORD now) {
    const capture::TreeChanges changes =
        capture::CompareTrees(previous_, current_, capture::MatchBy::Handle);
    for (size_t j : changes.added) live_[current_[j].handle].rowUntil = Until(now);
    for (const capture::ChangedRow& c : changes.changed) {
        LiveMark& mark = live_[current_[c.after].handle];
        for (size_t k = 0; k < capture::kChangeCellCount; ++k) {
            if (c.cells[k]) mark.cellUntil[k] = Until(now);
        }
    }
    for (const capture::RemovedRow& r : changes.removed) {
        Vanished v = previousPicture_ ? VanishedOf(*previousPicture_, r.before) : Vanished{};
        v.anchor = r.position < current_.size() ? current_[r.position].handle : 0;
        v.until = Until(now);
        vanished_.push_back(std::move(v));
    }
    std::erase_if(vanished_, [now](const Vanished& v) { return !Alive(v.until, now); });
}

void ChangeMarks::CompareWithSnapshot() {
    const capture::TreeChanges changes =
        capture::CompareTrees(snapshotRows_, current_, capture::MatchBy::Handle);
    compareMark_.assign(current_.size(), capture::RowMark::None);
    compareCells_.assign(current_.size(), {});
    compareBefore_.assign(current_.size(), -1);
    for (size_t j : changes.added) compareMark_[j] = capture::RowMark::Added;
    for (const capture::ChangedRow& c : changes.changed) {
        compareMark_[c.after] = capture::RowMark::Changed;
        compareCells_[c.after] = c.cells;
        compareBefore_[c.after] = static_cast<int32_t>(c.before);
    }
    vanished_.clear();
    for (const capture::RemovedRow& r : changes.removed) {
        Vanished v = VanishedOf(*snapshot_, r.before);
        v.anchor = r.position < current_.size() ? current_[r.position].handle : 0;
        vanished_.push_back(std::move(v));
    }
    added_ = changes.added.size();
    removed_ = changes.removed.size();
    changed_ = changes.changed.size();
}

int32_t ChangeMarks::Plan(std::shared_ptr<const capture::Picture> picture, DWORD now, int64_t key) {
    if (!picture) picture = std::make_shared<capture::Picture>();
    std::vector<capture::TreeRow> rows = std::move(previous_);
    capture::RowsFromRecords(picture->records, rows);
    return Plan(std::move(picture), std::move(rows), now, key);
}

int32_t ChangeMarks::Plan(std::shared_ptr<const capture::Picture> picture,
                          std::vector<capture::TreeRow> rows, DWORD now, int64_t key) {
    if (!picture) picture = std::make_shared<capture::Picture>();
    now = Now(now);
    previousPicture_ = std::move(picture_);
    picture_ = std::move(picture);
    const capture::RecordList& list = picture_->records;
    previous_ = std::move(current_);
    current_ = std::move(rows);
    const int64_t top = !list.empty() && list[0].indent == 0 ? current_[0].handle : 0;
    if (Comparing()) {
        CompareWithSnapshot();
    } else if (enabled_ && hasPrevious_ && top != 0 && top == previousTop_ && key == previousKey_) {
        CompareLive(now);
    } else {
        // A new picture (another top-level window, or the first): nothing to mark.
        Forget();
    }
    // The previous picture's records were needed for the rows that vanished from it only.
    previousPicture_.reset();
    previousTop_ = top;
    previousKey_ = key;
    hasPrevious_ = true;

    // Each vanished row stands before the row it stood before, or at the end.
    const size_t n = current_.size();
    shownVanished_.clear();
    if (!vanished_.empty()) {
        std::unordered_map<int64_t, size_t> indexOf;
        indexOf.reserve(n);
        for (size_t i = n; i-- > 0;) indexOf[current_[i].handle] = i;
        for (size_t v = 0; v < vanished_.size(); ++v) {
            const auto it = vanished_[v].anchor ? indexOf.find(vanished_[v].anchor) : indexOf.end();
            vanished_[v].position = it == indexOf.end() ? n : it->second;
            shownVanished_.push_back(v);
        }
        std::stable_sort(shownVanished_.begin(), shownVanished_.end(), [this](size_t a, size_t b) {
            return vanished_[a].position < vanished_[b].position;
        });
    }
    shown_.clear();
    shown_.reserve(n + shownVanished_.size());
    gridRowOf_.assign(n, 0);
    size_t v = 0;
    for (size_t i = 0; i <= n; ++i) {
        for (; v < shownVanished_.size() && vanished_[shownVanished_[v]].position <= i; ++v)
            shown_.push_back({-1, static_cast<int32_t>(v)});
        if (i == n) break;
        gridRowOf_[i] = static_cast<int32_t>(shown_.size()) + 1;
        shown_.push_back({static_cast<int32_t>(i), -1});
    }
    return static_cast<int32_t>(shown_.size()) + 1;
}

ViewRow ChangeMarks::RowAt(int32_t gridRow) const {
    ViewRow row;
    if (gridRow < 1 || static_cast<size_t>(gridRow) > shown_.size()) return row;
    const Shown& s = shown_[static_cast<size_t>(gridRow) - 1];
    if (s.vanished >= 0) {
        const Vanished& v = vanished_[shownVanished_[static_cast<size_t>(s.vanished)]];
        row.record = &v.record;
        row.marks = v.marks;
        row.vanished = true;
        return row;
    }
    const auto index = static_cast<size_t>(s.record);
    if (index >= picture_->size()) return row;
    row.record = &(*picture_)[index];
    if (index < picture_->marks.size()) row.marks = picture_->marks[index];
    row.recordIndex = s.record;
    return row;
}

int32_t ChangeMarks::GridRow(int32_t recordRow) const {
    const auto i = static_cast<size_t>(recordRow - 1);
    return recordRow >= 1 && i < gridRowOf_.size() ? gridRowOf_[i] : recordRow;
}

CellMark ChangeMarks::MarkAt(int32_t gridRow, Kind kind, DWORD now) const {
    if (gridRow < 1 || static_cast<size_t>(gridRow) > shown_.size()) return CellMark::None;
    const Shown& s = shown_[static_cast<size_t>(gridRow) - 1];
    if (s.vanished >= 0) return CellMark::Removed;
    const auto record = static_cast<size_t>(s.record);
    const int cell = CellOf(kind);
    if (Comparing()) {
        if (record >= compareMark_.size()) return CellMark::None;
        if (compareMark_[record] == capture::RowMark::Added) return CellMark::Added;
        if (cell >= 0 && compareCells_[record][static_cast<size_t>(cell)]) return CellMark::Changed;
        return CellMark::None;
    }
    if (!enabled_ || live_.empty() || record >= current_.size()) return CellMark::None;
    const auto it = live_.find(current_[record].handle);
    if (it == live_.end()) return CellMark::None;
    now = Now(now);
    if (Alive(it->second.rowUntil, now)) return CellMark::Added;
    if (cell >= 0 && Alive(it->second.cellUntil[static_cast<size_t>(cell)], now))
        return CellMark::Changed;
    return CellMark::None;
}

CellMark ChangeMarks::RowMarkAt(int32_t gridRow, DWORD now) const {
    const CellMark row = MarkAt(gridRow, Kind::ClassName, now);
    if (row != CellMark::None) return row;
    for (const KindInfo& info : kKinds) {
        if (MarkAt(gridRow, info.kind, now) == CellMark::Changed) return CellMark::Changed;
    }
    return CellMark::None;
}

void ChangeMarks::Pause(DWORD now) {
    if (paused_) return;
    paused_ = true;
    pausedAt_ = now;
}

void ChangeMarks::Resume(DWORD now) {
    if (!paused_) return;
    paused_ = false;
    const DWORD held = now - pausedAt_;
    auto shift = [held](DWORD& until) {
        if (until != 0) until = until + held == 0 ? 1 : until + held;
    };
    for (auto& [handle, mark] : live_) {
        shift(mark.rowUntil);
        for (DWORD& until : mark.cellUntil) shift(until);
    }
    for (Vanished& v : vanished_) shift(v.until);
}

bool ChangeMarks::VanishedRowExpired(DWORD now) const {
    if (paused_) return false;
    for (size_t v : shownVanished_) {
        if (vanished_[v].until != 0 && !Alive(vanished_[v].until, now)) return true;
    }
    return false;
}

bool ChangeMarks::ColourExpired(DWORD now) {
    if (paused_) return false;
    bool expired = false;
    for (auto it = live_.begin(); it != live_.end();) {
        bool any = false;
        auto check = [&](DWORD& until) {
            if (until == 0) return;
            if (Alive(until, now)) {
                any = true;
            } else {
                until = 0;
                expired = true;
            }
        };
        check(it->second.rowUntil);
        for (DWORD& until : it->second.cellUntil) check(until);
        it = any ? std::next(it) : live_.erase(it);
    }
    return expired;
}

std::vector<int32_t> ChangeMarks::NumberedRows() const {
    std::vector<int32_t> rows;
    rows.reserve(shown_.size());
    for (size_t r = 0; r < shown_.size(); ++r) {
        if (shown_[r].vanished < 0) rows.push_back(static_cast<int32_t>(r) + 1);
    }
    return rows;
}

std::wstring ChangeMarks::ComparisonText(std::span<const Kind> kinds) const {
    const std::vector<Kind> shownKinds(kinds.begin(), kinds.end());
    const auto marksOf = [this](int32_t gridRow) { return RowAt(gridRow).marks; };
    const auto cellOf = [this, &shownKinds](int32_t col, int32_t gridRow) {
        const ViewRow row = RowAt(gridRow);
        return row.record ? RowCellText(shownKinds[static_cast<size_t>(col) - 1], *row.record)
                          : std::wstring();
    };
    const std::vector<int32_t> numbered = NumberedRows();
    const std::wstring numberedText = CopyTreeText(
        static_cast<int32_t>(numbered.size()), shownKinds,
        [&](int32_t row) { return marksOf(numbered[static_cast<size_t>(row) - 1]); },
        [&](int32_t col, int32_t row) {
            return cellOf(col, numbered[static_cast<size_t>(row) - 1]);
        });
    std::vector<std::wstring> lines;
    for (size_t start = 0, end; (end = numberedText.find(L"\r\n", start)) != std::wstring::npos;
         start = end + 2)
        lines.push_back(numberedText.substr(start, end - start));
    const size_t rowWidth = std::to_wstring(numbered.size()).size();

    std::wstring text;
    size_t k = 0;
    for (size_t r = 0; r < shown_.size(); ++r) {
        const auto gridRow = static_cast<int32_t>(r) + 1;
        if (shown_[r].vanished >= 0) {
            // The row's own line, its number replaced by blanks: it is not counted.
            std::wstring line = CopyTreeText(
                1, shownKinds, [&](int32_t) { return marksOf(gridRow); },
                [&](int32_t col, int32_t) { return cellOf(col, gridRow); });
            if (line.size() >= 2) line.resize(line.size() - 2);
            text += L"- " + std::wstring(rowWidth, L' ') +
                    line.substr(std::min<size_t>(1, line.size())) + L"\r\n";
            continue;
        }
        if (k >= lines.size()) break;
        const auto record = static_cast<size_t>(shown_[r].record);
        const capture::RowMark mark =
            record < compareMark_.size() ? compareMark_[record] : capture::RowMark::None;
        text += mark == capture::RowMark::Added     ? L"+ "
                : mark == capture::RowMark::Changed ? L"~ "
                                                    : L"  ";
        text += lines[k++];
        if (mark == capture::RowMark::Changed && compareBefore_[record] >= 0 && snapshot_) {
            const capture::WindowRecord& old =
                (*snapshot_)[static_cast<size_t>(compareBefore_[record])];
            for (const Kind kind : kinds) {
                const int cell = CellOf(kind);
                if (cell < 0 || !compareCells_[record][static_cast<size_t>(cell)]) continue;
                text += std::wstring(L" | ") + HeaderOf(kind) + L": " + RowCellText(kind, old);
            }
        }
        text += L"\r\n";
    }
    return text;
}

}  // namespace app
