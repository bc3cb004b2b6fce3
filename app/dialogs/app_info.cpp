#include "app/dialogs/app_info.h"

#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "common/version_info.h"
#include "capture/window_facts.h"
#include "storage/monitors.h"
#include "ui/application.h"
#include "ui/form.h"

namespace app {
namespace {

// The longest URL the shell and browsers handle everywhere.
constexpr size_t kMaxLinkLength = 2048;

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() &&
           ::CompareStringOrdinal(text.data(), static_cast<int>(prefix.size()), prefix.data(),
                                  static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL;
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

bool IsAsciiAlnum(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// An http or https URL whose host is a plain name, an address or a bracketed IPv6 address,
// optionally with a port. Characters that the shell or a command line would treat specially
// (blanks, quotes, angle brackets, backslashes, carets, pipes) are not part of such a URL.
bool IsWebUrl(std::wstring_view link) {
    size_t start = 0;
    if (StartsWithNoCase(link, L"https://")) {
        start = 8;
    } else if (StartsWithNoCase(link, L"http://")) {
        start = 7;
    } else {
        return false;
    }
    for (wchar_t c : link) {
        if (c <= L' ' || c == 0x7F || c == L'"' || c == L'<' || c == L'>' || c == L'\\' ||
            c == L'^' || c == L'`' || c == L'|' || c == L'{' || c == L'}') {
            return false;
        }
    }
    const size_t hostEnd = std::min(link.find_first_of(L"/?#", start), link.size());
    const std::wstring_view host = link.substr(start, hostEnd - start);
    if (host.empty()) return false;
    // No user name or password in front of the host: they serve to disguise where a link leads.
    return std::all_of(host.begin(), host.end(), [](wchar_t c) {
        return IsAsciiAlnum(c) || c == L'-' || c == L'.' || c == L':' || c == L'[' || c == L']' ||
               c >= 0x80;
    });
}

// The path with "." and ".." resolved; empty when it cannot be resolved.
std::wstring FullPath(std::wstring_view path) {
    const std::wstring input(path);
    DWORD size = ::GetFullPathNameW(input.c_str(), 0, nullptr, nullptr);
    for (int attempt = 0; attempt < 3 && size > 0; ++attempt) {
        std::vector<wchar_t> buffer(size, L'\0');
        const DWORD n = ::GetFullPathNameW(input.c_str(), size, buffer.data(), nullptr);
        if (n == 0) return {};
        if (n < size) return std::wstring(buffer.data(), n);
        size = n + 1;  // the path grew between the calls
    }
    return {};
}

bool IsAbsolutePath(std::wstring_view path) {
    const bool drive = path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    const bool unc = path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\';
    return drive || unc;
}

// A help file directly inside the program's folder: an HTML page or a compiled help file.
bool IsOwnHelpFile(std::wstring_view link, std::wstring_view programFolder) {
    if (!IsAbsolutePath(link) || programFolder.empty()) return false;
    if (std::any_of(link.begin(), link.end(), [](wchar_t c) {
            return c < L' ' || c == L'"' || c == L'<' || c == L'>' || c == L'|' || c == L'*' ||
                   c == L'?';
        })) {
        return false;
    }
    const std::wstring full = FullPath(link);
    std::wstring folder = FullPath(programFolder);
    if (full.empty() || folder.empty()) return false;
    while (folder.size() > 1 && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    const size_t slash = full.find_last_of(L"\\/");
    if (slash == std::wstring::npos ||
        !EqualsNoCase(std::wstring_view(full).substr(0, slash), folder)) {
        return false;
    }
    const std::wstring_view name = std::wstring_view(full).substr(slash + 1);
    // A colon in the name would address an alternate data stream of some other file.
    if (name.empty() || name.find(L':') != std::wstring_view::npos) return false;
    const size_t dot = name.find_last_of(L'.');
    if (dot == std::wstring_view::npos) return false;
    const std::wstring_view ext = name.substr(dot);
    return EqualsNoCase(ext, L".chm") || EqualsNoCase(ext, L".htm") || EqualsNoCase(ext, L".html");
}

std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace

std::wstring ExecutablePath() {
    std::vector<wchar_t> buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), size);
        if (n == 0) return {};
        if (n < size) return std::wstring(buffer.data(), n);
        // Cut short: the path is longer than the buffer.
        if (buffer.size() >= 32768) return {};
        buffer.assign(buffer.size() * 2, L'\0');
    }
}

std::wstring ExtractFileTitle(std::wstring_view path) {
    const size_t separator = path.find_last_of(L"\\/:");
    std::wstring_view name =
        separator == std::wstring_view::npos ? path : path.substr(separator + 1);
    const size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring_view::npos) name = name.substr(0, dot);
    return std::wstring(name);
}

std::wstring GetAppProductName() {
    const std::wstring exe = ExecutablePath();
    std::wstring name = common::ReadVersionInfo(exe).productName;
    return name.empty() ? ExtractFileTitle(exe) : name;
}

std::wstring GetAppComments() {
    return common::ReadVersionInfo(ExecutablePath()).comments;
}

std::wstring GetAppFileVersion() {
    return common::ReadVersionInfo(ExecutablePath()).fileVersion;
}

bool FormExists(const ui::Form* form) {
    return ui::Application::Instance().FormExists(form);
}

common::UniqueProcess ShellExecuteFile(const std::wstring& file, const std::wstring& parameters) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask =
        SEE_MASK_UNICODE | SEE_MASK_CONNECTNETDRV | SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpFile = file.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&info)) return common::UniqueProcess();
    return common::UniqueProcess(info.hProcess);
}

bool IsOpenableLink(std::wstring_view link, std::wstring_view programFolder) {
    if (link.empty() || link.size() > kMaxLinkLength) return false;
    if (link.find(L'\0') != std::wstring_view::npos) return false;
    return IsWebUrl(link) || IsOwnHelpFile(link, programFolder);
}

bool IsOpenableLink(std::wstring_view link) {
    return IsOpenableLink(link, FolderOf(ExecutablePath()));
}

bool OpenLink(const std::wstring& link, const LinkOpener& opener) {
    if (!IsOpenableLink(link)) return false;
    // The process handle, when the shell gives one, is not needed: it closes here.
    common::UniqueProcess process = opener ? opener(link, L"") : ShellExecuteFile(link, L"");
    return true;
}

common::Point CenteredPosition(const common::Rect& area, int width, int height) {
    const common::Rect placed = storage::CenterRect(area, common::Rect{0, 0, width, height});
    return {placed.left, placed.top};
}

void CenterOnCursorMonitor(ui::Form& form) {
    if (!form.Hwnd()) return;
    const storage::Monitor monitor = storage::MonitorAtPoint(capture::GetMousePos());
    const RECT bounds = form.BoundsRect();
    const common::Point pos =
        CenteredPosition(monitor.workArea, bounds.right - bounds.left, bounds.bottom - bounds.top);
    ::SetWindowPos(form.Hwnd(), HWND_TOP, pos.x, pos.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void SetClientSizeInWorkArea(ui::Form& form, int width, int height) {
    const HWND hwnd = form.Hwnd();
    if (!hwnd || ::IsIconic(hwnd)) return;
    // The monitor the user sees the window on, before the new size can reach another one.
    const HMONITOR monitor = ::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
    form.SetClientSize(width, height);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!monitor || !::GetMonitorInfoW(monitor, &info)) return;
    const common::Rect now = common::ToRect(form.BoundsRect());
    const common::Rect placed = storage::KeepRectInWorkArea(now, common::ToRect(info.rcWork));
    if (placed == now) return;
    ::SetWindowPos(hwnd, nullptr, placed.left, placed.top,
                   static_cast<int>(common::RectWidth(placed)),
                   static_cast<int>(common::RectHeight(placed)), SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace app
