#include "app/rules/highlight_rules.h"

namespace app {
namespace {

constexpr const wchar_t* kNoticeSeparator = L" - ";

}  // namespace

HighlightPlan PlanHighlight(bool exists, bool visible, const common::Rect& windowRect,
                            const common::Rect& screen) {
    if (!exists) return {HighlightKind::NoWindow, {}};
    if (common::RectWidth(windowRect) <= 0 || common::RectHeight(windowRect) <= 0)
        return {HighlightKind::OffScreen, {}};
    const common::Rect shown = common::IntersectRects(windowRect, screen);
    if (common::RectWidth(shown) <= 0 || common::RectHeight(shown) <= 0)
        return {HighlightKind::OffScreen, {}};
    return {visible ? HighlightKind::Solid : HighlightKind::Dashed, shown};
}

std::wstring HighlightNotice(HighlightKind kind) {
    switch (kind) {
        case HighlightKind::NoWindow:
            return kNoticeNoWindow;
        case HighlightKind::OffScreen:
            return kNoticeOffScreen;
        case HighlightKind::NoFrame:
            return kNoticeNoFrame;
        default:
            return {};
    }
}

int FrameThickness(UINT dpi) {
    const int scaled = ::MulDiv(kFrameThickness96, static_cast<int>(dpi), 96);
    return scaled < 1 ? 1 : scaled;
}

std::wstring CaptionWithNotice(const std::wstring& caption, const std::wstring& notice) {
    return notice.empty() ? caption : caption + kNoticeSeparator + notice;
}

std::wstring CaptionWithoutNotice(const std::wstring& caption, const std::wstring& notice) {
    if (notice.empty()) return caption;
    const std::wstring suffix = kNoticeSeparator + notice;
    if (caption.size() >= suffix.size() &&
        caption.compare(caption.size() - suffix.size(), suffix.size(), suffix) == 0)
        return caption.substr(0, caption.size() - suffix.size());
    return caption;
}

}  // namespace app
