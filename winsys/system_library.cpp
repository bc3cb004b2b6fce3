#include "winsys/system_library.h"

#include <vector>

namespace winsys {

std::wstring SystemDirectoryPath() {
    const UINT needed = ::GetSystemDirectoryW(nullptr, 0);
    if (needed == 0) return {};
    std::vector<wchar_t> buffer(needed + 1, L'\0');
    const UINT len = ::GetSystemDirectoryW(buffer.data(), needed);
    if (len == 0 || len >= needed) return {};
    std::wstring path(buffer.data(), len);
    if (path.back() != L'\\') path += L'\\';
    return path;
}

common::UniqueModule LoadSystemLibrary(const wchar_t* name) {
    const std::wstring dir = SystemDirectoryPath();
    if (dir.empty()) return common::UniqueModule();
    return common::UniqueModule(::LoadLibraryW((dir + name).c_str()));
}

}  // namespace winsys
