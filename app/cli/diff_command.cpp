#include "app/cli/diff_command.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "app/cli/diff_options.h"
#include "app/cli/snapshot_rows.h"
#include "app/cli/tree_dump.h"
#include "app/cli/tree_options.h"
#include "common/text.h"

namespace app {
namespace {

using capture::ChangeCell;
using capture::TreeRow;

constexpr int kEqual = 0;
constexpr int kNoWindow = 1;
constexpr int kFailure = 1;
constexpr int kBadArgument = 2;
constexpr int kDiffer = 3;

bool WriteWide(TextSink& sink, const std::wstring& text) {
    return sink.Write(common::WideToUtf8(text));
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

// "256 MiB", or the bytes of a bound that is no whole number of MiB.
std::wstring SizeText(uint64_t bytes) {
    const unsigned long long value = bytes % (1 << 20) == 0 ? bytes >> 20 : bytes;
    return common::FormatW(bytes % (1 << 20) == 0 ? L"%llu MiB" : L"%llu bytes", value);
}

std::optional<TreeFilter> FilterOf(const std::wstring& name) {
    if (name == L"all") return TreeFilter::All;
    if (name == L"under") return TreeFilter::Under;
    if (name == L"visible") return TreeFilter::Visible;
    return std::nullopt;
}

}  // namespace

int RunDiffCommand(const std::vector<std::wstring>& args, TextSink& out, TextSink& err,
                   uint64_t maxSnapshotBytes) {
    const DiffArguments parsed = ParseDiffArguments(args);
    if (!parsed.options) {
        WriteWide(err, L"Kelvo: " + parsed.error + L"\r\n" + DiffUsage());
        return kBadArgument;
    }
    const DiffOptions& options = *parsed.options;
    if (options.help) return WriteWide(out, DiffUsage()) ? kEqual : kFailure;

    std::string bytes;
    unsigned long readError = 0;
    switch (ReadBoundedFile(options.file, maxSnapshotBytes, bytes, readError)) {
        case FileRead::Read:
            break;
        case FileRead::CannotRead:
            WriteWide(err, common::FormatW(L"Kelvo: %ls cannot be read (error %lu)\r\n",
                                           options.file.c_str(), readError));
            return kBadArgument;
        case FileRead::TooLarge:
            WriteWide(err, L"Kelvo: " + options.file + L" is no saved tree: larger than " +
                               SizeText(maxSnapshotBytes) + L"\r\n");
            return kBadArgument;
    }
    std::wstring error;
    Snapshot snapshot;
    std::optional<TreeFilter> filter;
    if (!ReadSnapshot(bytes, snapshot, error) || !(filter = FilterOf(snapshot.filter))) {
        if (error.empty()) error = L"unknown filter \"" + snapshot.filter + L"\"";
        WriteWide(err, L"Kelvo: " + options.file + L" is no saved tree: " + error + L"\r\n");
        return kBadArgument;
    }
    bytes = std::string();  // the file's bytes are not needed beside the live tree

    // The live tree as the saved one was taken: by the same filter, every column, as JSON.
    TreeOptions tree;
    static_cast<WindowTarget&>(tree) = options;
    tree.filter = *filter;
    tree.slowText = options.slowText;
    tree.format = TreeFormat::Json;
    const TreeDump dump = DumpTree(tree);
    for (const std::wstring& e : dump.errors) WriteWide(err, L"Kelvo: " + e + L"\r\n");
    if (dump.exitCode != 0) return kNoWindow;
    Snapshot live;
    if (!ReadSnapshot(dump.output, live, error)) {
        WriteWide(err, L"Kelvo: the live tree cannot be read: " + error + L"\r\n");
        return kFailure;
    }

    const capture::TreeChanges changes =
        capture::CompareTrees(snapshot.rows, live.rows, capture::MatchBy::Path, options.ignored);
    const std::string report =
        options.json ? JsonReport(changes, snapshot.rows, live.rows)
                     : common::WideToUtf8(TextReport(changes, snapshot.rows, live.rows));
    if (!report.empty() && !out.Write(report)) {
        WriteWide(err, L"Kelvo: the output could not be written\r\n");
        return kFailure;
    }
    return changes.Empty() ? kEqual : kDiffer;
}

}  // namespace app
