#include "app/main_window/window_highlight.h"

#include <exception>
#include <string_view>

#include "capture/window_facts.h"
#include "ui/dpi.h"
#include "ui/form.h"
#include "winsys/winsys.h"

namespace app {
namespace {

// The search for the window under a point knows the frame's windows by their class.
static_assert(std::wstring_view(ui::FrameEdgeWindow::kClassName) == capture::kHighlightFrameClass);

constexpr COLORREF kFrameColor = RGB(255, 0, 0);

common::Rect VirtualScreen() {
    winsys::WindowSystem& ws = winsys::Current();
    const int left = ws.GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = ws.GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + ws.GetSystemMetrics(SM_CXVIRTUALSCREEN),
            top + ws.GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

}  // namespace

WindowHighlight::WindowHighlight(ui::Form& captionOwner) : captionOwner_(captionOwner) {
    frameTimer_.SetInterval(kHighlightMs);
    frameTimer_.OnTimer = [this](ui::Timer&) { HideFrame(); };
    noticeTimer_.SetInterval(kHighlightMs);
    noticeTimer_.OnTimer = [this](ui::Timer&) { HideNotice(); };
}

WindowHighlight::~WindowHighlight() = default;

HighlightKind WindowHighlight::Show(HWND hwnd) {
    winsys::WindowSystem& ws = winsys::Current();
    const bool exists = hwnd && ws.IsWindow(hwnd);
    common::Rect rect{};
    if (exists) ws.GetWindowRect(hwnd, rect);
    const HighlightPlan plan =
        PlanHighlight(exists, exists && ws.IsWindowVisible(hwnd), rect, VirtualScreen());
    if (plan.kind == HighlightKind::Solid || plan.kind == HighlightKind::Dashed) {
        HideNotice();
        if (ShowFrame(plan.frame, plan.kind == HighlightKind::Solid ? ui::FrameEdges::Solid
                                                                    : ui::FrameEdges::Dashed))
            return plan.kind;
        HideFrame();
        ShowNotice(HighlightNotice(HighlightKind::NoFrame));
        return HighlightKind::NoFrame;
    }
    HideFrame();
    ShowNotice(HighlightNotice(plan.kind));
    return plan.kind;
}

void WindowHighlight::Stop() {
    HideFrame();
    HideNotice();
}

bool WindowHighlight::ShowFrame(const common::Rect& rect, ui::FrameEdges edges) {
    try {
        if (skips_.empty()) {
            frame_.CreateFrame();
            for (HWND edge : frame_.Windows())
                skips_.push_back(std::make_unique<capture::SearchSkip>(edge));
        }
        const RECT bounds = common::ToRECT(rect);
        if (!frame_.ShowFrame(bounds, FrameThickness(ui::DpiOfRect(bounds)), edges, kFrameColor))
            return false;
    } catch (const std::exception&) {
        // The windows the system would not create are tried again by the next highlight.
        return false;
    }
    // Stopped and started: the two seconds count from now.
    frameTimer_.SetEnabled(false);
    frameTimer_.SetEnabled(true);
    return true;
}

void WindowHighlight::HideFrame() {
    frameTimer_.SetEnabled(false);
    frame_.HideFrame();
}

void WindowHighlight::ShowLongNotice(const std::wstring& notice, UINT milliseconds) {
    ShowNotice(notice, milliseconds);
}

void WindowHighlight::ShowNotice(const std::wstring& notice, UINT milliseconds) {
    noticeTimer_.SetInterval(milliseconds);
    const std::wstring caption = CaptionWithoutNotice(captionOwner_.Caption(), notice_);
    notice_ = notice;
    captionOwner_.SetCaption(CaptionWithNotice(caption, notice_));
    noticeTimer_.SetEnabled(false);
    noticeTimer_.SetEnabled(true);
}

void WindowHighlight::HideNotice() {
    noticeTimer_.SetEnabled(false);
    if (notice_.empty()) return;
    const std::wstring caption = CaptionWithoutNotice(captionOwner_.Caption(), notice_);
    notice_.clear();
    captionOwner_.SetCaption(caption);
}

}  // namespace app
