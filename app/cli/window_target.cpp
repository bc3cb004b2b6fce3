#include "app/cli/window_target.h"

#include <algorithm>

#include "common/text.h"

namespace app {
namespace {

std::wstring WindowText(HWND hwnd) {
    wchar_t text[512] = {};
    const int n = ::GetWindowTextW(hwnd, text, 511);
    return std::wstring(text, static_cast<size_t>(std::clamp(n, 0, 511)));
}

}  // namespace

HWND FindExactTarget(const WindowTarget& target, std::wstring& error) {
    if (target.hwnd) {
        if (::IsWindow(*target.hwnd)) return *target.hwnd;
        error = common::FormatW(L"no window matches: window %08X is gone",
                                static_cast<unsigned>(reinterpret_cast<UINT_PTR>(*target.hwnd)));
        return nullptr;
    }
    if (target.at) {
        HWND hwnd = ::WindowFromPoint(POINT{target.at->x, target.at->y});
        if (!hwnd)
            error = common::FormatW(L"no window matches: nothing is at %d,%d", target.at->x,
                                    target.at->y);
        return hwnd;
    }
    struct Search {
        std::wstring title;
        HWND found = nullptr;
    } search{target.title.value_or(L"")};
    ::EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (!::IsWindowVisible(hwnd) || WindowText(hwnd).find(s->title) == std::wstring::npos)
                return TRUE;
            s->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        error = L"no window matches: no visible window's title contains \"" + search.title + L"\"";
    return search.found;
}

}  // namespace app
