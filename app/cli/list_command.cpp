#include "app/cli/list_command.h"

#include <variant>

#include "app/cli/tree_dump.h"
#include "app/cli/tree_json_rows.h"
#include "app/rules/copy_text.h"
#include "app/rules/grid_columns.h"
#include "common/text.h"

namespace app {
namespace {

std::string Utf8(const std::wstring& text) {
    return common::WideToUtf8(text);
}

std::wstring ApplyQuery(ListOptions& options, const std::wstring& value) {
    auto parsed = capture::WindowQuery::Parse(value);
    if (const auto* error = std::get_if<capture::QueryError>(&parsed)) {
        return common::FormatW(L"bad query for --find at character %zu: %ls", error->position + 1,
                               error->message.c_str());
    }
    options.query = std::get<capture::WindowQuery>(std::move(parsed));
    return L"";
}

std::wstring Apply(ListOptions& options, Option option, const std::wstring& value) {
    switch (option) {
        case Option::Find:
            return ApplyQuery(options, value);
        case Option::Hidden:
            options.hidden = true;
            return L"";
        case Option::Format:
            return ApplyFormat(value, ListFormat::Text, ListFormat::Json, options.format);
        default:  // --list and --help
            return L"";
    }
}

// The entries printed: the top-level windows, or the matches and their ancestors; `found` marks
// the matches.
struct Listed {
    std::vector<bool> shown;
    std::vector<bool> found;
    size_t count = 0;
};

bool IsOwnConsole(const capture::DesktopEntry& entry, const OwnConsole& console) {
    return entry.parent < 0 && ((console.window && entry.record.hwnd == console.window) ||
                                (!console.title.empty() && entry.record.text == console.title));
}

Listed ChooseEntries(const capture::Desktop& desktop, const ListOptions& options,
                     const OwnConsole& console) {
    const size_t n = desktop.entries.size();
    Listed listed{std::vector<bool>(n, false), std::vector<bool>(n, false), 0};
    for (size_t i = 0; i < n; ++i) {
        if (!options.query) {
            listed.shown[i] = desktop.entries[i].parent < 0;
        } else if (options.query->Matches(capture::FieldsOf(desktop, i)) &&
                   !IsOwnConsole(desktop.entries[i], console)) {
            listed.found[i] = true;
            for (size_t k : capture::AncestorPath(desktop, i)) listed.shown[k] = true;
        }
    }
    for (size_t i = 0; i < n; ++i) listed.count += listed.shown[i];
    return listed;
}

// The entries of each process that are printed, in desktop order.
std::vector<std::vector<size_t>> ByProcess(const capture::Desktop& desktop,
                                           const std::vector<bool>& shown) {
    std::vector<std::vector<size_t>> groups(desktop.processes.size());
    for (size_t i = 0; i < desktop.entries.size(); ++i) {
        const size_t p = desktop.entries[i].process;
        if (shown[i] && p < groups.size()) groups[p].push_back(i);
    }
    return groups;
}

// The marks of a row: its depth and whether it is invisible; no cursor, so no other mark.
capture::RowMarks MarksOf(const capture::DesktopEntry& entry) {
    capture::RowMarks marks;
    marks.indent = entry.record.indent;
    marks.invisible = !entry.record.visible;
    return marks;
}

// "notepad.exe (PID 1234, 64-bit, not elevated)", "this program" for the tool's own.
std::wstring ProcessLine(const capture::ProcessFacts& p) {
    std::wstring line = p.exeName.empty() ? L"(unknown executable)" : p.exeName;
    line += common::FormatW(L" (PID %lu, ", static_cast<unsigned long>(p.pid));
    line += p.bitness ? common::FormatW(L"%d-bit", p.bitness) : std::wstring(L"bitness unknown");
    line += !p.elevated ? L", elevation unknown" : *p.elevated ? L", elevated" : L", not elevated";
    if (p.own) line += L", this program";
    return line + L")";
}

// With a query, every line begins with "> " for a match and two blanks for an ancestor.
std::wstring MarkMatches(const std::wstring& lines, const std::vector<size_t>& rows,
                         const std::vector<bool>& found) {
    std::wstring marked;
    size_t start = 0;
    for (size_t row : rows) {
        const size_t end = lines.find(L"\r\n", start);
        if (end == std::wstring::npos) break;
        marked += found[row] ? L"> " : L"  ";
        marked.append(lines, start, end + 2 - start);
        start = end + 2;
    }
    return marked;
}

std::string TextForm(const capture::Desktop& desktop, const Listed& listed,
                     const std::vector<Kind>& kinds, bool find) {
    std::wstring text;
    const auto groups = ByProcess(desktop, listed.shown);
    for (size_t p = 0; p < groups.size(); ++p) {
        const std::vector<size_t>& rows = groups[p];
        if (rows.empty()) continue;
        if (!text.empty()) text += L"\r\n";
        text += common::OneLine(ProcessLine(desktop.processes[p])) + L"\r\n";
        const std::wstring lines = CopyTreeText(
            static_cast<int32_t>(rows.size()), kinds,
            [&](int32_t row) {
                return MarksOf(desktop.entries[rows[static_cast<size_t>(row) - 1]]);
            },
            [&](int32_t col, int32_t row) {
                return RowCellText(kinds[static_cast<size_t>(col) - 1],
                                   desktop.entries[rows[static_cast<size_t>(row) - 1]].record);
            });
        text += find ? MarkMatches(lines, rows, listed.found) : lines;
    }
    return common::WideToUtf8(text);
}

Json ProcessJson(const capture::ProcessFacts& p) {
    Json process;
    process["pid"] = p.pid;
    process["exe"] = Utf8(p.exeName);
    process["exePath"] = Utf8(p.exePath);
    process["bitness"] = p.bitness ? Json(p.bitness) : Json(nullptr);
    process["elevated"] = p.elevated ? Json(*p.elevated) : Json(nullptr);
    process["own"] = p.own;
    return process;
}

// JSON: the processes, each with its windows (the top-level ones, or the matches, each with
// `path`: its ancestors from the top-level window down).
std::string JsonForm(const capture::Desktop& desktop, const Listed& listed,
                     const std::vector<Kind>& kinds, bool find) {
    Json processes = Json::array();
    const auto groups = ByProcess(desktop, find ? listed.found : listed.shown);
    int32_t number = 0;
    for (size_t p = 0; p < groups.size(); ++p) {
        if (groups[p].empty()) continue;
        Json process = ProcessJson(desktop.processes[p]);
        Json windows = Json::array();
        for (size_t i : groups[p]) {
            const capture::DesktopEntry& entry = desktop.entries[i];
            Json window = TreeRowJson({&entry.record, MarksOf(entry), nullptr}, ++number, kinds);
            if (find) {
                Json path = Json::array();
                for (size_t k : capture::AncestorPath(desktop, i)) {
                    if (k == i) continue;
                    const capture::WindowRecord& r = desktop.entries[k].record;
                    path.push_back({{"handle", HandleValue(r.hwnd)},
                                    {"class", Utf8(r.className)},
                                    {"text", Utf8(r.text)},
                                    {"controlId", r.controlId}});
                }
                window["path"] = std::move(path);
            }
            windows.push_back(std::move(window));
        }
        process["windows"] = std::move(windows);
        processes.push_back(std::move(process));
    }
    Json doc;
    doc["processes"] = std::move(processes);
    return DumpJsonDocument(doc);
}

}  // namespace

ListArguments ParseListArguments(const std::vector<std::wstring>& args) {
    return ParseCommandArguments<ListOptions>(args, Command::List, TargetRule::PointBesideWindow,
                                              Apply, [](ListOptions&) { return std::wstring(); });
}

std::string ListText(const capture::Desktop& desktop, const ListOptions& options,
                     const OwnConsole& console) {
    const Listed listed = ChooseEntries(desktop, options, console);
    if (listed.count == 0) return {};
    const std::vector<Kind> kinds = DefaultColumnState().ShownKinds();
    return options.format == ListFormat::Json
               ? JsonForm(desktop, listed, kinds, options.query.has_value())
               : TextForm(desktop, listed, kinds, options.query.has_value());
}

int RunListCommand(const std::vector<std::wstring>& args, TextSink& out, TextSink& err) {
    const ListArguments parsed = ParseListArguments(args);
    if (!parsed.options) {
        err.Write(Utf8(L"Kelvo: " + common::OneLine(parsed.error) +
                       L" (Kelvo --list --help gives the usage)\r\n"));
        return 2;
    }
    const ListOptions& options = *parsed.options;
    if (options.help) return out.Write(Utf8(ListUsage())) ? 0 : 1;
    // The child trees are read only when a query searches them.
    const capture::Desktop desktop = capture::ReadDesktop(
        {.children = options.query.has_value(), .hidden = options.hidden, .fastText = true});
    const std::string text = ListText(desktop, options, {::GetConsoleWindow(), OwnConsoleTitle()});
    if (text.empty()) {
        err.Write(options.query ? "Kelvo: no window matches the query\r\n"
                                : "Kelvo: no window is listed\r\n");
        return 1;
    }
    if (!out.Write(text)) {
        err.Write("Kelvo: the output could not be written\r\n");
        return 1;
    }
    return 0;
}

std::wstring ListUsage() {
    return L"Usage: Kelvo --list [--find QUERY] [--hidden] [--format text|json]\r\n"
           L"Prints the top-level windows of the desktop, grouped by the process that owns\r\n"
           L"them, and exits.\r\n"
           L"\r\n"
           L"  --find QUERY        every window that matches, anywhere (the child windows of\r\n"
           L"                      every top-level window too), under its ancestors; the\r\n"
           L"                      lines of the matches begin with >. QUERY: words that all\r\n"
           L"                      must be in the class name, text or executable (any case);\r\n"
           L"                      class: text: exe: pid: tid: hwnd: id: style: before a word\r\n"
           L"                      ask one field (style:ES_MULTILINE); \"a phrase\";\r\n"
           L"                      /a regular expression/; -word leaves out what matches\r\n"
           L"  --hidden            also windows that are not visible (left out by default)\r\n"
           L"  --format text|json  the grid's columns under a line per process (default), or\r\n"
           L"                      one JSON document of the processes and their windows\r\n"
           L"  --help              this text\r\n"
           L"\r\n"
           L"Exit codes: 0 printed, 1 nothing matches or a failure, 2 bad argument or query.\r\n";
}

}  // namespace app
