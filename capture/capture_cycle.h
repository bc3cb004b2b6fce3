#pragma once
// The capture cycle: on each timer tick it samples the cursor, decides whether a capture is due,
// and if so makes a new picture of the top-level window under the cursor: one record per window
// of its tree, in tree order, with depth, inherited rectangle and visibility, filtered, each with
// its row marks, and the frontmost window chosen.
//
// The picture is built aside and published whole when the capture ends, so that whatever runs
// while the capture waits for another program (a paint, a command) sees the last whole picture.
// The cycle knows its host only through CaptureHost, so it runs (and is tested) without a window.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "capture/picture.h"
#include "capture/record_list.h"
#include "common/geometry.h"

namespace capture {

// What a capture asks of its host.
class CaptureHost {
  public:
    virtual ~CaptureHost() = default;

    virtual bool IsLive() = 0;  // the host is set up and not being destroyed
    virtual void SetTimerEnabled(bool enabled) = 0;
    virtual uint32_t IdlePeriodMs() = 0;   // at rest, a capture again after this period
    virtual bool FilterUnderCursor() = 0;  // only windows under the cursor
    virtual bool FilterVisible() = 0;      // only visible windows under the cursor
    virtual bool IsPaused() = 0;

    // Around every capture: whatever depends only on the tick is set up once before the first
    // record instead of once per record. EndCapture runs whenever BeginCapture was called, also
    // when the capture or BeginCapture itself fails part-way, after the picture made so far is
    // published, and must not throw.
    virtual void BeginCapture() {}
    virtual void EndCapture() {}

    // The API-test result line of a window, asked for every record when the host provides API
    // tests at all.
    virtual bool ProvidesApiTest() { return true; }
    virtual std::wstring GetApiTestText(HWND hwnd, common::Point pt) = 0;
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

    // The last whole picture; it stays valid until the next capture publishes another, and a
    // holder of the shared pointer keeps it longer.
    const Picture& Current() const { return *picture_; }
    std::shared_ptr<const Picture> Shared() const { return picture_; }
    const RecordList& List() const { return picture_->records; }
    common::Point mousePos{-1, -1};
    uint32_t passTime = 0;

    // Releases every record (the main window's destruction).
    void ReleaseRecords() { picture_ = std::make_shared<Picture>(); }

  private:
    bool CaptureDue(common::Point pt, bool fromTimer);
    void Capture(common::Point pt);
    // The callback of EnumChildWindows: adds the record of one descendant; false after an error.
    bool AddChild(Picture& picture, HWND hwnd);
    void ApplyFilters(Picture& picture, common::Point pt);
    void SetRowMarks(Picture& picture, common::Point pt);

    CaptureHost& host_;
    std::shared_ptr<const Picture> picture_;
    CursorSampler cursor_;
    TextBudget budget_;  // of the capture under way
    ApiTestTextProvider apiTest_;
};

}  // namespace capture
