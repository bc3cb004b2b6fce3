// The desktop reader and the search over it, on a desktop of 200 top-level windows of the
// fixture program with 50 children each (10,000 windows in another process):
//   list_ratio       reading the whole desktop with every child tree (capture::ReadDesktop),
//                    against its floor: the same Win32 queries in a bare loop over the same
//                    windows (the facts of every record, thread and styles, the parent, and per
//                    process its path, bitness and elevation), measured in the same run;
//   search_ms_10000  one query matched against every window of that desktop;
//   search_ratio     that against a plain loop over the same strings: the words found as they
//                    are written (std::wstring_view::find, no case folded) in the class name,
//                    text and executable name of every window, as the query reads them. The
//                    words are written in the case the windows have them, so both loops find
//                    the same and read the same characters;
//   keystroke_ms     the longest time the window list's window thread stays busy with one
//                    message while a query is typed into its search box a character at a time
//                    (100 ms apart) and the search over the 10,000 windows runs on its worker,
//                    until the list shows the whole query's result (keystroke_bench.cpp).
// Reader and floor runs alternate, and each ratio is the median of the ratios of the pairs, so
// that a change of the machine's load falls on both alike. Each figure is one section below that
// adds its keys to the result line; a new figure is a new section.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "capture/desktop/desktop.h"
#include "capture/desktop/window_query.h"
#include "common/handles.h"
#include "tests/bench/bench_fixture.h"
#include "tests/bench/bench_util.h"
#include "tests/bench/keystroke_bench.h"
#include "tests/support/test_windows.h"

namespace {

constexpr int kTops = 200;
constexpr int kChildren = 50;
constexpr int kRuns = 9;

// The keys of the result line, in order.
using Results = std::vector<std::pair<std::string, std::string>>;

std::string Figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The floor of ReadDesktop: its queries, bare.
size_t DesktopFloor() {
    size_t sink = 0;
    std::vector<HWND> tops;
    EnumWindows(
        [](HWND h, LPARAM p) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tops));
    std::unordered_set<DWORD> processes;
    std::vector<wchar_t> path(32768, L'\0');
    auto styles = [](HWND h) {
        return static_cast<size_t>(GetWindowLongW(h, GWL_STYLE)) +
               static_cast<size_t>(GetWindowLongW(h, GWL_EXSTYLE));
    };
    for (HWND top : tops) {
        DWORD pid = 0;
        sink += GetWindowThreadProcessId(top, &pid);
        if (processes.insert(pid).second) {
            if (const common::UniqueProcess process(
                    OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
                process) {
                DWORD size = 32767;
                if (QueryFullProcessImageNameW(process.get(), 0, path.data(), &size)) sink += size;
                BOOL wow64 = FALSE;
                sink += IsWow64Process(process.get(), &wow64) + wow64;
                HANDLE token = nullptr;
                if (OpenProcessToken(process.get(), TOKEN_QUERY, &token)) {
                    TOKEN_ELEVATION elevation{};
                    DWORD got = 0;
                    GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &got);
                    sink += elevation.TokenIsElevated;
                    CloseHandle(token);
                }
            }
        }
        sink += bench::WindowFactsFloor(top) + styles(top);
        std::vector<HWND> children;
        EnumChildWindows(
            top,
            [](HWND h, LPARAM p) -> BOOL {
                reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&children));
        for (HWND h : children) {
            sink += bench::WindowFactsFloor(h) + styles(h) + GetWindowThreadProcessId(h, nullptr) +
                    reinterpret_cast<uintptr_t>(GetAncestor(h, GA_PARENT));
        }
    }
    return sink;
}

void ListSection(const capture::Desktop& desktop, Results& results) {
    volatile size_t sink = 0;
    size_t windows = 0;
    const bench::PairedRuns f = bench::Alternate(
        kRuns,
        [&] {
            const capture::Desktop read = capture::ReadDesktop({.children = true});
            windows = read.entries.size();
        },
        [&] { sink = sink + DesktopFloor(); });
    std::printf("list: %zu windows in %.1f ms, floor %.1f ms\n", windows, f.ours, f.floor);
    results.emplace_back("windows", std::to_string(desktop.entries.size()));
    results.emplace_back("list_ms", Figure(f.ours));
    results.emplace_back("list_floor_ms", Figure(f.floor));
    results.emplace_back("list_ratio", Figure(f.ratio));
}

// Words that no window has all of: every string of every window that has the first is read to
// its end for the second, in both loops.
constexpr const wchar_t* kQuery = L"Child nosuchword";
constexpr const wchar_t* kWords[] = {L"Child", L"nosuchword"};

void SearchSection(const capture::Desktop& desktop, Results& results) {
    const auto parsed = capture::WindowQuery::Parse(kQuery);
    const auto& query = std::get<capture::WindowQuery>(parsed);
    volatile size_t sink = 0;
    const bench::PairedRuns f = bench::Alternate(
        kRuns,
        [&] {
            size_t found = 0;
            for (size_t i = 0; i < desktop.entries.size(); ++i)
                found += query.Matches(capture::FieldsOf(desktop, i));
            sink = sink + found;
        },
        [&] {
            size_t found = 0;
            for (const capture::DesktopEntry& entry : desktop.entries) {
                const std::wstring_view className = entry.record.className;
                const std::wstring_view text = entry.record.text;
                const std::wstring_view exeName = desktop.processes[entry.process].exeName;
                bool all = true;
                for (const wchar_t* word : kWords) {
                    all = all && (className.find(word) != std::wstring_view::npos ||
                                  text.find(word) != std::wstring_view::npos ||
                                  exeName.find(word) != std::wstring_view::npos);
                }
                found += all;
            }
            sink = sink + found;
        });
    std::printf("search \"%ls\" over %zu windows: %.2f ms, plain loop %.2f ms\n", kQuery,
                desktop.entries.size(), f.ours, f.floor);
    results.emplace_back("search_ms_10000", Figure(f.ours));
    results.emplace_back("search_floor_ms", Figure(f.floor));
    results.emplace_back("search_ratio", Figure(f.ratio));
}

// A query that matches every child: the list lays out 10,000 rows at the end.
void KeystrokeSection(Results& results) {
    for (const wchar_t* query : {L"Child 1", L"Child"}) {
        const bench::KeystrokeFigures f = bench::TypeIntoWindowList(query, 100);
        std::printf(
            "typed \"%ls\": longest message %.1f ms, result %.0f ms after the last key, "
            "%zu of %zu windows\n",
            query, f.longestMs, f.settledMs, f.matches, f.windows);
        const bool all = std::wstring(query) == L"Child";
        results.emplace_back(all ? "keystroke_all_ms" : "keystroke_ms", Figure(f.longestMs));
    }
}

}  // namespace

int main() {
    testing_support::ChildProcess fixture(
        L"\"" + testing_support::BuiltProgramPath(L"fixture\\kelvo_fixture.exe") +
        L"\" --desktop " + std::to_wstring(kTops) + L" " + std::to_wstring(kChildren));
    if (!testing_support::WaitForWindow(L"KelvoDesktopHidden", L"Fixture Desktop Hidden", 180000)) {
        std::printf("error: the fixture's %d windows did not come\n", kTops * (kChildren + 1));
        return 1;
    }
    Sleep(1000);
    const capture::Desktop desktop = capture::ReadDesktop({.children = true});  // and warm-up
    Results results;
    ListSection(desktop, results);
    SearchSection(desktop, results);
    KeystrokeSection(results);
    std::string line = "result desktop";
    for (const auto& [key, value] : results) line += " " + key + "=" + value;
    std::printf("%s\n", line.c_str());
    return 0;
}
