#pragma once
// The options of the command line, one table for its commands (--tree, --messages, --diff,
// --set), the one walk over the arguments that they share, and the one reader of the options
// that name a window (--at, --hwnd, --title). An option is "--name value" or "--name=value",
// each at most once. Only an argument that stands where an option can stand is read as an
// option: an option's value is never taken for another option, for help or for another
// command (--title -h searches for "-h", --title --diff for "--diff").
#include <windows.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/geometry.h"
#include "common/text.h"

namespace app {

enum class Command { Tree, Messages, Diff, Find, List, Set };

enum class Option {
    Tree,
    Messages,
    Diff,
    Help,
    At,
    Hwnd,
    Title,
    Filter,
    SlowText,
    Api,
    Columns,
    Format,
    Details,
    Children,
    Hide,
    Duration,
    Count,
    Ignore,
    Find,
    Syntax,
    Window,
    List,
    Hidden,
    Set,
    // --set's ACTION: the one argument that stands where an option can and is none.
    SetAction,
};

// What the arguments ask for, read only where options stand: the command (--find as the first
// argument, else --set, else --messages, else --diff, else --list, else the tree) and whether
// "--help", "-h", "-?" or "/?" asks for its usage.
struct CommandRequest {
    Command command = Command::Tree;
    bool help = false;
};
CommandRequest ReadCommandRequest(const std::vector<std::wstring>& args);

// Whether the arguments ask for the command line rather than the main window: any argument
// that begins with "--", or "-h", "-?" or "/?". Other arguments never started anything before,
// so the main window still ignores them. (An option's value always follows an argument that
// begins with "--", so no value decides this alone.)
bool IsCommandLineRequest(const std::vector<std::wstring>& args);

// Takes the value of one option; returns what is wrong with it, empty when it is good.
using ApplyOption = std::function<std::wstring(Option option, const std::wstring& value)>;

// Hands every option with its value ("" for an option without one) to `apply`, in order, and
// stops at the first error: one that `apply` returns, or one of the arguments' form (an option
// that `command` does not have, one given twice, a missing value, a value for an option that
// takes none, an argument that is no option, the command's own option missing). Returns that
// error as one line, empty when there was none.
std::wstring ScanOptions(const std::vector<std::wstring>& args, Command command,
                         const ApplyOption& apply);

// The window a command acts on. For --tree and --diff: under `at`, or the one containing
// `hwnd`, or the first visible top-level window whose title contains `title`; none of them:
// under the cursor; with `hwnd` or `title`, `at` (when given) is the point the marks and
// filters look at. For --messages: exactly one of them names the window.
struct WindowTarget {
    std::optional<common::Point> at;
    std::optional<HWND> hwnd;
    std::optional<std::wstring> title;
};

enum class TargetRule { PointBesideWindow, ExactlyOne };

// Whether the option is one of --at, --hwnd and --title.
bool IsTargetOption(Option option);
// Reads the value of --at, --hwnd or --title into `target`; returns what is wrong with it.
std::wstring ApplyTargetOption(Option option, const std::wstring& value, WindowTarget& target);
// What is wrong with the options given together, empty when nothing.
std::wstring CheckTarget(const WindowTarget& target, TargetRule rule);

// The reading of one command's arguments: its options, or the one line that says what is
// wrong.
template <typename Options>
struct ParsedArguments {
    std::optional<Options> options;  // none when the arguments are bad
    std::wstring error;              // one line saying what is wrong
};

// The frame of every command's reader: help where an option stands; else the window options
// read here and every other option handed to `apply`, then the window rule and `check` over
// the whole. `Options` is a WindowTarget with a `help` member; `apply` and `check` return what
// is wrong, empty when nothing.
template <typename Options>
ParsedArguments<Options> ParseCommandArguments(
    const std::vector<std::wstring>& args, Command command, TargetRule rule,
    const std::function<std::wstring(Options&, Option, const std::wstring&)>& apply,
    const std::function<std::wstring(Options&)>& check) {
    Options options;
    if (ReadCommandRequest(args).help) {
        options.help = true;
        return {options, L""};
    }
    std::wstring error = ScanOptions(args, command, [&](Option option, const std::wstring& value) {
        return IsTargetOption(option) ? ApplyTargetOption(option, value, options)
                                      : apply(options, option, value);
    });
    if (error.empty()) error = CheckTarget(options, rule);
    if (error.empty()) error = check(options);
    if (!error.empty()) return {std::nullopt, error};
    return {options, L""};
}

// Decimal digits with an optional minus sign, at most 10 digits, within [min, max].
bool ParseDecimal(std::wstring_view text, int64_t min, int64_t max, int64_t& value);
// "X,Y" as two signed 32-bit decimals; false for anything else.
bool ParsePoint(const std::wstring& text, common::Point& point);
// A window handle as decimal (the grid's signed 32-bit value) or hexadecimal after "0x"; the
// 32-bit value is sign-extended as the system does for handles. False for anything else.
bool ParseHandle(const std::wstring& text, HWND& hwnd);

// One of a few named values: `target` set, or "unknown WHAT: \"VALUE\" (NAMES)".
template <typename T>
std::wstring ApplyChoice(const std::wstring& value,
                         std::initializer_list<std::pair<const wchar_t*, T>> choices, T& target,
                         const wchar_t* what, const wchar_t* names) {
    for (const auto& [name, choice] : choices) {
        if (value == name) {
            target = choice;
            return L"";
        }
    }
    return common::FormatW(L"unknown %ls: \"%ls\" (%ls)", what, value.c_str(), names);
}

// --format text|json, the same for every command.
template <typename T>
std::wstring ApplyFormat(const std::wstring& value, T text, T json, T& target) {
    return ApplyChoice(value, {{L"text", text}, {L"json", json}}, target, L"format",
                       L"text or json");
}

}  // namespace app
