// Reading and formatting one window's properties, against the floor of the bare Win32 queries
// that give the same values for the same window, in the same run. The window is the fixture's
// list view in another process (one bounded message, the class, the process and its modules).
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "capture/properties/window_properties.h"
#include "tests/bench/bench_util.h"
#include "tests/support/test_windows.h"

namespace {

using GetDpiFn = UINT(WINAPI*)(HWND);
using GetContextFn = HANDLE(WINAPI*)(HWND);

struct Floor {
    GetDpiFn getDpi = nullptr;
    GetContextFn getContext = nullptr;

    size_t Run(HWND hwnd) const {
        size_t sink = 0;
        wchar_t text[512];
        sink += GetClassNameW(hwnd, text, 512);
        sink += RealGetWindowClassW(hwnd, text, 512);
        sink += GetWindowTextW(hwnd, text, 512);
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 500, &answer);
        for (int index :
             {GWLP_ID, GWL_STYLE, GWL_EXSTYLE, GWL_EXSTYLE, GWLP_HINSTANCE, GWLP_WNDPROC})
            sink += static_cast<size_t>(GetWindowLongPtrW(hwnd, index));
        for (UINT flag : {GA_PARENT, GA_ROOT, GA_ROOTOWNER})
            sink += reinterpret_cast<size_t>(GetAncestor(hwnd, flag));
        for (UINT cmd : {GW_OWNER, GW_HWNDPREV, GW_HWNDNEXT}) {
            HWND related = GetWindow(hwnd, cmd);
            sink += reinterpret_cast<size_t>(related);
            if (related) sink += GetClassNameW(related, text, 512);
        }
        sink += GetClassNameW(GetAncestor(hwnd, GA_PARENT), text, 512);
        sink += GetClassNameW(GetAncestor(hwnd, GA_ROOT), text, 512);
        sink += GetClassNameW(GetAncestor(hwnd, GA_ROOTOWNER), text, 512);
        RECT rc{};
        POINT pt{};
        GetWindowRect(hwnd, &rc);
        GetClientRect(hwnd, &rc);
        ClientToScreen(hwnd, &pt);
        WINDOWPLACEMENT placement{sizeof placement};
        GetWindowPlacement(hwnd, &placement);
        sink += IsWindowVisible(hwnd) + IsWindowEnabled(hwnd) + IsWindowUnicode(hwnd) +
                IsIconic(hwnd) + IsZoomed(hwnd);
        SendMessageTimeoutW(hwnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0, SMTO_ABORTIFHUNG, 500,
                            &answer);
        sink += GetClassWord(hwnd, GCW_ATOM);
        for (int index : {GCL_STYLE, GCL_CBCLSEXTRA, GCL_CBWNDEXTRA, GCLP_WNDPROC,
                          GCLP_HBRBACKGROUND, GCLP_HCURSOR, GCLP_HICON, GCLP_HICONSM})
            sink += GetClassLongPtrW(hwnd, index);
        DWORD pid = 0;
        sink += GetWindowThreadProcessId(hwnd, &pid);
        HANDLE process =
            OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, FALSE, pid);
        if (process) {
            std::wstring path(32768, L'\0');
            DWORD size = static_cast<DWORD>(path.size());
            QueryFullProcessImageNameW(process, 0, path.data(), &size);
            BOOL wow = FALSE;
            IsWow64Process(process, &wow);
            HANDLE token = nullptr;
            if (OpenProcessToken(process, TOKEN_QUERY, &token)) {
                BYTE buffer[256];
                DWORD needed = 0;
                GetTokenInformation(token, TokenIntegrityLevel, buffer, sizeof buffer, &needed);
                GetTokenInformation(token, TokenElevation, buffer, sizeof buffer, &needed);
                CloseHandle(token);
            }
            // The instance's module by its handle; the whole list only for a window
            // procedure that can be read (not another process's under Wine).
            const auto instance =
                reinterpret_cast<HMODULE>(GetWindowLongPtrW(hwnd, GWLP_HINSTANCE));
            sink += GetModuleFileNameExW(process, instance, text, 512);
            if (GetWindowLongPtrW(hwnd, GWLP_WNDPROC) != 0) {
                HMODULE modules[512];
                DWORD needed = 0;
                EnumProcessModulesEx(process, modules, sizeof modules, &needed, LIST_MODULES_ALL);
                for (DWORD i = 0; i < needed / sizeof(HMODULE) && i < 512; ++i) {
                    MODULEINFO info{};
                    GetModuleInformation(process, modules[i], &info, sizeof info);
                    sink += GetModuleFileNameExW(process, modules[i], text, 512);
                }
            }
            CloseHandle(process);
        }
        sink += IsHungAppWindow(hwnd);
        if (getDpi) sink += getDpi(hwnd);
        if (getContext) sink += reinterpret_cast<size_t>(getContext(hwnd));
        EnumPropsExW(
            hwnd, [](HWND, LPWSTR, HANDLE, ULONG_PTR) -> BOOL { return TRUE; }, 0);
        SCROLLINFO si{sizeof si, SIF_ALL};
        sink += GetScrollInfo(hwnd, SB_VERT, &si);
        return sink;
    }
};

}  // namespace

int main() {
    testing_support::ChildProcess fixture(
        L"\"" + testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") +
        L"\" --properties");
    HWND top = testing_support::WaitForWindow(L"KelvoPropsFixture", L"Fixture Properties", 10000);
    HWND list = nullptr;
    for (int i = 0; i < 100 && top && !list; ++i) {  // the children come right after
        list = GetDlgItem(top, 203);
        if (!list) Sleep(50);
    }
    if (!list) {
        std::printf("the fixture did not start\n");
        return 1;
    }
    Floor floor;
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    floor.getDpi = reinterpret_cast<GetDpiFn>(GetProcAddress(user32, "GetDpiForWindow"));
    floor.getContext =
        reinterpret_cast<GetContextFn>(GetProcAddress(user32, "GetWindowDpiAwarenessContext"));

    volatile size_t sink = capture::PropertiesText(capture::ReadWindowProperties(list)).size();
    sink = sink + floor.Run(list);  // warm-up
    {
        // Where the time goes, once.
        capture::PropertyReadOptions options;
        double last = bench::NowMs();
        std::wstring lastName = L"start";
        options.beforeSection = [&](std::wstring_view name) {
            const double now = bench::NowMs();
            std::printf("  %-20ls %.3f ms\n", lastName.c_str(), now - last);
            last = now;
            lastName = name;
        };
        sink = sink + capture::ReadWindowProperties(list, options).size();
        std::printf("  %-20ls %.3f ms\n", lastName.c_str(), bench::NowMs() - last);
    }
    const int runs = 31;
    std::vector<double> tFill, tFloor, tRatio;
    for (int i = 0; i < runs; ++i) {
        double fill = 0, fl = 0;
        auto runFill = [&] {
            fill = bench::TimeMs([&] {
                sink = sink + capture::PropertiesText(capture::ReadWindowProperties(list)).size();
            });
        };
        auto runFloor = [&] { fl = bench::TimeMs([&] { sink = sink + floor.Run(list); }); };
        // Alternating, and taking turns at going first.
        if (i % 2 == 0) {
            runFill();
            runFloor();
        } else {
            runFloor();
            runFill();
        }
        tFill.push_back(fill);
        tFloor.push_back(fl);
        tRatio.push_back(fill / fl);
    }
    const double fillMs = bench::Median(tFill), floorMs = bench::Median(tFloor),
                 ratio = bench::Median(tRatio);
    std::printf("one window's properties (fixture list view, another process), %d runs\n", runs);
    std::printf("  read and format %.3f ms, bare queries %.3f ms\n", fillMs, floorMs);
    std::printf("result properties ratio=%.2f fill_ms=%.3f floor_ms=%.3f\n", ratio, fillMs,
                floorMs);
    return 0;
}
