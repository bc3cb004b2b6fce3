// The settings file's replacement at its edges: a name that is a symbolic link (the file it leads
// to is replaced, the link stays), the old file's access rules kept, and the temporary files of a
// killed save removed at start when they are old enough to be nobody's save under way.
//
// A link is made with CreateSymbolicLinkW where the system makes one (Windows with the right or
// developer mode; elsewhere the test is skipped). Wine answers that call with success and makes
// nothing; there the link is made as Wine's own files are, by the Unix `ln -s`, which Wine
// starts as a program of its own and whose links it follows as Windows follows a symbolic link.
#include <windows.h>

#include <sddl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/handles.h"
#include "storage/file_replace.h"
#include "storage/ini_file.h"
#include "tests/storage/test_support.h"

using namespace storage;
using storage_test::FileExists;
using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteBytes;

namespace {

// A symbolic link `link` (a name in `folder`) to `target` (a path relative to the folder).
bool MakeLink(const std::wstring& folder, const std::wstring& link, const std::wstring& target) {
    const std::wstring linkPath = folder + L"\\" + link;
    std::wstring windowsTarget = target;
    for (wchar_t& c : windowsTarget) c = c == L'/' ? L'\\' : c;
    if (CreateSymbolicLinkW(linkPath.c_str(), windowsTarget.c_str(),
                            SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
        GetFileAttributesW(linkPath.c_str()) != INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    // Wine: the Unix `ln`, run in the folder.
    if (GetFileAttributesW(L"Z:\\bin\\ln") == INVALID_FILE_ATTRIBUTES) return false;
    std::wstring command = L"Z:\\bin\\ln -s " + target + L" " + link;
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(L"Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &info)) {
        return false;
    }
    common::UniqueKernelHandle process(info.hProcess), thread(info.hThread);
    // Wine does not always learn when a Unix program ends: the link itself is what counts.
    for (int i = 0; i < 100 && GetFileAttributesW(linkPath.c_str()) == INVALID_FILE_ATTRIBUTES;
         ++i) {
        Sleep(20);
    }
    return GetFileAttributesW(linkPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = towlower(c);
    return text;
}

// The file's DACL in the security descriptor language.
std::wstring DaclText(const std::wstring& file) {
    DWORD needed = 0;
    GetFileSecurityW(file.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
    std::vector<uint8_t> sd(needed);
    if (needed == 0 ||
        !GetFileSecurityW(file.c_str(), DACL_SECURITY_INFORMATION, sd.data(), needed, &needed)) {
        return L"(none)";
    }
    LPWSTR text = nullptr;
    if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(
            sd.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr)) {
        return L"(none)";
    }
    std::wstring result = text;
    LocalFree(text);
    return result;
}

TEST(FileReplace, ALinkedSettingsFileIsReplacedWhereItLeadsAndTheLinkStays) {
    TempFolder dir;
    ASSERT_TRUE(CreateDirectoryW(dir.File(L"real").c_str(), nullptr));
    const std::wstring target = dir.File(L"real\\Kelvo.ini");
    const std::wstring link = dir.File(L"Kelvo.ini");
    WriteBytes(target, "[Option]\r\nStayOnTop=1\r\n");
    if (!MakeLink(dir.Path(), L"Kelvo.ini", L"real/Kelvo.ini"))
        GTEST_SKIP() << "this system makes no symbolic link here";

    // The names as the save finds them: a link leads to its file, any other name is itself.
    struct Case {
        std::wstring name, want;
    };
    for (const Case& c : {Case{link, target}, Case{target, target},
                          Case{dir.File(L"none.ini"), dir.File(L"none.ini")}}) {
        EXPECT_EQ(Lower(ResolveFileName(c.name)), Lower(c.want)) << storage_test::Narrow(c.name);
    }

    {
        IniFile ini(link);
        ini.WriteString(L"Option", L"StayOnTop", L"0");
        ASSERT_TRUE(ini.UpdateFile());
    }
    EXPECT_NE(ReadBytes(target).find("StayOnTop=0"), std::string::npos)
        << "the file the link leads to: " << ReadBytes(target);
    EXPECT_EQ(Lower(ResolveFileName(link)), Lower(target)) << "the link was replaced by a file";
    EXPECT_EQ(dir.Entries(), (std::vector<std::wstring>{L"Kelvo.ini", L"real"}));
    WIN32_FIND_DATAW found{};
    common::UniqueFind left(FindFirstFileW(dir.File(L"real\\~kelvo*.tmp").c_str(), &found));
    EXPECT_FALSE(left) << "a temporary file is left beside the file the link leads to";
}

TEST(FileReplace, TheOldFilesAccessRulesGoToTheNewOne) {
    TempFolder dir;
    const std::wstring file = dir.File(L"Kelvo.ini");
    WriteBytes(file, "[Option]\r\nStayOnTop=1\r\n");
    const std::wstring before = DaclText(file);
    // Everyone may write it: rules a new file in the folder does not get by itself (under Wine
    // the Unix mode 0666 instead of 0644).
    PSECURITY_DESCRIPTOR sd = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:(A;;FA;;;WD)(A;;FA;;;SY)(A;;FA;;;OW)", SDDL_REVISION_1, &sd, nullptr));
    const BOOL set = SetFileSecurityW(file.c_str(), DACL_SECURITY_INFORMATION, sd);
    LocalFree(sd);
    ASSERT_TRUE(set) << GetLastError();
    const std::wstring chosen = DaclText(file);
    ASSERT_NE(chosen, before) << "the rules could not be changed";

    ASSERT_TRUE(ReplaceFileContents(file, "[Option]\r\nStayOnTop=0\r\n"));
    EXPECT_EQ(ReadBytes(file), "[Option]\r\nStayOnTop=0\r\n");
    EXPECT_EQ(DaclText(file), chosen) << "the new file has the folder's default rules";
}

// The files a killed save may leave, and others: by name and age, which of them the start
// removes.
TEST(FileReplace, LeftoversOfAKilledSaveAreRemovedWhenOlderThanAMinute) {
    TempFolder dir;
    struct Case {
        const wchar_t* name;
        int ageSeconds;
        bool removed;
    };
    const Case cases[] = {
        {L"~kelvo1a2b-0.tmp", 120, true},     // the save of a killed copy, two minutes ago
        {L"~KELVO1A2B-3F.TMP", 86400, true},  // names compare without case
        {L"~kelvo1a2b-1.tmp", 10, false},     // perhaps a save under way in another copy
        {L"~kelvo1a2b-2.tmp", 55, false},
        {L"~kelvo-0.tmp", 3600, false},  // not a name the save gives
        {L"~kelvoxyz-0.tmp", 3600, false},
        {L"~kelvo1a2b-0.tmp.bak", 3600, false},
        {L"~kelvo123456789-0.tmp", 3600, false},
        {L"other.tmp", 3600, false},
        {L"Kelvo.ini", 3600, false},
    };
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    for (const Case& c : cases) {
        const std::wstring path = dir.File(c.name);
        WriteBytes(path, "[Option]\r\n");
        ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
        time.QuadPart -= static_cast<ULONGLONG>(c.ageSeconds) * 10'000'000ull;
        const FILETIME written{time.LowPart, time.HighPart};
        common::UniqueFile file(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file && SetFileTime(file.get(), nullptr, nullptr, &written)) << GetLastError();
    }
    // A folder of that name is no leftover.
    ASSERT_TRUE(CreateDirectoryW(dir.File(L"~kelvo9-9.tmp").c_str(), nullptr));

    EXPECT_EQ(RemoveLeftoverTempFiles(dir.File(L"Kelvo.ini")), 2);
    for (const Case& c : cases) {
        EXPECT_EQ(FileExists(dir.File(c.name)), !c.removed) << storage_test::Narrow(c.name);
    }
    EXPECT_NE(GetFileAttributesW(dir.File(L"~kelvo9-9.tmp").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
