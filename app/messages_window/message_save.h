#pragma once
// Saving the messages window's lines without holding up the window: the lines are copied into
// one block when the save starts, and a thread of its own writes them a chunk at a time to a new
// file beside the chosen one, which takes the chosen one's place only once it is whole
// (storage::FileReplacement): a save that fails leaves the old file as it was.
#include <windows.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

#include "app/messages_window/message_lines.h"

namespace app {

// The lines as a save writes them: their cells (MessageRow::utf8), each followed by '\n' (no
// cell holds a line break).
struct SavedLines {
    std::string cells;
    size_t count = 0;
};
// Throws std::bad_alloc when there is no memory for the copy.
SavedLines CopyLines(const MessageLines& lines);

// Writes the lines to `path`: UTF-8 with a mark, then CSV (header line first) or the copy format
// (the header line when there is more than one line). 0, or the Win32 code of the failure.
DWORD WriteLinesFile(const std::wstring& path, const SavedLines& lines, bool csv);

// One save on a thread of its own; when it has ended, `doneMessage` is posted to `notify`.
class LinesSave {
  public:
    // Throws std::system_error when the thread cannot be started.
    LinesSave(std::wstring path, SavedLines lines, HWND notify, UINT doneMessage);
    // Waits for the thread: a save that has begun is finished, not cut off.
    ~LinesSave();
    LinesSave(const LinesSave&) = delete;
    LinesSave& operator=(const LinesSave&) = delete;

    [[nodiscard]] bool Finished() const noexcept { return finished_.load(); }
    // The result once Finished: 0 or the Win32 code of the failure.
    [[nodiscard]] DWORD Error() const noexcept { return error_; }
    [[nodiscard]] const std::wstring& Path() const noexcept { return path_; }
    [[nodiscard]] size_t Count() const noexcept { return lines_.count; }

  private:
    std::wstring path_;
    SavedLines lines_;
    bool csv_;
    DWORD error_ = 0;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

}  // namespace app
