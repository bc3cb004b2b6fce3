#pragma once
// `Kelvo --list [--find QUERY] [--hidden] [--format text|json]`: the top-level windows of the
// desktop grouped by the process that owns them; with --find, every window anywhere (the child
// trees of every top-level window searched) that the query matches, each under the path of its
// ancestors. Without --hidden, windows that are not visible are left out.
#include <optional>
#include <string>
#include <vector>

#include "app/cli/option_scan.h"
#include "app/cli/std_output.h"
#include "capture/desktop/desktop.h"
#include "capture/desktop/window_query.h"

namespace app {

enum class ListFormat { Text, Json };

struct ListOptions : WindowTarget {
    bool help = false;
    std::optional<capture::WindowQuery> query;  // --find
    bool hidden = false;
    ListFormat format = ListFormat::Text;
};

using ListArguments = ParsedArguments<ListOptions>;

// Reads the arguments after the program name; a query that does not parse is a bad argument,
// said with where it is wrong ("bad query for --find at character 7: ...").
ListArguments ParseListArguments(const std::vector<std::wstring>& args);

// The usage text, lines ending with CR LF.
std::wstring ListUsage();

// What a search passes over: the console this command line runs in, whose title shows the query
// itself while it runs: its window, and a top-level window titled as it (a terminal's window
// shows its console's title).
struct OwnConsole {
    HWND window = nullptr;
    std::wstring title;
};

// The printed form of a desktop read as `options` ask: UTF-8 text or JSON; empty when no window
// is listed (none matches).
std::string ListText(const capture::Desktop& desktop, const ListOptions& options,
                     const OwnConsole& console = {});

// Runs the command: 0 printed, 1 nothing matches or the output cannot be written, 2 a bad
// argument or query; each failure with one line on `err`.
int RunListCommand(const std::vector<std::wstring>& args, TextSink& out, TextSink& err);

}  // namespace app
