#include "app/messages_window/message_save.h"

#include <new>
#include <string_view>
#include <utility>

#include "storage/file_replace.h"
#include "winsys/system_library.h"

namespace app {
namespace {

// Bytes gathered before each write: the memory a save takes beside its copy of the lines.
constexpr size_t kChunkBytes = 1u << 20;

// No "insert a disk" box from the saving thread: the failure comes back as its code. The
// thread's own mode (Windows 7 and later) leaves the other threads' as it is.
void QuietThreadErrors() {
    using SetThreadErrorModeFn = BOOL(WINAPI*)(DWORD, DWORD*);
    static const winsys::SystemFunction<SetThreadErrorModeFn> setThreadErrorMode(
        L"kernel32.dll", "SetThreadErrorMode");
    if (setThreadErrorMode) setThreadErrorMode(SEM_FAILCRITICALERRORS, nullptr);
}

}  // namespace

SavedLines CopyLines(const MessageLines& lines) {
    SavedLines saved;
    size_t bytes = 0;
    for (size_t i = 0; i < lines.Size(); ++i) bytes += lines.At(i).utf8.size() + 1;
    saved.cells.reserve(bytes);
    for (size_t i = 0; i < lines.Size(); ++i) {
        saved.cells += lines.At(i).utf8;
        saved.cells += '\n';
    }
    saved.count = lines.Size();
    return saved;
}

DWORD WriteLinesFile(const std::wstring& path, const SavedLines& lines, bool csv) {
    try {
        storage::FileReplacement file(path);
        // UTF-8 with its mark, which spreadsheet programs need to read a CSV file as UTF-8.
        std::string chunk = "\xEF\xBB\xBF";
        chunk.reserve(kChunkBytes + 4096);
        if (csv || lines.count > 1) chunk += HeaderRecord(csv);
        std::string_view rest = lines.cells;
        while (!rest.empty() && file.Error() == 0) {
            const size_t end = rest.find('\n');
            const std::string_view cells = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (csv) {
                AppendCsvRecord(chunk, cells);
            } else {
                AppendTextRecord(chunk, cells);
            }
            if (chunk.size() >= kChunkBytes) {
                file.Write(chunk);
                chunk.clear();
            }
        }
        if (file.Write(chunk)) file.Commit();
        return file.Error();
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    } catch (...) {
        return ERROR_GEN_FAILURE;
    }
}

LinesSave::LinesSave(std::wstring path, SavedLines lines, HWND notify, UINT doneMessage)
    : path_(std::move(path)), lines_(std::move(lines)), csv_(IsCsvFileName(path_)) {
    thread_ = std::thread([this, notify, doneMessage] {
        QuietThreadErrors();
        error_ = WriteLinesFile(path_, lines_, csv_);
        finished_.store(true);
        ::PostMessageW(notify, doneMessage, 0, 0);
    });
}

LinesSave::~LinesSave() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace app
