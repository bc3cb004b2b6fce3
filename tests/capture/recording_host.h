#pragma once
// A CaptureHost that records what the cycle asks and does: the timer, the captures begun and
// ended, every error shown; and reads the picture each capture published.
#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "capture/capture_cycle.h"

class RecordingHost : public capture::CaptureHost {
  public:
    bool live = true;
    bool timerEnabled = false;
    int timerChanges = 0;
    bool underCursor = false;
    bool visibleOnly = false;
    bool paused = false;
    std::vector<std::wstring> errors;
    int captures = 0;  // pictures published, one per capture
    std::function<std::wstring(HWND, common::Point)> apiTest;
    capture::CaptureCycle* cycle = nullptr;
    int begins = 0;  // BeginCapture and EndCapture calls
    int ends = 0;
    bool failMidCapture = false;  // the filter's question throws: a failure part-way

    bool IsLive() override { return live; }
    void SetTimerEnabled(bool enabled) override {
        timerEnabled = enabled;
        ++timerChanges;
    }
    uint32_t IdlePeriodMs() override { return 1000; }
    bool FilterUnderCursor() override {
        if (failMidCapture) throw std::runtime_error("filter");
        return underCursor;
    }
    bool FilterVisible() override { return visibleOnly; }
    bool IsPaused() override { return paused; }
    void BeginCapture() override { ++begins; }
    void EndCapture() override {
        ++ends;
        ++captures;
    }
    std::wstring GetApiTestText(HWND h, common::Point pt) override {
        return apiTest ? apiTest(h, pt) : L"";
    }
    void ReportCaptureError(const std::wstring& message) override { errors.push_back(message); }

    const capture::Picture& Picture() const { return cycle->Current(); }
    // Rows as the grid shows them: 1 for the first record; the header row counts in RowCount.
    int32_t RowCount() const { return static_cast<int32_t>(Picture().size()) + 1; }
    capture::RowMarks Marks(size_t row) const { return Picture().marks.at(row - 1); }
    HWND Handle(size_t row) const { return Picture().records[row - 1].hwnd; }
    // Rows whose frontmost mark is set.
    std::vector<size_t> MarkedRows() const {
        std::vector<size_t> marked;
        for (size_t i = 0; i < Picture().marks.size(); ++i) {
            if (Picture().marks[i].frontmost) marked.push_back(i + 1);
        }
        return marked;
    }
    std::vector<std::wstring> ClassNames() const {
        std::vector<std::wstring> names;
        for (size_t i = 0; i < Picture().size(); ++i) names.push_back(Picture()[i].className);
        return names;
    }
};

// The marks of a row: its indent and which of frontmost, outside the cursor and invisible.
inline capture::RowMarks RowMarksOf(int32_t indent, bool frontmost = false,
                                    bool outsideCursor = false, bool invisible = false) {
    return {indent, frontmost, outsideCursor, invisible};
}
