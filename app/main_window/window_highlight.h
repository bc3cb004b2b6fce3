#pragma once
// Shows on the screen where a window is: a red frame on its window rectangle for two seconds, or,
// when there is nothing to frame or the frame cannot be shown, a notice in the caption of the
// program's window for as long, saying why. Showing again restarts the two seconds. The frame is
// kept out of the search for the window under the cursor, so that a capture during a highlight is
// the same as without it.
#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/rules/highlight_rules.h"
#include "ui/frame_overlay.h"
#include "ui/timer.h"

namespace capture {
class SearchSkip;
}
namespace ui {
class Form;
}

namespace app {

class WindowHighlight {
  public:
    // `captionOwner` is the window whose caption carries the notices.
    explicit WindowHighlight(ui::Form& captionOwner);
    ~WindowHighlight();
    WindowHighlight(const WindowHighlight&) = delete;
    WindowHighlight& operator=(const WindowHighlight&) = delete;

    // Frames the window (a null handle counts as a window that no longer exists), or shows the
    // reason in the caption; either replaces what the previous call showed. Returns what it did.
    HighlightKind Show(HWND hwnd);
    // Ends the frame and the notice at once.
    void Stop();
    // A notice of the program's own in the caption for the given time, without a frame; the
    // next Show replaces it.
    void ShowLongNotice(const std::wstring& notice, UINT milliseconds);

    // The caption as the capture writes it, with the notice that shows now.
    std::wstring WithNotice(const std::wstring& caption) const {
        return CaptionWithNotice(caption, notice_);
    }
    const std::wstring& Notice() const { return notice_; }
    // The frame's edge windows: null before the first frame.
    std::array<HWND, ui::FrameOverlay::kEdgeCount> FrameWindows() const { return frame_.Windows(); }
    bool FrameShowing() const { return frame_.Showing(); }

  private:
    // False, with nothing shown, when the system cannot create or shape the frame's windows.
    bool ShowFrame(const common::Rect& rect, ui::FrameEdges edges);
    void HideFrame();
    void ShowNotice(const std::wstring& notice, UINT milliseconds = kHighlightMs);
    void HideNotice();

    ui::Form& captionOwner_;
    ui::FrameOverlay frame_;
    // For the frame's windows, from their creation on.
    std::vector<std::unique_ptr<capture::SearchSkip>> skips_;
    ui::Timer frameTimer_;
    ui::Timer noticeTimer_;
    std::wstring notice_;
};

}  // namespace app
