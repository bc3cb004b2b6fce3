#include "storage/unreadable_files.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <set>

#include "common/handles.h"

namespace storage {
namespace {

constexpr int kBackupNames = 9;
constexpr DWORD kChunk = 1u << 20;

struct Registry {
    std::mutex lock;
    std::set<std::wstring> pending;  // keys of FileKey
    std::wstring firstNoticed;
    bool noticeTaken = false;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The full path in upper case: the same file under another spelling is the same key.
std::wstring FileKey(const std::wstring& fileName) {
    const DWORD length = GetFullPathNameW(fileName.c_str(), 0, nullptr, nullptr);
    std::wstring full = fileName;
    if (length > 0) {
        std::wstring buffer(length, L'\0');
        const DWORD written = GetFullPathNameW(fileName.c_str(), length, buffer.data(), nullptr);
        if (written > 0 && written < length) full.assign(buffer.data(), written);
    }
    if (!full.empty()) CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
    return full;
}

common::UniqueFile OpenForReading(const std::wstring& fileName) {
    return common::UniqueFile(CreateFileW(fileName.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// True when both files can be read and hold the same bytes.
bool SameBytes(const std::wstring& a, const std::wstring& b) {
    common::UniqueFile fa = OpenForReading(a);
    common::UniqueFile fb = OpenForReading(b);
    if (!fa || !fb) return false;
    LARGE_INTEGER sa{}, sb{};
    if (!GetFileSizeEx(fa.get(), &sa) || !GetFileSizeEx(fb.get(), &sb)) return false;
    if (sa.QuadPart != sb.QuadPart) return false;
    const std::unique_ptr<char[]> ba(new char[kChunk]);
    const std::unique_ptr<char[]> bb(new char[kChunk]);
    for (;;) {
        DWORD na = 0, nb = 0;
        if (!ReadFile(fa.get(), ba.get(), kChunk, &na, nullptr)) return false;
        if (!ReadFile(fb.get(), bb.get(), kChunk, &nb, nullptr)) return false;
        if (na != nb || std::memcmp(ba.get(), bb.get(), na) != 0) return false;
        if (na == 0) return true;
    }
}

// Copies the file's bytes to the first free backup name, or finds a copy already there.
bool KeepBytes(const std::wstring& fileName) {
    for (int i = 1; i <= kBackupNames; ++i) {
        const std::wstring backup = fileName + L".bak" + (i == 1 ? L"" : std::to_wstring(i));
        if (CopyFileW(fileName.c_str(), backup.c_str(), TRUE)) return true;
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
        if (SameBytes(fileName, backup)) return true;
    }
    return false;
}

}  // namespace

void NoteUnreadableFile(const std::wstring& fileName) {
    Registry& r = TheRegistry();
    const std::lock_guard<std::mutex> guard(r.lock);
    r.pending.insert(FileKey(fileName));
    if (r.firstNoticed.empty() && !r.noticeTaken) r.firstNoticed = fileName;
}

bool UnreadableFilePending(const std::wstring& fileName) {
    Registry& r = TheRegistry();
    const std::lock_guard<std::mutex> guard(r.lock);
    return r.pending.count(FileKey(fileName)) != 0;
}

bool KeepUnreadableFile(const std::wstring& fileName) {
    Registry& r = TheRegistry();
    const std::wstring key = FileKey(fileName);
    {
        const std::lock_guard<std::mutex> guard(r.lock);
        if (r.pending.count(key) == 0) return true;
    }
    const DWORD attributes = GetFileAttributesW(fileName.c_str());
    const bool gone =
        attributes == INVALID_FILE_ATTRIBUTES &&
        (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND);
    bool kept = gone;
    try {
        if (!kept) kept = KeepBytes(fileName);
    } catch (const std::exception&) {
        kept = false;  // no memory to compare: the file stays
    }
    if (kept) {
        const std::lock_guard<std::mutex> guard(r.lock);
        r.pending.erase(key);
    }
    return kept;
}

std::wstring TakeUnreadableFileNotice() {
    Registry& r = TheRegistry();
    const std::lock_guard<std::mutex> guard(r.lock);
    if (r.noticeTaken) return {};
    if (r.firstNoticed.empty()) return {};
    r.noticeTaken = true;
    return std::move(r.firstNoticed);
}

}  // namespace storage
