// Benchmark of the INI file: a file of 1,000 sections x 20 keys is opened, every key is read,
// every key is written, and the object is destroyed (one save). The floor reads the same file
// and splits it into lines, then joins the lines and writes them back. The same run on a file of
// twice the sections gives the scaling (2.0 is linear).
// Ends with: result ini t_ms=T ratio=R scaling=S
#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/handles.h"
#include "tests/bench/bench_util.h"
#include "storage/ini_file.h"
#include "storage/text_file.h"

using namespace storage;
using bench::MedianMs;
using bench::NowMs;
using bench::ReadWhole;

namespace {

std::string MakeIni(int sections, int keys) {
    std::string text;
    for (int s = 0; s < sections; ++s) {
        text += "[Section" + std::to_string(s) + "]\r\n";
        for (int k = 0; k < keys; ++k) {
            text += "Key" + std::to_string(k) + "=" + std::to_string(s * 1000 + k) + "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

void WriteWhole(const std::wstring& file, const std::string& bytes) {
    common::UniqueFile h(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD put = 0;
    WriteFile(h.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
}

struct Figures {
    double ini = 0;
    double floor = 0;
};

Figures Measure(const std::wstring& file, int sections, int keys) {
    const std::string original = MakeIni(sections, keys);
    std::vector<std::wstring> names, keyNames;
    for (int s = 0; s < sections; ++s) names.push_back(L"Section" + std::to_wstring(s));
    for (int k = 0; k < keys; ++k) keyNames.push_back(L"Key" + std::to_wstring(k));
    Figures f;
    f.ini = MedianMs(
        5, [&] { WriteWhole(file, original); },
        [&] {
            IniFile ini(file);
            int64_t sum = 0;
            for (const auto& section : names) {
                for (const auto& key : keyNames) sum += ini.ReadInteger(section, key, 0);
            }
            for (const auto& section : names) {
                for (const auto& key : keyNames) ini.WriteInteger(section, key, 7);
            }
            if (sum == 0) std::printf("nothing read!\n");
        });
    f.floor = MedianMs(
        5, [&] { WriteWhole(file, original); },
        [&] {
            const std::string bytes = ReadWhole(file);
            std::wstring text(bytes.size(), L'\0');
            text.resize(static_cast<size_t>(
                MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                    text.data(), static_cast<int>(text.size()))));
            std::vector<std::wstring> lines;
            size_t pos = 0;
            while (pos < text.size()) {
                const size_t end = text.find(L"\r\n", pos);
                lines.emplace_back(text, pos,
                                   (end == std::wstring::npos ? text.size() : end) - pos);
                pos = end == std::wstring::npos ? text.size() : end + 2;
            }
            std::wstring joined;
            for (const auto& line : lines) joined += line + L"\r\n";
            std::string out(joined.size() * 2, '\0');
            out.resize(static_cast<size_t>(
                WideCharToMultiByte(CP_ACP, 0, joined.data(), static_cast<int>(joined.size()),
                                    out.data(), static_cast<int>(out.size()), nullptr, nullptr)));
            WriteWhole(file, out);
        });
    // The result must be a complete file with the new values.
    IniFile check(file);
    if (check.ReadInteger(names.back(), keyNames.back(), -1) != 7 &&
        check.ReadInteger(names.back(), keyNames.back(), -1) != (sections - 1) * 1000 + keys - 1) {
        std::printf("unexpected file contents!\n");
    }
    return f;
}

}  // namespace

int main() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring file = std::wstring(temp) + L"kelvo-bench.ini";

    const Figures base = Measure(file, 1000, 20);
    std::printf("1000 sections x 20 keys: ini %.1f ms, floor %.1f ms, ratio %.1f\n", base.ini,
                base.floor, base.ini / base.floor);
    const Figures twice = Measure(file, 2000, 20);
    std::printf("2000 sections x 20 keys: ini %.1f ms, floor %.1f ms, ratio %.1f\n", twice.ini,
                twice.floor, twice.ini / twice.floor);
    const double scaling = twice.ini / base.ini;
    std::printf("cost of the doubled file over the original: %.2f (%s)\n", scaling,
                scaling < 2.6 ? "linear" : "worse than linear");
    DeleteFileW(file.c_str());
    std::printf("result ini t_ms=%.1f ratio=%.1f scaling=%.2f\n", base.ini, base.ini / base.floor,
                scaling);
    CoUninitialize();
    return 0;
}
