#pragma once
// A real window of this thread whose length answer and text differ: it announces one length for
// its text and then writes a text of another length, with its NUL, into whatever buffer the text
// message or call brings, ignoring any size that comes with it. As a window procedure of this
// process it writes into the caller's buffer itself, as the system does when it copies the reply
// of another process's window whose item changed between the two messages.
#include <windows.h>

#include <string>

#include "common/handles.h"

namespace testing_support {

// Which pair of messages lies; every other text query answers 0 (no text, no item).
enum class LyingPair {
    WindowText,  // WM_GETTEXTLENGTH / WM_GETTEXT, and so GetWindowTextLength / GetWindowText
    ListItem,    // LB_GETTEXTLEN / LB_GETTEXT of item 0
    ComboItem,   // CB_GETLBTEXTLEN / CB_GETLBTEXT of item 0
};

struct LyingAnswers {
    LyingPair pair = LyingPair::ListItem;
    int announced = 0;  // the length answer
    std::wstring text;  // what the text message writes
};

// A child window of `parent` answering as described; the answers live as long as the window.
common::UniqueWindow CreateLyingWindow(HWND parent, const LyingAnswers& answers);

}  // namespace testing_support
