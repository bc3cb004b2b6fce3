// A save of the INI file that fails after its new contents were written to the temporary file
// and before they replace the old file: the old file stays whole, byte for byte, and no
// temporary file is left. Another program holding the file open without FILE_SHARE_DELETE (an
// editor, a virus scanner) makes the move over it fail; the save opens no handle to the old file
// itself, so the move is the only step that can fail.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/handles.h"
#include "storage/ini_file.h"
#include "tests/storage/test_support.h"

using namespace storage;
using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteBytes;

namespace {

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

TEST(InterruptedSave, AReplaceThatFailsLeavesTheOldFileWhole) {
    TempFolder dir;
    const std::wstring file = dir.File(L"Kelvo.ini");
    const std::string old = "[Option]\r\nStayOnTop=1\r\n[Bounds]\r\nMemoHeight=40\r\n";
    WriteBytes(file, old);

    IniFile ini(file);
    ini.WriteString(L"Option", L"StayOnTop", L"0");
    ini.WriteString(L"Bounds", L"MemoHeight", L"120");
    {
        common::UniqueFile holder(CreateFileW(file.c_str(), GENERIC_READ,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(holder) << GetLastError();
        FolderWatch watch(dir.Path());
        ASSERT_TRUE(watch.Started()) << GetLastError();
        EXPECT_FALSE(ini.UpdateFile()) << "the move over a file held open cannot succeed";
        // The save got as far as its temporary file before it failed.
        const std::vector<std::wstring> added = watch.Added();
        ASSERT_EQ(added.size(), 1u) << "no temporary file was written";
        EXPECT_NE(added[0], L"Kelvo.ini");
    }
    EXPECT_EQ(ReadBytes(file), old);
    EXPECT_EQ(dir.Entries(), std::vector<std::wstring>{L"Kelvo.ini"}) << "a temporary file is left";

    // Released, the same kind of save replaces the file.
    IniFile again(file);
    again.WriteString(L"Option", L"StayOnTop", L"0");
    ASSERT_TRUE(again.UpdateFile());
    EXPECT_NE(ReadBytes(file), old);
    IniFile saved(file);
    EXPECT_EQ(saved.ReadString(L"Option", L"StayOnTop", L""), L"0");
    EXPECT_EQ(saved.ReadString(L"Bounds", L"MemoHeight", L""), L"40");
}

}  // namespace
