#include "app/cli/diff_options.h"

#include <optional>

#include "common/text.h"

namespace app {
namespace {

// LIST: the INI names of the columns, separated by commas.
std::wstring ApplyIgnore(const std::wstring& value, DiffOptions& options) {
    size_t start = 0;
    while (start <= value.size()) {
        size_t end = value.find(L',', start);
        if (end == std::wstring::npos) end = value.size();
        const std::wstring item(common::TrimControls(value.substr(start, end - start)));
        start = end + 1;
        if (item.empty()) continue;
        const std::optional<capture::ChangeCell> cell = capture::ChangeCellFromName(item);
        if (!cell) return L"unknown column for --ignore: \"" + item + L"\"";
        options.ignored.set(capture::Index(*cell));
    }
    return L"";
}

std::wstring Apply(DiffOptions& options, Option option, const std::wstring& value) {
    switch (option) {
        case Option::Diff:
            if (value.empty()) return L"--diff needs a file name";
            options.file = value;
            return L"";
        case Option::Format:
            return ApplyFormat(value, false, true, options.json);
        case Option::Ignore:
            return ApplyIgnore(value, options);
        case Option::SlowText:
            options.slowText = true;
            return L"";
        default:  // --help
            return L"";
    }
}

}  // namespace

DiffArguments ParseDiffArguments(const std::vector<std::wstring>& args) {
    return ParseCommandArguments<DiffOptions>(args, Command::Diff, TargetRule::PointBesideWindow,
                                              Apply, [](DiffOptions&) { return std::wstring(); });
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
           L"Exit codes: 0 equal, 3 different, 1 no window matches or a failure, 2 bad\r\n"
           L"argument or a FILE that cannot be read, is larger than 256 MiB or is no saved\r\n"
           L"tree.\r\n";
}

}  // namespace app
