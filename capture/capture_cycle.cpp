#include "capture/capture_cycle.h"

#include <cstdlib>

#include "common/checked.h"
#include "common/errors.h"
#include "common/text.h"
#include "winsys/winsys.h"

namespace capture {

CaptureCycle::CaptureCycle(CaptureHost& host)
    : host_(host),
      records_(std::make_unique<RecordList>()),
      apiTest_(host.ProvidesApiTest() ? ApiTestTextProvider([this](HWND h, common::Point pt) {
          return host_.GetAPITestText(h, pt);
      })
                                      : ApiTestTextProvider()) {}

void CaptureCycle::CaptureNow() {
    passTime = 0;
    Tick(false);
}

namespace {

// The timer is off while a capture runs and on again afterwards unless capture is paused, on
// every path: a capture that fails still leaves the view live.
class TimerPause {
  public:
    explicit TimerPause(CaptureHost& host) : host_(host) { host_.SetTimerEnabled(false); }
    ~TimerPause() {
        try {
            if (host_.IsLive() && !host_.IsPaused()) host_.SetTimerEnabled(true);
        } catch (...) {
        }
    }
    TimerPause(const TimerPause&) = delete;
    TimerPause& operator=(const TimerPause&) = delete;

  private:
    CaptureHost& host_;
};

}  // namespace

void CaptureCycle::Tick(bool fromTimer) {
    if (!host_.IsLive() || !records_) return;
    TimerPause pause(host_);
    // A cursor that cannot be read (a locked workstation, another desktop) is no point to
    // capture at: the picture stays as it is until a tick can read it.
    common::Point pt;
    if (!GetMousePos(pt)) return;
    if (CaptureDue(pt, fromTimer)) Capture(pt);
}

// At rest the picture is refreshed about once a second; a moving cursor, a forced call or the
// first tick captures at once. The tick difference is taken modulo 2^32 and read as signed, so
// a wrap of the counter does no harm.
bool CaptureCycle::CaptureDue(common::Point pt, bool fromTimer) {
    if (!(pt == mousePos) || passTime == 0 || !fromTimer) return true;
    const auto delta = static_cast<int32_t>(winsys::Current().GetTickCount() - passTime);
    const int64_t elapsed = std::llabs(static_cast<int64_t>(delta));
    return elapsed > static_cast<int64_t>(host_.IdlePeriodMs());
}

void CaptureCycle::Capture(common::Point pt) {
    winsys::LibraryHold hold(winsys::Current());
    Descendants seen;
    const HWND top = GetTopWindowUnderPoint(pt, &seen);
    CaptureTree(pt, top, &seen);
}

void CaptureCycle::CaptureTree(common::Point pt, HWND top, const Descendants* seen) {
    winsys::LibraryHold hold(winsys::Current());
    struct EndCapture {
        CaptureHost& host;
        ~EndCapture() { host.EndCapture(); }
    } end{host_};
    host_.BeginCapture();
    ClearRecordList(*records_);
    frontmost_ = -1;
    host_.ClearGridCells();
    mousePos = pt;
    cursor_.SetFallback(pt);
    budget_ = TextBudget();
    host_.SetWindowCaption(common::FormatW(host_.IsStayOnTop() ? L"↑%ls (%d,%d)" : L"%ls (%d,%d)",
                                           host_.AppTitle().c_str(), pt.x, pt.y));

    if (top && seen && seen->top == top) {
        // The search has just listed this tree: the same windows in the same order, less those
        // gone since, as a second enumeration would give them.
        for (HWND h : seen->windows) {
            if (!winsys::Current().IsWindow(h)) continue;
            if (!EnumChildWindowProc(h)) break;
        }
    } else {
        winsys::Current().EnumChildWindows(top, [this](HWND h) { return EnumChildWindowProc(h); });
    }
    AddWindowRecord(top, *records_, apiTest_, &cursor_, &budget_);

    ApplyFilters(pt);
    host_.SetRowCount(common::checked::Add(common::checked::Cast<int32_t>(records_->size()), 1));
    host_.SetExeLabel(GetWindowExeName(top));
    WriteRows(pt);
    passTime = winsys::Current().GetTickCount();
}

bool CaptureCycle::EnumChildWindowProc(HWND hwnd) {
    auto record = std::make_unique<WindowRecord>();
    try {
        record->indent = 2;
        record->hwnd = hwnd;
        const int32_t k = IndexOfWindow(winsys::Current().GetAncestor(hwnd, GA_PARENT), *records_);
        if (k >= 0) record->indent = common::checked::Add((*records_)[k].indent, 1);
        FillWindowRecord(*record, apiTest_, &cursor_, &budget_);
        if (k >= 0) {
            const WindowRecord& parent = (*records_)[k];
            record->clippedRect = common::IntersectRects(record->screenRect, parent.clippedRect);
            record->visibleInTree = record->visible && parent.visibleInTree;
        } else {
            record->clippedRect = record->screenRect;
            record->visibleInTree = record->visible;
        }
        records_->Append(std::move(record));
        return true;
    } catch (...) {
        // One window's error is reported once; its record goes, and the enumeration ends with
        // the records gathered so far.
        record.reset();
        try {
            host_.ReportCaptureError(common::CurrentExceptionMessage());
        } catch (...) {
        }
        return false;
    }
}

void CaptureCycle::ApplyFilters(common::Point pt) {
    const bool visibleOnly = host_.FilterVisible();
    if (!host_.FilterUnderCursor() && !visibleOnly) return;
    for (size_t i = records_->size(); i-- > 0;) {
        const WindowRecord& r = (*records_)[i];
        if (!r.clippedRect.Contains(pt) || (visibleOnly && !r.visibleInTree)) records_->RemoveAt(i);
    }
}

// Writes every row with its marks, and chooses the frontmost window: the deepest qualifying
// (visible through its ancestors, under the cursor) window on the first qualifying branch.
void CaptureCycle::WriteRows(common::Point pt) {
    int32_t candidate = -1;
    bool decided = false;
    const auto count = common::checked::Cast<int32_t>(records_->size());
    for (int32_t i = 0; i < count; ++i) {
        const WindowRecord& r = (*records_)[i];
        int32_t flags = common::checked::Mul(r.indent, int32_t{1} << kRowIndentShift);
        if (!r.visible) flags |= kRowInvisible;
        if (!r.screenRect.Contains(pt)) flags |= kRowOutsideCursor;
        if (!decided && r.visibleInTree && r.clippedRect.Contains(pt)) {
            if (candidate < 0 || r.indent > (*records_)[candidate].indent) {
                candidate = i;
            } else {
                MarkFrontmost(candidate);
                decided = true;
            }
        }
        host_.WriteRecordRow(i, flags);
    }
    if (count == 0) return;
    if (!decided) MarkFrontmost(candidate >= 0 ? candidate : 0);
}

void CaptureCycle::MarkFrontmost(int32_t index) {
    frontmost_ = index;
    const int32_t row = common::checked::Add(index, 1);
    const int64_t flags = common::TextToInt64(host_.GetFlagsCell(row)) | kRowFrontmost;
    host_.SetFlagsCell(row, std::to_wstring(flags));
}

}  // namespace capture
