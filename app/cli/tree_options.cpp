#include "app/cli/tree_options.h"

#include <cwctype>
#include <initializer_list>
#include <set>

#include "apitest/api_test.h"
#include "app/cli/option_scan.h"
#include "common/text.h"

namespace app {
namespace {

enum class Option { Tree, Help, At, Hwnd, Title, Filter, SlowText, Api, Columns, Format, Details };

using OptionInfo = OptionEntry<Option>;

constexpr OptionInfo kOptions[] = {
    {L"--tree", Option::Tree, false},
    {L"--help", Option::Help, false},
    {L"--at", Option::At, true},
    {L"--hwnd", Option::Hwnd, true},
    {L"--title", Option::Title, true},
    {L"--filter", Option::Filter, true},
    {L"--slow-text", Option::SlowText, false},
    {L"--api", Option::Api, true},
    {L"--columns", Option::Columns, true},
    {L"--format", Option::Format, true},
    {L"--details", Option::Details, false},
};

// Decimal digits with an optional minus sign, within [min, max].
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

bool ParseHex32(std::wstring_view text, uint32_t& value) {
    if (text.empty() || text.size() > 8) return false;
    uint32_t v = 0;
    for (wchar_t c : text) {
        const int digit = (c >= L'0' && c <= L'9')   ? c - L'0'
                          : (c >= L'a' && c <= L'f') ? c - L'a' + 10
                          : (c >= L'A' && c <= L'F') ? c - L'A' + 10
                                                     : -1;
        if (digit < 0) return false;
        v = (v << 4) | static_cast<uint32_t>(digit);
    }
    value = v;
    return true;
}

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

std::wstring Trimmed(const std::wstring& text) {
    return std::wstring(common::TrimControls(text));
}

// The reader of one argument list; the first error found is the one reported.
class Parser {
  public:
    TreeArguments Run(const std::vector<std::wstring>& args) {
        if (AsksForHelp(args, kOptions)) {
            options_.help = true;
            return {options_, L""};
        }
        const std::wstring formError = ScanOptions(
            args, kOptions, seen_,
            [this](Option option, const std::wstring& value) { Apply(option, value); },
            [this] { return !error_.empty(); });
        if (!formError.empty()) Fail(formError);
        if (error_.empty()) Check();
        if (!error_.empty()) return {std::nullopt, error_};
        return {options_, L""};
    }

  private:
    void Fail(std::wstring message) {
        if (error_.empty()) error_ = std::move(message);
    }

    void Apply(Option option, const std::wstring& value) {
        switch (option) {
            case Option::Tree:
            case Option::Help:
                break;
            case Option::At: {
                common::Point pt;
                if (ParsePoint(value, pt)) {
                    options_.at = pt;
                } else {
                    Fail(L"malformed point for --at: \"" + value + L"\" (expected X,Y)");
                }
                break;
            }
            case Option::Hwnd: {
                HWND hwnd = nullptr;
                if (ParseHandle(value, hwnd)) {
                    options_.hwnd = hwnd;
                } else {
                    Fail(L"malformed window handle for --hwnd: \"" + value + L"\"");
                }
                break;
            }
            case Option::Title:
                // Every title contains the empty text: it would pick whatever window is first.
                if (value.empty()) {
                    Fail(L"--title needs a text to search for (an empty one matches every window)");
                } else {
                    options_.title = value;
                }
                break;
            case Option::Filter:
                ApplyChoice(value,
                            {{L"all", TreeFilter::All},
                             {L"under", TreeFilter::Under},
                             {L"visible", TreeFilter::Visible}},
                            options_.filter, L"filter", L"all, under or visible");
                break;
            case Option::SlowText:
                options_.slowText = true;
                break;
            case Option::Details:
                options_.details = true;
                break;
            case Option::Api:
                ApplyApi(value);
                break;
            case Option::Columns:
                ApplyColumns(value);
                break;
            case Option::Format:
                ApplyChoice(value, {{L"text", TreeFormat::Text}, {L"json", TreeFormat::Json}},
                            options_.format, L"format", L"text or json");
                break;
        }
    }

    // One of a few named values.
    template <typename T>
    void ApplyChoice(const std::wstring& value,
                     std::initializer_list<std::pair<const wchar_t*, T>> choices, T& target,
                     const wchar_t* what, const wchar_t* names) {
        for (const auto& [name, choice] : choices) {
            if (value == name) {
                target = choice;
                return;
            }
        }
        Fail(common::FormatW(L"unknown %ls: \"%ls\" (%ls)", what, value.c_str(), names));
    }

    // NAME or NAME:CHOICE; the name must be one of the catalogue's, the choice one of its
    // parameter choices, as the API-test window offers them.
    void ApplyApi(const std::wstring& value) {
        const size_t colon = value.find(L':');
        const std::wstring name = value.substr(0, colon);
        int64_t choice = 0;
        if (colon != std::wstring::npos &&
            !ParseDecimal(std::wstring_view(value).substr(colon + 1), 0, INT32_MAX, choice)) {
            Fail(L"malformed parameter choice for --api: \"" + value + L"\" (expected NAME:N)");
            return;
        }
        apitest::Engine engine;
        engine.SetName(name);
        if (name.empty() || engine.Declaration().empty()) {
            Fail(L"unknown API test: \"" + name + L"\"");
            return;
        }
        if (static_cast<size_t>(choice) >= engine.Params().size()) {
            Fail(common::FormatW(L"%ls has %zu parameter choices (0 to %zu): %lld is none of them",
                                 name.c_str(), engine.Params().size(), engine.Params().size() - 1,
                                 static_cast<long long>(choice)));
            return;
        }
        options_.apiName = name;
        options_.apiChoice = static_cast<int32_t>(choice);
    }

    // The INI names of the columns, in any case and order; the class name is always shown.
    void ApplyColumns(const std::wstring& value) {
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
            if (!known) {
                Fail(L"unknown column: \"" + item + L"\"");
                return;
            }
        }
        options_.columns = state;
    }

    void Check() {
        if (!seen_.count(Option::Tree)) {
            Fail(L"--tree is missing");
        } else if (options_.hwnd && options_.title) {
            Fail(L"--hwnd and --title cannot be combined");
        } else if (options_.columns.Shown(Kind::APITest) && options_.apiName.empty()) {
            Fail(L"the APITest column needs --api");
        }
        // The API test's result is what --api asks for: it is shown whatever the list says.
        if (!options_.apiName.empty())
            options_.columns.checked[static_cast<size_t>(Kind::APITest) - 1] = true;
    }

    TreeOptions options_;
    std::set<Option> seen_;
    std::wstring error_;
};

}  // namespace

bool IsCommandLineRequest(const std::vector<std::wstring>& args) {
    for (const std::wstring& arg : args) {
        if (arg.rfind(L"--", 0) == 0 || IsHelpArgument(arg)) return true;
    }
    return false;
}

TreeArguments ParseTreeArguments(const std::vector<std::wstring>& args) {
    return Parser().Run(args);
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
        if (!ParseHex32(std::wstring_view(text).substr(2), bits)) return false;
    } else {
        int64_t v = 0;
        if (!ParseDecimal(text, INT32_MIN, UINT32_MAX, v)) return false;
        bits = static_cast<uint32_t>(v);
    }
    hwnd = reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(bits)));
    return true;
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
           L"  --details           adds the properties: a \"details\" object on every JSON row;\r\n"
           L"                      in text, after a blank line, those of the window the marks\r\n"
           L"                      point at (or of window H with --hwnd H)\r\n"
           L"  --help              this text\r\n"
           L"\r\n"
           L"Exit codes: 0 printed, 1 no window matches or the cursor cannot be read,\r\n"
           L"2 bad argument.\r\n"
           L"\r\n"
           L"Kelvo --diff FILE compares the tree with one saved as JSON (Kelvo --diff --help).\r\n";
}

}  // namespace app
