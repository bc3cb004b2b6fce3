#pragma once
// `Kelvo --find SELECTOR [--syntax autoit|ahk|pywinauto|path] [--window SELECTOR]
// [--format text|json]`: resolves a selector against the live desktop by its syntax's own
// matching rules (capture/selectors/) and prints every window it finds: handle, class, text and
// the tool's path. --find stands first: `--list --find` is the list command's search.
#include <optional>
#include <string>
#include <vector>

#include "app/cli/option_scan.h"
#include "app/cli/std_output.h"
#include "capture/selectors/selector_syntax.h"

namespace app {

struct FindOptions : WindowTarget {
    bool help = false;
    std::wstring selector;
    std::optional<capture::SelectorSyntax> syntax;  // none: recognised by its shape
    std::optional<std::wstring> window;             // the window whose controls the selector names
    bool json = false;
};

using FindArguments = ParsedArguments<FindOptions>;
FindArguments ParseFindArguments(const std::vector<std::wstring>& args);

// The usage text of --find, lines ending with CR LF.
std::wstring FindUsage();

// Exit codes: 0 one window, 3 several (all printed), 1 none or a failure, 2 a bad argument or a
// selector that does not parse (saying where).
int RunFindCommand(const std::vector<std::wstring>& args, TextSink& out, TextSink& err);

}  // namespace app
