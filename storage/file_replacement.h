#pragma once
// A file's new contents written beside it and then put in its place in one step. Until the
// replacement is committed the old file stays as it was; a replacement that fails or is given up
// leaves the old file whole and no new file behind. The settings file and the message log's
// saves are written this way.
#include <windows.h>

#include <string>
#include <string_view>

#include "common/handles.h"

namespace storage {

class FileReplacement {
  public:
    // Creates the new file in the target's folder (named ~kelvo<process>-<n>.tmp). A folder or a
    // read-only file in the target's place is not replaced (ERROR_ACCESS_DENIED).
    explicit FileReplacement(const std::wstring& fileName);
    // Removes the new file unless it was committed.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The first failure's Win32 code; 0 while nothing failed.
    [[nodiscard]] DWORD Error() const noexcept { return error_; }
    // Appends the bytes to the new file; false after a failure (nothing more is written then).
    bool Write(std::string_view bytes);
    // Brings the new file to the disk, gives it the old file's hidden, system, archive and
    // not-indexed attributes, and moves it over the target. False when any step fails: the old
    // file is then as it was and the new one is removed.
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
};

}  // namespace storage
