#include "capture/capture_cycle.h"

#include <cstdlib>

#include "common/checked.h"
#include "common/errors.h"
#include "common/text.h"
#include "winsys/winsys.h"

CaptureCycle::CaptureCycle(CaptureHost& host)
    : host_(host),
      FList(std::make_unique<RecordList>()),
      apiTest_(host.ProvidesApiTest() ? ApiTestTextProvider([this](HWND h, TPoint pt) {
          return host_.GetAPITestText(h, pt);
      })
                                      : ApiTestTextProvider()) {}

void CaptureCycle::CaptureNow() {
    FiPassTime = 0;
    TimerTimer(false);
}

void CaptureCycle::TimerTimer(bool fromTimer) {
    if (!host_.IsLive() || !FList) return;
    host_.SetTimerEnabled(false);
    const TPoint pt = GetMousePos();
    if (CaptureDue(pt, fromTimer)) Capture(pt);
    if (!host_.IsPaused()) host_.SetTimerEnabled(true);
}

// At rest the picture is refreshed about once a second; a moving cursor, a forced call or the
// first tick captures at once. The tick difference is taken modulo 2^32 and read as signed, so
// a wrap of the counter does no harm.
bool CaptureCycle::CaptureDue(TPoint pt, bool fromTimer) {
    if (!(pt == FptMousePos) || FiPassTime == 0 || !fromTimer) return true;
    const auto delta = static_cast<int32_t>(winsys::Current().GetTickCount() - FiPassTime);
    const int64_t elapsed = std::llabs(static_cast<int64_t>(delta));
    return elapsed > static_cast<int64_t>(host_.IdlePeriodMs());
}

void CaptureCycle::Capture(TPoint pt) {
    winsys::LibraryHold hold(winsys::Current());
    TDescendants seen;
    const HWND top = GetTopWindowUnderPoint(pt, &seen);
    CaptureTree(pt, top, &seen);
}

void CaptureCycle::CaptureTree(TPoint pt, HWND top, const TDescendants* seen) {
    winsys::LibraryHold hold(winsys::Current());
    struct EndCapture {
        CaptureHost& host;
        ~EndCapture() { host.EndCapture(); }
    } end{host_};
    host_.BeginCapture();
    ClearRecordList(*FList);
    host_.ClearGridCells();
    FptMousePos = pt;
    host_.SetWindowCaption(FormatW(host_.IsStayOnTop() ? L"↑%ls (%d,%d)" : L"%ls (%d,%d)",
                                   host_.AppTitle().c_str(), pt.X, pt.Y));

    if (top && seen && seen->hTop == top) {
        // The search has just listed this tree: the same windows in the same order, less those
        // gone since, as a second enumeration would give them.
        for (HWND h : seen->windows) {
            if (!winsys::Current().IsWindow(h)) continue;
            if (!EnumChildWindowProc(h)) break;
        }
    } else {
        winsys::Current().EnumChildWindows(top, [this](HWND h) { return EnumChildWindowProc(h); });
    }
    AddWindowRecord(top, *FList, apiTest_, &cursor_);

    ApplyFilters(pt);
    host_.SetRowCount(checked::Add(checked::Cast<int32_t>(FList->size()), 1));
    host_.SetExeLabel(GetWindowExeName(top));
    WriteRows(pt);
    FiPassTime = winsys::Current().GetTickCount();
}

bool CaptureCycle::EnumChildWindowProc(HWND hWindow) {
    auto record = std::make_unique<T_Kelvo>();
    try {
        record->iIndent = 2;
        record->hHandle = hWindow;
        const int32_t k = IndexOfWindow(winsys::Current().GetAncestor(hWindow, GA_PARENT), *FList);
        if (k >= 0) record->iIndent = checked::Add((*FList)[k].iIndent, 1);
        FillWindowRecord(*record, apiTest_, &cursor_);
        if (k >= 0) {
            const T_Kelvo& parent = (*FList)[k];
            record->rcInheritRect = IntersectRects(record->rcBoundsRect, parent.rcInheritRect);
            record->bInheritVisible = record->bVisible && parent.bInheritVisible;
        } else {
            record->rcInheritRect = record->rcBoundsRect;
            record->bInheritVisible = record->bVisible;
        }
        FList->Append(std::move(record));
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

void CaptureCycle::ApplyFilters(TPoint pt) {
    const bool visibleOnly = host_.FilterVisible();
    if (!host_.FilterPtInRect() && !visibleOnly) return;
    for (size_t i = FList->size(); i-- > 0;) {
        const T_Kelvo& r = (*FList)[i];
        if (!r.rcInheritRect.Contains(pt) || (visibleOnly && !r.bInheritVisible))
            FList->RemoveAt(i);
    }
}

// Writes every row with its marks, and chooses the frontmost window: the deepest qualifying
// (visible through its ancestors, under the cursor) window on the first qualifying branch.
void CaptureCycle::WriteRows(TPoint pt) {
    int32_t candidate = -1;
    bool decided = false;
    const auto count = checked::Cast<int32_t>(FList->size());
    for (int32_t i = 0; i < count; ++i) {
        const T_Kelvo& r = (*FList)[i];
        int32_t flags = checked::Mul(r.iIndent, int32_t{1} << kRowIndentShift);
        if (!r.bVisible) flags |= kRowInvisible;
        if (!r.rcBoundsRect.Contains(pt)) flags |= kRowOutsideCursor;
        if (!decided && r.bInheritVisible && r.rcInheritRect.Contains(pt)) {
            if (candidate < 0 || r.iIndent > (*FList)[candidate].iIndent) {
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
    const int32_t row = checked::Add(index, 1);
    const int64_t flags = TextToInt64(host_.GetFlagsCell(row)) | kRowFrontmost;
    host_.SetFlagsCell(row, std::to_wstring(flags));
}
