#pragma once
// The change an action word names, as the command line gives it: show, hide, enable, disable,
// topmost, notopmost, front, minimize, maximize, restore, close, text=TEXT, bounds=X,Y,W,H,
// style=ITEMS and exstyle=ITEMS (see style_edit.h). Style names are read against the window's
// real class, so a style action is read in two steps: its form here, its names once the window
// is known.
#include <windows.h>

#include <string>
#include <string_view>

#include "capture/window_change/window_change.h"

namespace capture {

struct ChangeAction {
    WindowChange change;
    std::wstring styleItems;  // style= and exstyle=: the items, read by ResolveStyleAction
};

// Reads the action's form; returns what is wrong with it, empty when it is good.
[[nodiscard]] std::wstring ParseChangeAction(std::wstring_view text, ChangeAction& action);

// Reads a style action's items against the tables of the window's real class (WS_ and the
// class's own names for style=, WS_EX_ for exstyle=) into its change; returns what is wrong.
[[nodiscard]] std::wstring ResolveStyleAction(ChangeAction& action, std::wstring_view realClass);

}  // namespace capture
