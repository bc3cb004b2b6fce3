// A settings file that exists but could not be read whole is never replaced by less than it held:
// a start that reads it (the program's load) and an exit that saves (the program's save, a second
// object that reads the file again) end with the user's bytes still on disk, beside the new file
// as <name>.bak when the save went ahead.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "storage/ini_file.h"
#include "tests/storage/test_support.h"

using namespace storage;
using storage_test::FileExists;
using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteBytes;

namespace {

// A handle that holds the file open without sharing for as long as it lives.
class ExclusiveLock {
  public:
    explicit ExclusiveLock(const std::wstring& file)
        : handle_(CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~ExclusiveLock() { Release(); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;
    bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }
    void Release() {
        if (Held()) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

  private:
    HANDLE handle_;
};

// The program's start: the settings are read and nothing is written.
int StartReads(const std::wstring& file) {
    IniFile ini(file);
    return ini.ReadInteger(L"Option", L"Font_FontSize", -1);
}

// The program's exit: a new object reads the file again and writes every key it has.
bool ExitSaves(const std::wstring& file) {
    IniFile ini(file);
    ini.WriteInteger(L"Option", L"Font_FontSize", 9);
    ini.WriteString(L"Option", L"Font_FontName", L"Default");
    return ini.UpdateFile();
}

struct Case {
    const wchar_t* name;
    std::string bytes;
    const char* what;
};

std::vector<Case> Cases() {
    const std::string body = "; the user's remark\r\n[Option]\r\nFont_FontSize=14\r\n";
    return {
        {L"zero.ini", body + std::string("\0[Other]\r\nKey=kept\r\n", 20),
         "a zero byte in the middle"},
        {L"cut_utf8.ini", "\xEF\xBB\xBF" + body + "Font_FontName=\xE6\x96\x87\xE6\x9B",
         "UTF-8 cut short inside a character"},
        {L"cut_ansi.ini", body + "Font_FontName=Gothic\x81", "ANSI cut short after a lead byte"},
        {L"cut_utf16.ini",
         std::string("\xFF\xFE[\0A\0]\0\r\0\n\0x\0=\0"
                     "1\0\r",
                     19),
         "UTF-16 cut short in a unit"},
        {L"binary.ini", body + "\x80\xFD\xFE\x01\x02\x03", "binary"},
        {L"unknown.ini", body + "Font_FontName=\x81\x20\x81\x20 and more\r\n",
         "bytes that no code decodes"},
    };
}

TEST(IniUnreadable, AFileThatCannotBeReadWholeIsKeptBeforeTheSave) {
    TempFolder dir;
    for (const Case& c : Cases()) {
        const std::wstring file = dir.File(c.name);
        WriteBytes(file, c.bytes);
        StartReads(file);
        EXPECT_TRUE(ExitSaves(file)) << c.what;
        EXPECT_EQ(ReadBytes(file + L".bak"), c.bytes) << c.what << ": the user's bytes are kept";
        EXPECT_EQ(IniFile(file).ReadInteger(L"Option", L"Font_FontSize", -1), 9) << c.what;
    }
}

TEST(IniUnreadable, AFileLockedDuringTheStartIsKeptBeforeTheSave) {
    TempFolder dir;
    const std::wstring file = dir.File(L"Kelvo.ini");
    const std::string bytes = "[Option]\r\nFont_FontSize=14\r\n[Mine]\r\nRemark=mine\r\n";
    WriteBytes(file, bytes);
    {
        ExclusiveLock lock(file);
        ASSERT_TRUE(lock.Held());
        EXPECT_EQ(StartReads(file), -1);  // the start runs on its defaults
    }
    // The lock is gone by the exit: the save reads the user's file whole, but writes the
    // defaults of a start that never saw it.
    EXPECT_TRUE(ExitSaves(file));
    EXPECT_EQ(ReadBytes(file + L".bak"), bytes);
}

TEST(IniUnreadable, AFileLockedAtTheSaveStaysAsItIs) {
    TempFolder dir;
    const std::wstring file = dir.File(L"Kelvo.ini");
    const std::string bytes = "[Option]\r\nFont_FontSize=14\r\n";
    WriteBytes(file, bytes);
    ExclusiveLock lock(file);
    ASSERT_TRUE(lock.Held());
    StartReads(file);
    EXPECT_FALSE(ExitSaves(file));
    lock.Release();
    EXPECT_EQ(ReadBytes(file), bytes);
    EXPECT_FALSE(FileExists(file + L".bak"));
}

// An older copy with other bytes is never overwritten; one with the same bytes counts as kept.
TEST(IniUnreadable, AnOlderDifferentCopyIsNeverOverwritten) {
    TempFolder dir;
    const std::wstring file = dir.File(L"Kelvo.ini");
    const std::string older = "an older copy the user keeps";
    WriteBytes(file + L".bak", older);
    const std::string bytes = std::string("[Option]\r\nFont_FontSize=14\r\n\0[B]\r\nx=1\r\n", 39);
    WriteBytes(file, bytes);
    StartReads(file);
    EXPECT_TRUE(ExitSaves(file));
    EXPECT_EQ(ReadBytes(file + L".bak"), older);
    EXPECT_EQ(ReadBytes(file + L".bak2"), bytes);

    const std::wstring same = dir.File(L"same.ini");
    WriteBytes(same, bytes);
    WriteBytes(same + L".bak", bytes);
    StartReads(same);
    EXPECT_TRUE(ExitSaves(same));
    EXPECT_EQ(ReadBytes(same + L".bak"), bytes);
    EXPECT_FALSE(FileExists(same + L".bak2"));
}

// Files read whole, or not there, leave no copy behind.
TEST(IniUnreadable, AWholeFileLeavesNoCopy) {
    TempFolder dir;
    const std::wstring file = dir.File(L"Kelvo.ini");
    WriteBytes(file, std::string("[Option]\r\nFont_FontSize=14\r\n\0\0\0", 31));  // zero padding
    EXPECT_EQ(StartReads(file), 14);
    EXPECT_TRUE(ExitSaves(file));
    const std::wstring fresh = dir.File(L"fresh.ini");
    StartReads(fresh);
    EXPECT_TRUE(ExitSaves(fresh));
    const auto entries = dir.Entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const std::wstring& e) { return e.find(L".bak") != e.npos; }),
              0);
}

}  // namespace
