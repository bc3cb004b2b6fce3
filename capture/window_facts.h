#pragma once
// The record of one window and the queries that fill it, all through the window-system layer
// (winsys::Current()), so the same code reads the real window manager and the test fake.
// Every query reports failure through its result: an empty text, zero values, false.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "capture/text_receiver.h"
#include "common/geometry.h"
#include "common/window_classes.h"

namespace capture {

// Everything the tool shows about one window.
struct WindowRecord {
    int32_t indent = 0;  // depth marker: 0 top-level, 2 its children, then parent + 1
    HWND hwnd = nullptr;
    std::wstring className;
    std::wstring realClassName;  // RealGetWindowClass: what the change marks match by
    std::wstring text;
    common::Bounds windowBounds;  // position in the parent's client area, window rectangle's size
    common::Rect screenRect;      // screen rectangle (extended frame bounds under composition)
    common::Rect clientRect;      // client rectangle, Left and Top 0
    common::Point clientOrigin;   // screen position of the client area's top-left corner
    int32_t controlId = 0;
    bool unicode = false;
    bool visible = false;
    bool enabled = false;
    std::wstring apiTest;
    common::Rect clippedRect;  // own rectangle cut by every ancestor's below the top level
    bool visibleInTree = false;
};

// Gives the API-test result line for a window and the cursor position.
using ApiTestTextProvider = std::function<std::wstring(HWND, common::Point)>;

// How records are filled, shared by every capture of the process.
struct CaptureOptions {
    // Fast text: only the plain window text is read, no messages are sent. True at start.
    bool fastText = true;
    // The text one capture keeps, in UTF-16 units over every window text and API-test text:
    // 16 Mi units, 32 MiB (the grid and the change marks hold copies). Each text is bounded on
    // its own (kMaxTextLength); this bounds a thousand windows that each answer with that bound.
    size_t textBudget = size_t{16} << 20;
};
CaptureOptions& Options() noexcept;

// Ends a text cut short by the capture's text budget.
inline constexpr const wchar_t* kCutMark = L"…(省略)";

// What is left of one capture's text budget. Texts are kept whole while they fit; the first
// that does not is cut to what is left and marked, and every later one that is not empty is
// marked only.
class TextBudget {
  public:
    explicit TextBudget(size_t units = Options().textBudget) noexcept : left_(units) {}
    [[nodiscard]] std::wstring Take(std::wstring text);
    [[nodiscard]] bool Exhausted() const noexcept { return exhausted_; }
    [[nodiscard]] size_t Left() const noexcept { return left_; }

  private:
    size_t left_;
    bool exhausted_ = false;
};

// Reads the cursor for the API test of each record. Records filled within one tick of the system
// clock (10 to 16 ms) share one reading: the physical cursor query is a round trip to the display
// server on some systems (hundreds of microseconds under Wine), and a capture of thousands of
// windows would otherwise spend seconds on it, while a reading younger than one tick is as
// fresh as the clock can tell. When the cursor cannot be read, the last reading stands, or
// before any the point the capture is taken at (SetFallback), never a made-up (0,0).
class CursorSampler {
  public:
    common::Point Read();
    void SetFallback(common::Point pt) { fallback_ = pt; }

  private:
    bool valid_ = false;
    DWORD tick_ = 0;
    common::Point pt_{};
    common::Point fallback_{};
};

// Fills every fact of a record whose hwnd is set, leaving indent and the inherited fields
// alone. A handle that is no window leaves the record as it is. `apiTest` (when set) gives
// apiTest for the handle and a fresh cursor sample (from `cursor` when given).
// The texts (window text and API test) are charged to `budget` when given.
void FillWindowRecord(WindowRecord& record, const ApiTestTextProvider& apiTest,
                      CursorSampler* cursor = nullptr, TextBudget* budget = nullptr);
// The same without the API test, the text read with fast text as given rather than as the
// program's switch says, so that a reader on another thread never touches the switch. With
// `captionOnly` the text is the caption alone (ReadCaption): for a window of this process on
// another thread, which GetWindowText would ask by a message without a bound (a reader on a
// worker thread would wait for ever on a window thread that waits for it), and a bounded message
// would still be answered after its time-out, into a text buffer that is gone by then.
void FillWindowFacts(WindowRecord& record, bool fastText, TextBudget* budget = nullptr,
                     bool captionOnly = false);
// Gives a filled record its own rectangle cut by its parent's clipped one and its visibility
// through its ancestors; without a parent (a top-level window, or one whose parent is not
// listed) its own rectangle and visibility.
void InheritFromParent(WindowRecord& record, const WindowRecord* parent);

// The cursor in screen coordinates: GetPhysicalCursorPos when the system has it and it answers,
// else GetCursorPos. False when neither can read it (a locked workstation, another desktop),
// with GetLastError's code set and `point` as it was: a capture skips that tick, the command
// line fails.
[[nodiscard]] bool GetMousePos(common::Point& point);
// The same, with (0,0) for a cursor that cannot be read: only where any point will do, to choose
// the monitor or DPI a dialog opens on.
common::Point GetMousePos();

// The system directory with a trailing backslash; empty when it cannot be read.
std::wstring GetSystemFolder();

std::wstring GetWindowClassName(HWND hwnd);
// RealGetWindowClass; empty when it fails.
std::wstring GetRealWindowClassName(HWND hwnd);

// The window text; with fast false also asked by message (text length, then list-box and
// combo-box items) from windows whose plain text is empty. Every message is bounded to 500 ms.
// At most `limit` (at least 1) characters of the window text are asked for; a list-box or
// combo-box item comes whole.
std::wstring ReadWindowText(HWND hwnd, bool fast, size_t limit = kMaxTextLength);
// The caption as the window manager keeps it (InternalGetWindowText), at most `limit` (at least
// 1) characters, asking the window nothing.
std::wstring ReadCaption(HWND hwnd, size_t limit = kMaxTextLength);

common::Bounds GetWindowBounds(HWND hwnd);
common::Rect GetWindowFrameRect(HWND hwnd);
bool IsDwmEnabled();
common::Rect GetWindowClientRect(HWND hwnd);
common::Point GetWindowClientOrigin(HWND hwnd);

// Full path of the executable of the process that owns the window; empty when the process
// cannot be opened or the path not read whole. Asked with the least rights first
// (QueryFullProcessImageNameW), so that an elevated process's path shows too.
std::wstring GetWindowExeName(HWND hwnd);

// State of the search for the window under a point.
struct WindowSearch {
    HWND found = nullptr;
    common::Point point;
};

// The descendants of a top-level window as one enumeration reported them, in its order. The
// search for the window under a point enumerates the whole tree of the window it finds; a capture
// of the same window replays the list instead of asking the system for every window again.
struct Descendants {
    HWND top = nullptr;
    std::vector<HWND> windows;
};

// Keeps one window of the program out of the search for the window under a point, for the
// object's life, as if it were not on the screen: a frame that the program draws over another
// window to show where it is must never become the window under the cursor, so that a capture
// shows the same with the frame as without it. Windows are told apart by their handles alone,
// which costs nothing beside the search's own queries (no class name is asked). For the
// user-interface thread, like the search itself.
class SearchSkip {
  public:
    explicit SearchSkip(HWND hwnd);
    ~SearchSkip();
    SearchSkip(const SearchSkip&) = delete;
    SearchSkip& operator=(const SearchSkip&) = delete;

  private:
    HWND hwnd_;
};

// Whether a SearchSkip keeps this window out of the search now.
bool IsSkippedBySearch(HWND hwnd);

// The class of the highlight frame's edge windows (ui::FrameEdgeWindow). The search for the
// window under a point passes over top-level windows of this class of any process: another
// copy of the tool, or the command line, must never find a running copy's frame.
inline constexpr const wchar_t* kHighlightFrameClass = common::kHighlightFrameClass;
bool IsHighlightFrame(HWND hwnd);

// The steps of the search; the top-level step passes over the windows kept out of it and over
// highlight frames.
bool SearchTopWindowProc(HWND hwnd, WindowSearch& search, Descendants* descendants = nullptr);
bool SearchChildWindowProc(HWND hwnd, WindowSearch& search);

// The window under a screen point, preferring a layered click-through window that is not fully
// transparent over the window beneath it, which WindowFromPoint would give. Windows kept out of
// the search by a SearchSkip are never the answer. `descendants`, when given, receives the tree
// of the top-level window the search went into.
HWND GetWindowUnderPoint(common::Point point, Descendants* descendants = nullptr);
HWND GetTopWindowUnderPoint(common::Point point, Descendants* descendants = nullptr);

}  // namespace capture
