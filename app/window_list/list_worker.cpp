#include "app/window_list/list_worker.h"

#include <algorithm>
#include <utility>

#include "capture/changes/record_rows.h"
#include "capture/window_facts.h"
#include "common/errors.h"

namespace app {
namespace {

// The desktop window's class and state; it has no text.
capture::WindowRecord DesktopRecord() {
    capture::WindowRecord record;
    record.hwnd = ::GetDesktopWindow();
    record.className = capture::GetWindowClassName(record.hwnd);
    record.realClassName = record.className;
    record.visible = ::IsWindowVisible(record.hwnd) != FALSE;
    record.enabled = ::IsWindowEnabled(record.hwnd) != FALSE;
    record.unicode = ::IsWindowUnicode(record.hwnd) != FALSE;
    return record;
}

// The top-level windows, and the child trees of the expanded ones after them.
capture::Desktop ReadWithTrees(const std::vector<HWND>& expanded, bool fastText) {
    capture::DesktopReadOptions options;
    options.children = false;
    options.fastText = fastText;
    capture::Desktop tops = capture::ReadDesktop(options);
    if (expanded.empty()) return tops;
    capture::Desktop desktop;
    desktop.processes = std::move(tops.processes);
    desktop.entries.reserve(tops.entries.size());
    for (capture::DesktopEntry& entry : tops.entries) {
        const HWND top = entry.record.hwnd;
        const size_t process = entry.process;
        const bool topLevel = entry.parent < 0;
        desktop.entries.push_back(std::move(entry));
        if (!topLevel || !std::binary_search(expanded.begin(), expanded.end(), top)) continue;
        std::vector<capture::DesktopEntry> tree =
            capture::ReadChildTree(top, desktop.entries.size(), process, options);
        for (capture::DesktopEntry& child : tree) desktop.entries.push_back(std::move(child));
    }
    return desktop;
}

}  // namespace

ListWorker::ListWorker(HWND notify, UINT message)
    : notify_(notify), message_(message), thread_([this] { Run(); }) {}

ListWorker::~ListWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        newest_ = UINT64_MAX;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ListWorker::Request(ListRequest request) {
    {
        std::lock_guard lock(mutex_);
        newest_ = request.generation;
        // A refresh asked for and not yet made stays asked for.
        if (pending_ && pending_->reread) request.reread = true;
        pending_ = std::move(request);
    }
    wake_.notify_one();
}

std::optional<ListResult> ListWorker::Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(result_, std::nullopt);
}

bool ListWorker::Idle() const {
    std::lock_guard lock(mutex_);
    return !pending_ && !running_;
}

void ListWorker::Run() {
    for (;;) {
        ListRequest request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || pending_; });
            if (stop_) return;
            request = std::move(*pending_);
            pending_.reset();
            running_ = true;
        }
        ListResult result = Build(request);
        bool post = false;
        {
            std::lock_guard lock(mutex_);
            running_ = false;
            // A result that a newer request overtook is dropped; that request makes its own.
            if (request.generation == newest_ && !stop_) {
                result_ = std::move(result);
                post = true;
            }
        }
        if (post) ::PostMessageW(notify_, message_, 0, 0);
    }
}

// Nothing leaves the thread: a failure is the result's error.
ListResult ListWorker::Build(const ListRequest& request) {
    ListResult result;
    result.generation = request.generation;
    result.reread = request.reread;
    result.key = request.key;
    try {
        ReadIfNeeded(request);
        const auto cancelled = [this, generation = request.generation] {
            return newest_.load() != generation;
        };
        std::optional<ListView> view = BuildListView(*desktop_, request.query.get(),
                                                     request.options, DesktopRecord(), cancelled);
        if (view) {
            // The rows the change marks compare, made here rather than on the window thread.
            capture::RowsFromRecords(view->picture->records, view->rows);
            result.view = std::move(*view);
        }
    } catch (...) {
        result.error = common::CurrentExceptionMessage();
    }
    return result;
}

// A search reads every child tree; without one only the expanded trees are read.
void ListWorker::ReadIfNeeded(const ListRequest& request) {
    const bool searching = request.query && !request.query->empty();
    const std::vector<HWND>& expanded = request.options.expanded;
    const bool stale = !desktop_ || request.reread || (searching && !allTrees_) ||
                       (!searching && !allTrees_ && expanded != expandedRead_);
    if (!stale) return;
    if (searching) {
        capture::DesktopReadOptions options;
        options.children = true;
        options.fastText = request.fastText;
        desktop_ = std::make_shared<capture::Desktop>(capture::ReadDesktop(options));
        allTrees_ = true;
    } else {
        desktop_ = std::make_shared<capture::Desktop>(ReadWithTrees(expanded, request.fastText));
        allTrees_ = false;
        expandedRead_ = expanded;
    }
}

}  // namespace app
