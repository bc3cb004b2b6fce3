#include "app/cli/diff_command.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "app/cli/snapshot_rows.h"
#include "app/cli/tree_dump.h"
#include "app/cli/tree_options.h"
#include "common/errors.h"
#include "common/text.h"

namespace app {
namespace {

using capture::ChangeCell;
using capture::TreeRow;

constexpr int kEqual = 0;
constexpr int kNoWindow = 1;
constexpr int kBadArgument = 2;
constexpr int kDiffer = 3;

struct DiffOptions {
    bool help = false;
    std::wstring file;
    std::optional<common::Point> at;
    std::optional<HWND> hwnd;
    std::optional<std::wstring> title;
    bool slowText = false;
    bool json = false;
    capture::CellSet ignored;
};

bool WriteWide(TextSink& sink, const std::wstring& text) {
    return sink.Write(common::WideToUtf8(text));
}

// Reads the arguments; an empty result with `error` set when they are bad.
std::optional<DiffOptions> ParseDiffArguments(const std::vector<std::wstring>& args,
                                              std::wstring& error) {
    DiffOptions options;
    std::set<std::wstring> seen;
    for (const std::wstring& arg : args) {
        if (arg == L"--help" || arg == L"-h" || arg == L"-?" || arg == L"/?") {
            options.help = true;
            return options;
        }
    }
    for (size_t i = 0; i < args.size(); ++i) {
        std::wstring name = args[i];
        std::optional<std::wstring> value;
        if (const size_t eq = name.find(L'='); name.rfind(L"--", 0) == 0 && eq != name.npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        const bool takesValue = name == L"--diff" || name == L"--at" || name == L"--hwnd" ||
                                name == L"--title" || name == L"--format" || name == L"--ignore";
        if (!takesValue && name != L"--slow-text") {
            error = name.rfind(L"-", 0) == 0 ? L"unknown option for --diff: " + name
                                             : L"unexpected argument: " + args[i];
            return std::nullopt;
        }
        if (!seen.insert(name).second) {
            error = name + L" is given twice";
            return std::nullopt;
        }
        if (takesValue && !value) {
            if (i + 1 >= args.size()) {
                error = name + L" needs a value";
                return std::nullopt;
            }
            value = args[++i];
        } else if (!takesValue && value) {
            error = name + L" takes no value";
            return std::nullopt;
        }
        const std::wstring v = value.value_or(L"");
        if (name == L"--diff") {
            if (v.empty()) {
                error = L"--diff needs a file name";
                return std::nullopt;
            }
            options.file = v;
        } else if (name == L"--at") {
            common::Point pt;
            if (!ParsePoint(v, pt)) {
                error = L"malformed point for --at: \"" + v + L"\" (expected X,Y)";
                return std::nullopt;
            }
            options.at = pt;
        } else if (name == L"--hwnd") {
            HWND h = nullptr;
            if (!ParseHandle(v, h)) {
                error = L"malformed window handle for --hwnd: \"" + v + L"\"";
                return std::nullopt;
            }
            options.hwnd = h;
        } else if (name == L"--title") {
            options.title = v;
        } else if (name == L"--format") {
            if (v != L"text" && v != L"json") {
                error = L"unknown format: \"" + v + L"\" (text or json)";
                return std::nullopt;
            }
            options.json = v == L"json";
        } else if (name == L"--ignore") {
            size_t start = 0;
            while (start <= v.size()) {
                size_t end = v.find(L',', start);
                if (end == std::wstring::npos) end = v.size();
                const std::wstring item(common::TrimControls(v.substr(start, end - start)));
                start = end + 1;
                if (item.empty()) continue;
                const std::optional<ChangeCell> cell = capture::ChangeCellFromName(item);
                if (!cell) {
                    error = L"unknown column for --ignore: \"" + item + L"\"";
                    return std::nullopt;
                }
                options.ignored.set(capture::Index(*cell));
            }
        } else {
            options.slowText = true;
        }
    }
    if (options.hwnd && options.title) {
        error = L"--hwnd and --title cannot be combined";
        return std::nullopt;
    }
    return options;
}

bool ReadFileBytes(const std::wstring& file, std::string& bytes) {
    std::ifstream in(std::filesystem::path(file), std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    bytes = buffer.str();
    return true;
}

std::wstring CellShown(ChangeCell cell, const std::wstring& value) {
    return cell == ChangeCell::Text || cell == ChangeCell::Class ? L"\"" + value + L"\"" : value;
}

// "row depth class [id] "text"", the head of every text line.
std::wstring RowHead(wchar_t mark, size_t index, const TreeRow& row) {
    std::wstring line =
        common::FormatW(L"%lc %zu %d %ls [%d]", static_cast<wint_t>(mark), index + 1, row.depth,
                        row.cells[capture::Index(ChangeCell::Class)].c_str(), row.controlId);
    if (row.present[capture::Index(ChangeCell::Text)])
        line += L" \"" + row.cells[capture::Index(ChangeCell::Text)] + L"\"";
    return line;
}

std::wstring TextReport(const capture::TreeChanges& changes, const std::vector<TreeRow>& before,
                        const std::vector<TreeRow>& after) {
    std::wstring text;
    for (size_t j : changes.added) text += RowHead(L'+', j, after[j]) + L"\r\n";
    for (const capture::RemovedRow& r : changes.removed)
        text += RowHead(L'-', r.before, before[r.before]) + L"\r\n";
    for (const capture::ChangedRow& c : changes.changed) {
        std::wstring line = RowHead(L'~', c.after, after[c.after]);
        const wchar_t* separator = L" ";
        for (size_t k = 0; k < capture::kChangeCellCount; ++k) {
            if (!c.cells[k]) continue;
            const auto cell = static_cast<ChangeCell>(k);
            line += separator;
            line += std::wstring(capture::ChangeCellName(cell)) + L": " +
                    CellShown(cell, before[c.before].cells[k]) + L" -> " +
                    CellShown(cell, after[c.after].cells[k]);
            separator = L"; ";
        }
        text += line + L"\r\n";
    }
    return text;
}

using Json = nlohmann::ordered_json;

Json RowJson(size_t index, const TreeRow& row) {
    Json j;
    j["row"] = index + 1;
    j["depth"] = row.depth;
    j["class"] = common::WideToUtf8(row.cells[capture::Index(ChangeCell::Class)]);
    j["realClass"] = common::WideToUtf8(row.realClass);
    j["controlId"] = row.controlId;
    if (row.present[capture::Index(ChangeCell::Text)])
        j["text"] = common::WideToUtf8(row.cells[capture::Index(ChangeCell::Text)]);
    return j;
}

std::string JsonReport(const capture::TreeChanges& changes, const std::vector<TreeRow>& before,
                       const std::vector<TreeRow>& after) {
    Json doc;
    doc["equal"] = changes.Empty();
    Json added = Json::array();
    for (size_t j : changes.added) added.push_back(RowJson(j, after[j]));
    Json removed = Json::array();
    for (const capture::RemovedRow& r : changes.removed) {
        Json j = RowJson(r.before, before[r.before]);
        // Where it would stand in the live tree: before this row (one past the last for the
        // end).
        j["beforeLiveRow"] = r.position + 1;
        removed.push_back(std::move(j));
    }
    Json changed = Json::array();
    for (const capture::ChangedRow& c : changes.changed) {
        Json j = RowJson(c.after, after[c.after]);
        j["snapshotRow"] = c.before + 1;
        Json cells = Json::object();
        for (size_t k = 0; k < capture::kChangeCellCount; ++k) {
            if (!c.cells[k]) continue;
            cells[common::WideToUtf8(capture::ChangeCellName(static_cast<ChangeCell>(k)))] = {
                {"before", common::WideToUtf8(before[c.before].cells[k])},
                {"after", common::WideToUtf8(after[c.after].cells[k])}};
        }
        j["cells"] = std::move(cells);
        changed.push_back(std::move(j));
    }
    doc["added"] = std::move(added);
    doc["removed"] = std::move(removed);
    doc["changed"] = std::move(changed);
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<TreeFilter> FilterOf(const std::wstring& name) {
    if (name == L"all") return TreeFilter::All;
    if (name == L"under") return TreeFilter::Under;
    if (name == L"visible") return TreeFilter::Visible;
    return std::nullopt;
}

}  // namespace

bool IsDiffRequest(const std::vector<std::wstring>& args) {
    for (const std::wstring& arg : args) {
        if (arg == L"--diff" || arg.rfind(L"--diff=", 0) == 0) return true;
    }
    return false;
}

int RunDiffCommand(const std::vector<std::wstring>& args, TextSink& out, TextSink& err) {
    std::wstring error;
    const std::optional<DiffOptions> options = ParseDiffArguments(args, error);
    if (!options) {
        WriteWide(err, L"Kelvo: " + error + L"\r\n" + DiffUsage());
        return kBadArgument;
    }
    if (options->help) return WriteWide(out, DiffUsage()) ? kEqual : kNoWindow;

    std::string bytes;
    if (!ReadFileBytes(options->file, bytes)) {
        WriteWide(err, L"Kelvo: " + options->file + L" cannot be read\r\n");
        return kBadArgument;
    }
    Snapshot snapshot;
    std::optional<TreeFilter> filter;
    if (!ReadSnapshot(bytes, snapshot, error) || !(filter = FilterOf(snapshot.filter))) {
        if (error.empty()) error = L"unknown filter \"" + snapshot.filter + L"\"";
        WriteWide(err, L"Kelvo: " + options->file + L" is no saved tree: " + error + L"\r\n");
        return kBadArgument;
    }

    // The live tree as the saved one was taken: by the same filter, every column, as JSON.
    TreeOptions tree;
    tree.at = options->at;
    tree.hwnd = options->hwnd;
    tree.title = options->title;
    tree.filter = *filter;
    tree.slowText = options->slowText;
    tree.format = TreeFormat::Json;
    TreeDump dump;
    try {
        dump = DumpTree(tree);
    } catch (...) {
        WriteWide(err, L"Kelvo: " + common::CurrentExceptionMessage() + L"\r\n");
        return kNoWindow;
    }
    for (const std::wstring& e : dump.errors) WriteWide(err, L"Kelvo: " + e + L"\r\n");
    if (dump.exitCode != 0) return kNoWindow;
    Snapshot live;
    if (!ReadSnapshot(dump.output, live, error)) {
        WriteWide(err, L"Kelvo: the live tree cannot be read: " + error + L"\r\n");
        return kNoWindow;
    }

    const capture::TreeChanges changes =
        capture::CompareTrees(snapshot.rows, live.rows, capture::MatchBy::Path, options->ignored);
    const std::string report =
        options->json ? JsonReport(changes, snapshot.rows, live.rows)
                      : common::WideToUtf8(TextReport(changes, snapshot.rows, live.rows));
    if (!report.empty() && !out.Write(report)) {
        WriteWide(err, L"Kelvo: the output could not be written\r\n");
        return kNoWindow;
    }
    return changes.Empty() ? kEqual : kDiffer;
}

std::wstring DiffUsage() {
    return L"Usage: Kelvo --diff FILE [options]\r\n"
           L"Captures the window tree once and compares it with FILE, a tree saved by\r\n"
           L"Kelvo --tree --format json. Rows are matched by their path from the top-level\r\n"
           L"window: real class, control ID and index among the siblings alike in both.\r\n"
           L"\r\n"
           L"Which tree (none of these: the tree under the mouse cursor):\r\n"
           L"  --at X,Y            the top-level window under the screen point X,Y\r\n"
           L"  --hwnd H            the top-level window that contains window H\r\n"
           L"  --title TEXT        the first visible top-level window whose title contains TEXT\r\n"
           L"How it compares and prints:\r\n"
           L"  --ignore LIST       columns left out, by their INI names, separated by commas:\r\n"
           L"                      Class, Handle, Text, WindowSize, ClientSize, ClientOrigin,\r\n"
           L"                      Rect, Control-ID, Unicode, Visible, Enabled\r\n"
           L"  --slow-text         also asks windows for their texts by message (500 ms each)\r\n"
           L"  --format text|json  lines \"+ row depth class [id] \"text\"\" for a new row, "
           L"\"-\"\r\n"
           L"                      for a row gone (its row in FILE), \"~\" for a changed row\r\n"
           L"                      with each cell's old and new value (default), or one JSON\r\n"
           L"                      document\r\n"
           L"  --help              this text\r\n"
           L"\r\n"
           L"Exit codes: 0 equal, 3 different, 1 no window matches, 2 bad argument or a FILE\r\n"
           L"that cannot be read or is no saved tree.\r\n";
}

}  // namespace app
