#include "capture/desktop/desktop.h"

#include <algorithm>
#include <unordered_map>

#include "capture/properties/process_reader.h"
#include "common/checked.h"
#include "common/handles.h"
#include "winsys/winsys.h"

namespace capture {
namespace {

winsys::WindowSystem& WS() {
    return winsys::Current();
}

std::wstring FilePart(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// What can be read of the process that owns `hwnd`: its path as the capture reads it (the least
// rights first), its bitness and elevation with PROCESS_QUERY_LIMITED_INFORMATION, which an
// elevated process grants too.
ProcessFacts ReadProcessFacts(DWORD pid, HWND hwnd) {
    ProcessFacts facts;
    facts.pid = pid;
    facts.own = pid == ::GetCurrentProcessId();
    facts.exePath = GetWindowExeName(hwnd);
    facts.exeName = FilePart(facts.exePath);
    const common::UniqueProcess process(
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) return facts;
    USHORT wowMachine = 0;
    DWORD error = 0;
    facts.bitness = ReadProcessBitness(process.get(), wowMachine, error);
    facts.elevated = ReadProcessElevation(process.get(), error);
    return facts;
}

// The facts of one entry beside its record: thread, styles.
DesktopEntry MakeEntry(HWND hwnd, int32_t indent, int32_t parent, size_t process, bool fastText,
                       TextBudget& budget) {
    DesktopEntry entry;
    entry.record.hwnd = hwnd;
    entry.record.indent = indent;
    entry.parent = parent;
    entry.process = process;
    DWORD pid = 0;
    entry.tid = WS().GetWindowThreadProcessId(hwnd, &pid);
    // A window of this process on another thread is asked nothing (see FillWindowFacts).
    const bool otherThreadOfOurs =
        pid == ::GetCurrentProcessId() && entry.tid != ::GetCurrentThreadId();
    FillWindowFacts(entry.record, fastText, &budget, otherThreadOfOurs);
    entry.style = static_cast<DWORD>(WS().GetWindowLong(hwnd, GWL_STYLE));
    entry.exStyle = static_cast<DWORD>(WS().GetWindowLong(hwnd, GWL_EXSTYLE));
    return entry;
}

// The child tree of `top` appended to `entries`; the top-level entry stands at `topIndex`, the
// first child will stand at `firstIndex` (the indices are those of the list the entries join).
void AppendChildTree(HWND top, int32_t topIndex, size_t firstIndex, size_t process,
                     const DesktopReadOptions& options, TextBudget& budget,
                     std::vector<DesktopEntry>& entries) {
    std::vector<HWND> children;
    WS().EnumChildWindows(top, [&](HWND child) {
        children.push_back(child);
        return true;
    });
    std::unordered_map<HWND, size_t> position;  // of each listed child, in `entries`
    position.reserve(children.size());
    const size_t base = entries.size();
    for (HWND child : children) {
        if (!options.hidden && !WS().IsWindowVisible(child)) continue;  // and so its children
        const HWND parentHwnd = WS().GetAncestor(child, GA_PARENT);
        const auto found = parentHwnd == top ? position.end() : position.find(parentHwnd);
        const DesktopEntry* parent = found == position.end() ? nullptr : &entries[found->second];
        // As the capture does: a child of the top-level window, or of a window not listed (gone
        // or moved since the enumeration), stands right below the top-level window.
        const int32_t indent = parent ? common::checked::Add(parent->record.indent, 1) : 2;
        const int32_t parentIndex =
            parent ? common::checked::Cast<int32_t>(firstIndex + (found->second - base)) : topIndex;
        DesktopEntry entry =
            MakeEntry(child, indent, parentIndex, process, options.fastText, budget);
        if (entry.record.className.empty() && !WS().IsWindow(child)) continue;  // gone since
        InheritFromParent(entry.record, parent ? &parent->record : nullptr);
        position.emplace(child, entries.size());
        entries.push_back(std::move(entry));
    }
}

// Frees the thread's text receiver when a reading ends, so that a worker thread leaves nothing
// behind (see ReleaseThreadTextReceiver).
struct ReceiverRelease {
    ReceiverRelease() = default;
    ReceiverRelease(const ReceiverRelease&) = delete;
    ReceiverRelease& operator=(const ReceiverRelease&) = delete;
    ~ReceiverRelease() { ReleaseThreadTextReceiver(); }
};

}  // namespace

Desktop ReadDesktop(const DesktopReadOptions& options) {
    const ReceiverRelease release;
    winsys::LibraryHold hold(WS());
    Desktop desktop;
    std::vector<HWND> tops;
    WS().EnumWindows([&](HWND hwnd) {
        tops.push_back(hwnd);
        return true;
    });
    std::unordered_map<DWORD, size_t> processIndex;
    TextBudget budget;
    for (HWND top : tops) {
        if (!options.hidden && !WS().IsWindowVisible(top)) continue;
        DWORD pid = 0;
        WS().GetWindowThreadProcessId(top, &pid);
        if (pid == 0 && !WS().IsWindow(top)) continue;  // gone since the enumeration
        auto [it, added] = processIndex.try_emplace(pid, desktop.processes.size());
        if (added) desktop.processes.push_back(ReadProcessFacts(pid, top));
        const size_t topIndex = desktop.entries.size();
        desktop.entries.push_back(MakeEntry(top, 0, -1, it->second, options.fastText, budget));
        InheritFromParent(desktop.entries.back().record, nullptr);
        if (options.children) {
            AppendChildTree(top, common::checked::Cast<int32_t>(topIndex), topIndex + 1, it->second,
                            options, budget, desktop.entries);
        }
    }
    return desktop;
}

std::vector<DesktopEntry> ReadChildTree(HWND top, size_t firstIndex, size_t process,
                                        const DesktopReadOptions& options) {
    const ReceiverRelease release;
    winsys::LibraryHold hold(WS());
    std::vector<DesktopEntry> entries;
    if (!WS().IsWindow(top)) return entries;
    // The top-level entry stands right before its tree.
    const int32_t topIndex = firstIndex == 0 ? -1 : common::checked::Cast<int32_t>(firstIndex - 1);
    TextBudget budget;
    AppendChildTree(top, topIndex, firstIndex, process, options, budget, entries);
    return entries;
}

WindowFields FieldsOf(const Desktop& desktop, size_t entry) {
    const DesktopEntry& e = desktop.entries[entry];
    const WindowRecord& r = e.record;
    const std::wstring_view exeName = e.process < desktop.processes.size()
                                          ? std::wstring_view(desktop.processes[e.process].exeName)
                                          : std::wstring_view();
    const DWORD pid = e.process < desktop.processes.size() ? desktop.processes[e.process].pid : 0;
    return {r.className, r.realClassName, r.text,      exeName, pid,
            e.tid,       r.hwnd,          r.controlId, e.style, e.exStyle};
}

std::vector<size_t> AncestorPath(const Desktop& desktop, size_t entry) {
    std::vector<size_t> path;
    for (int64_t i = static_cast<int64_t>(entry);
         i >= 0 && static_cast<size_t>(i) < desktop.entries.size() && path.size() <= entry;
         i = desktop.entries[static_cast<size_t>(i)].parent)
        path.push_back(static_cast<size_t>(i));
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace capture
