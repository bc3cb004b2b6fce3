#pragma once
// Reads the string table of a file's version resource. Used for the product name in captions
// (the string list's error box, the message dialog) and by the version dialog.
#include <string>

namespace common {

// The texts of the first translation of a version resource's string table, in the resource's
// own order. Each is empty when the resource lacks it.
struct VersionInfo {
    std::wstring comments;
    std::wstring companyName;
    std::wstring fileDescription;
    std::wstring fileVersion;
    std::wstring internalName;
    std::wstring legalCopyright;
    std::wstring legalTrademarks;
    std::wstring originalFilename;
    std::wstring privateBuild;
    std::wstring productName;
    std::wstring productVersion;
    std::wstring specialBuild;
};

// Fills the record from the version resource of the file. A file without a resource, with an
// unreadable one or without a translation table gives an all-empty record; nothing is reported.
VersionInfo ReadVersionInfo(const std::wstring& fileName);

}  // namespace common
