#pragma once
// Text and file helpers of the INI file: paths, names and values of lines, section headers, the
// locale comparison of section names, and the number formats of stored values.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/text.h"

namespace storage {

class StringList;

// The path with its extension replaced (or added when it has none). An extension without a
// leading "." gets one. Scanning back from the end, a "\", "/" or ":" means the file name has no
// extension.
std::wstring ChangeExtension(std::wstring_view path, std::wstring_view extension);

// Without "*" or "?": the path names an existing file (not a folder). With a wildcard: the
// folder part exists as a folder (an empty one is the current folder) and holds a matching
// entry that is neither "." nor ".." nor a folder.
bool FileExistsWild(const std::wstring& path);

// The trimmed text before the first separator; empty when it is absent or first.
std::wstring TextBefore(std::wstring_view text, std::wstring_view separator);
// The text after the first separator; the whole text when it is absent.
std::wstring TextAfter(std::wstring_view text, std::wstring_view separator);
// The value of a "name=value" line: everything after the first "=", untrimmed.
inline std::wstring ValueOfLine(std::wstring_view line) {
    return TextAfter(line, L"=");
}

// Section names compare in the user's locale without case (CompareStringW, NORM_IGNORECASE).
bool SameTextLocale(std::wstring_view a, std::wstring_view b);
// A key with the same equality: two texts have equal keys exactly when SameTextLocale holds
// (the locale's sort key without case).
std::string LocaleKey(std::wstring_view text);
// True when an item of the list equals the name by SameTextLocale.
bool NameInList(std::wstring_view name, const StringList& list);

// A section header: after trimming, "[" then, with leading blanks skipped, a name of at least one
// character before the first "]"; the trimmed name must not be empty. Whatever follows the "]" is
// ignored. On success name receives the trimmed name.
bool ParseSectionHeader(std::wstring_view line, std::wstring& name);

// The integer of a stored value, read the lenient way of the whole program (TextToInt64).
inline int64_t ParseIniInteger(std::wstring_view text) {
    return common::TextToInt64(text);
}

// A floating-point value as stored: 15 significant digits, the user's decimal separator, fixed
// notation from 0.00001 up to 15 integer digits, otherwise "E" notation without "+" or leading
// exponent zeros ("1E20", "1.5E-7"); "NAN", "INF", "-INF" for the special values.
std::wstring FormatIniFloat(long double value);
// Reads what FormatIniFloat writes (blanks around it allowed, "e" or "E"); false for anything
// that is no number in the user's decimal notation.
bool ParseIniFloat(std::wstring_view text, long double& value);

}  // namespace storage
