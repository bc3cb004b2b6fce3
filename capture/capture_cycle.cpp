#include "capture/capture_cycle.h"

#include <cstdlib>

#include "common/checked.h"
#include "common/errors.h"
#include "common/text.h"
#include "winsys/winsys.h"

namespace capture {

CaptureCycle::CaptureCycle(CaptureHost& host)
    : host_(host),
      picture_(std::make_shared<Picture>()),
      apiTest_(host.ProvidesApiTest() ? ApiTestTextProvider([this](HWND hwnd, common::Point pt) {
          return host_.GetApiTestText(hwnd, pt);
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
    if (!host_.IsLive()) return;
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
    auto picture = std::make_shared<Picture>();
    // The picture made so far is published on every path, before the host's EndCapture: a
    // capture that fails part-way shows what it read, as the records gathered before the error.
    struct Publish {
        CaptureCycle& cycle;
        std::shared_ptr<Picture>& picture;
        ~Publish() {
            picture->marks.resize(picture->records.size());  // a row without its marks has none
            cycle.picture_ = std::move(picture);
            cycle.host_.EndCapture();
        }
    } publish{*this, picture};
    host_.BeginCapture();
    mousePos = pt;
    cursor_.SetFallback(pt);
    budget_ = TextBudget();
    picture->point = pt;
    picture->top = top;

    if (top && seen && seen->top == top) {
        // The search has just listed this tree: the same windows in the same order, less those
        // gone since, as a second enumeration would give them.
        for (HWND h : seen->windows) {
            if (!winsys::Current().IsWindow(h)) continue;
            if (!AddChild(*picture, h)) break;
        }
    } else {
        winsys::Current().EnumChildWindows(
            top, [this, &picture](HWND hwnd) { return AddChild(*picture, hwnd); });
    }
    AddWindowRecord(top, picture->records, apiTest_, &cursor_, &budget_);

    ApplyFilters(*picture, pt);
    picture->exePath = GetWindowExeName(top);
    SetRowMarks(*picture, pt);
    passTime = winsys::Current().GetTickCount();
}

bool CaptureCycle::AddChild(Picture& picture, HWND hwnd) {
    RecordList& records = picture.records;
    auto record = std::make_unique<WindowRecord>();
    try {
        record->indent = 2;
        record->hwnd = hwnd;
        const int32_t k = IndexOfWindow(winsys::Current().GetAncestor(hwnd, GA_PARENT), records);
        if (k >= 0) record->indent = common::checked::Add(records[k].indent, 1);
        FillWindowRecord(*record, apiTest_, &cursor_, &budget_);
        InheritFromParent(*record, k >= 0 ? &records[k] : nullptr);
        records.Append(std::move(record));
        return true;
    } catch (...) {
        // One window's error is reported once; its record goes, and the enumeration ends with
        // the records gathered so far.
        record.reset();
        try {
            const std::wstring message = common::CurrentExceptionMessage();
            picture.errors.push_back(message);
            host_.ReportCaptureError(message);
        } catch (...) {
        }
        return false;
    }
}

void CaptureCycle::ApplyFilters(Picture& picture, common::Point pt) {
    const bool visibleOnly = host_.FilterVisible();
    if (!host_.FilterUnderCursor() && !visibleOnly) return;
    RecordList& records = picture.records;
    for (size_t i = records.size(); i-- > 0;) {
        const WindowRecord& r = records[i];
        if (!r.clippedRect.Contains(pt) || (visibleOnly && !r.visibleInTree)) records.RemoveAt(i);
    }
}

// Gives every row its marks, and chooses the frontmost window: the deepest qualifying (visible
// through its ancestors, under the cursor) window on the first qualifying branch.
void CaptureCycle::SetRowMarks(Picture& picture, common::Point pt) {
    const RecordList& records = picture.records;
    picture.marks.assign(records.size(), RowMarks{});
    int32_t candidate = -1;
    bool decided = false;
    const auto count = common::checked::Cast<int32_t>(records.size());
    for (int32_t i = 0; i < count; ++i) {
        const WindowRecord& r = records[static_cast<size_t>(i)];
        RowMarks& marks = picture.marks[static_cast<size_t>(i)];
        // A record without a window (none under the cursor) is an empty row without marks.
        if (r.hwnd) {
            marks.indent = r.indent;
            marks.invisible = !r.visible;
            marks.outsideCursor = !r.screenRect.Contains(pt);
        }
        if (!decided && r.visibleInTree && r.clippedRect.Contains(pt)) {
            if (candidate < 0 || r.indent > records[static_cast<size_t>(candidate)].indent) {
                candidate = i;
            } else {
                decided = true;
            }
        }
    }
    if (count == 0) return;
    picture.frontmost = candidate >= 0 ? candidate : 0;
    picture.marks[static_cast<size_t>(picture.frontmost)].frontmost = true;
}

}  // namespace capture
