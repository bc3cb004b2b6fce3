#pragma once
// What the highlight command shows for a window, without any window: the frame's rectangle and
// look, or the reason why there is no frame, and the notice that the caption carries meanwhile.
#include <windows.h>

#include <string>

#include "common/geometry.h"

namespace app {

inline constexpr const wchar_t* kNoticeNoWindow = L"ウィンドウがありません";
inline constexpr const wchar_t* kNoticeOffScreen = L"画面外です";
// The system could not create or shape the frame's windows (out of window handles or desktop heap).
inline constexpr const wchar_t* kNoticeNoFrame = L"強調表示できません";
// How long a frame or a notice stays, in milliseconds.
inline constexpr UINT kHighlightMs = 2000;
// The frame's edges in pixels at 96 DPI.
inline constexpr int kFrameThickness96 = 3;

enum class HighlightKind {
    Solid,      // a visible window: solid edges
    Dashed,     // an invisible window with a rectangle: dashed edges
    NoWindow,   // the window no longer exists
    OffScreen,  // its rectangle is empty, or wholly outside the screens
    NoFrame,    // a frame was due, but the system could not show it
};

struct HighlightPlan {
    HighlightKind kind = HighlightKind::NoWindow;
    common::Rect frame;  // the frame's rectangle on the screen, for Solid and Dashed
};

// The frame for a window with the window rectangle `windowRect` (screen coordinates), cut to the
// virtual screen `screen`, so that every edge the frame has is on some screen.
HighlightPlan PlanHighlight(bool exists, bool visible, const common::Rect& windowRect,
                            const common::Rect& screen);

// The text the caption shows instead of a frame; empty for a frame.
std::wstring HighlightNotice(HighlightKind kind);

// The frame's thickness at a DPI: 3 pixels at 96, in proportion above and below, at least 1.
int FrameThickness(UINT dpi);

// The caption with a notice after it, and the same caption again without it. The capture
// writes the caption anew with every picture; the notice goes after whatever it wrote.
std::wstring CaptionWithNotice(const std::wstring& caption, const std::wstring& notice);
std::wstring CaptionWithoutNotice(const std::wstring& caption, const std::wstring& notice);

}  // namespace app
