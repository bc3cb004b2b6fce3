#pragma once
// The messages window's share of `tools/bench messages` (messages_window_bench.cpp).
#include <windows.h>

namespace bench {

struct MessagesWindowFigures {
    bool keptUp = false;        // every message of the flood is a line, none dropped
    long long sent = 0;         // messages the target sent itself during the flood
    long long lines = 0;        // lines the window added for them
    long long dropped = 0;      // records the ring had no room for
    double keyMs = 0;           // the longest answer of the window thread during the flood
    double mbPer100kLines = 0;  // the process's memory growth per 100,000 lines held
    double mbMillionLines = 0;  // the process's whole memory with 1,000,000 lines held
};

// The main window and the messages window of this process over the fixture's window `target`:
// the target floods itself with messages for `floodMs` while the window logs it and another
// thread asks the window thread for an answer every 20 ms; then 1,000,000 lines are fed in.
MessagesWindowFigures RunMessagesWindowBench(HWND target, DWORD floodMs);

}  // namespace bench
