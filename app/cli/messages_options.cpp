#include "app/cli/messages_options.h"

#include <cwctype>
#include <set>

#include "app/cli/tree_options.h"
#include "app/cli/option_scan.h"
#include "common/text.h"

namespace app {
namespace {

enum class Option { Messages, Help, Hwnd, At, Title, Children, Hide, Duration, Count, Format };

using OptionInfo = OptionEntry<Option>;

constexpr OptionInfo kOptions[] = {
    {L"--messages", Option::Messages, false}, {L"--help", Option::Help, false},
    {L"--hwnd", Option::Hwnd, true},          {L"--at", Option::At, true},
    {L"--title", Option::Title, true},        {L"--children", Option::Children, false},
    {L"--hide", Option::Hide, true},          {L"--duration", Option::Duration, true},
    {L"--count", Option::Count, true},        {L"--format", Option::Format, true},
};

// A decimal number without sign: digits with at most one point among them.
std::optional<double> ParsePositive(const std::wstring& text) {
    if (text.empty() || text.size() > 12) return std::nullopt;
    double value = 0, scale = 0;
    for (wchar_t c : text) {
        if (c == L'.' && scale == 0) {
            scale = 1;
        } else if (c >= L'0' && c <= L'9') {
            if (scale == 0) {
                value = value * 10 + (c - L'0');
            } else {
                scale /= 10;
                value += (c - L'0') * scale;
            }
        } else {
            return std::nullopt;
        }
    }
    if (text.front() == L'.' || text.back() == L'.') return std::nullopt;
    return value;
}

class Parser {
  public:
    MessagesArguments Run(const std::vector<std::wstring>& args) {
        // A help argument counts where an option stands, never as an option's value
        // (--title -h searches for "-h").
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
            case Option::Messages:
            case Option::Help:
                break;
            case Option::Hwnd: {
                HWND h = nullptr;
                if (ParseHandle(value, h)) {
                    options_.hwnd = h;
                } else {
                    Fail(L"malformed window handle for --hwnd: \"" + value + L"\"");
                }
                break;
            }
            case Option::At: {
                common::Point pt;
                if (ParsePoint(value, pt)) {
                    options_.at = pt;
                } else {
                    Fail(L"malformed point for --at: \"" + value + L"\" (expected X,Y)");
                }
                break;
            }
            case Option::Title:
                if (value.empty()) Fail(L"--title needs a text");
                options_.title = value;
                break;
            case Option::Children:
                options_.children = true;
                break;
            case Option::Hide:
                ApplyHide(value);
                break;
            case Option::Duration: {
                const std::optional<double> seconds = ParsePositive(value);
                if (!seconds || *seconds <= 0 || *seconds > 31536000) {
                    Fail(L"malformed duration for --duration: \"" + value +
                         L"\" (expected seconds, more than 0)");
                } else {
                    options_.durationSeconds = seconds;
                }
                break;
            }
            case Option::Count: {
                const std::optional<double> count = ParsePositive(value);
                if (!count || *count < 1 || value.find(L'.') != std::wstring::npos) {
                    Fail(L"malformed count for --count: \"" + value + L"\" (expected 1 or more)");
                } else {
                    options_.count = static_cast<uint64_t>(*count);
                }
                break;
            }
            case Option::Format:
                if (value == L"text") {
                    options_.format = MessagesFormat::Text;
                } else if (value == L"json") {
                    options_.format = MessagesFormat::Json;
                } else {
                    Fail(L"unknown format: \"" + value + L"\" (text or json)");
                }
                break;
        }
    }

    // GROUP,GROUP,...: the names of capture::GroupName, in any case.
    void ApplyHide(const std::wstring& value) {
        size_t start = 0;
        bool any = false;
        while (start <= value.size()) {
            size_t end = value.find(L',', start);
            if (end == std::wstring::npos) end = value.size();
            std::wstring item(common::TrimControls(value.substr(start, end - start)));
            start = end + 1;
            while (!item.empty() && item.back() == L' ') item.pop_back();
            while (!item.empty() && item.front() == L' ') item.erase(0, 1);
            for (wchar_t& c : item) c = static_cast<wchar_t>(towlower(c));
            if (item.empty()) continue;
            const std::optional<capture::MessageGroup> group = capture::GroupFromName(item);
            if (!group) {
                std::wstring names;
                for (int g = 0; g < capture::kMessageGroupCount; ++g) {
                    if (g > 0) names += L", ";
                    names += capture::GroupName(static_cast<capture::MessageGroup>(g));
                }
                Fail(L"unknown group for --hide: \"" + item + L"\" (" + names + L")");
                return;
            }
            options_.hidden[static_cast<size_t>(*group)] = true;
            any = true;
        }
        if (!any) Fail(L"--hide needs at least one group");
    }

    void Check() {
        if (!seen_.count(Option::Messages)) {
            Fail(L"--messages is missing");
            return;
        }
        const int targets =
            (options_.hwnd ? 1 : 0) + (options_.at ? 1 : 0) + (options_.title ? 1 : 0);
        if (targets == 0) Fail(L"the window is missing: give --hwnd, --at or --title");
        if (targets > 1) Fail(L"--hwnd, --at and --title cannot be combined");
    }

    MessagesOptions options_;
    std::set<Option> seen_;
    std::wstring error_;
};

}  // namespace

bool IsMessagesRequest(const std::vector<std::wstring>& args) {
    for (const std::wstring& arg : args) {
        if (arg == L"--messages") return true;
    }
    return false;
}

MessagesArguments ParseMessagesArguments(const std::vector<std::wstring>& args) {
    return Parser().Run(args);
}

std::wstring MessagesUsage() {
    std::wstring groups;
    for (int g = 0; g < capture::kMessageGroupCount; ++g) {
        if (g > 0) groups += L",";
        groups += capture::GroupName(static_cast<capture::MessageGroup>(g));
    }
    return L"Usage: Kelvo --messages (--hwnd H | --at X,Y | --title TEXT) [options]\r\n"
           L"  Logs the messages of one window, one line per message, until stopped.\r\n"
           L"  --hwnd H             the window H (decimal, or hexadecimal after 0x)\r\n"
           L"  --at X,Y             the window under the screen point\r\n"
           L"  --title TEXT         the first visible top-level window whose title contains "
           L"TEXT\r\n"
           L"  --children           its descendants too, also those created while logging\r\n"
           L"  --hide GROUP,...     leaves out these groups: " +
           groups +
           L"\r\n"
           L"  --duration SECONDS   stops after this time\r\n"
           L"  --count N            stops after N messages\r\n"
           L"  --format text|json   tab-separated text lines (default) or JSON Lines\r\n"
           L"  It also stops on Ctrl+C or Ctrl+Break and when the window is gone.\r\n"
           L"  Exit codes: 0 logged, 1 no such window or it cannot be logged, 2 a bad "
           L"argument.\r\n";
}

}  // namespace app
