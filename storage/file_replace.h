#pragma once
// Replacing a file in one step: the new contents go to a temporary file beside the file, which
// then takes the file's place in one rename. A name that is a symbolic link is resolved first, so
// that the file it points at is replaced and the link stays. The new file is given the old one's
// access rules (its DACL and integrity label) and attributes before the rename: ReplaceFileW would
// do that too, but some systems (Wine) carry it out as two renames with a moment between them in
// which there is no file at all. The temporary files of a save that was killed half-way are
// removed at the next start (RemoveLeftoverTempFiles).
#include <windows.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/handles.h"

namespace storage {

// The file that `fileName` stands for, as an absolute path: a symbolic link (or a chain of them)
// resolved to the file it leads to; otherwise the name's own absolute path, also when there is
// no such file. Empty when the name cannot be made absolute, or when it is a link to nothing
// that `createTarget` did not create (CREATE_NEW through the link, which makes the target an
// empty file; `created` then tells so).
std::wstring ResolveFileName(const std::wstring& fileName, bool createTarget, bool* created);
inline std::wstring ResolveFileName(const std::wstring& fileName) {
    return ResolveFileName(fileName, false, nullptr);
}

// A file's new contents written beside the file it replaces (the resolved one) and then put in
// its place in one step. Until the replacement is committed the old file stays as it was; a
// replacement that fails or is given up leaves the old file whole and no new file behind.
class FileReplacement {
  public:
    // Resolves the name and creates the new file in the resolved file's folder (named
    // ~kelvo<process>-<n>.tmp). A folder or a read-only file in its place is not replaced
    // (ERROR_ACCESS_DENIED).
    explicit FileReplacement(const std::wstring& fileName);
    // Removes the new file unless it was committed.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The first failure's Win32 code; 0 while nothing failed.
    [[nodiscard]] DWORD Error() const noexcept { return error_; }
    // Appends the bytes to the new file; false after a failure (nothing more is written then).
    bool Write(std::string_view bytes);
    // Brings the new file to the disk, gives it the old file's access rules and its hidden,
    // system, archive and not-indexed attributes, and moves it over the target in one rename.
    // False when any step fails: the old file is then as it was and the new one is removed.
    bool Commit();
    // The new file's full path (for tests: what a failed replacement removes).
    [[nodiscard]] const std::wstring& TemporaryPath() const noexcept { return temp_; }

  private:
    bool Fail(DWORD error);

    std::wstring target_;
    std::wstring temp_;
    common::UniqueFile file_;
    DWORD oldAttributes_ = INVALID_FILE_ATTRIBUTES;
    DWORD error_ = 0;
    bool committed_ = false;
    bool createdTarget_ = false;  // the empty file made through a link to nothing
};

// Writes each part in turn to a new file in the resolved file's folder and puts it in that
// file's place, with the old file's access rules and its hidden, system, archive and
// not-indexed attributes. False on any failure, the old file then as it was and no temporary
// file left; also when the old file's access rules could be read but not given to the new one.
// A folder or a read-only file is not replaced.
bool ReplaceWithParts(const std::wstring& fileName, std::initializer_list<std::string_view> parts);

// Whether a file name (without folder) is the name ReplaceWithParts gives its temporary files:
// "~kelvo", the process id in hexadecimal, "-", a counter in hexadecimal, ".tmp".
bool IsReplaceTempName(std::wstring_view name);

// How old a temporary file of ReplaceWithParts must be before RemoveLeftoverTempFiles takes it
// for the leftover of a killed save: a younger one may belong to a save under way in another
// copy of the program.
inline constexpr ULONGLONG kLeftoverTempAgeMs = 60 * 1000;

// Removes the temporary files of ReplaceWithParts (IsReplaceTempName) last written more than
// `minAgeMs` ago from the folder of `fileName` and from the folder of the file it resolves to;
// returns how many it removed. Folders, links and other names are left alone.
int RemoveLeftoverTempFiles(const std::wstring& fileName, ULONGLONG minAgeMs = kLeftoverTempAgeMs);

}  // namespace storage
