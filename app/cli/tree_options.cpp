#include "app/cli/tree_options.h"

#include <cwctype>
#include <initializer_list>

#include "apitest/api_test.h"
#include "common/text.h"

namespace app {
namespace {

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

std::wstring Trimmed(const std::wstring& text) {
    return std::wstring(common::TrimControls(text));
}

// NAME or NAME:CHOICE; the name must be one of the catalogue's, the choice one of its
// parameter choices, as the API-test window offers them.
std::wstring ApplyApi(const std::wstring& value, TreeOptions& options) {
    const size_t colon = value.find(L':');
    const std::wstring name = value.substr(0, colon);
    int64_t choice = 0;
    if (colon != std::wstring::npos &&
        !ParseDecimal(std::wstring_view(value).substr(colon + 1), 0, INT32_MAX, choice))
        return L"malformed parameter choice for --api: \"" + value + L"\" (expected NAME:N)";
    apitest::Engine engine;
    engine.SetName(name);
    if (name.empty() || engine.Declaration().empty()) return L"unknown API test: \"" + name + L"\"";
    if (static_cast<size_t>(choice) >= engine.Params().size()) {
        return common::FormatW(L"%ls has %zu parameter choices (0 to %zu): %lld is none of them",
                               name.c_str(), engine.Params().size(), engine.Params().size() - 1,
                               static_cast<long long>(choice));
    }
    options.apiName = name;
    options.apiChoice = static_cast<int32_t>(choice);
    return L"";
}

// The INI names of the columns, in any case and order; the class name is always shown.
std::wstring ApplyColumns(const std::wstring& value, TreeOptions& options) {
    ColumnState state = DefaultColumnState();
    state.checked.fill(false);
    state.checked[static_cast<size_t>(Kind::ClassName) - 1] = true;
    size_t start = 0;
    while (start <= value.size()) {
        size_t end = value.find(L',', start);
        if (end == std::wstring::npos) end = value.size();
        const std::wstring item = Trimmed(value.substr(start, end - start));
        start = end + 1;
        if (item.empty()) continue;
        bool known = false;
        for (const KindInfo& info : kKinds) {
            if (Lower(item) == Lower(info.settingsKey)) {
                state.checked[static_cast<size_t>(info.kind) - 1] = true;
                known = true;
            }
        }
        if (!known) return L"unknown column: \"" + item + L"\"";
    }
    options.columns = state;
    return L"";
}

std::wstring Apply(TreeOptions& options, Option option, const std::wstring& value) {
    switch (option) {
        case Option::Filter:
            return ApplyChoice(value,
                               {{L"all", TreeFilter::All},
                                {L"under", TreeFilter::Under},
                                {L"visible", TreeFilter::Visible}},
                               options.filter, L"filter", L"all, under or visible");
        case Option::SlowText:
            options.slowText = true;
            return L"";
        case Option::Details:
            options.details = true;
            return L"";
        case Option::Api:
            return ApplyApi(value, options);
        case Option::Columns:
            return ApplyColumns(value, options);
        case Option::Format:
            return ApplyFormat(value, TreeFormat::Text, TreeFormat::Json, options.format);
        default:  // --tree and --help
            return L"";
    }
}

std::wstring Check(TreeOptions& options) {
    if (options.columns.Shown(Kind::ApiTest) && options.apiName.empty())
        return L"the APITest column needs --api";
    // The API test's result is what --api asks for: it is shown whatever the list says.
    if (!options.apiName.empty())
        options.columns.checked[static_cast<size_t>(Kind::ApiTest) - 1] = true;
    return L"";
}

}  // namespace

TreeArguments ParseTreeArguments(const std::vector<std::wstring>& args) {
    return ParseCommandArguments<TreeOptions>(args, Command::Tree, TargetRule::PointBesideWindow,
                                              Apply, Check);
}

std::wstring TreeUsage() {
    return L"Usage: Kelvo --tree [options]\r\n"
           L"Captures the window tree once, prints it on standard output and exits.\r\n"
           L"\r\n"
           L"Which tree (none of these: the tree under the mouse cursor):\r\n"
           L"  --at X,Y            the top-level window under the screen point X,Y, marked as\r\n"
           L"                      with the cursor there\r\n"
           L"  --hwnd H            the top-level window that contains window H (decimal, or\r\n"
           L"                      hexadecimal after 0x)\r\n"
           L"  --title TEXT        the first visible top-level window whose title contains TEXT\r\n"
           L"                      With --hwnd or --title, the marks and filters look at the\r\n"
           L"                      point of --at when given, else at the cursor.\r\n"
           L"What is shown:\r\n"
           L"  --filter all|under|visible\r\n"
           L"                      all windows (default), those under the point, or the\r\n"
           L"                      visible ones under the point\r\n"
           L"  --slow-text         also asks windows for their texts by message (500 ms each)\r\n"
           L"  --api NAME[:CHOICE] adds the result of one API test to every row; CHOICE is the\r\n"
           L"                      index of its parameter choice (default 0)\r\n"
           L"  --columns LIST      the columns by their INI names, separated by commas: Handle,\r\n"
           L"                      Text, WindowSize, ClientSize, ClientOrigin, Rect, "
           L"Control-ID,\r\n"
           L"                      Unicode, Visible, Enabled (default: all of them); the class\r\n"
           L"                      name is always shown, APITest comes with --api\r\n"
           L"How it is printed:\r\n"
           L"  --format text|json  the lines that F2 copies (default), or one JSON document\r\n"
           L"  --details           adds the properties and the selectors: \"details\" and\r\n"
           L"                      \"selectors\" objects on every JSON row; in text, after a\r\n"
           L"                      blank line, those of the window the marks point at (or of\r\n"
           L"                      window H with --hwnd H), the selectors as [Selectors]\r\n"
           L"  --help              this text\r\n"
           L"\r\n"
           L"Exit codes: 0 printed, 1 no window matches, the cursor cannot be read or a\r\n"
           L"failure, 2 bad argument.\r\n"
           L"\r\n"
           L"Kelvo --diff FILE compares the tree with one saved as JSON (Kelvo --help --diff).\r\n"
           L"Kelvo --find SELECTOR finds windows by a selector (Kelvo --find S --help).\r\n"
           L"Kelvo --list lists the windows of the desktop and finds windows anywhere (Kelvo "
           L"--help --list).\r\n"
           L"Kelvo --set ... ACTION changes one window (Kelvo --help --set).\r\n";
}

}  // namespace app
