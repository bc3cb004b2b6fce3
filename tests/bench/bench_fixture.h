#pragma once
// What the capture benchmarks share: a host without a grid and a fixture window of N descendants.
#include <windows.h>

#include <string>
#include <vector>

#include "capture/capture_cycle.h"
#include "tests/support/test_windows.h"

namespace bench {

// A host with no grid: the rows go nowhere, as in a capture without drawing.
class NullHost final : public CaptureHost {
public:
    bool IsLive() override { return true; }
    void SetTimerEnabled(bool) override {}
    uint32_t IdlePeriodMs() override { return 1000; }
    bool FilterPtInRect() override { return false; }
    bool FilterVisible() override { return false; }
    bool IsPaused() override { return true; }
    bool IsStayOnTop() override { return false; }
    std::wstring AppTitle() override { return L"ウィンドウ情報"; }
    void SetWindowCaption(const std::wstring&) override {}
    void SetExeLabel(const std::wstring&) override {}
    void ClearGridCells() override {}
    void SetRowCount(int32_t n) override { flags_.assign(static_cast<size_t>(n), L""); }
    void WriteRecordRow(int32_t index, int32_t flags) override {
        flags_[static_cast<size_t>(index) + 1] = std::to_wstring(flags);
        ++rows;
    }
    std::wstring GetFlagsCell(int32_t row) override { return flags_[static_cast<size_t>(row)]; }
    void SetFlagsCell(int32_t row, const std::wstring& t) override {
        flags_[static_cast<size_t>(row)] = t;
    }
    bool ProvidesApiTest() override { return false; }
    std::wstring GetAPITestText(HWND, TPoint) override { return {}; }
    void ReportCaptureError(const std::wstring&) override {}
    size_t rows = 0;

private:
    std::vector<std::wstring> flags_;
};

struct Fixture {
    UniqueWindow top;
    std::vector<HWND> all;
};

// N descendants of mixed depth (one to five levels below the top-level window), every seventh
// window hidden, every third placed away from the cursor.
inline Fixture BuildFixture(int n) {
    Fixture f;
    f.top = testing_support::CreateTestWindow({.rect = {50, 50, 850, 650}, .text = L"bench",
                              .exStyle = WS_EX_TOPMOST});
    // Windows that may still take children: those less than five levels deep.
    std::vector<std::pair<HWND, int>> parents{{f.top.get(), 0}};
    for (int i = 0; i < n; ++i) {
        const auto [parent, depth] = parents[static_cast<size_t>(i * 7919) % parents.size()];
        const bool away = i % 3 == 0;
        const TRect rc = away ? TRect{600, 500, 700, 560} : TRect{0, 0, 700, 500};
        HWND h = CreateWindowExW(0, testing_support::kPlainClass,
                                 (L"w" + std::to_wstring(i)).c_str(),
                                 WS_CHILD | (i % 7 == 0 ? 0 : WS_VISIBLE), rc.Left, rc.Top,
                                 rc.Right - rc.Left, rc.Bottom - rc.Top, parent, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        f.all.push_back(h);
        if (depth + 1 < 5) parents.emplace_back(h, depth + 1);
    }
    return f;
}

}  // namespace bench
