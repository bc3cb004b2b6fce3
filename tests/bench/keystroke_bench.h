#pragma once
// The window list's window thread while a search runs: the longest time one message keeps it busy.
#include <string>

namespace bench {

struct KeystrokeFigures {
    double longestMs = 0;  // the longest dispatch of one message while typing and until settled
    double settledMs = 0;  // from the last key to the list showing that query's result
    size_t matches = 0;
    size_t windows = 0;
};

// Opens the window list (reading the desktop), then types `query` into its search box a character
// at a time, `gapMs` apart, as a user does, and times every message the window thread handles
// until the list shows the whole query's result.
KeystrokeFigures TypeIntoWindowList(const std::wstring& query, int gapMs);

}  // namespace bench
