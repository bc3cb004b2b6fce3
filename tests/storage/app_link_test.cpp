// The storage library's links to the program: the executable path, the version resource and the
// caption of the error reports. This test executable carries a version resource (storage_test.rc)
// whose productName is "ストレージ試験".
#include <windows.h>

#include <gtest/gtest.h>

#include "common/handles.h"
#include "common/version_info.h"
#include "storage/app_link.h"
#include "storage/ini_support.h"
#include "storage/program_hooks.h"
#include "tests/storage/test_support.h"

using namespace storage;

namespace {

std::wstring ModulePath() {
    wchar_t path[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    return path;
}

// A plain window of this process that stands in for the application window.
class ScopedApplicationWindow {
  public:
    ScopedApplicationWindow() {
        window_.reset(CreateWindowExW(0, L"STATIC", L"app", WS_POPUP, 0, 0, 10, 10, nullptr,
                                      nullptr, GetModuleHandleW(nullptr), nullptr));
        SetApplicationWindow(window_.get());
    }
    ~ScopedApplicationWindow() { SetApplicationWindow(nullptr); }
    HWND get() const { return window_.get(); }

  private:
    common::UniqueWindow window_;
};

TEST(AppLink, CommandLineFirstArgument) {
    const struct {
        const wchar_t* line;
        const wchar_t* first;
    } cases[] = {
        {L"C:\\app\\kelvo.exe -x", L"C:\\app\\kelvo.exe"},
        {L"\"C:\\Program Files\\kelvo.exe\" -x", L"C:\\Program Files\\kelvo.exe"},
        {L"  \t\"quoted\"rest more", L"quoted"},  // the closing quote ends the argument
        {L"\"a \"\"b\"\" c\" d", L"a \"b\" c"},   // two quotes inside stand for one
        {L"pre\"fix x\"", L"prefix x"},
        {L"\"unterminated path", L"unterminated path"},
        {L"", L""},
        {L"   ", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandLineFirstArgument(c.line), c.first) << storage_test::Narrow(c.line);
    }
}

TEST(AppLink, DevicePathBecomesADrivePath) {
    wchar_t device[MAX_PATH] = {};
    ASSERT_NE(QueryDosDeviceW(L"C:", device, MAX_PATH), 0u);
    EXPECT_EQ(DevicePathToDrivePath(std::wstring(device) + L"\\dir\\kelvo.exe"),
              L"C:\\dir\\kelvo.exe");
    EXPECT_EQ(DevicePathToDrivePath(L"\\Device\\NoSuchDevice\\x.exe"), L"");
    EXPECT_EQ(DevicePathToDrivePath(L""), L"");
}

TEST(AppLink, OwnExePathWithAndWithoutApplicationWindow) {
    // Without an application window: the command line's first argument.
    ASSERT_EQ(ApplicationWindow(), nullptr);
    const std::wstring fromCommandLine = GetOwnExePath();
    EXPECT_EQ(fromCommandLine, CommandLineFirstArgument(GetCommandLineW()));
    EXPECT_TRUE(storage_test::FileExists(fromCommandLine)) << storage_test::Narrow(fromCommandLine);
    // With one: the module of the process that owns it.
    ScopedApplicationWindow app;
    ASSERT_NE(app.get(), nullptr);
    EXPECT_EQ(GetOwnExePath(), ModulePath());
    EXPECT_EQ(ChangeExtension(GetOwnExePath(), L"ini"),
              ModulePath().substr(0, ModulePath().size() - 3) + L"ini");
}

TEST(VersionInfo, ReadsTheFirstTranslation) {
    const common::VersionInfo info = common::ReadVersionInfo(ModulePath());
    EXPECT_EQ(info.productName, L"ストレージ試験");
    EXPECT_EQ(info.comments, L"ストレージの試験");
    EXPECT_EQ(info.companyName, L"Kelvo");
    EXPECT_EQ(info.fileDescription, L"storage tests");
    EXPECT_EQ(info.fileVersion, L"1.2.3.4");
    EXPECT_EQ(info.productVersion, L"1.2");
    EXPECT_EQ(info.legalCopyright, L"");
    EXPECT_EQ(info.specialBuild, L"");
}

TEST(VersionInfo, FilesWithoutResourceGiveEmptyTexts) {
    storage_test::TempFolder dir;
    storage_test::WriteBytes(dir.File(L"plain.exe"), "MZ not really a program");
    for (const std::wstring& file : {dir.File(L"plain.exe"), dir.File(L"missing.exe")}) {
        const common::VersionInfo info = common::ReadVersionInfo(file);
        EXPECT_EQ(info.productName, L"");
        EXPECT_EQ(info.fileVersion, L"");
    }
}

TEST(ErrorReport, CaptionIsTheProductName) {
    EXPECT_EQ(ProductNameCaption(), L"ストレージ試験");
    storage_test::ErrorCapture capture;
    ReportError(L"操作が完了できませんでした");
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0], L"操作が完了できませんでした");
    EXPECT_EQ(capture.captions[0], L"ストレージ試験");
}

}  // namespace
