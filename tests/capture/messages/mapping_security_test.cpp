// The security descriptor of the message log's shared memory, built for given tokens and read
// back: the DACL's entries and the mandatory label. Wine keeps labels but does not enforce them;
// what they keep out is for Windows to show (see README, "Security").
#include <gtest/gtest.h>
#include <windows.h>

#include <sddl.h>

#include <string>
#include <vector>

#include "capture/messages/mapping_security.h"
#include "common/errors.h"

namespace {

using capture::TokenFacts;

std::vector<BYTE> Sid(const wchar_t* text) {
    PSID sid = nullptr;
    if (!ConvertStringSidToSidW(text, &sid)) return {};
    const auto* bytes = static_cast<const BYTE*>(sid);
    std::vector<BYTE> copy(bytes, bytes + GetLengthSid(sid));
    LocalFree(sid);
    return copy;
}

std::wstring SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) return L"?";
    std::wstring copy = text;
    LocalFree(text);
    return copy;
}

std::wstring DaclText(PSECURITY_DESCRIPTOR sd) {
    wchar_t* text = nullptr;
    if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(
            sd, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr))
        return L"?";
    std::wstring copy = text;
    LocalFree(text);
    return copy;
}

constexpr const wchar_t* kAlice = L"S-1-5-21-1-2-3-1001";
constexpr const wchar_t* kBob = L"S-1-5-21-1-2-3-1002";

TEST(MappingSecurity, TheTargetsUserMayMapItTheToolsUserMayDoAllAndTheLabelIsTheLowerLevel) {
    const struct {
        const char* name;
        const wchar_t* toolUser;
        DWORD toolLevel;
        const wchar_t* targetUser;
        DWORD targetLevel;
        const wchar_t* dacl;
        const wchar_t* label;
    } cases[] = {
        {"same user, both Medium", kAlice, SECURITY_MANDATORY_MEDIUM_RID, kAlice,
         SECURITY_MANDATORY_MEDIUM_RID, L"D:(A;;CCDCLCSWRPSDRCWDWO;;;S-1-5-21-1-2-3-1001)",
         L"S-1-16-8192"},
        {"an elevated tool over a Medium target of its user", kAlice, SECURITY_MANDATORY_HIGH_RID,
         kAlice, SECURITY_MANDATORY_MEDIUM_RID, L"D:(A;;CCDCLCSWRPSDRCWDWO;;;S-1-5-21-1-2-3-1001)",
         L"S-1-16-8192"},
        {"a Low target of another user", kAlice, SECURITY_MANDATORY_MEDIUM_RID, kBob,
         SECURITY_MANDATORY_LOW_RID,
         L"D:(A;;CCDCLCSWRPSDRCWDWO;;;S-1-5-21-1-2-3-1001)(A;;DCLC;;;S-1-5-21-1-2-3-1002)",
         L"S-1-16-4096"},
        {"an untrusted target", kAlice, SECURITY_MANDATORY_MEDIUM_RID, kAlice,
         SECURITY_MANDATORY_UNTRUSTED_RID, L"D:(A;;CCDCLCSWRPSDRCWDWO;;;S-1-5-21-1-2-3-1001)",
         L"S-1-16-0"},
        {"never above the tool's own level", kAlice, SECURITY_MANDATORY_MEDIUM_RID, kBob,
         SECURITY_MANDATORY_SYSTEM_RID,
         L"D:(A;;CCDCLCSWRPSDRCWDWO;;;S-1-5-21-1-2-3-1001)(A;;DCLC;;;S-1-5-21-1-2-3-1002)",
         L"S-1-16-8192"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TokenFacts tool{Sid(c.toolUser), c.toolLevel};
        TokenFacts target{Sid(c.targetUser), c.targetLevel};
        std::vector<BYTE> sd = capture::BuildMappingSecurity(tool, target);
        ASSERT_TRUE(IsValidSecurityDescriptor(sd.data()));

        // A DACL, never a NULL one, with exactly the expected entries.
        BOOL present = FALSE, defaulted = FALSE;
        PACL dacl = nullptr;
        ASSERT_TRUE(GetSecurityDescriptorDacl(sd.data(), &present, &dacl, &defaulted));
        ASSERT_TRUE(present);
        ASSERT_NE(dacl, nullptr);
        EXPECT_EQ(DaclText(sd.data()), c.dacl);
        for (DWORD i = 0; i < dacl->AceCount; ++i) {
            void* ace = nullptr;
            ASSERT_TRUE(GetAce(dacl, i, &ace));
            auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
            EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
            const std::wstring who = SidText(&allowed->SidStart);
            EXPECT_EQ(allowed->Mask,
                      who == c.toolUser ? SECTION_ALL_ACCESS : capture::kHookMappingRights)
                << testing::PrintToString(who);
        }

        // One mandatory label: the level, no write up and no read up.
        PACL sacl = nullptr;
        ASSERT_TRUE(GetSecurityDescriptorSacl(sd.data(), &present, &sacl, &defaulted));
        ASSERT_TRUE(present);
        ASSERT_NE(sacl, nullptr);
        ASSERT_EQ(sacl->AceCount, 1u);
        void* ace = nullptr;
        ASSERT_TRUE(GetAce(sacl, 0, &ace));
        auto* label = static_cast<SYSTEM_MANDATORY_LABEL_ACE*>(ace);
        EXPECT_EQ(label->Header.AceType, SYSTEM_MANDATORY_LABEL_ACE_TYPE);
        EXPECT_EQ(label->Mask, static_cast<DWORD>(SYSTEM_MANDATORY_LABEL_NO_WRITE_UP |
                                                  SYSTEM_MANDATORY_LABEL_NO_READ_UP));
        EXPECT_EQ(SidText(&label->SidStart), c.label);
    }
}

TEST(MappingSecurity, ATokenWithoutAUserGivesNoDescriptor) {
    TokenFacts tool{Sid(kAlice)};
    EXPECT_THROW((void)capture::BuildMappingSecurity(tool, TokenFacts{}), common::Win32Error);
    EXPECT_THROW((void)capture::BuildMappingSecurity(TokenFacts{}, tool), common::Win32Error);
}

// This process's own tokens: the descriptor built from them makes a mapping that the hook's
// rights open.
TEST(MappingSecurity, AMappingWithTheDescriptorOfThisProcessOpensWithTheHooksRights) {
    TokenFacts self;
    ASSERT_EQ(capture::ReadTokenFacts(GetCurrentProcess(), self), 0u);
    ASSERT_FALSE(self.user.empty());
    std::vector<BYTE> sd = capture::BuildMappingSecurity(self, self);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, sd.data(), FALSE};
    const std::wstring name =
        L"Local\\KelvoMappingSecurityTest." + std::to_wstring(GetCurrentProcessId());
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE, 0, 4096,
                                        name.c_str());
    ASSERT_NE(mapping, nullptr) << GetLastError();
    HANDLE opened = OpenFileMappingW(capture::kHookMappingRights, FALSE, name.c_str());
    EXPECT_NE(opened, nullptr) << GetLastError();
    if (opened) CloseHandle(opened);
    CloseHandle(mapping);
}

}  // namespace
