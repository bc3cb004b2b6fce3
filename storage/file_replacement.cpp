#include "storage/file_replacement.h"

#include <algorithm>
#include <atomic>
#include <cwchar>

namespace storage {
namespace {

constexpr DWORD kIoChunk = 1u << 26;  // 64 MB per WriteFile call

DWORD LastErrorOr(DWORD fallback) {
    const DWORD error = ::GetLastError();
    return error != 0 ? error : fallback;
}

}  // namespace

FileReplacement::FileReplacement(const std::wstring& fileName) {
    static std::atomic<unsigned> counter{0};
    if (fileName.empty()) {
        Fail(ERROR_INVALID_NAME);
        return;
    }
    const DWORD fullLength = ::GetFullPathNameW(fileName.c_str(), 0, nullptr, nullptr);
    if (fullLength == 0) {
        Fail(LastErrorOr(ERROR_INVALID_NAME));
        return;
    }
    std::wstring full(fullLength, L'\0');
    const DWORD written = ::GetFullPathNameW(fileName.c_str(), fullLength, full.data(), nullptr);
    if (written == 0 || written >= fullLength) {
        Fail(LastErrorOr(ERROR_INVALID_NAME));
        return;
    }
    full.resize(written);
    const size_t slash = full.find_last_of(L"\\/");
    if (slash == std::wstring::npos || slash + 1 == full.size()) {
        Fail(ERROR_INVALID_NAME);
        return;
    }
    target_ = full;
    const std::wstring folder = full.substr(0, slash + 1);

    oldAttributes_ = ::GetFileAttributesW(full.c_str());
    // A folder is no file to replace, and a read-only file is not to be replaced (opening it for
    // writing would fail as well; some systems would let the move replace it).
    if (oldAttributes_ != INVALID_FILE_ATTRIBUTES &&
        (oldAttributes_ & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) {
        Fail(ERROR_ACCESS_DENIED);
        return;
    }
    for (int attempt = 0; attempt < 100 && !file_; ++attempt) {
        wchar_t name[40];
        swprintf(name, 40, L"~kelvo%lx-%x.tmp", ::GetCurrentProcessId(), counter++);
        temp_ = folder + name;
        file_.reset(::CreateFileW(temp_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file_) break;
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            temp_.clear();
            Fail(error);
            return;
        }
    }
    if (!file_) {
        temp_.clear();
        Fail(ERROR_FILE_EXISTS);
    }
}

FileReplacement::~FileReplacement() {
    file_.reset();
    if (!committed_ && !temp_.empty()) ::DeleteFileW(temp_.c_str());
}

bool FileReplacement::Fail(DWORD error) {
    if (error_ == 0) error_ = error != 0 ? error : ERROR_GEN_FAILURE;
    return false;
}

bool FileReplacement::Write(std::string_view bytes) {
    if (error_ != 0 || !file_) return Fail(ERROR_INVALID_HANDLE);
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, kIoChunk));
        DWORD put = 0;
        if (!::WriteFile(file_.get(), bytes.data() + done, want, &put, nullptr))
            return Fail(::GetLastError());
        if (put != want) return Fail(ERROR_DISK_FULL);
        done += put;
    }
    return true;
}

bool FileReplacement::Commit() {
    if (error_ != 0 || !file_) return Fail(ERROR_INVALID_HANDLE);
    // The new contents reach the disk before they replace the old ones.
    if (!::FlushFileBuffers(file_.get())) return Fail(::GetLastError());
    file_.reset();
    if (oldAttributes_ != INVALID_FILE_ATTRIBUTES) {
        const DWORD keep =
            oldAttributes_ & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                              FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        if (keep) ::SetFileAttributesW(temp_.c_str(), keep);
    }
    if (!::MoveFileExW(temp_.c_str(), target_.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Fail(::GetLastError());
    committed_ = true;
    return true;
}

}  // namespace storage
