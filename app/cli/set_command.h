#pragma once
// `Kelvo --set (--hwnd H | --at X,Y | --title T) ACTION`: one change to one window, then exit.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "app/cli/option_scan.h"
#include "app/cli/std_output.h"
#include "capture/window_change/change_action.h"

namespace app {

// Exactly one of the target's options names the window.
struct SetOptions : WindowTarget {
    bool help = false;
    std::optional<capture::ChangeAction> action;
};

using SetArguments = ParsedArguments<SetOptions>;

// Reads the arguments after the program name: the window and the action's form (a style
// action's names are read once the window is known).
SetArguments ParseSetArguments(const std::vector<std::wstring>& args);

// The usage text, lines ending with CR LF.
std::wstring SetUsage();

// Does the change and returns the exit code: 0 done; 1 no such window, or the system or the
// tool refused (one line on `err` with the reason); 2 a bad argument (with the usage).
int RunSetCommand(const std::vector<std::wstring>& args, TextSink& out, TextSink& err);

}  // namespace app
