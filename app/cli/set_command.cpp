#include "app/cli/set_command.h"

#include "app/cli/window_target.h"
#include "capture/window_change/window_change.h"
#include "common/text.h"

namespace app {
namespace {

bool WriteLine(TextSink& sink, const std::wstring& text) {
    return sink.Write(common::WideToUtf8(text));
}

std::wstring RealClassOf(HWND hwnd) {
    wchar_t name[257] = {};
    const UINT n = ::RealGetWindowClassW(hwnd, name, 256);
    return std::wstring(name, n > 256 ? 256 : n);
}

}  // namespace

SetArguments ParseSetArguments(const std::vector<std::wstring>& args) {
    return ParseCommandArguments<SetOptions>(
        args, Command::Set, TargetRule::ExactlyOne,
        [](SetOptions& options, Option option, const std::wstring& value) -> std::wstring {
            if (option != Option::SetAction) return L"";  // --set and --help
            capture::ChangeAction action;
            if (std::wstring error = capture::ParseChangeAction(value, action); !error.empty())
                return error;
            options.action = std::move(action);
            return L"";
        },
        [](SetOptions& options) -> std::wstring {
            return options.action ? L"" : L"the action is missing";
        });
}

std::wstring SetUsage() {
    return L"Usage: Kelvo --set (--hwnd H | --at X,Y | --title TEXT) ACTION\r\n"
           L"  Changes one window, then exits.\r\n"
           L"  --hwnd H        the window H (decimal, or hexadecimal after 0x)\r\n"
           L"  --at X,Y        the window under the screen point\r\n"
           L"  --title TEXT    the first visible top-level window whose title contains TEXT\r\n"
           L"  ACTION          show, hide, enable, disable, topmost, notopmost, front,\r\n"
           L"                  minimize, maximize, restore, close, text=TEXT,\r\n"
           L"                  bounds=X,Y,W,H (in the parent's client area for a child),\r\n"
           L"                  style=ITEMS or exstyle=ITEMS: +NAME or -NAME (WS_VISIBLE,\r\n"
           L"                  ES_READONLY, ...), +0xBITS or -0xBITS, or 0xVALUE alone\r\n"
           L"  Exit codes: 0 done, 1 no such window or the change was refused, 2 a bad "
           L"argument.\r\n";
}

int RunSetCommand(const std::vector<std::wstring>& args, TextSink& out, TextSink& err) {
    SetArguments parsed = ParseSetArguments(args);
    if (!parsed.options) {
        WriteLine(err, L"Kelvo: " + parsed.error + L"\r\n" + SetUsage());
        return 2;
    }
    SetOptions& options = *parsed.options;
    if (options.help) return WriteLine(out, SetUsage()) ? 0 : 1;
    std::wstring error;
    const HWND target = FindExactTarget(options, error);
    if (!target) {
        WriteLine(err, L"Kelvo: " + error + L"\r\n");
        return 1;
    }
    capture::ChangeAction& action = *options.action;
    if (std::wstring bad = capture::ResolveStyleAction(action, RealClassOf(target)); !bad.empty()) {
        WriteLine(err, L"Kelvo: " + bad + L"\r\n" + SetUsage());
        return 2;
    }
    const capture::ChangeResult result = capture::ApplyWindowChange(target, action.change);
    if (!result.done) {
        WriteLine(err, L"Kelvo: " + result.refusal + L"\r\n");
        return 1;
    }
    return 0;
}

}  // namespace app
