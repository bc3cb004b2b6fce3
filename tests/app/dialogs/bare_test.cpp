// The dialogs of a program without a version resource: the product name falls back to the
// executable's name without extension, the description stays empty and the version line shows
// only the title, a colon, "Ver" and a blank.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/dialogs/app_info.h"
#include "app/dialogs/message_dialog.h"
#include "app/dialogs/version_dialog.h"
#include "common/version_info.h"
#include "tests/app/dialogs/dialog_driver.h"

namespace {

using dialogs_test::PostKey;
using dialogs_test::WindowText;
using dialogs_test::WithDialog;

constexpr const wchar_t* kExeTitle = L"test_dialogs_bare";

TEST(BareProgram, HasNoVersionResource) {
    const common::VersionInfo info = common::ReadVersionInfo(app::ExecutablePath());
    EXPECT_EQ(info.productName, L"");
    EXPECT_EQ(info.fileVersion, L"");
    EXPECT_EQ(app::GetAppProductName(), kExeTitle);
    EXPECT_EQ(app::GetAppComments(), L"");
    EXPECT_EQ(app::GetAppFileVersion(), L"");
}

TEST(BareProgram, MessageDialogIsCaptionedWithTheExecutablesName) {
    std::wstring caption;
    bool acted = false;
    WithDialog(
        app::kMessageDialogClass,
        [&](HWND dialog) {
            caption = WindowText(dialog);
            PostKey(dialog, VK_ESCAPE);
        },
        [] {
            app::ShowErrorMessage(L"失敗しました", L"");
            return 0;
        },
        &acted);
    EXPECT_TRUE(acted);
    EXPECT_EQ(caption, kExeTitle);
}

TEST(BareProgram, VersionDialogTitleFallsBackToTheFileName) {
    std::wstring version, description;
    int clientHeight = 0;
    bool acted = false;
    WithDialog(
        app::kVersionDialogClass,
        [&](HWND dialog) {
            if (auto* d = dynamic_cast<app::VersionDialog*>(ui::Window::FromHandle(dialog))) {
                version = WindowText(d->VersionLabel().Hwnd());
                description = WindowText(d->DescriptionLabel().Hwnd());
                clientHeight = d->ClientHeight();
            }
            PostKey(dialog, VK_ESCAPE);
        },
        [] {
            app::RunVersionDialog();
            return 0;
        },
        &acted);
    EXPECT_TRUE(acted);
    EXPECT_EQ(version, std::wstring(kExeTitle) + L":Ver ");
    EXPECT_EQ(description, L"");
    EXPECT_EQ(clientHeight, 151);
    EXPECT_EQ(app::CurrentVersionDialog(), nullptr);
}

}  // namespace
