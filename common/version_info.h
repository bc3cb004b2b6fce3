#pragma once
// Reads the string table of a file's version resource. Used for the product name in captions
// (the string list's error box, the message dialog) and by the version dialog.
#include <string>

// The texts of the first translation of a version resource's string table, in the resource's
// own order. Each is empty when the resource lacks it.
struct TMyFileVersionInfo {
    std::wstring Comments;
    std::wstring CompanyName;
    std::wstring FileDescription;
    std::wstring FileVersion;
    std::wstring InternalName;
    std::wstring LegalCopyright;
    std::wstring LegalTrademarks;
    std::wstring OriginalFilename;
    std::wstring PrivateBuild;
    std::wstring ProductName;
    std::wstring ProductVersion;
    std::wstring SpecialBuild;
};

// Fills the record from the version resource of the file. A file without a resource, with an
// unreadable one or without a translation table gives an all-empty record; nothing is reported.
TMyFileVersionInfo ReadFileVersionInfo(const std::wstring& fileName);
