// What the program reads about itself (version resources, file titles), the links it agrees to
// open, the shell call that opens them, and centring on the monitor under the cursor.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/dialogs/app_info.h"
#include "common/version_info.h"
#include "storage/monitors.h"
#include "tests/app/dialogs/dialog_driver.h"
#include "tests/support/test_windows.h"
#include "ui/form.h"

namespace {

std::wstring TempFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD n = ::GetTempPathW(MAX_PATH, path);
    return std::wstring(path, n);
}

TEST(AppInfo, ExtractFileTitleDropsFolderAndExtension) {
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"C:\\Program Files\\Kelvo\\Kelvo.exe", L"Kelvo"},
        {L"Kelvo.exe", L"Kelvo"},
        {L"C:\\dir.with.dots\\name", L"name"},
        {L"C:\\a\\b.c.exe", L"b.c"},
        {L"\\\\server\\share\\ウィンドウ情報.exe", L"ウィンドウ情報"},
        {L"C:name.ini", L"name"},
        {L"dir/file.ini", L"file"},
        {L"C:\\dir\\", L""},
        {L"", L""},
    };
    for (const auto& [path, title] : cases) EXPECT_EQ(app::ExtractFileTitle(path), title) << path;
}

TEST(AppInfo, ReadsTheVersionResourceOfKelvoItself) {
    const std::wstring exe = testing_support::BuiltProgramPath(L"..\\app\\Kelvo.exe");
    ASSERT_NE(::GetFileAttributesW(exe.c_str()), INVALID_FILE_ATTRIBUTES) << "build Kelvo first";
    const common::VersionInfo info = common::ReadVersionInfo(exe);
    EXPECT_EQ(info.productName, L"ウィンドウ情報");
    EXPECT_EQ(info.fileDescription, L"ウィンドウ情報一覧表示ツール");
    EXPECT_EQ(info.originalFilename, L"Kelvo.exe");
    EXPECT_EQ(info.internalName, L"Kelvo");
    EXPECT_FALSE(info.comments.empty());
    EXPECT_FALSE(info.fileVersion.empty());
    EXPECT_EQ(info.fileVersion.substr(0, 2), L"1.");
    EXPECT_EQ(info.legalTrademarks, L"") << "absent from the resource";
    EXPECT_EQ(info.privateBuild, L"");
    EXPECT_EQ(info.specialBuild, L"");
}

TEST(AppInfo, AFileWithoutAResourceGivesEmptyTexts) {
    const std::wstring file = TempFolder() + L"kelvo_no_resource.txt";
    {
        common::UniqueFile h(::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(h);
        DWORD written = 0;
        ::WriteFile(h.get(), "MZ not really", 13, &written, nullptr);
    }
    const common::VersionInfo info = common::ReadVersionInfo(file);
    ::DeleteFileW(file.c_str());
    EXPECT_EQ(info.productName, L"");
    EXPECT_EQ(info.fileVersion, L"");
    EXPECT_EQ(info.comments, L"");
    EXPECT_EQ(common::ReadVersionInfo(L"C:\\no\\such\\file.exe").productName, L"");
}

TEST(AppInfo, OwnResourceGivesProductNameCommentsAndVersion) {
    EXPECT_EQ(app::GetAppProductName(), L"ダイアログ試験");
    EXPECT_EQ(app::GetAppComments(), L"ダイアログの試験用プログラム");
    EXPECT_EQ(app::GetAppFileVersion(), L"2.3.4.5");
    EXPECT_EQ(app::ExtractFileTitle(app::ExecutablePath()), L"test_dialogs");
}

TEST(AppInfo, WebAddressesAreOpenable) {
    for (const wchar_t* link :
         {app::kHelpPageUrl, L"http://example.com", L"HTTPS://EXAMPLE.COM/Path?q=1&r=2#top",
          L"http://[::1]:8080/", L"https://例え.jp/ページ", L"https://a-b.example.org:443"}) {
        EXPECT_TRUE(app::IsOpenableLink(link, L"C:\\Prog")) << link;
    }
}

TEST(AppInfo, ProgramsCommandsAndOtherSchemesAreRefused) {
    const std::wstring tooLong = L"https://example.com/" + std::wstring(3000, L'a');
    for (const std::wstring& link : {std::wstring(),
                                     std::wstring(L"cmd.exe"),
                                     std::wstring(L"cmd.exe /c calc"),
                                     std::wstring(L"C:\\Windows\\System32\\calc.exe"),
                                     std::wstring(L"calc"),
                                     std::wstring(L"file:///C:/Windows/System32/calc.exe"),
                                     std::wstring(L"javascript:alert(1)"),
                                     std::wstring(L"ms-settings:display"),
                                     std::wstring(L"https://"),
                                     std::wstring(L"http:///path"),
                                     std::wstring(L"https://example.com\" & calc"),
                                     std::wstring(L"https://a b.com"),
                                     std::wstring(L"https://example.com/|calc"),
                                     std::wstring(L"https://user:pw@host/"),
                                     std::wstring(L"https://example.com\\..\\..\\calc.exe"),
                                     std::wstring(L" https://example.com"),
                                     std::wstring(L"https://example.com\r\ncalc"),
                                     std::wstring(L"httpx://example.com"),
                                     std::wstring(L"\\\\server\\share\\help.chm"),
                                     std::wstring(L"https://ex\0ample.com", 21),
                                     tooLong}) {
        EXPECT_FALSE(app::IsOpenableLink(link, L"C:\\Prog")) << link;
    }
}

TEST(AppInfo, OnlyHelpFilesInTheProgramsOwnFolder) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"C:\\Prog\\Kelvo.chm", true},
        {L"c:\\prog\\help.HTML", true},
        {L"C:\\Prog\\index.htm", true},
        {L"C:\\Prog\\Kelvo.exe", false},
        {L"C:\\Prog\\readme.bat", false},
        {L"C:\\Prog\\sub\\help.chm", false},
        {L"C:\\Prog\\..\\Other\\help.chm", false},
        {L"C:\\Program\\help.chm", false},
        {L"C:\\Prog\\evil.exe:help.chm", false},
        {L"help.chm", false},
        {L"C:\\Prog\\sub\\..\\help.chm", true},
    };
    for (const auto& [link, openable] : cases) {
        EXPECT_EQ(app::IsOpenableLink(link, L"C:\\Prog"), openable) << link;
        EXPECT_EQ(app::IsOpenableLink(link, L"C:\\Prog\\"), openable) << link;
    }
    // The program's real folder.
    const std::wstring exe = app::ExecutablePath();
    const std::wstring folder = exe.substr(0, exe.find_last_of(L'\\'));
    EXPECT_TRUE(app::IsOpenableLink(folder + L"\\help.chm"));
    EXPECT_FALSE(app::IsOpenableLink(folder + L"\\test_dialogs.exe"));
}

TEST(AppInfo, OpenLinkCallsTheOpenerOnlyForOpenableLinks) {
    std::vector<std::wstring> calls;
    const app::LinkOpener recorder = [&](const std::wstring& file, const std::wstring& params) {
        calls.push_back(file + L"|" + params);
        return common::UniqueProcess();
    };
    EXPECT_TRUE(app::OpenLink(app::kHelpPageUrl, recorder));
    EXPECT_FALSE(app::OpenLink(L"C:\\Windows\\System32\\calc.exe", recorder));
    EXPECT_FALSE(app::OpenLink(L"cmd /c del *", recorder));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::wstring(app::kHelpPageUrl) + L"|");
}

TEST(AppInfo, ShellExecuteFileStartsAProgramWithParametersAndGivesItsProcess) {
    const std::wstring fixture = testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe");
    common::UniqueProcess process = app::ShellExecuteFile(fixture, L"--hang ShellExecuteFileTest");
    ASSERT_TRUE(process);
    const HWND window =
        testing_support::WaitForWindow(L"KelvoFixture", L"ShellExecuteFileTest", 10000);
    EXPECT_NE(window, nullptr) << "the parameters reached the program";
    ::TerminateProcess(process.get(), 0);
    EXPECT_EQ(::WaitForSingleObject(process.get(), 10000), WAIT_OBJECT_0);
}

TEST(AppInfo, ShellExecuteFileOfAMissingFileFailsQuietly) {
    const std::wstring missing = TempFolder() + L"kelvo_missing_help_file.chm";
    ::DeleteFileW(missing.c_str());
    EXPECT_FALSE(app::ShellExecuteFile(missing, L""));
}

TEST(AppInfo, CenteredPositionTruncatesTowardZero) {
    struct Case {
        common::Rect area;
        int w, h;
        common::Point expected;
    };
    const Case cases[] = {
        {{0, 0, 1280, 1024}, 400, 200, {440, 412}},
        {{0, 0, 1920, 1040}, 401, 201, {759, 419}},
        {{-1280, 40, 0, 1064}, 400, 200, {-840, 452}},
        {{100, 100, 300, 200}, 301, 103, {50, 99}},  // larger: -50.5 -> -50, -1.5 -> -1
    };
    for (const Case& c : cases) {
        const common::Point p = app::CenteredPosition(c.area, c.w, c.h);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
}

TEST(AppInfo, CenterOnCursorMonitorUsesTheWorkAreaAndKeepsTheSize) {
    struct Plain : ui::Form {
        Plain() {
            ui::FormParams p;
            p.x = 5;
            p.y = 5;
            p.clientWidth = 333;
            p.clientHeight = 111;
            CreateForm(p);
        }
    } form;
    const RECT before = form.BoundsRect();
    ASSERT_TRUE(::SetCursorPos(400, 300));
    app::CenterOnCursorMonitor(form);
    const RECT after = form.BoundsRect();
    const int w = before.right - before.left;
    const int h = before.bottom - before.top;
    EXPECT_EQ(after.right - after.left, w);
    EXPECT_EQ(after.bottom - after.top, h);
    const common::Rect work = storage::MonitorAtPoint({400, 300}).workArea;
    const common::Point expected = app::CenteredPosition(work, w, h);
    EXPECT_EQ(after.left, expected.x);
    EXPECT_EQ(after.top, expected.y);
    EXPECT_FALSE(form.Visible()) << "placing does not show";
}

}  // namespace
