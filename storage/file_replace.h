#pragma once
// Replacing a file in one step: the new contents go to a temporary file beside the file, which
// then takes the file's place in one rename. A name that is a symbolic link is resolved first, so
// that the file it points at is replaced and the link stays. The new file is given the old one's
// access rules (its DACL and integrity label) and attributes before the rename: ReplaceFileW would
// do that too, but some systems (Wine) carry it out as two renames with a moment between them in
// which there is no file at all. The temporary files of a save that was killed half-way are
// removed at the next start (RemoveLeftoverTempFiles).
#include <windows.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace storage {

// The file that `fileName` stands for, as an absolute path: a symbolic link (or a chain of them)
// resolved to the file it leads to; otherwise the name's own absolute path, also when there is
// no such file. Empty when the name cannot be made absolute, or when it is a link to nothing
// that `createTarget` did not create (CREATE_NEW through the link, which makes the target an
// empty file; `created` then tells so).
std::wstring ResolveFileName(const std::wstring& fileName, bool createTarget, bool* created);
inline std::wstring ResolveFileName(const std::wstring& fileName) {
    return ResolveFileName(fileName, false, nullptr);
}

// Writes each part in turn to a new file in the resolved file's folder and puts it in that
// file's place, with the old file's access rules and its hidden, system, archive and
// not-indexed attributes. False on any failure, the old file then as it was and no temporary
// file left; also when the old file's access rules could be read but not given to the new one.
// A folder or a read-only file is not replaced.
bool ReplaceWithParts(const std::wstring& fileName, std::initializer_list<std::string_view> parts);

// Whether a file name (without folder) is the name ReplaceWithParts gives its temporary files:
// "~kelvo", the process id in hexadecimal, "-", a counter in hexadecimal, ".tmp".
bool IsReplaceTempName(std::wstring_view name);

// How old a temporary file of ReplaceWithParts must be before RemoveLeftoverTempFiles takes it
// for the leftover of a killed save: a younger one may belong to a save under way in another
// copy of the program.
inline constexpr ULONGLONG kLeftoverTempAgeMs = 60 * 1000;

// Removes the temporary files of ReplaceWithParts (IsReplaceTempName) last written more than
// `minAgeMs` ago from the folder of `fileName` and from the folder of the file it resolves to;
// returns how many it removed. Folders, links and other names are left alone.
int RemoveLeftoverTempFiles(const std::wstring& fileName, ULONGLONG minAgeMs = kLeftoverTempAgeMs);

}  // namespace storage
