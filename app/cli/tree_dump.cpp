#include "app/cli/tree_dump.h"

#include <cwchar>
#include <memory>
#include <vector>

#include "apitest/api_test.h"
#include "app/rules/copy_text.h"
#include "app/cli/tree_json.h"
#include "capture/capture_cycle.h"
#include "capture/properties/window_properties.h"
#include "common/text.h"
#include "winsys/winsys.h"

namespace app {
namespace {

winsys::WindowSystem& WS() {
    return winsys::Current();
}

// The capture host of the dump: the rows the main window's grid would show, kept as texts, and
// nothing else of a window. The cycle writes row i + 1 from record i; row 0 stands for the
// header row.
class DumpHost final : public capture::CaptureHost {
  public:
    DumpHost(const TreeOptions& options, apitest::Engine* engine)
        : options_(options), engine_(engine) {}

    void SetCycle(const capture::CaptureCycle* cycle) { cycle_ = cycle; }
    const std::wstring& ExePath() const { return exePath_; }
    const std::vector<std::wstring>& Errors() const { return errors_; }
    int32_t DataRows() const { return static_cast<int32_t>(rows_.size()) - 1; }
    std::wstring Cell(int32_t col, int32_t row) const {
        const std::vector<std::wstring>& cells = rows_.at(static_cast<size_t>(row));
        return static_cast<size_t>(col) < cells.size() ? cells[static_cast<size_t>(col)]
                                                       : std::wstring();
    }

  private:
    bool IsLive() override { return true; }
    void SetTimerEnabled(bool) override {}
    uint32_t IdlePeriodMs() override { return 1000; }
    bool FilterUnderCursor() override { return options_.filter == TreeFilter::Under; }
    bool FilterVisible() override { return options_.filter == TreeFilter::Visible; }
    bool IsPaused() override { return false; }
    bool IsStayOnTop() override { return false; }
    std::wstring AppTitle() override { return {}; }
    void SetWindowCaption(const std::wstring&) override {}
    void SetExeLabel(const std::wstring& text) override { exePath_ = text; }
    void ClearGridCells() override {
        for (size_t r = 1; r < rows_.size(); ++r) rows_[r].clear();
    }
    void SetRowCount(int32_t rows) override { rows_.resize(static_cast<size_t>(rows)); }
    void WriteRecordRow(int32_t index, int32_t flags) override {
        rows_.at(static_cast<size_t>(index) + 1) =
            RowTexts(cycle_->List()[static_cast<size_t>(index)], flags, options_.columns);
    }
    std::wstring GetFlagsCell(int32_t row) override { return Cell(0, row); }
    void SetFlagsCell(int32_t row, const std::wstring& text) override {
        std::vector<std::wstring>& cells = rows_.at(static_cast<size_t>(row));
        if (cells.empty()) cells.resize(1);
        cells[0] = text;
    }
    bool ProvidesApiTest() override { return engine_ != nullptr; }
    std::wstring GetAPITestText(HWND hwnd, common::Point pt) override {
        return engine_ ? engine_->Execute(options_.apiName, hwnd, pt, options_.apiChoice)
                       : std::wstring();
    }
    void ReportCaptureError(const std::wstring& message) override { errors_.push_back(message); }

    const TreeOptions& options_;
    apitest::Engine* engine_;
    const capture::CaptureCycle* cycle_ = nullptr;
    std::vector<std::vector<std::wstring>> rows_{1};
    std::wstring exePath_;
    std::vector<std::wstring> errors_;
};

// The tree to capture and the point its marks and filters look at; `missing` says why there is
// no tree.
struct Target {
    HWND top = nullptr;
    common::Point point;
    capture::Descendants seen;
    std::wstring missing;
};

Target FindTarget(const TreeOptions& options) {
    Target target;
    if (options.at) {
        target.point = *options.at;
    } else if (!capture::GetMousePos(target.point)) {
        // Never a tree at a made-up point: the marks and filters would lie.
        target.missing = common::FormatW(
            L"the mouse cursor's position cannot be read (error %lu); give a point with --at X,Y",
            static_cast<unsigned long>(::GetLastError()));
        return target;
    }
    if (options.hwnd) {
        HWND hwnd = *options.hwnd;
        if (WS().IsWindow(hwnd)) target.top = WS().GetAncestor(hwnd, GA_ROOT);
        if (!target.top) {
            const auto bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd));
            target.missing = common::FormatW(L"no window with the handle 0x%08X (%d)", bits,
                                             static_cast<int32_t>(bits));
        }
    } else if (options.title) {
        target.top = FindTopWindowByTitle(*options.title, OwnConsoleTitle());
        if (!target.top)
            target.missing =
                L"no visible top-level window whose title contains \"" + *options.title + L"\"";
    } else {
        // The same search as a tick with the cursor there, whose listing the capture replays.
        target.top = capture::GetTopWindowUnderPoint(target.point, &target.seen);
        if (!target.top)
            target.missing = common::FormatW(
                options.at ? L"no window at %d,%d" : L"no window under the cursor at %d,%d",
                target.point.x, target.point.y);
    }
    return target;
}

const wchar_t* FilterName(TreeFilter filter) {
    switch (filter) {
        case TreeFilter::Under:
            return L"under";
        case TreeFilter::Visible:
            return L"visible";
        case TreeFilter::All:
            break;
    }
    return L"all";
}

// Fast text is the program's one switch for how texts are read; the dump sets it for its
// capture and puts it back, so that a caller in the same process keeps its own choice.
class FastTextScope {
  public:
    explicit FastTextScope(bool fast) : saved_(capture::Options().fastText) {
        capture::Options().fastText = fast;
    }
    ~FastTextScope() { capture::Options().fastText = saved_; }
    FastTextScope(const FastTextScope&) = delete;
    FastTextScope& operator=(const FastTextScope&) = delete;

  private:
    bool saved_;
};

// The window whose properties the text form prints: H itself with --hwnd H, else the row the
// marks point at (the frontmost window under the point), else the top-level window.
HWND DetailsWindow(const TreeOptions& options, const capture::RecordList& list,
                   const DumpHost& host) {
    if (options.hwnd) return *options.hwnd;
    for (size_t i = 0; i < list.size(); ++i) {
        if (common::TextToInt64(host.Cell(0, static_cast<int32_t>(i) + 1)) & capture::kRowFrontmost)
            return list[i].hwnd;
    }
    return list.empty() ? nullptr : list[0].hwnd;
}

}  // namespace

std::wstring OwnConsoleTitle() {
    std::wstring title(32768, L'\0');
    ::GetConsoleTitleW(title.data(), static_cast<DWORD>(title.size()));
    title.resize(wcsnlen(title.data(), title.size()));
    return title;
}

HWND FindTopWindowByTitle(const std::wstring& text, const std::wstring& consoleTitle) {
    // Started from a console, the console's title shows this command line while it runs, on the
    // console window or on a terminal's window that shows the console's title: never a match.
    HWND console = ::GetConsoleWindow();
    HWND found = nullptr;
    WS().EnumWindows([&](HWND hwnd) {
        if (hwnd == console || !WS().IsWindowVisible(hwnd)) return true;
        const std::wstring title = capture::ReadWindowText(hwnd, true);
        if (title.find(text) == std::wstring::npos) return true;
        if (!consoleTitle.empty() && title == consoleTitle) return true;
        found = hwnd;
        return false;
    });
    return found;
}

TreeDump DumpTree(const TreeOptions& options) {
    TreeDump dump;
    winsys::LibraryHold hold(WS());
    FastTextScope fastText(!options.slowText);
    Target target = FindTarget(options);
    if (!target.top) {
        dump.exitCode = 1;
        dump.errors.push_back(target.missing);
        return dump;
    }

    std::unique_ptr<apitest::Engine> engine;
    std::wstring apiParameter;
    if (!options.apiName.empty()) {
        engine = std::make_unique<apitest::Engine>();
        engine->SetName(options.apiName);  // describes the test, so that each run runs it
        if (static_cast<size_t>(options.apiChoice) < engine->Params().size())
            apiParameter = engine->Params()[static_cast<size_t>(options.apiChoice)];
    }
    DumpHost host(options, engine.get());
    capture::CaptureCycle cycle(host);
    host.SetCycle(&cycle);
    cycle.CaptureTree(target.point, target.top, target.seen.top ? &target.seen : nullptr);
    dump.errors = host.Errors();

    const std::vector<Kind> kinds = options.columns.ShownKinds();
    if (options.format == TreeFormat::Json) {
        TreeJsonInput input{target.point,
                            host.ExePath(),
                            FilterName(options.filter),
                            options.apiName,
                            options.apiChoice,
                            apiParameter,
                            kinds,
                            {}};
        const capture::RecordList& list = cycle.List();
        std::vector<capture::PropertyList> details(options.details ? list.size() : 0);
        for (size_t i = 0; i < list.size(); ++i) {
            const int32_t row = static_cast<int32_t>(i) + 1;
            if (options.details) details[i] = capture::ReadWindowProperties(list[i].hwnd);
            input.rows.push_back({&list[i], common::TextToInt64(host.Cell(0, row)),
                                  options.details ? &details[i] : nullptr});
        }
        dump.output = TreeJson(input);
    } else {
        dump.output = common::WideToUtf8(
            CopyTreeText(host.DataRows(), kinds,
                         [&host](int32_t col, int32_t row) { return host.Cell(col, row); }));
        if (options.details) {
            const HWND shown = DetailsWindow(options, cycle.List(), host);
            dump.output += common::WideToUtf8(
                L"\r\n" + capture::PropertiesText(capture::ReadWindowProperties(shown)));
        }
    }
    cycle.ReleaseRecords();
    return dump;
}

}  // namespace app
