// Composing every selector of every row of a 1,000-window tree, with the checks that make each
// find its window alone, against capturing that tree: one reading of the desktop (one
// enumeration per top-level window asked about) shared by every row and check.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "capture/capture_cycle.h"
#include "capture/selectors/selectors.h"
#include "tests/bench/bench_fixture.h"
#include "tests/bench/bench_util.h"

int main() {
    const int n = 1000;
    const int runs = 9;
    capture::Options().fastText = true;
    bench::Fixture f = bench::BuildFixture(n);
    testing_support::PumpFor(1000);
    SetCursorPos(300, 300);
    testing_support::PumpFor(200);
    bench::NullHost host;
    capture::CaptureCycle cycle(host);
    cycle.CaptureNow();  // warm-up
    // Held, since every capture publishes a picture of its own.
    const std::shared_ptr<const capture::Picture> held = cycle.Shared();
    const capture::Picture& picture = *held;
    if (picture.size() != static_cast<size_t>(n) + 1) {
        std::printf("error: the capture gave %zu rows, not %d\n", picture.size(), n + 1);
        return 1;
    }
    size_t forms = 0, problems = 0;
    const auto compose = [&] {
        capture::SelectorScene scene = capture::SelectorScene::Read();
        forms = problems = 0;
        for (size_t i = 0; i < picture.size(); ++i) {
            for (const capture::Selector& s : capture::ComposeSelectors(picture[i].hwnd, scene)) {
                ++forms;
                if (s.text.empty()) ++problems;
            }
        }
    };
    compose();  // warm-up
    std::vector<double> tCapture, tCompose, tRatio;
    for (int i = 0; i < runs; ++i) {
        double c = 0, s = 0;
        const auto runCapture = [&] { c = bench::TimeMs([&] { cycle.CaptureNow(); }); };
        const auto runCompose = [&] { s = bench::TimeMs(compose); };
        if (i % 2 == 0) {
            runCapture();
            runCompose();
        } else {
            runCompose();
            runCapture();
        }
        tCapture.push_back(c);
        tCompose.push_back(s);
        tRatio.push_back(s / c);
    }
    const double captureMs = bench::Median(tCapture), composeMs = bench::Median(tCompose);
    std::printf("%d windows: %zu forms composed and checked (%zu without a unique one), %d runs\n",
                n + 1, forms, problems, runs);
    std::printf("  compose %.1f ms, capture %.1f ms\n", composeMs, captureMs);
    std::printf("result selectors ratio=%.2f compose_ms=%.1f capture_ms=%.1f forms=%zu\n",
                bench::Median(tRatio), composeMs, captureMs, forms);
    return 0;
}
