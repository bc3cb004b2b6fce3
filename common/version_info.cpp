#include "common/version_info.h"

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <vector>

namespace common {

namespace {

// Reads one string value of the resource block. The answered length is not trusted: the text is
// cut at its first NUL and at the end of the block.
bool QueryString(const std::vector<BYTE>& block, const std::wstring& path, std::wstring& out) {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || !value || length == 0) {
        return false;
    }
    const auto* begin = static_cast<const BYTE*>(value);
    const BYTE* end = block.data() + block.size();
    if (begin < block.data() || begin >= end) return false;
    const size_t maxChars = static_cast<size_t>(end - begin) / sizeof(wchar_t);
    const auto* text = reinterpret_cast<const wchar_t*>(begin);
    size_t n = 0;
    while (n < maxChars && n < length && text[n] != L'\0') ++n;
    out.assign(text, n);
    return true;
}

}  // namespace

VersionInfo ReadVersionInfo(const std::wstring& fileName) {
    VersionInfo info;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(fileName.c_str(), &ignored);
    if (size == 0) return info;
    // Twice the size: some systems write a converted copy of the block behind the original.
    std::vector<BYTE> block(static_cast<size_t>(size) * 2, 0);
    if (!GetFileVersionInfoW(fileName.c_str(), 0, size, block.data())) return info;

    struct Translation {
        WORD language;
        WORD codePage;
    };
    void* table = nullptr;
    UINT tableLength = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &table, &tableLength) ||
        !table || tableLength < sizeof(Translation)) {
        return info;
    }
    Translation first{};
    std::memcpy(&first, table, sizeof(first));
    wchar_t prefix[64];
    std::swprintf(prefix, 64, L"\\StringFileInfo\\%04X%04X\\", first.language, first.codePage);

    struct Field {
        const wchar_t* name;
        std::wstring VersionInfo::*member;
    };
    static const Field kFields[] = {
        {L"Comments", &VersionInfo::comments},
        {L"CompanyName", &VersionInfo::companyName},
        {L"FileDescription", &VersionInfo::fileDescription},
        {L"FileVersion", &VersionInfo::fileVersion},
        {L"InternalName", &VersionInfo::internalName},
        {L"LegalCopyright", &VersionInfo::legalCopyright},
        {L"LegalTrademarks", &VersionInfo::legalTrademarks},
        {L"OriginalFilename", &VersionInfo::originalFilename},
        {L"PrivateBuild", &VersionInfo::privateBuild},
        {L"ProductName", &VersionInfo::productName},
        {L"ProductVersion", &VersionInfo::productVersion},
        {L"SpecialBuild", &VersionInfo::specialBuild},
    };
    for (const Field& field : kFields) {
        QueryString(block, std::wstring(prefix) + field.name, info.*field.member);
    }
    return info;
}

}  // namespace common
