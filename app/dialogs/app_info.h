#pragma once
// What the program knows about itself for its dialogs: the texts of its own version resource,
// the help page it links to, opening that link through the shell (and nothing else), placing a
// form in the middle of the monitor under the cursor, and sizing a form without leaving its
// monitor's work area.
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "common/geometry.h"
#include "common/handles.h"

namespace ui {
class Form;
}

namespace app {

// The help page that the version dialog links to. The one place the address is kept.
inline constexpr const wchar_t* kHelpPageUrl = L"https://github.com/kelvo-project/kelvo";

// The full path of the running executable; empty only when the system cannot say.
std::wstring ExecutablePath();

// The file name without folder and extension: "C:\dir\Kelvo.exe" gives "Kelvo".
std::wstring ExtractFileTitle(std::wstring_view path);

// ProductName of the executable's version resource; without one, the executable's file title.
// Each call reads the resource afresh.
std::wstring GetAppProductName();
// Comments and FileVersion of the executable's version resource; empty without one.
std::wstring GetAppComments();
std::wstring GetAppFileVersion();

// Whether `form` still points at an open form of the program: protects references to forms that
// may have been freed.
bool FormExists(const ui::Form* form);

// Opens a file or URL with the shell's default verb and returns the process the shell started,
// or null when it failed or started none. A failure shows no message of the shell's own.
common::UniqueProcess ShellExecuteFile(const std::wstring& file, const std::wstring& parameters);

// Whether the link may be opened: an http or https URL with a host, or a help file (.chm, .htm,
// .html) that lies in the program's own folder. Anything else (a program, a command, a document
// elsewhere, a relative path) is refused, so a link text can never start an arbitrary command.
bool IsOpenableLink(std::wstring_view link);
// The same, with the program's folder given (tests).
bool IsOpenableLink(std::wstring_view link, std::wstring_view programFolder);

// Opens a link that IsOpenableLink accepts through `opener` (ShellExecuteFile when none) and
// closes the returned process handle; true when the opener was called. Failures are not
// reported.
using LinkOpener =
    std::function<common::UniqueProcess(const std::wstring& file, const std::wstring& parameters)>;
bool OpenLink(const std::wstring& link, const LinkOpener& opener = {});

// Where a window of the size goes to be centred in `area`: halves truncated towards zero, so a
// window larger than the area starts before its edge by half the excess.
common::Point CenteredPosition(const common::Rect& area, int width, int height);

// Moves the form, at its current size, to the middle of the work area of the monitor under the
// cursor and to the top of the z-order (without activating it or showing it).
void CenterOnCursorMonitor(ui::Form& form);

// Gives the form the client size, then keeps it inside the work area of the monitor it was on:
// moved left or up first, made smaller only where it cannot fit. Nothing for a minimised form.
void SetClientSizeInWorkArea(ui::Form& form, int width, int height);

}  // namespace app
