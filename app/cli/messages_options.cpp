#include "app/cli/messages_options.h"

#include <cwctype>

#include "common/text.h"

namespace app {
namespace {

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

// GROUP,GROUP,...: the names of capture::GroupName, in any case.
std::wstring ApplyHide(const std::wstring& value, MessagesOptions& options) {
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
            return L"unknown group for --hide: \"" + item + L"\" (" + names + L")";
        }
        options.hidden[static_cast<size_t>(*group)] = true;
        any = true;
    }
    return any ? L"" : L"--hide needs at least one group";
}

std::wstring Apply(MessagesOptions& options, Option option, const std::wstring& value) {
    switch (option) {
        case Option::Children:
            options.children = true;
            return L"";
        case Option::Hide:
            return ApplyHide(value, options);
        case Option::Duration: {
            const std::optional<double> seconds = ParsePositive(value);
            if (!seconds || *seconds <= 0 || *seconds > 31536000) {
                return L"malformed duration for --duration: \"" + value +
                       L"\" (expected seconds, more than 0)";
            }
            options.durationSeconds = seconds;
            return L"";
        }
        case Option::Count: {
            const std::optional<double> count = ParsePositive(value);
            if (!count || *count < 1 || value.find(L'.') != std::wstring::npos)
                return L"malformed count for --count: \"" + value + L"\" (expected 1 or more)";
            options.count = static_cast<uint64_t>(*count);
            return L"";
        }
        case Option::Format:
            return ApplyFormat(value, MessagesFormat::Text, MessagesFormat::Json, options.format);
        default:  // --messages and --help
            return L"";
    }
}

}  // namespace

MessagesArguments ParseMessagesArguments(const std::vector<std::wstring>& args) {
    return ParseCommandArguments<MessagesOptions>(args, Command::Messages, TargetRule::ExactlyOne,
                                                  Apply,
                                                  [](MessagesOptions&) { return std::wstring(); });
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
           L"  Exit codes: 0 logged, 1 no such window, it cannot be logged or a failure, 2 a "
           L"bad\r\n"
           L"  argument.\r\n";
}

}  // namespace app
