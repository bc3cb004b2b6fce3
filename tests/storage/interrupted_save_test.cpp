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
#include "tests/support/folder_watch.h"
#include "tests/storage/test_support.h"

using namespace storage;
using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteBytes;
using testing_support::FolderWatch;

namespace {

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
