#pragma once
// The main window's change marks and row layout: every picture compared with the previous one
// (live marks, fading after 2 s) or with a snapshot kept in the tool (steady marks), rows matched
// by their window handle. Rows that appeared are green, changed cells yellow, and rows that
// vanished stay in their place as red, struck-out rows among the picture's rows: the marks own
// the map between the view's rows and the picture's records (RowAt).
#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/rules/grid_columns.h"
#include "capture/changes/tree_changes.h"
#include "capture/picture.h"

namespace app {

enum class CellMark { None, Added, Changed, Removed };

// A row's mark as one character, as F2's comparison writes it: "+" added, "~" changed, "-"
// vanished, a blank for none.
constexpr wchar_t ChangeMarkCharacter(CellMark mark) {
    return mark == CellMark::Added     ? L'+'
           : mark == CellMark::Changed ? L'~'
           : mark == CellMark::Removed ? L'-'
                                       : L' ';
}
// The colours and style of a marked cell: a removed row struck out; an unselected marked cell on
// its mark's light background (green, yellow, red) with black text. False, leaving the colours,
// for a cell without a mark or a selected one.
bool CellMarkColours(CellMark mark, bool selected, COLORREF& text, COLORREF& brush,
                     unsigned& style);

// What one data row of the view shows: a record of the picture, or a vanished window as it was.
struct ViewRow {
    const capture::WindowRecord* record = nullptr;  // null for a row that is none
    capture::RowMarks marks;
    int32_t recordIndex = -1;  // the record in the picture; -1 for a vanished row
    bool vanished = false;
};

class ChangeMarks {
  public:
    static constexpr DWORD kShowMs = 2000;

    // Live marks on or off; off forgets every mark.
    void SetEnabled(bool enabled);
    [[nodiscard]] bool Enabled() const { return enabled_; }

    // The snapshot: a picture kept whole. Comparing shows every capture against it until
    // switched off.
    void SaveSnapshot(std::shared_ptr<const capture::Picture> picture);
    [[nodiscard]] bool HasSnapshot() const { return snapshot_ != nullptr; }
    void SetComparing(bool comparing);
    [[nodiscard]] bool Comparing() const { return comparing_ && snapshot_; }
    // "比較中: +2 -1 ~3" while comparing, else empty.
    [[nodiscard]] std::wstring CaptionNote() const;

    // A capture's picture: compares and lays out the view's data rows; the count of grid rows
    // (data rows + the header row). `key` tells pictures apart beside the top-level window
    // (the filters, and the point while a filter is on): rows that a filter leaves out are no
    // vanished windows.
    int32_t Plan(std::shared_ptr<const capture::Picture> picture, DWORD now, int64_t key = 0);
    // The same with the picture's rows made beforehand (capture::RowsFromRecords), on another
    // thread for a picture of many rows.
    int32_t Plan(std::shared_ptr<const capture::Picture> picture,
                 std::vector<capture::TreeRow> rows, DWORD now, int64_t key = 0);
    // The picture the view shows, never null.
    [[nodiscard]] const std::shared_ptr<const capture::Picture>& ShownPicture() const {
        return picture_;
    }

    // The one map from a grid row (1 for the first data row) to what it shows.
    [[nodiscard]] ViewRow RowAt(int32_t gridRow) const;
    // The grid row of a record row (record index + 1).
    [[nodiscard]] int32_t GridRow(int32_t recordRow) const;
    // The record index of a grid row; -1 for a vanished row or a row that is none.
    [[nodiscard]] int32_t RecordIndex(int32_t gridRow) const { return RowAt(gridRow).recordIndex; }
    [[nodiscard]] bool IsVanished(int32_t gridRow) const { return RowAt(gridRow).vanished; }
    [[nodiscard]] int32_t DataRows() const { return static_cast<int32_t>(shown_.size()); }
    // The mark of a cell now; None for a kind without marks (the API test).
    [[nodiscard]] CellMark MarkAt(int32_t gridRow, Kind kind, DWORD now) const;
    // The mark of a whole row now: added or vanished, else changed when any of its cells is.
    [[nodiscard]] CellMark RowMarkAt(int32_t gridRow, DWORD now) const;

    // Pausing freezes the fading marks: their time goes on from where it stood.
    void Pause(DWORD now);
    void Resume(DWORD now);
    // A vanished row whose 2 s are over: the view must be laid out again.
    [[nodiscard]] bool VanishedRowExpired(DWORD now) const;
    // True once when a colour's time has run out since the last call (the grid repaints).
    bool ColourExpired(DWORD now);

    // F2 while comparing: a mark column ("+", "-", "~" or blank) before every line, the vanished
    // rows without a row number, and after a changed row "| header: old value" for each
    // changed cell.
    [[nodiscard]] std::wstring ComparisonText(std::span<const Kind> kinds) const;
    // The grid rows that F2 numbers: all but the vanished ones.
    [[nodiscard]] std::vector<int32_t> NumberedRows() const;

  private:
    struct Vanished {
        capture::WindowRecord record;  // the window as it was
        capture::RowMarks marks;       // its depth and visibility; no mark of the cursor
        int64_t anchor = 0;            // the handle of the row it stands before; 0 for the end
        DWORD until = 0;               // 0: steady
        size_t position = 0;
    };
    struct LiveMark {
        DWORD rowUntil = 0;
        std::array<DWORD, capture::kChangeCellCount> cellUntil{};
    };
    struct Shown {
        int32_t record = -1;    // record index, or -1
        int32_t vanished = -1;  // index into the shown vanished rows
    };

    void Forget();
    void CompareLive(DWORD now);
    void CompareWithSnapshot();
    static bool Alive(DWORD until, DWORD now) {
        return until != 0 && static_cast<int32_t>(until - now) > 0;
    }
    DWORD Now(DWORD now) const { return paused_ ? pausedAt_ : now; }
    static Vanished VanishedOf(const capture::Picture& from, size_t index);

    bool enabled_ = true;
    bool comparing_ = false;
    bool paused_ = false;
    DWORD pausedAt_ = 0;

    std::shared_ptr<const capture::Picture> picture_ = std::make_shared<capture::Picture>();
    std::shared_ptr<const capture::Picture> previousPicture_;
    std::vector<capture::TreeRow> current_;   // the rows of this picture
    std::vector<capture::TreeRow> previous_;  // of the previous one
    int64_t previousTop_ = 0;
    int64_t previousKey_ = 0;
    bool hasPrevious_ = false;

    std::unordered_map<int64_t, LiveMark> live_;  // by handle
    std::vector<Vanished> vanished_;              // live: fading; comparing: steady

    std::shared_ptr<const capture::Picture> snapshot_;
    std::vector<capture::TreeRow> snapshotRows_;
    // While comparing: the mark and changed cells of each record, and the counts.
    std::vector<capture::RowMark> compareMark_;
    std::vector<capture::CellSet> compareCells_;
    std::vector<int32_t> compareBefore_;  // the snapshot row of each record, or -1
    size_t added_ = 0, removed_ = 0, changed_ = 0;

    std::vector<Shown> shown_;           // per grid data row
    std::vector<int32_t> gridRowOf_;     // per record
    std::vector<size_t> shownVanished_;  // indices into vanished_, in grid order
};

}  // namespace app
