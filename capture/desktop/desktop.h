#pragma once
// Every window of the desktop, grouped by the process that owns it: the top-level windows in Z
// order, hidden ones included, each followed by its whole child tree when that was read. The
// window list and `Kelvo --list` read it; a search matches its entries (window_query.h). Reading
// it sends no message unless fast text is off, and works on any thread.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "capture/desktop/window_query.h"
#include "capture/window_facts.h"

namespace capture {

// What can be read of one process; every field but the ID may stay unknown.
struct ProcessFacts {
    DWORD pid = 0;
    std::wstring exePath;          // full path; empty when it cannot be read
    std::wstring exeName;          // its file part, "notepad.exe"; empty when unknown
    int32_t bitness = 0;           // 32 or 64; 0 when unknown
    std::optional<bool> elevated;  // empty when the token cannot be read
    bool own = false;              // the tool's own process
};

// One window of the desktop.
struct DesktopEntry {
    WindowRecord record;  // indent 0 for a top-level window, 2 for its children, then parent + 1
    int32_t parent = -1;  // index of the parent entry; -1 for a top-level window
    size_t process = 0;   // index into Desktop::processes
    DWORD tid = 0;
    DWORD style = 0;    // GWL_STYLE
    DWORD exStyle = 0;  // GWL_EXSTYLE
};

struct Desktop {
    std::vector<ProcessFacts> processes;  // in the order their first window comes in Z order
    std::vector<DesktopEntry> entries;    // top-level windows in Z order, each with its tree
};

struct DesktopReadOptions {
    bool children = false;  // read every top-level window's whole child tree
    bool hidden = true;     // include windows that are not visible
    bool fastText = true;   // read the plain window text only, sending no message
};

Desktop ReadDesktop(const DesktopReadOptions& options);

// The whole child tree of one top-level window, in tree order, as entries of `desktop` whose
// parent indices count from `firstIndex` (where they will be inserted); empty when the window is
// gone.
std::vector<DesktopEntry> ReadChildTree(HWND top, size_t firstIndex, size_t process,
                                        const DesktopReadOptions& options);

// The fields a query reads of one entry: views into `desktop`, valid while it is unchanged.
WindowFields FieldsOf(const Desktop& desktop, size_t entry);

// The indices of an entry's ancestors, the top-level window first, then the entry itself.
std::vector<size_t> AncestorPath(const Desktop& desktop, size_t entry);

}  // namespace capture
