#pragma once
// The one window that --messages and --set act on: --hwnd H itself, the window under the point
// of --at, or the first visible top-level window in Z order whose title contains --title.
#include <windows.h>

#include <string>

#include "app/cli/option_scan.h"

namespace app {

// The window the target names; null with `error` ("no window matches: ...") when none matches.
HWND FindExactTarget(const WindowTarget& target, std::wstring& error);

}  // namespace app
