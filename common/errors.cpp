#include "common/errors.h"

#include <exception>
#include <new>

#include "common/text.h"

namespace common {

namespace {

std::string Describe(const std::string& what, DWORD code) {
    std::string text = what + " (エラー " + std::to_string(code);
    const std::string system = WideToUtf8(SystemErrorText(code));
    if (!system.empty()) text += ": " + system;
    return text + ")";
}

}  // namespace

Win32Error::Win32Error(const std::string& what, DWORD code)
    : std::runtime_error(Describe(what, code)), code_(code) {}

std::wstring SystemErrorText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return text;
}

void ThrowLastError(const char* what) {
    const DWORD code = ::GetLastError();
    throw Win32Error(what, code);
}

std::wstring CurrentExceptionMessage() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return L"メモリが不足しています";
    } catch (const std::exception& e) {
        std::wstring text = Utf8ToWide(e.what());
        return text.empty() ? L"エラーが発生しました" : text;
    } catch (...) {
        return L"不明なエラーが発生しました";
    }
}

}  // namespace common
