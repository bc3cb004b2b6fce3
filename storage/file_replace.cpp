#include "storage/file_replace.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cwchar>
#include <vector>

#include "common/handles.h"

namespace storage {
namespace {

constexpr DWORD kIoChunk = 1u << 26;  // 64 MB per WriteFile call

std::wstring FullPath(const std::wstring& fileName) {
    if (fileName.empty()) return {};
    const DWORD length = GetFullPathNameW(fileName.c_str(), 0, nullptr, nullptr);
    if (length == 0) return {};
    std::wstring full(length, L'\0');
    const DWORD written = GetFullPathNameW(fileName.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length) return {};
    full.resize(written);
    return full;
}

// The path of an open file with every link on the way resolved, in the form the other calls take
// ("C:\..." or "\\server\share\..." rather than "\\?\C:\..."); empty when it cannot be had.
std::wstring FinalPath(HANDLE file) {
    const DWORD length = GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED);
    if (length == 0) return {};
    std::wstring path(length, L'\0');
    const DWORD written =
        GetFinalPathNameByHandleW(file, path.data(), length, FILE_NAME_NORMALIZED);
    if (written == 0 || written >= length) return {};
    path.resize(written);
    if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + path.substr(8);
    if (path.starts_with(L"\\\\?\\") && path.size() >= 6 && path[5] == L':') return path.substr(4);
    return path;
}

std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos || slash + 1 == path.size()) return {};
    return path.substr(0, slash + 1);
}

bool IsHex(std::wstring_view digits) {
    return !digits.empty() && digits.size() <= 8 &&
           std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return iswxdigit(c) != 0; });
}

ULONGLONG FileTimeMs(const FILETIME& time) {
    return ((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime) / 10000;
}

// Removes the leftovers in one folder ("...\").
int RemoveLeftoversIn(const std::wstring& folder, ULONGLONG minAgeMs) {
    if (folder.empty()) return 0;
    WIN32_FIND_DATAW found{};
    common::UniqueFind find(FindFirstFileW((folder + L"~kelvo*.tmp").c_str(), &found));
    if (!find) return 0;
    FILETIME nowTime{};
    GetSystemTimeAsFileTime(&nowTime);
    const ULONGLONG now = FileTimeMs(nowTime);
    int removed = 0;
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (!IsReplaceTempName(found.cFileName)) continue;
        const ULONGLONG written = FileTimeMs(found.ftLastWriteTime);
        // A time ahead of the clock is a file of another clock's making: not known to be old.
        if (written > now || now - written <= minAgeMs) continue;
        if (DeleteFileW((folder + found.cFileName).c_str())) ++removed;
    } while (FindNextFileW(find.get(), &found));
    return removed;
}

// Gives `to` the access rules (DACL) of `from`, and its integrity label where it has one: a file
// that replaces another by a rename keeps its own security descriptor, not the one it replaces.
// False when the rules were read but could not be given; true when `from` has none to read (a
// file system without them).
bool CopySecurity(const std::wstring& from, const std::wstring& to) {
    SECURITY_INFORMATION wanted = DACL_SECURITY_INFORMATION | LABEL_SECURITY_INFORMATION;
    std::vector<uint8_t> buffer;
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD needed = 0;
        auto* sd = buffer.empty() ? nullptr : buffer.data();
        if (GetFileSecurityW(from.c_str(), wanted, sd, static_cast<DWORD>(buffer.size()),
                             &needed)) {
            break;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_INSUFFICIENT_BUFFER && needed > buffer.size()) {
            buffer.resize(needed);
        } else if (wanted & LABEL_SECURITY_INFORMATION) {
            wanted = DACL_SECURITY_INFORMATION;  // a system that keeps no labels
            buffer.clear();
        } else {
            return true;
        }
        if (attempt == 3) return true;
    }
    if (buffer.empty()) return true;
    if (!SetFileSecurityW(to.c_str(), DACL_SECURITY_INFORMATION, buffer.data())) return false;
    if (wanted & LABEL_SECURITY_INFORMATION)
        SetFileSecurityW(to.c_str(), LABEL_SECURITY_INFORMATION, buffer.data());
    return true;
}

}  // namespace

std::wstring ResolveFileName(const std::wstring& fileName, bool createTarget, bool* created) {
    if (created) *created = false;
    const std::wstring full = FullPath(fileName);
    if (full.empty()) return {};
    // Opened with no access at all, which any file allows, and followed through every link.
    common::UniqueFile file(
        CreateFileW(full.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file) {
        const std::wstring final = FinalPath(file.get());
        return final.empty() ? full : final;
    }
    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return full;  // no file by that name (yet), or one that cannot be opened
    // A link to nothing: its target is made through it, or there is nothing to replace.
    if (!createTarget) return {};
    common::UniqueFile target(CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!target) return {};
    if (created) *created = true;
    return FinalPath(target.get());
}

FileReplacement::FileReplacement(const std::wstring& fileName) {
    static std::atomic<unsigned> counter{0};
    target_ = ResolveFileName(fileName, true, &createdTarget_);
    const std::wstring folder = FolderOf(target_);
    if (folder.empty()) {
        Fail(ERROR_INVALID_NAME);
        return;
    }
    oldAttributes_ = ::GetFileAttributesW(target_.c_str());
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
    if (committed_) return;
    if (!temp_.empty()) ::DeleteFileW(temp_.c_str());
    if (createdTarget_) ::DeleteFileW(target_.c_str());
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
        if (!CopySecurity(target_, temp_)) return Fail(::GetLastError());
    }
    // One rename, which either happens whole or not at all: never a moment without the file.
    if (!::MoveFileExW(temp_.c_str(), target_.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Fail(::GetLastError());
    committed_ = true;
    return true;
}

bool ReplaceWithParts(const std::wstring& fileName, std::initializer_list<std::string_view> parts) {
    FileReplacement replacement(fileName);
    for (std::string_view part : parts) {
        if (!replacement.Write(part)) return false;
    }
    return replacement.Commit();
}

bool IsReplaceTempName(std::wstring_view name) {
    constexpr std::wstring_view kPrefix = L"~kelvo";
    constexpr std::wstring_view kSuffix = L".tmp";
    if (name.size() < kPrefix.size() + kSuffix.size() + 3) return false;
    if (CompareStringOrdinal(name.data(), static_cast<int>(kPrefix.size()), kPrefix.data(),
                             static_cast<int>(kPrefix.size()), TRUE) != CSTR_EQUAL ||
        CompareStringOrdinal(name.data() + name.size() - kSuffix.size(),
                             static_cast<int>(kSuffix.size()), kSuffix.data(),
                             static_cast<int>(kSuffix.size()), TRUE) != CSTR_EQUAL) {
        return false;
    }
    const std::wstring_view middle =
        name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    const size_t dash = middle.find(L'-');
    return dash != std::wstring_view::npos && IsHex(middle.substr(0, dash)) &&
           IsHex(middle.substr(dash + 1));
}

int RemoveLeftoverTempFiles(const std::wstring& fileName, ULONGLONG minAgeMs) {
    const std::wstring own = FolderOf(FullPath(fileName));
    const std::wstring resolved = FolderOf(ResolveFileName(fileName));
    int removed = RemoveLeftoversIn(own, minAgeMs);
    if (!resolved.empty() &&
        CompareStringOrdinal(own.c_str(), -1, resolved.c_str(), -1, TRUE) != CSTR_EQUAL) {
        removed += RemoveLeftoversIn(resolved, minAgeMs);
    }
    return removed;
}

}  // namespace storage
