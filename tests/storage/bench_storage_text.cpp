// Benchmark of text files and sorting: loading and saving a 10 MB mostly Japanese text in UTF-8,
// Shift-JIS and UTF-16LE (ReadTextFile with detection, WriteTextFile with its safe replacement)
// against the floor of a bare ReadFile plus one MultiByteToWideChar (saving: one
// WideCharToMultiByte plus a bare WriteFile); the same through the string list, which also takes
// the text apart into lines; a merge sort of 1,000,000 lines and the natural file-name sort of
// 100,000 paths.
// Ends with: result storage-text load_ratio=R save_ratio=R load_mb_s=X save_mb_s=X
//            sort1m_ms=T filesort100k_ms=T
// The ratios are those of the text functions for the worst of the three codes; the string list's
// figures are printed above it.
#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/handles.h"
#include "tests/bench/bench_util.h"
#include "storage/text_file.h"
#include "storage/wstrings.h"

using namespace storage;
using bench::MedianMs;
using bench::NowMs;
using bench::ReadWhole;

namespace {

uint64_t g_state = 88172645463325252ull;
uint32_t Below(uint32_t n) {
    g_state ^= g_state << 13;
    g_state ^= g_state >> 7;
    g_state ^= g_state << 17;
    return static_cast<uint32_t>(g_state % n);
}

std::wstring JapaneseLine() {
    static const std::wstring kanji = L"日本語漢字東京大阪設定表示情報窓枠一覧文字列変換速度試験";
    std::wstring line;
    const uint32_t length = 20 + Below(60);
    for (uint32_t i = 0; i < length; ++i) {
        const uint32_t kind = Below(10);
        if (kind < 4) {
            line += static_cast<wchar_t>(0x3041 + Below(0x53));
        } else if (kind < 6) {
            line += static_cast<wchar_t>(0x30A1 + Below(0x56));
        } else if (kind < 9) {
            line += kanji[Below(static_cast<uint32_t>(kanji.size()))];
        } else {
            line += static_cast<wchar_t>(L'A' + Below(26));
        }
    }
    return line;
}

void WriteWhole(const std::wstring& file, const void* data, size_t size) {
    common::UniqueFile h(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD put = 0;
    WriteFile(h.get(), data, static_cast<DWORD>(size), &put, nullptr);
}

struct Code {
    const char* name;
    Encoding code;
    UINT codePage;  // 0: UTF-16LE, no conversion
    size_t skip;    // the mark
};

}  // namespace

int main() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"kelvo-bench-text";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring file = folder + L"\\text.txt";
    const std::wstring copy = folder + L"\\copy.txt";
    const std::wstring floorFile = folder + L"\\floor.txt";

    // About 10 MB in UTF-8.
    StringList source;
    size_t utf8Bytes = 0;
    while (utf8Bytes < (10u << 20)) {
        const std::wstring line = JapaneseLine();
        utf8Bytes += line.size() * 3 + 2;
        source.Add(line);
    }
    const std::wstring text = source.Text();
    std::printf("text: %d lines, %zu characters\n", source.Count(), text.size());

    const Code codes[] = {{"UTF-8", Encoding::Utf8Bom, CP_UTF8, 3},
                          {"Shift-JIS", Encoding::Ansi, 932, 0},
                          {"UTF-16LE", Encoding::Utf16LeBom, 0, 2}};
    constexpr int kRuns = 7;
    double worstLoad = 0, worstSave = 0, totalBytes = 0, totalLoad = 0, totalSave = 0;
    for (const Code& c : codes) {
        source.SaveToFile(file, c.code);
        const std::string bytes = ReadWhole(file);
        const double mb = static_cast<double>(bytes.size()) / (1 << 20);

        std::wstring decoded;
        const double load = MedianMs(kRuns, [&] {
            Encoding code = Encoding::Detect;
            decoded = ReadTextFile(file, code);
        });
        if (decoded != text) std::printf("the text read differs!\n");
        const double loadFloor = MedianMs(kRuns, [&] {
            const std::string raw = ReadWhole(file);
            std::wstring wide((raw.size() - c.skip) / (c.codePage ? 1 : 2), L'\0');
            if (c.codePage) {
                const int n = MultiByteToWideChar(c.codePage, 0, raw.data() + c.skip,
                                                  static_cast<int>(raw.size() - c.skip),
                                                  wide.data(), static_cast<int>(wide.size()));
                wide.resize(static_cast<size_t>(n));
            } else {
                std::memcpy(wide.data(), raw.data() + c.skip, wide.size() * 2);
            }
        });
        const double save = MedianMs(kRuns, [&] { WriteTextFile(copy, text, c.code); });
        const double saveFloor = MedianMs(kRuns, [&] {
            // The safe write replaces the old file as a whole; so does the floor, for a fair
            // comparison of what the file system does with the old data.
            DeleteFileW(floorFile.c_str());
            if (c.codePage) {
                std::string out(text.size() * 3, '\0');
                const int n =
                    WideCharToMultiByte(c.codePage, 0, text.data(), static_cast<int>(text.size()),
                                        out.data(), static_cast<int>(out.size()), nullptr, nullptr);
                WriteWhole(floorFile, out.data(), static_cast<size_t>(n));
            } else {
                WriteWhole(floorFile, text.data(), text.size() * 2);
            }
        });
        // The string list: the same plus taking the text apart into lines (and joining them).
        const double listLoad = MedianMs(kRuns, [&] {
            StringList list;
            Encoding code = Encoding::Detect;
            list.LoadFromFile(file, code);
            if (list.Count() != source.Count()) std::printf("load lost lines!\n");
        });
        const double listSave = MedianMs(kRuns, [&] { source.SaveToFile(copy, c.code); });
        std::printf("%-9s %6.2f MB  load %6.1f ms (%6.1f MB/s), floor %6.1f ms, ratio %.2f\n",
                    c.name, mb, load, mb * 1000 / load, loadFloor, load / loadFloor);
        std::printf("%-9s %6.2f MB  save %6.1f ms (%6.1f MB/s), floor %6.1f ms, ratio %.2f\n",
                    c.name, mb, save, mb * 1000 / save, saveFloor, save / saveFloor);
        std::printf("%-9s string list: load %6.1f ms (ratio %.2f), save %6.1f ms (ratio %.2f)\n",
                    c.name, listLoad, listLoad / loadFloor, listSave, listSave / saveFloor);
        worstLoad = std::max(worstLoad, load / loadFloor);
        worstSave = std::max(worstSave, save / saveFloor);
        totalBytes += mb;
        totalLoad += load;
        totalSave += save;
    }

    // Merge sort of 1,000,000 lines.
    StringList lines;
    lines.SetCapacity(1000000);
    for (int i = 0; i < 1000000; ++i) {
        std::wstring s;
        for (uint32_t k = 4 + Below(12); k > 0; --k)
            s += static_cast<wchar_t>(0x3041 + Below(0x53));
        lines.Add(s);
    }
    double start = NowMs();
    lines.MergeSort();
    const double sortMs = NowMs() - start;
    std::printf("merge sort of %d lines: %.0f ms\n", lines.Count(), sortMs);

    // Natural sort of 100,000 paths.
    StringList paths;
    for (int i = 0; i < 100000; ++i) {
        paths.Add(L"C:\\Users\\kelvo\\Documents\\project" + std::to_wstring(Below(50)) + L"\\画像" +
                  std::to_wstring(Below(200)) + L"\\file" + std::to_wstring(Below(100000)) +
                  L".png");
    }
    start = NowMs();
    paths.FileSort();
    const double fileSortMs = NowMs() - start;
    std::printf("file-name sort of %d paths: %.0f ms\n", paths.Count(), fileSortMs);

    DeleteFileW(file.c_str());
    DeleteFileW(copy.c_str());
    DeleteFileW(floorFile.c_str());
    RemoveDirectoryW(folder.c_str());
    std::printf(
        "result storage-text load_ratio=%.2f save_ratio=%.2f load_mb_s=%.1f save_mb_s=%.1f "
        "sort1m_ms=%.0f filesort100k_ms=%.0f\n",
        worstLoad, worstSave, totalBytes * 1000 / totalLoad, totalBytes * 1000 / totalSave, sortMs,
        fileSortMs);
    CoUninitialize();
    return 0;
}
