#pragma once
// Files that exist but could not be read whole (locked, cut short, binary, a zero byte in the
// middle, bytes that no code decodes): a save must never put less than they held in their place.
// A read that finds such a file notes it here, for the whole process; the first save over it
// keeps its bytes beside it first (KeepUnreadableFile), and the program says so once.
#include <string>

namespace storage {

// Notes that the file exists but could not be read whole.
void NoteUnreadableFile(const std::wstring& fileName);

// True when a read of this process found the file unreadable and its bytes were not kept yet.
[[nodiscard]] bool UnreadableFilePending(const std::wstring& fileName);

// Called before the file is replaced. When it was noted as unreadable, its present bytes are
// copied to fileName + ".bak" (or, when a .bak with other bytes is there, ".bak2" up to ".bak9";
// a copy with the same bytes counts as kept) and the note is cleared. True when the file may be
// replaced: nothing was noted, it is gone, or its bytes are kept. False when they could not be
// kept (the file is locked, every name holds another copy): the file must stay as it is.
[[nodiscard]] bool KeepUnreadableFile(const std::wstring& fileName);

// The name of the first file noted as unreadable, once per process; empty afterwards and when
// none was noted.
[[nodiscard]] std::wstring TakeUnreadableFileNotice();

}  // namespace storage
