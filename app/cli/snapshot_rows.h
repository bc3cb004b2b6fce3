#pragma once
// A saved tree (the JSON document of `Kelvo --tree --format json`) read back as the rows that
// the comparison reads, and the cells' values as `--diff` prints them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "capture/changes/tree_changes.h"

namespace app {

struct Snapshot {
    std::vector<capture::TreeRow> rows;
    std::wstring filter = L"all";  // the filter the tree was captured with
};

// Reads the document; false with one line in `error` when it is no JSON or no tree of rows.
// A row needs `depth` (a number from 0) and `class`; the cells it lacks (a tree saved with
// fewer columns) are left out of the comparison. The real class and control ID come from
// `match`, else from `class` and `controlId`.
bool ReadSnapshot(std::string_view utf8, Snapshot& snapshot, std::wstring& error);

// The largest saved tree that --diff reads: 256 MiB, far above any real tree; the bound keeps
// a wrong or hostile file from taking the memory of the machine.
inline constexpr uint64_t kMaxSnapshotBytes = uint64_t{256} << 20;

enum class FileRead { Read, CannotRead, TooLarge };

// Reads the whole file into `bytes` when it holds at most `maxBytes` bytes, also when it
// grows while being read; `error` gets the system's error code of a file that cannot be read.
FileRead ReadBoundedFile(const std::wstring& path, uint64_t maxBytes, std::string& bytes,
                         unsigned long& error);

// The JSON key of a cell in the tree document: "class", "handle", "text", "windowBounds", ...
const char* CellJsonKey(capture::ChangeCell cell);

}  // namespace app
