#pragma once
// The files that appear in a folder while a test runs: a save's temporary file shows here even
// after it is gone again, so a test can see that a save wrote beside the file before it failed.
#include <windows.h>

#include <string>
#include <vector>

#include "common/handles.h"

namespace testing_support {

// The names of the files that appeared in a folder, from the moment it was made until Added()
// is asked: the temporary file of a save shows here even after it is gone again.
class FolderWatch {
  public:
    explicit FolderWatch(const std::wstring& folder)
        : folder_(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED,
                              nullptr)),
          event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        overlapped_.hEvent = event_.get();
        started_ =
            folder_ && event_ &&
            ReadDirectoryChangesW(folder_.get(), buffer_, sizeof buffer_, FALSE,
                                  FILE_NOTIFY_CHANGE_FILE_NAME, nullptr, &overlapped_, nullptr);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    ~FolderWatch() {
        if (started_) {
            CancelIo(folder_.get());
            DWORD ignored = 0;
            GetOverlappedResult(folder_.get(), &overlapped_, &ignored, TRUE);
        }
    }

    bool Started() const { return started_; }

    std::vector<std::wstring> Added() {
        std::vector<std::wstring> names;
        DWORD size = 0;
        if (!started_ || WaitForSingleObject(event_.get(), 5000) != WAIT_OBJECT_0 ||
            !GetOverlappedResult(folder_.get(), &overlapped_, &size, FALSE)) {
            return names;
        }
        started_ = false;
        for (DWORD at = 0; at < size;) {
            const auto* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer_ + at);
            if (info->Action == FILE_ACTION_ADDED || info->Action == FILE_ACTION_RENAMED_OLD_NAME)
                names.emplace_back(info->FileName, info->FileNameLength / sizeof(wchar_t));
            if (info->NextEntryOffset == 0) break;
            at += info->NextEntryOffset;
        }
        return names;
    }

  private:
    common::UniqueFile folder_;
    common::UniqueKernelHandle event_;
    OVERLAPPED overlapped_{};
    alignas(DWORD) BYTE buffer_[4096]{};
    bool started_ = false;
};

}  // namespace testing_support
