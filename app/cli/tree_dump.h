#pragma once
// The tree dump of the command line: one capture by the same capture cycle as the main window,
// through a capture host that keeps the rows as texts instead of a grid, printed as the lines
// that F2 copies or as one JSON document. It creates no window, reads and writes no settings
// and leaves the clipboard alone.
#include <windows.h>

#include <string>
#include <vector>

#include "app/cli/tree_options.h"

namespace app {

struct TreeDump {
    int exitCode = 0;    // 0 printed, 1 no window matches or the cursor cannot be read
    std::string output;  // UTF-8, no byte order mark
    // What went wrong, one line each: why no window matches, or beside a printed tree, the
    // error that ended the reading of its windows early.
    std::vector<std::wstring> errors;
};

TreeDump DumpTree(const TreeOptions& options);

// The first visible top-level window, in Z order, whose title contains `text`; the console of
// this process is passed over: its window, and a window whose title is `consoleTitle` (a
// terminal's window shows its console's title). Null when there is none.
HWND FindTopWindowByTitle(const std::wstring& text, const std::wstring& consoleTitle);

// The title of this process's console; empty without one.
std::wstring OwnConsoleTitle();

}  // namespace app
