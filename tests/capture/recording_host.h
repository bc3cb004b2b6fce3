#pragma once
// A CaptureHost that records what the cycle does to the main window: the grid as a table of
// texts, the caption, the label, the timer and every error shown.
#include <windows.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "capture/capture_cycle.h"
#include "common/text.h"

struct GridRow {
    std::wstring flags;
    HWND handle = nullptr;
    std::wstring className;
};

class RecordingHost : public capture::CaptureHost {
  public:
    bool live = true;
    bool timerEnabled = false;
    int timerChanges = 0;
    bool underCursor = false;
    bool visibleOnly = false;
    bool paused = false;
    bool stayOnTop = false;
    std::wstring caption;
    std::wstring exeLabel;
    int32_t rowCount = 5;
    std::vector<GridRow> rows;  // rows[0] stands for the header row
    std::vector<std::wstring> errors;
    int clears = 0;
    int captures = 0;  // row counts set, one per capture
    std::function<std::wstring(HWND, common::Point)> apiTest;
    capture::CaptureCycle* cycle = nullptr;
    int begins = 0;  // BeginCapture and EndCapture calls
    int ends = 0;
    int rowsOutsideCapture = 0;  // rows written while no capture was open
    bool failExeLabel = false;   // SetExeLabel throws: a failure elsewhere in the cycle

    bool IsLive() override { return live; }
    void SetTimerEnabled(bool enabled) override {
        timerEnabled = enabled;
        ++timerChanges;
    }
    uint32_t IdlePeriodMs() override { return 1000; }
    bool FilterUnderCursor() override { return underCursor; }
    bool FilterVisible() override { return visibleOnly; }
    bool IsPaused() override { return paused; }
    bool IsStayOnTop() override { return stayOnTop; }
    std::wstring AppTitle() override { return L"ウィンドウ情報"; }
    void SetWindowCaption(const std::wstring& text) override { caption = text; }
    void SetExeLabel(const std::wstring& text) override {
        if (failExeLabel) throw std::runtime_error("label");
        exeLabel = text;
    }
    void BeginCapture() override { ++begins; }
    void EndCapture() override { ++ends; }
    void ClearGridCells() override {
        ++clears;
        for (size_t i = 1; i < rows.size(); ++i) rows[i] = GridRow{rows[i].flags};
    }
    void SetRowCount(int32_t n) override {
        rowCount = n;
        rows.resize(static_cast<size_t>(n));
        ++captures;
    }
    void WriteRecordRow(int32_t index, int32_t flags) override {
        if (begins == ends) ++rowsOutsideCapture;
        const capture::WindowRecord& r = cycle->List()[static_cast<size_t>(index)];
        rows[static_cast<size_t>(index) + 1] = {std::to_wstring(flags), r.hwnd, r.className};
    }
    std::wstring GetFlagsCell(int32_t row) override {
        return rows.at(static_cast<size_t>(row)).flags;
    }
    void SetFlagsCell(int32_t row, const std::wstring& text) override {
        rows.at(static_cast<size_t>(row)).flags = text;
    }
    std::wstring GetAPITestText(HWND h, common::Point pt) override {
        return apiTest ? apiTest(h, pt) : L"";
    }
    void ReportCaptureError(const std::wstring& message) override { errors.push_back(message); }

    int64_t Flags(size_t row) const { return common::TextToInt64(rows.at(row).flags); }
    // Rows (1-based) whose frontmost bit is set.
    std::vector<size_t> MarkedRows() const {
        std::vector<size_t> marked;
        for (size_t i = 1; i < rows.size(); ++i) {
            if (Flags(i) & capture::kRowFrontmost) marked.push_back(i);
        }
        return marked;
    }
    std::vector<std::wstring> ClassNames() const {
        std::vector<std::wstring> names;
        for (size_t i = 1; i < rows.size(); ++i) names.push_back(rows[i].className);
        return names;
    }
};
