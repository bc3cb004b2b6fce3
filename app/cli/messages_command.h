#pragma once
// `Kelvo --messages`: logs one window's messages (and, with --children, its descendants') and
// streams one line per message, flushed per line, as text or JSON Lines, until the duration,
// the count, Ctrl+C or Ctrl+Break, a closed output, or the window's end.
#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "app/cli/messages_options.h"
#include "app/cli/std_output.h"
#include "capture/messages/message_event.h"
#include "capture/messages/message_names.h"
#include "capture/messages/message_ring.h"

namespace app {

// Runs the message log for the arguments and returns the exit code: 0 after a log (also when
// the output was closed by its reader or the window went away), 1 when no window matches or it
// cannot be logged (one line on `err` says why), 2 for a bad argument (with the usage).
int RunMessagesCommandLine(const std::vector<std::wstring>& args, TextSink& out, TextSink& err);

// One logged message as the command line prints it, without the line end.
struct MessageLine {
    std::wstring className;
    std::wstring realClass;
};
std::string FormatMessageText(const capture::MessageEvent& event, const MessageLine& window);
std::string FormatMessageJson(const capture::MessageEvent& event, const MessageLine& window);

// The lookups behind the names and decoders on this system: registered message names
// (GetClipboardFormatNameW) and real window classes (RealGetWindowClassW).
const capture::RegisteredNameLookup& RegisteredNames();
const capture::WindowClassLookup& RealClasses();

// The message numbers the hook library may drop for a log of `target`: those hidden for every
// class that can be in the log (the control classes, the target's and, with `children`, its
// descendants' classes).
capture::MessageFilter RingFilter(const std::array<bool, capture::kMessageGroupCount>& hiddenGroups,
                                  bool children, HWND target);
// The message numbers hidden for every one of these real classes (none when no group is hidden).
capture::MessageFilter FilterForClasses(
    const std::array<bool, capture::kMessageGroupCount>& hiddenGroups,
    const std::vector<std::wstring>& classes);

}  // namespace app
