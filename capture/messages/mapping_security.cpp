#include "capture/messages/mapping_security.h"

#include <algorithm>

#include "common/errors.h"
#include "common/handles.h"

namespace capture {
namespace {

// A fixed-size token answer; false with the last error set when the call fails.
template <typename T>
bool QueryToken(HANDLE token, TOKEN_INFORMATION_CLASS what, T& value) {
    DWORD size = 0;
    return ::GetTokenInformation(token, what, &value, sizeof value, &size) != FALSE;
}

// A token answer of variable size.
bool QueryToken(HANDLE token, TOKEN_INFORMATION_CLASS what, std::vector<BYTE>& value) {
    DWORD size = 0;
    ::GetTokenInformation(token, what, nullptr, 0, &size);
    if (size == 0) return false;
    value.resize(size);
    return ::GetTokenInformation(token, what, value.data(), size, &size) != FALSE;
}

std::vector<BYTE> CopySid(PSID sid) {
    const auto* bytes = static_cast<const BYTE*>(sid);
    return std::vector<BYTE>(bytes, bytes + ::GetLengthSid(sid));
}

}  // namespace

DWORD ReadTokenFacts(HANDLE process, TokenFacts& facts) {
    HANDLE raw = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &raw)) return ::GetLastError();
    common::UniqueKernelHandle token(raw);
    std::vector<BYTE> buffer;
    if (!QueryToken(token.get(), TokenUser, buffer)) return ::GetLastError();
    facts.user = CopySid(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid);
    // Tokens without a level (systems before Vista, some emulations) count as Medium.
    facts.integrity = SECURITY_MANDATORY_MEDIUM_RID;
    if (QueryToken(token.get(), TokenIntegrityLevel, buffer)) {
        PSID label = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buffer.data())->Label.Sid;
        const UCHAR count = *::GetSidSubAuthorityCount(label);
        if (count > 0) facts.integrity = *::GetSidSubAuthority(label, count - 1u);
    }
    TOKEN_ELEVATION elevation{};
    facts.elevated =
        QueryToken(token.get(), TokenElevation, elevation) && elevation.TokenIsElevated;
    DWORD appContainer = 0;
    facts.appContainer = QueryToken(token.get(), TokenIsAppContainer, appContainer) && appContainer;
    return 0;
}

std::vector<BYTE> BuildMappingSecurity(const TokenFacts& tool, const TokenFacts& target) {
    auto* toolSid = const_cast<BYTE*>(tool.user.data());
    auto* targetSid = const_cast<BYTE*>(target.user.data());
    if (tool.user.empty() || target.user.empty() || !::IsValidSid(toolSid) ||
        !::IsValidSid(targetSid))
        throw common::Win32Error("BuildMappingSecurity", ERROR_INVALID_SID);
    const bool sameUser = ::EqualSid(toolSid, targetSid) != FALSE;

    std::vector<BYTE> dacl(sizeof(ACL) + 2 * (sizeof(ACCESS_ALLOWED_ACE) + SECURITY_MAX_SID_SIZE));
    auto* daclAcl = reinterpret_cast<PACL>(dacl.data());
    common::ThrowLastErrorIf(
        !::InitializeAcl(daclAcl, static_cast<DWORD>(dacl.size()), ACL_REVISION), "InitializeAcl");
    common::ThrowLastErrorIf(
        !::AddAccessAllowedAce(daclAcl, ACL_REVISION, SECTION_ALL_ACCESS, toolSid),
        "AddAccessAllowedAce");
    if (!sameUser) {
        common::ThrowLastErrorIf(
            !::AddAccessAllowedAce(daclAcl, ACL_REVISION, kHookMappingRights, targetSid),
            "AddAccessAllowedAce");
    }

    // The label S-1-16-<level>: no higher than the target's level, or its writes are refused
    // (no-write-up), and no higher than the tool's, which may not label above itself.
    SID_IDENTIFIER_AUTHORITY mandatory = SECURITY_MANDATORY_LABEL_AUTHORITY;
    std::vector<BYTE> label(static_cast<size_t>(::GetSidLengthRequired(1)));
    common::ThrowLastErrorIf(!::InitializeSid(label.data(), &mandatory, 1), "InitializeSid");
    *::GetSidSubAuthority(label.data(), 0) = std::min(tool.integrity, target.integrity);
    std::vector<BYTE> sacl(sizeof(ACL) + sizeof(SYSTEM_MANDATORY_LABEL_ACE) + label.size());
    auto* saclAcl = reinterpret_cast<PACL>(sacl.data());
    common::ThrowLastErrorIf(
        !::InitializeAcl(saclAcl, static_cast<DWORD>(sacl.size()), ACL_REVISION), "InitializeAcl");
    common::ThrowLastErrorIf(
        !::AddMandatoryAce(saclAcl, ACL_REVISION, 0,
                           SYSTEM_MANDATORY_LABEL_NO_WRITE_UP | SYSTEM_MANDATORY_LABEL_NO_READ_UP,
                           label.data()),
        "AddMandatoryAce");

    SECURITY_DESCRIPTOR absolute{};
    common::ThrowLastErrorIf(
        !::InitializeSecurityDescriptor(&absolute, SECURITY_DESCRIPTOR_REVISION),
        "InitializeSecurityDescriptor");
    common::ThrowLastErrorIf(!::SetSecurityDescriptorDacl(&absolute, TRUE, daclAcl, FALSE),
                             "SetSecurityDescriptorDacl");
    common::ThrowLastErrorIf(!::SetSecurityDescriptorSacl(&absolute, TRUE, saclAcl, FALSE),
                             "SetSecurityDescriptorSacl");
    DWORD size = 0;
    ::MakeSelfRelativeSD(&absolute, nullptr, &size);
    std::vector<BYTE> relative(size);
    common::ThrowLastErrorIf(!::MakeSelfRelativeSD(&absolute, relative.data(), &size),
                             "MakeSelfRelativeSD");
    return relative;
}

}  // namespace capture
