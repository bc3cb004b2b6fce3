#pragma once
// The capture cycle: on each timer tick it samples the cursor, decides whether a capture is due,
// and if so rebuilds the picture of the top-level window under the cursor: one record per window
// of its tree, in tree order, with depth, inherited rectangle and visibility, filtered, written as
// grid rows with their RowFlags, and the frontmost row marked.
//
// The cycle knows the main window only through CaptureHost, so it runs (and is tested) without it.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "common/geometry.h"
#include "capture/record_list.h"

namespace capture {

// RowFlags bits, kept as decimal text in the hidden column 0 of each grid row.
inline constexpr int32_t kRowFrontmost = 1;      // frontmost window under the cursor
inline constexpr int32_t kRowOutsideCursor = 2;  // own rectangle does not contain the cursor
inline constexpr int32_t kRowInvisible = 4;      // the window itself is not visible
inline constexpr int kRowIndentShift = 16;       // bits 16-31: the record's indent

// What the cycle needs of the main window.
class CaptureHost {
  public:
    virtual ~CaptureHost() = default;

    virtual bool IsLive() = 0;  // the window is set up and not being destroyed
    virtual void SetTimerEnabled(bool enabled) = 0;
    virtual uint32_t IdlePeriodMs() = 0;   // at rest, a capture again after this period
    virtual bool FilterUnderCursor() = 0;  // only windows under the cursor
    virtual bool FilterVisible() = 0;      // only visible windows under the cursor
    virtual bool IsPaused() = 0;
    virtual bool IsStayOnTop() = 0;
    virtual std::wstring AppTitle() = 0;
    virtual void SetWindowCaption(const std::wstring& caption) = 0;
    virtual void SetExeLabel(const std::wstring& text) = 0;

    // Around every capture: whatever depends only on the tick is set up once before the first
    // record instead of once per record, and the grid's changes reach the window system as one
    // repaint after the last row. EndCapture runs whenever BeginCapture was called, also when
    // the capture or BeginCapture itself fails part-way, and must not throw.
    virtual void BeginCapture() {}
    virtual void EndCapture() {}

    // The grid: data cells emptied (header row and column 0 keep their texts), row count set to
    // records + 1, row i + 1 written from record i, column 0 read and written back.
    virtual void ClearGridCells() = 0;
    virtual void SetRowCount(int32_t rows) = 0;
    virtual void WriteRecordRow(int32_t index, int32_t flags) = 0;
    virtual std::wstring GetFlagsCell(int32_t row) = 0;
    virtual void SetFlagsCell(int32_t row, const std::wstring& text) = 0;

    // The API-test result line of a window (the API-test window's GetAPITestText), asked for
    // every record when the host provides API tests at all.
    virtual bool ProvidesApiTest() { return true; }
    virtual std::wstring GetAPITestText(HWND hwnd, common::Point pt) = 0;
    // Shows an error in the program's message dialog, captioned with the product name.
    virtual void ReportCaptureError(const std::wstring& message) = 0;
};

class CaptureCycle {
  public:
    explicit CaptureCycle(CaptureHost& host);

    // The timer's tick (`fromTimer` true) or a forced capture (false, after ForceNext). A tick
    // whose cursor cannot be read captures nothing.
    void Tick(bool fromTimer);
    // Sets passTime to 0 and runs the cycle with no sender: a capture at once, also paused.
    void CaptureNow();
    // One capture outside the timer, as a tick with the cursor at `pt` makes it, of the tree of
    // `top`, a top-level window found beforehand (by GetTopWindowUnderPoint, whose listing of
    // the tree `seen` may hand on, or otherwise). The filters and marks look at `pt`.
    void CaptureTree(common::Point pt, HWND top, const Descendants* seen = nullptr);

    const RecordList& List() const { return *records_; }
    // The record of the frontmost window under the cursor in the last capture; -1 when the
    // capture found no window.
    int32_t FrontmostIndex() const { return frontmost_; }
    RecordList& List() { return *records_; }
    common::Point mousePos{-1, -1};
    uint32_t passTime = 0;

    // Releases every record and the list (the main window's destruction).
    void ReleaseRecords() { FreeRecordList(records_); }

    // The callback of EnumChildWindows: adds the record of one descendant; false after an error.
    bool EnumChildWindowProc(HWND hwnd);

  private:
    bool CaptureDue(common::Point pt, bool fromTimer);
    void Capture(common::Point pt);
    void ApplyFilters(common::Point pt);
    void WriteRows(common::Point pt);
    void MarkFrontmost(int32_t index);

    CaptureHost& host_;
    std::unique_ptr<RecordList> records_;
    CursorSampler cursor_;
    TextBudget budget_;  // of the capture under way
    ApiTestTextProvider apiTest_;
    int32_t frontmost_ = -1;
};

}  // namespace capture
