#include "app/cli/tree_dump.h"

#include <cwchar>
#include <memory>
#include <unordered_map>
#include <vector>

#include "apitest/api_test.h"
#include "app/rules/copy_text.h"
#include "app/cli/tree_json.h"
#include "capture/capture_cycle.h"
#include "capture/properties/window_properties.h"
#include "capture/selectors/selectors.h"
#include "common/text.h"
#include "winsys/winsys.h"

namespace app {
namespace {

winsys::WindowSystem& WS() {
    return winsys::Current();
}

// What the dump's capture asks: the filter and the API test of the options; errors are kept in
// the picture.
class TreeCaptureHost final : public capture::CaptureHost {
  public:
    TreeCaptureHost(const TreeOptions& options, apitest::Engine* engine)
        : options_(options), engine_(engine) {}

  private:
    bool IsLive() override { return true; }
    void SetTimerEnabled(bool) override {}
    uint32_t IdlePeriodMs() override { return 1000; }
    bool FilterUnderCursor() override { return options_.filter == TreeFilter::Under; }
    bool FilterVisible() override { return options_.filter == TreeFilter::Visible; }
    bool IsPaused() override { return false; }
    bool ProvidesApiTest() override { return engine_ != nullptr; }
    std::wstring GetApiTestText(HWND hwnd, common::Point pt) override {
        if (!engine_) return {};
        apitest::ApiResult result =
            engine_->ExecuteResult(options_.apiName, hwnd, pt, options_.apiChoice);
        std::wstring line = result.line;
        results_[hwnd] = std::move(result);
        return line;
    }
    void ReportCaptureError(const std::wstring&) override {}

  public:
    // The typed result of the window's test in this capture; null when it was not run.
    const apitest::ApiResult* ResultOf(HWND hwnd) const {
        const auto found = results_.find(hwnd);
        return found == results_.end() ? nullptr : &found->second;
    }

  private:
    const TreeOptions& options_;
    apitest::Engine* engine_;
    std::unordered_map<HWND, apitest::ApiResult> results_;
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
HWND DetailsWindow(const TreeOptions& options, const capture::Picture& picture) {
    if (options.hwnd) return *options.hwnd;
    if (const capture::WindowRecord* frontmost = picture.Frontmost()) return frontmost->hwnd;
    return picture.empty() ? nullptr : picture[0].hwnd;
}

// Every row's selectors, over one reading of the desktop shared by all rows.
std::vector<std::vector<capture::Selector>> ComposeRowSelectors(const capture::Picture& picture) {
    capture::SelectorScene scene = capture::SelectorScene::Read();
    std::vector<std::vector<capture::Selector>> selectors;
    selectors.reserve(picture.size());
    for (size_t i = 0; i < picture.size(); ++i)
        selectors.push_back(capture::ComposeSelectors(picture[i].hwnd, scene));
    return selectors;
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
    TreeCaptureHost host(options, engine.get());
    capture::CaptureCycle cycle(host);
    cycle.CaptureTree(target.point, target.top, target.seen.top ? &target.seen : nullptr);
    const capture::Picture& picture = cycle.Current();
    dump.errors = picture.errors;

    const std::vector<Kind> kinds = options.columns.ShownKinds();
    if (options.format == TreeFormat::Json) {
        TreeJsonInput input{target.point,
                            picture.exePath,
                            FilterName(options.filter),
                            options.apiName,
                            options.apiChoice,
                            apiParameter,
                            kinds,
                            {}};
        std::vector<capture::PropertyList> details(options.details ? picture.size() : 0);
        const std::vector<std::vector<capture::Selector>> selectors =
            options.details ? ComposeRowSelectors(picture)
                            : std::vector<std::vector<capture::Selector>>();
        for (size_t i = 0; i < picture.size(); ++i) {
            if (options.details) details[i] = capture::ReadWindowProperties(picture[i].hwnd);
            input.rows.push_back(
                {&picture[i], picture.marks[i], options.details ? &details[i] : nullptr,
                 options.details ? &selectors[i] : nullptr, host.ResultOf(picture[i].hwnd)});
        }
        dump.output = TreeJson(input);
    } else {
        dump.output = common::WideToUtf8(CopyTreeText(
            static_cast<int32_t>(picture.size()), kinds,
            [&picture](int32_t row) { return picture.marks[static_cast<size_t>(row) - 1]; },
            [&picture, &kinds](int32_t col, int32_t row) {
                return RowCellText(kinds[static_cast<size_t>(col) - 1],
                                   picture[static_cast<size_t>(row) - 1]);
            }));
        if (options.details) {
            const HWND shown = DetailsWindow(options, picture);
            capture::PropertyList list = capture::ReadWindowProperties(shown);
            capture::SelectorScene scene = capture::SelectorScene::Read();
            list.push_back(
                capture::SelectorSection(L"Selectors", capture::ComposeSelectors(shown, scene)));
            dump.output += common::WideToUtf8(L"\r\n" + capture::PropertiesText(list));
        }
    }
    return dump;
}

}  // namespace app
