#pragma once
// The floor of reading one window's properties: the bare Win32 queries that give the same values
// (the properties benchmark's floor, and its share of a tick with the properties window open).
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <string>

namespace bench {

using GetDpiFn = UINT(WINAPI*)(HWND);
using GetContextFn = HANDLE(WINAPI*)(HWND);

struct PropertiesFloor {
    PropertiesFloor() {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        getDpi = reinterpret_cast<GetDpiFn>(GetProcAddress(user32, "GetDpiForWindow"));
        getContext =
            reinterpret_cast<GetContextFn>(GetProcAddress(user32, "GetWindowDpiAwarenessContext"));
    }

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

}  // namespace bench
