// KelvoHookFloor.dll, for the benchmark only: the same three hook procedures as KelvoHook.dll,
// each doing nothing but passing the message on. Its cost is the floor the log's cost is
// measured against.
#include <windows.h>

extern "C" {

__declspec(dllexport) LRESULT CALLBACK KelvoCallWndProc(int code, WPARAM wParam, LPARAM lParam) {
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

__declspec(dllexport) LRESULT CALLBACK KelvoCallWndProcRet(int code, WPARAM wParam, LPARAM lParam) {
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

__declspec(dllexport) LRESULT CALLBACK KelvoGetMsgProc(int code, WPARAM wParam, LPARAM lParam) {
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL WINAPI KelvoHookMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}

}  // extern "C"
