#include "app/cli/std_output.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "common/handles.h"
#include "common/text.h"

namespace app {
namespace {

// The console of the process that started this one, attached once for the process's life; its
// output handle, or an invalid handle when there is no such console.
HANDLE ParentConsoleOutput() {
    static const common::UniqueFile output = [] {
        // Already attached (a console program) is as good as attached now.
        if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::GetLastError() != ERROR_ACCESS_DENIED)
            return common::UniqueFile();
        return common::UniqueFile(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                OPEN_EXISTING, 0, nullptr));
    }();
    return output.get();
}

bool IsConsole(HANDLE h) {
    DWORD mode = 0;
    return ::GetConsoleMode(h, &mode) != FALSE;
}

// The handle to write to: the standard handle when it leads anywhere, else the parent's console.
HANDLE StreamHandle(StdStream stream) {
    HANDLE h = ::GetStdHandle(stream == StdStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (h && h != INVALID_HANDLE_VALUE && (IsConsole(h) || ::GetFileType(h) != FILE_TYPE_UNKNOWN))
        return h;
    return ParentConsoleOutput();
}

bool WriteBytes(HANDLE h, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 20));
        DWORD written = 0;
        if (!::WriteFile(h, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// Consoles take UTF-16 in pieces of limited size; a piece never ends between the two halves of
// a surrogate pair.
bool WriteConsoleText(HANDLE h, std::wstring_view text) {
    constexpr size_t kPiece = 8192;
    while (!text.empty()) {
        size_t n = std::min(text.size(), kPiece);
        if (n < text.size() && IS_HIGH_SURROGATE(text[n - 1])) --n;
        DWORD written = 0;
        if (!::WriteConsoleW(h, text.data(), static_cast<DWORD>(n), &written, nullptr) ||
            written == 0)
            return false;
        text.remove_prefix(std::min<size_t>(written, text.size()));
    }
    return true;
}

}  // namespace

bool StdSink::Write(std::string_view utf8) {
    if (utf8.empty()) return true;
    HANDLE h = StreamHandle(stream_);
    if (!h || h == INVALID_HANDLE_VALUE) return false;
    if (IsConsole(h)) return WriteConsoleText(h, common::Utf8ToWide(utf8));
    return WriteBytes(h, utf8);
}

}  // namespace app
