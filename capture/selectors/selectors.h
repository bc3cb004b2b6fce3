#pragma once
// The selectors of one window: how AutoIt, AutoHotkey, pywinauto (win32 backend) and the tool's
// own path name it, each checked with that syntax's own rules against the desktop as a
// SelectorScene reads it, and made more specific until it finds that window alone. Where no
// form of a syntax finds it alone, the selector says so instead of naming another window.
// Resolving a selector's text back to windows uses the same rules (Kelvo --find).
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "capture/properties/property_list.h"
#include "capture/selectors/selector_scene.h"
#include "capture/selectors/selector_syntax.h"

namespace capture {

enum class SelectorKind {
    AutoItWindow,   // [CLASS:Notepad]: the top-level window
    AutoItControl,  // [ID:15] or [CLASS:Edit; INSTANCE:1]: within the top-level window
    AhkWinTitle,    // ahk_class Notepad ahk_exe notepad.exe: the top-level window
    AhkClassNN,     // Edit1: within the top-level window
    Pywinauto,      // the whole expression
    Path,           // the whole path
};
inline constexpr SelectorKind kSelectorKinds[] = {
    SelectorKind::AutoItWindow, SelectorKind::AutoItControl, SelectorKind::AhkWinTitle,
    SelectorKind::AhkClassNN,   SelectorKind::Pywinauto,     SelectorKind::Path};

// "autoitWindow", "autoitControl", "ahkWinTitle", "ahkClassNN", "pywinauto", "path".
const wchar_t* SelectorKindKey(SelectorKind kind);
// "AutoIt window", "AutoIt control", "AutoHotkey WinTitle", "AutoHotkey ClassNN", "pywinauto",
// "Path".
const wchar_t* SelectorKindName(SelectorKind kind);
SelectorSyntax SyntaxOf(SelectorKind kind);

struct Selector {
    SelectorKind kind = SelectorKind::Path;
    std::wstring text;     // empty when there is none that finds the window alone
    std::wstring problem;  // why there is none, in words; empty with a text
};

// Every form for the window: for a top-level window its four window forms, for a control all
// six (the window forms name its top-level window). A window that is not in the scene gets each
// form with a problem.
std::vector<Selector> ComposeSelectors(HWND hwnd, SelectorScene& scene);

// The selectors as a section of the properties: a line per form, named by SelectorKindName,
// whose value is the selector or, without one, why there is none.
PropertySection SelectorSection(std::wstring name, const std::vector<Selector>& selectors);

// The tool's own path of a window of the scene (always finds it alone).
std::wstring PathOf(SelectorScene& scene, ScenePlace place);

// The windows a selector finds, in the order its syntax meets them. With `withinTop`, a first
// step that looks at controls looks only in that top-level window (a control form resolved
// within the window its window form found); without, in every visible top-level window (a
// control form alone names a control of a window on the screen). The search stops once `limit`
// windows are found (a check of uniqueness needs two).
std::vector<ScenePlace> ResolveSelector(const ParsedSelector& selector, SelectorScene& scene,
                                        std::optional<size_t> withinTop = std::nullopt,
                                        size_t limit = SIZE_MAX);

// The steps as one part of a window-and-control pair: every step looks at top-level windows
// (`window`) or at controls (`control`), whatever the lone text would.
void ScopeSelector(ParsedSelector& selector, StepScope scope);

}  // namespace capture
