#pragma once
// The selectors of four syntaxes as data, their text and their reading:
// - AutoIt: "[CLASS:Notepad]" (a window), "[CLASS:Edit; INSTANCE:1]", "[ID:15]" (a control);
//   properties "KEY:value" separated by "; ", a ";" in a value doubled.
// - AutoHotkey: the WinTitle "Title ahk_class Notepad ahk_exe notepad.exe" (title first, then
//   the ahk_ criteria), and the ClassNN "Edit1" of a control.
// - pywinauto (win32 backend): Desktop(backend="win32").window(...).child_window(...), keyword
//   arguments with Python literals.
// - The tool's own path: "Notepad/Edit[15]", one level per generation from the top-level window,
//   each the real class, the control ID in brackets (none for 0) and "#n", the index among the
//   siblings of that real class and ID (none for 0); "\" escapes "\", "/", "[", "#" and a
//   control character (\xHH, or \uHHHH for U+2028 and U+2029).
// Reading a text says where it stops making sense: a zero-based offset and a message.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace capture {

enum class SelectorSyntax { AutoIt, Ahk, Pywinauto, Path };

// "autoit", "ahk", "pywinauto", "path"; and back, none for another name.
const wchar_t* SyntaxName(SelectorSyntax syntax);
std::optional<SelectorSyntax> SyntaxFromName(std::wstring_view name);

enum class TitleMatch { Exact, Prefix, Contains };

// What one step of a selector asks of a window. A field left empty asks nothing.
struct Criteria {
    std::optional<std::wstring> className;  // GetClassName, exactly
    std::optional<std::wstring> title;      // the text, compared by `titleMatch`
    TitleMatch titleMatch = TitleMatch::Exact;
    std::optional<int32_t> controlId;
    std::optional<std::wstring> classNN;  // AutoHotkey's ClassNN, AutoIt's CLASSNN
    std::optional<std::wstring> exe;      // ahk_exe: the file name or full path, any case
    std::optional<HWND> hwnd;             // ahk_id, HANDLE, handle=
    std::optional<int32_t> instance;      // 1-based among the windows that match the rest
    std::optional<int32_t> foundIndex;    // 0-based among the windows that match the rest
    bool visibleOnly = false;             // only windows that IsWindowVisible
    bool enabledOnly = false;
};

// One level of a path.
struct PathLevel {
    std::wstring realClass;
    int32_t controlId = 0;
    int32_t index = 0;
};

// Which windows a selector's step looks at.
enum class StepScope {
    TopLevel,     // the top-level windows
    Descendants,  // the descendants of each window the previous step found
    Any,          // both: a lone AutoIt property list, a window or a control
};

struct SelectorStep {
    StepScope scope = StepScope::TopLevel;
    Criteria criteria;
    // An AutoIt property list alone: as a window, TITLE and HANDLE; as a control, ID, TEXT,
    // CLASSNN: what applies to a top-level window and what to a control differs.
    bool autoItKeys = false;
};

struct ParsedSelector {
    SelectorSyntax syntax = SelectorSyntax::AutoIt;
    std::vector<SelectorStep> steps;  // AutoIt, AutoHotkey, pywinauto
    std::vector<PathLevel> path;      // the path
};

struct SelectorError {
    size_t position = 0;
    std::wstring message;
};

// The syntax a text has by its shape: a leading "[" AutoIt, "Desktop(" pywinauto, an ahk_
// criterion or a ClassNN (a name ending in digits, no blank) AutoHotkey, else the path.
SelectorSyntax GuessSyntax(std::wstring_view text);

std::variant<ParsedSelector, SelectorError> ParseSelector(std::wstring_view text,
                                                          SelectorSyntax syntax);

// The texts, each a single line for one step.
std::wstring AutoItText(const Criteria& criteria);
std::wstring AhkWinTitle(const Criteria& criteria);
std::wstring PythonString(std::wstring_view text);
// Desktop(backend="win32").window(...) and one .child_window(...) when `control` is given.
std::wstring PywinautoText(const Criteria& window, const Criteria* control);
std::wstring PathText(const std::vector<PathLevel>& levels);

// The longest start of a title that a prefix or substring match can use on one line: the text
// before its first control character (C0, DEL, C1, U+2028, U+2029).
std::wstring_view TitleOnOneLine(std::wstring_view title);

}  // namespace capture
