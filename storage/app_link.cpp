#include "storage/app_link.h"

#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <cwchar>

#include "common/handles.h"
#include "common/version_info.h"

namespace storage {
namespace {

std::atomic<HWND> g_applicationWindow{nullptr};

constexpr DWORD kMaxPath = 32768;

// Calls a "fill this buffer" function with growing buffers until the answer fits.
template <typename Fill>
std::wstring GrowingBuffer(Fill fill) {
    for (DWORD size = MAX_PATH; size <= kMaxPath; size *= 2) {
        std::wstring buffer(size, L'\0');
        const DWORD n = fill(buffer.data(), size);
        if (n == 0) return {};
        if (n < size - 1) {
            buffer.resize(wcsnlen(buffer.c_str(), n));
            return buffer;
        }
    }
    return {};
}

std::wstring SystemFolderFile(const wchar_t* name) {
    std::wstring folder = GrowingBuffer(
        [](wchar_t* buffer, DWORD size) { return GetSystemDirectoryW(buffer, size); });
    if (folder.empty()) return {};
    if (folder.back() != L'\\') folder += L'\\';
    return folder + name;
}

// The image file name of a process through "GetProcessImageFileNameW" of the system's Psapi.dll,
// still in the kernel's device form.
std::wstring ProcessImageDevicePath(HANDLE process) {
    const std::wstring dll = SystemFolderFile(L"Psapi.dll");
    if (dll.empty()) return {};
    common::UniqueModule module(LoadLibraryW(dll.c_str()));
    if (!module) return {};
    using GetImageName = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD);
    auto getImageName =
        reinterpret_cast<GetImageName>(GetProcAddress(module.get(), "GetProcessImageFileNameW"));
    if (!getImageName) return {};
    return GrowingBuffer(
        [&](wchar_t* buffer, DWORD size) { return getImageName(process, buffer, size); });
}

std::wstring ExecutableOfWindow(HWND hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == 0) return {};
    common::UniqueProcess process(
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
    if (!process) return {};
    std::wstring path = GrowingBuffer([&](wchar_t* buffer, DWORD size) {
        return GetModuleFileNameExW(process.get(), nullptr, buffer, size);
    });
    if (!path.empty()) return path;
    return DevicePathToDrivePath(ProcessImageDevicePath(process.get()));
}

std::wstring FileTitle(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/:");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos) name.resize(dot);
    return name;
}

}  // namespace

void SetApplicationWindow(HWND hwnd) {
    g_applicationWindow = hwnd;
}
HWND ApplicationWindow() {
    return g_applicationWindow.load();
}

std::wstring CommandLineFirstArgument(std::wstring_view line) {
    size_t i = 0;
    while (i < line.size() && line[i] != L'\0' && line[i] <= L' ') ++i;
    std::wstring argument;
    while (i < line.size() && line[i] > L' ') {
        if (line[i] != L'"') {
            argument += line[i++];
            continue;
        }
        ++i;
        while (i < line.size() && line[i] != L'\0') {
            if (line[i] != L'"') {
                argument += line[i++];
            } else if (i + 1 < line.size() && line[i + 1] == L'"') {
                argument += L'"';
                i += 2;
            } else {
                return argument;  // the closing quote ends the argument
            }
        }
        break;
    }
    return argument;
}

std::wstring DevicePathToDrivePath(std::wstring_view devicePath) {
    if (devicePath.empty()) return {};
    const DWORD drives = GetLogicalDrives();
    for (int d = 0; d < 26; ++d) {
        if (!(drives & (1u << d))) continue;
        const wchar_t drive[3] = {static_cast<wchar_t>(L'A' + d), L':', L'\0'};
        wchar_t device[MAX_PATH + 1] = {};
        if (QueryDosDeviceW(drive, device, MAX_PATH) == 0) continue;
        device[MAX_PATH] = L'\0';
        std::wstring prefix = device;
        if (prefix.empty()) continue;
        prefix += L'\\';
        if (devicePath.size() >= prefix.size() &&
            CompareStringOrdinal(devicePath.data(), static_cast<int>(prefix.size()), prefix.c_str(),
                                 static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL) {
            return std::wstring(drive) + L'\\' + std::wstring(devicePath.substr(prefix.size()));
        }
    }
    return {};
}

std::wstring GetOwnExePath() {
    if (HWND app = ApplicationWindow()) {
        std::wstring path = ExecutableOfWindow(app);
        if (!path.empty()) return path;
    }
    return CommandLineFirstArgument(GetCommandLineW());
}

std::wstring ProductNameCaption() {
    const std::wstring exe = GetOwnExePath();
    common::VersionInfo info = common::ReadVersionInfo(exe);
    if (!info.productName.empty()) return info.productName;
    return FileTitle(exe);
}

}  // namespace storage
