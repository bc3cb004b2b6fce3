#pragma once
// The window list's worker thread: it reads the desktop and builds the list's rows with a copy
// of its own, so that the window thread never waits for a read or a search. A request replaces
// the one that waits; a build under way for an older request stops at its next check. The newest
// result is posted to the window as a message, and taken from here by the window thread. A read
// of the desktop is kept for the next requests: typing searches the same read again, and only a
// refresh (F5, the timer) or a tree that was not read reads anew.
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/window_list/list_view.h"
#include "capture/desktop/desktop.h"
#include "capture/desktop/window_query.h"

namespace app {

struct ListRequest {
    uint64_t generation = 0;  // rising; the window keeps only the result of its newest request
    std::shared_ptr<const capture::WindowQuery> query;  // null: no search
    ListViewOptions options;
    bool reread = false;  // read the desktop again
    bool fastText = true;
    int64_t key = 0;  // the view's parameters, handed back with the result
};

struct ListResult {
    uint64_t generation = 0;
    ListView view;
    std::wstring error;  // why the read failed; the view then has no picture
    bool reread = false;
    int64_t key = 0;
};

class ListWorker {
  public:
    // Each result is announced to `notify` as `message`.
    ListWorker(HWND notify, UINT message);
    // Stops the thread at its next check and waits for it.
    ~ListWorker();
    ListWorker(const ListWorker&) = delete;
    ListWorker& operator=(const ListWorker&) = delete;

    void Request(ListRequest request);
    // The newest result not taken yet.
    std::optional<ListResult> Take();
    // No request waits or runs.
    [[nodiscard]] bool Idle() const;

  private:
    void Run();
    ListResult Build(const ListRequest& request);
    void ReadIfNeeded(const ListRequest& request);

    HWND notify_;
    UINT message_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<ListRequest> pending_;
    std::optional<ListResult> result_;
    bool running_ = false;
    bool stop_ = false;
    std::atomic<uint64_t> newest_{0};

    // The worker's own: the last read and what it holds.
    std::shared_ptr<const capture::Desktop> desktop_;
    bool allTrees_ = false;           // every child tree was read
    std::vector<HWND> expandedRead_;  // else the trees that were
    std::thread thread_;              // last: it starts once the rest is set up
};

}  // namespace app
