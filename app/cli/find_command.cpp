#include "app/cli/find_command.h"

#include <nlohmann/json.hpp>

#include "app/cli/tree_json.h"
#include "capture/selectors/selectors.h"
#include "common/text.h"
#include "winsys/winsys.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

std::string Utf8(const std::wstring& text) {
    return common::WideToUtf8(text);
}

std::wstring Apply(FindOptions& options, Option option, const std::wstring& value) {
    switch (option) {
        case Option::Find:
            if (value.empty()) return L"--find needs a selector";
            options.selector = value;
            return L"";
        case Option::Syntax:
            options.syntax = capture::SyntaxFromName(value);
            if (!options.syntax)
                return L"unknown syntax: \"" + value + L"\" (autoit, ahk, pywinauto or path)";
            return L"";
        case Option::Window:
            if (value.empty()) return L"--window needs a selector";
            options.window = value;
            return L"";
        case Option::Format:
            return ApplyFormat(value, false, true, options.json);
        default:  // --help
            return L"";
    }
}

struct Parsed {
    std::optional<capture::ParsedSelector> selector;
    std::wstring error;
};

Parsed Parse(const std::wstring& text, capture::SelectorSyntax syntax, const wchar_t* what) {
    auto parsed = capture::ParseSelector(text, syntax);
    if (auto* selector = std::get_if<capture::ParsedSelector>(&parsed)) return {*selector, L""};
    const capture::SelectorError& error = std::get<capture::SelectorError>(parsed);
    return {std::nullopt,
            common::FormatW(L"%ls does not parse as %ls at character %zu: %ls\r\n  %ls\r\n", what,
                            capture::SyntaxName(syntax), error.position + 1, error.message.c_str(),
                            common::OneLine(text).c_str())};
}

std::wstring HandleHex(HWND hwnd) {
    return common::FormatW(L"0x%08X", static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd)));
}

}  // namespace

FindArguments ParseFindArguments(const std::vector<std::wstring>& args) {
    return ParseCommandArguments<FindOptions>(args, Command::Find, TargetRule::PointBesideWindow,
                                              Apply, [](FindOptions&) { return std::wstring(); });
}

std::wstring FindUsage() {
    return L"Usage: Kelvo --find SELECTOR [--syntax autoit|ahk|pywinauto|path]\r\n"
           L"                    [--window SELECTOR] [--format text|json]\r\n"
           L"Finds the windows of the desktop that SELECTOR names, by the matching rules of its\r\n"
           L"syntax, and prints each: handle, class, text and the tool's path.\r\n"
           L"  AutoIt     [CLASS:Notepad]  [CLASS:Edit; INSTANCE:1]  [ID:15]\r\n"
           L"  ahk        ahk_class Notepad ahk_exe notepad.exe  Edit1\r\n"
           L"  pywinauto  Desktop(backend=\"win32\").window(class_name=\"Notepad\")"
           L".child_window(class_name=\"Edit\")\r\n"
           L"  path       Notepad/Edit[15]\r\n"
           L"  --syntax S          the syntax; by default recognised by its shape\r\n"
           L"  --window SELECTOR   a control SELECTOR is looked for only in the top-level\r\n"
           L"                      windows this one finds (same syntax); without it, in every\r\n"
           L"                      visible top-level window\r\n"
           L"  --format text|json  one line per window (default), or one JSON document\r\n"
           L"  --help              this text\r\n"
           L"\r\n"
           L"Exit codes: 0 one window, 3 several (all printed), 1 none or a failure, 2 a bad\r\n"
           L"argument or a selector that does not parse (the message says where).\r\n";
}

int RunFindCommand(const std::vector<std::wstring>& args, TextSink& out, TextSink& err) {
    const auto write = [](TextSink& sink, const std::wstring& text) {
        return sink.Write(Utf8(text));
    };
    const FindArguments arguments = ParseFindArguments(args);
    if (!arguments.options) {
        write(err, L"Kelvo: " + arguments.error + L"\r\n" + FindUsage());
        return 2;
    }
    const FindOptions& options = *arguments.options;
    if (options.help) return write(out, FindUsage()) ? 0 : 1;
    const capture::SelectorSyntax syntax =
        options.syntax.value_or(capture::GuessSyntax(options.selector));
    Parsed selector = Parse(options.selector, syntax, L"the selector");
    if (!selector.selector) {
        write(err, L"Kelvo: " + selector.error);
        return 2;
    }
    Parsed window;
    if (options.window) {
        window = Parse(*options.window, syntax, L"the --window selector");
        if (!window.selector) {
            write(err, L"Kelvo: " + window.error);
            return 2;
        }
    }

    winsys::LibraryHold hold(winsys::Current());
    capture::SelectorScene scene = capture::SelectorScene::Read();
    std::vector<capture::ScenePlace> found;
    if (window.selector) {
        capture::ScopeSelector(*window.selector, capture::StepScope::TopLevel);
        capture::ScopeSelector(*selector.selector, capture::StepScope::Descendants);
        for (const capture::ScenePlace& top : capture::ResolveSelector(*window.selector, scene)) {
            for (const capture::ScenePlace& place :
                 capture::ResolveSelector(*selector.selector, scene, top.top))
                found.push_back(place);
        }
    } else {
        found = capture::ResolveSelector(*selector.selector, scene);
    }

    std::string output;
    if (options.json) {
        Json doc;
        doc["selector"] = Utf8(options.selector);
        doc["syntax"] = Utf8(capture::SyntaxName(syntax));
        if (options.window) doc["window"] = Utf8(*options.window);
        Json matches = Json::array();
        for (const capture::ScenePlace& place : found) {
            const capture::SceneWindow& w = scene.At(place);
            matches.push_back({{"handle", static_cast<int32_t>(reinterpret_cast<intptr_t>(w.hwnd))},
                               {"handleHex", Utf8(HandleHex(w.hwnd))},
                               {"class", Utf8(w.className)},
                               {"text", Utf8(scene.Text(place))},
                               {"path", Utf8(capture::PathOf(scene, place))}});
        }
        doc["matches"] = std::move(matches);
        output = EscapeJsonControls(doc.dump(2, ' ', false, Json::error_handler_t::replace)) + "\n";
    } else {
        for (const capture::ScenePlace& place : found) {
            const capture::SceneWindow& w = scene.At(place);
            output += Utf8(common::FormatW(
                L"%ls (%d)\t%ls\t\"%ls\"\t%ls\r\n", HandleHex(w.hwnd).c_str(),
                static_cast<int32_t>(reinterpret_cast<intptr_t>(w.hwnd)),
                common::OneLine(w.className).c_str(), common::OneLine(scene.Text(place)).c_str(),
                common::OneLine(capture::PathOf(scene, place)).c_str()));
        }
    }
    if (!out.Write(output)) {
        write(err, L"Kelvo: the output could not be written\r\n");
        return 1;
    }
    if (found.empty()) {
        write(err, L"Kelvo: no window matches the selector\r\n");
        return 1;
    }
    return found.size() == 1 ? 0 : 3;
}

}  // namespace app
