#include "app/cli/option_scan.h"

#include <set>

#include "common/text.h"

namespace app {
namespace {

constexpr unsigned Bit(Command command) {
    return 1u << static_cast<unsigned>(command);
}

constexpr unsigned kTree = Bit(Command::Tree);
constexpr unsigned kMessages = Bit(Command::Messages);
constexpr unsigned kDiff = Bit(Command::Diff);
constexpr unsigned kList = Bit(Command::List);
constexpr unsigned kFind = Bit(Command::Find);
constexpr unsigned kSet = Bit(Command::Set);
constexpr unsigned kEvery = kTree | kMessages | kDiff | kSet;

struct OptionEntry {
    const wchar_t* name;
    Option option;
    bool takesValue;
    unsigned commands;  // the commands that have it, as Bit(command)
};

// Every option of the command line. Whether an option takes a value is the same for every
// command, so the places where options stand are the same whichever command runs.
constexpr OptionEntry kOptions[] = {
    {L"--tree", Option::Tree, false, kTree},
    {L"--messages", Option::Messages, false, kMessages},
    {L"--diff", Option::Diff, true, kDiff},
    {L"--help", Option::Help, false, kEvery | kFind | kList},
    {L"--at", Option::At, true, kEvery},
    {L"--hwnd", Option::Hwnd, true, kEvery},
    {L"--title", Option::Title, true, kEvery},
    {L"--filter", Option::Filter, true, kTree},
    {L"--slow-text", Option::SlowText, false, kTree | kDiff},
    {L"--api", Option::Api, true, kTree},
    {L"--columns", Option::Columns, true, kTree},
    {L"--format", Option::Format, true, kTree | kMessages | kDiff | kFind | kList},
    {L"--details", Option::Details, false, kTree},
    {L"--children", Option::Children, false, kMessages},
    {L"--hide", Option::Hide, true, kMessages},
    {L"--duration", Option::Duration, true, kMessages},
    {L"--count", Option::Count, true, kMessages},
    {L"--ignore", Option::Ignore, true, kDiff},
    {L"--find", Option::Find, true, kFind | kList},
    {L"--syntax", Option::Syntax, true, kFind},
    {L"--window", Option::Window, true, kFind},
    {L"--list", Option::List, false, kList},
    {L"--hidden", Option::Hidden, false, kList},
    {L"--set", Option::Set, false, kSet},
};

// The option that names each command, and how an option it does not have is reported.
constexpr struct {
    Option own;
    const wchar_t* unknown;
} kCommands[] = {
    {Option::Tree, L"unknown option: "},
    {Option::Messages, L"unknown option: "},
    {Option::Diff, L"unknown option for --diff: "},
    {Option::Find, L"unknown option for --find: "},
    {Option::List, L"unknown option for --list: "},
    {Option::Set, L"unknown option for --set: "},
};

const OptionEntry* FindOption(const std::wstring& name) {
    for (const OptionEntry& entry : kOptions) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

const wchar_t* OptionName(Option option) {
    for (const OptionEntry& entry : kOptions) {
        if (entry.option == option) return entry.name;
    }
    return L"";
}

bool IsHelpArgument(const std::wstring& arg) {
    return arg == L"--help" || arg == L"-h" || arg == L"-?" || arg == L"/?";
}

// An argument where an option stands: "--name=value" splits at its first "=".
struct Standing {
    std::wstring name;
    std::optional<std::wstring> value;
    const OptionEntry* entry = nullptr;
};

Standing ReadStanding(const std::wstring& arg) {
    Standing standing{arg, std::nullopt, nullptr};
    if (arg.rfind(L"--", 0) == 0) {
        if (const size_t eq = arg.find(L'='); eq != std::wstring::npos) {
            standing.value = arg.substr(eq + 1);
            standing.name.resize(eq);
        }
    }
    standing.entry = FindOption(standing.name);
    return standing;
}

// Whether the argument after this one is its value.
bool TakesNextArgument(const Standing& standing) {
    return standing.entry && standing.entry->takesValue && !standing.value;
}

}  // namespace

CommandRequest ReadCommandRequest(const std::vector<std::wstring>& args) {
    CommandRequest request;
    bool messages = false, diff = false, list = false, set = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (IsHelpArgument(args[i])) request.help = true;
        const Standing standing = ReadStanding(args[i]);
        if (standing.entry && standing.entry->option == Option::Messages) messages = true;
        if (standing.entry && standing.entry->option == Option::Diff) diff = true;
        if (standing.entry && standing.entry->option == Option::List) list = true;
        if (standing.entry && standing.entry->option == Option::Set) set = true;
        if (TakesNextArgument(standing)) ++i;
    }
    // --find is its own command only as the first argument (--list --find searches the list).
    const bool find = !args.empty() && ReadStanding(args[0]).entry &&
                      ReadStanding(args[0]).entry->option == Option::Find;
    request.command = find       ? Command::Find
                      : set      ? Command::Set
                      : messages ? Command::Messages
                      : diff     ? Command::Diff
                      : list     ? Command::List
                                 : Command::Tree;
    return request;
}

bool IsCommandLineRequest(const std::vector<std::wstring>& args) {
    for (const std::wstring& arg : args) {
        if (arg.rfind(L"--", 0) == 0 || IsHelpArgument(arg)) return true;
    }
    return false;
}

std::wstring ScanOptions(const std::vector<std::wstring>& args, Command command,
                         const ApplyOption& apply) {
    const auto& info = kCommands[static_cast<size_t>(command)];
    std::set<Option> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        Standing standing = ReadStanding(args[i]);
        const std::wstring& name = standing.name;
        const OptionEntry* entry = standing.entry;
        // --set's ACTION, once: an argument that is no option where an option stands.
        if (!entry && command == Command::Set && name.rfind(L"-", 0) != 0 &&
            seen.insert(Option::SetAction).second) {
            if (std::wstring error = apply(Option::SetAction, args[i]); !error.empty())
                return error;
            continue;
        }
        if (!entry || !(entry->commands & Bit(command))) {
            return name.rfind(L"-", 0) == 0 ? info.unknown + name
                                            : L"unexpected argument: " + args[i];
        }
        if (!seen.insert(entry->option).second) return name + L" is given twice";
        if (TakesNextArgument(standing)) {
            if (i + 1 >= args.size()) return name + L" needs a value";
            standing.value = args[++i];
        } else if (!entry->takesValue && standing.value) {
            return name + L" takes no value";
        }
        if (std::wstring error = apply(entry->option, standing.value.value_or(L"")); !error.empty())
            return error;
    }
    if (!seen.count(info.own)) return std::wstring(OptionName(info.own)) + L" is missing";
    return L"";
}

bool IsTargetOption(Option option) {
    return option == Option::At || option == Option::Hwnd || option == Option::Title;
}

std::wstring ApplyTargetOption(Option option, const std::wstring& value, WindowTarget& target) {
    switch (option) {
        case Option::At: {
            common::Point pt;
            if (!ParsePoint(value, pt))
                return L"malformed point for --at: \"" + value + L"\" (expected X,Y)";
            target.at = pt;
            return L"";
        }
        case Option::Hwnd: {
            HWND hwnd = nullptr;
            if (!ParseHandle(value, hwnd))
                return L"malformed window handle for --hwnd: \"" + value + L"\"";
            target.hwnd = hwnd;
            return L"";
        }
        case Option::Title:
            // Every title contains the empty text: it would pick whatever window is first.
            if (value.empty())
                return L"--title needs a text to search for (an empty one matches every window)";
            target.title = value;
            return L"";
        default:
            return std::wstring(OptionName(option)) + L" names no window";
    }
}

std::wstring CheckTarget(const WindowTarget& target, TargetRule rule) {
    if (rule == TargetRule::PointBesideWindow) {
        return target.hwnd && target.title ? L"--hwnd and --title cannot be combined" : L"";
    }
    const int given = (target.hwnd ? 1 : 0) + (target.at ? 1 : 0) + (target.title ? 1 : 0);
    if (given == 0) return L"the window is missing: give --hwnd, --at or --title";
    if (given > 1) return L"--hwnd, --at and --title cannot be combined";
    return L"";
}

bool ParseDecimal(std::wstring_view text, int64_t min, int64_t max, int64_t& value) {
    bool negative = false;
    if (!text.empty() && text.front() == L'-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 10) return false;
    int64_t v = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
        v = v * 10 + (c - L'0');
    }
    if (negative) v = -v;
    if (v < min || v > max) return false;
    value = v;
    return true;
}

bool ParsePoint(const std::wstring& text, common::Point& point) {
    const size_t comma = text.find(L',');
    if (comma == std::wstring::npos) return false;
    int64_t x = 0, y = 0;
    const std::wstring_view view(text);
    if (!ParseDecimal(view.substr(0, comma), INT32_MIN, INT32_MAX, x) ||
        !ParseDecimal(view.substr(comma + 1), INT32_MIN, INT32_MAX, y))
        return false;
    point = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    return true;
}

bool ParseHandle(const std::wstring& text, HWND& hwnd) {
    uint32_t bits = 0;
    if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
        if (!common::ParseHex32(std::wstring_view(text).substr(2), bits)) return false;
    } else {
        int64_t v = 0;
        if (!ParseDecimal(text, INT32_MIN, UINT32_MAX, v)) return false;
        bits = static_cast<uint32_t>(v);
    }
    hwnd = reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(bits)));
    return true;
}

}  // namespace app
