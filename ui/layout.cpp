#include "ui/layout.h"

#include <algorithm>

namespace ui {

std::vector<RECT> ComputeAlignedBounds(RECT area, std::span<const AlignedChild> children) {
    std::vector<RECT> result(children.size(), RECT{});
    // Widths and heights never go negative, however small the area gets.
    auto clampedBottom = [](LONG top, LONG bottom) { return std::max(top, bottom); };
    const Align order[] = {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client};
    for (Align kind : order) {
        for (size_t i = 0; i < children.size(); ++i) {
            const AlignedChild& c = children[i];
            if (c.align != kind || !c.visible) continue;
            const Margins& m = c.margins;
            RECT r{area.left + m.left, area.top + m.top, area.right - m.right,
                   area.bottom - m.bottom};
            switch (kind) {
                case Align::Top:
                    r.bottom = r.top + c.height;
                    area.top = r.bottom + m.bottom;
                    break;
                case Align::Bottom:
                    r.top = r.bottom - c.height;
                    area.bottom = r.top - m.top;
                    break;
                case Align::Left:
                    r.right = r.left + c.width;
                    area.left = r.right + m.right;
                    break;
                case Align::Right:
                    r.left = r.right - c.width;
                    area.right = r.left - m.left;
                    break;
                default:
                    break;
            }
            r.right = clampedBottom(r.left, r.right);
            r.bottom = clampedBottom(r.top, r.bottom);
            result[i] = r;
        }
    }
    return result;
}

AlignLayout::Item& AlignLayout::Find(HWND child) {
    for (Item& item : items_) {
        if (item.hwnd == child) return item;
    }
    return items_.emplace_back(Item{child, Align::None, {}});
}

void AlignLayout::Set(HWND child, Align align, Margins margins) {
    Item& item = Find(child);
    item.align = align;
    item.margins = margins;
}

void AlignLayout::SetAnchors(HWND child, Anchors anchors) {
    Item& item = Find(child);
    item.anchored = true;
    item.anchors = anchors;
    HWND parent = ::GetParent(child);
    RECT area{};
    ::GetClientRect(parent, &area);
    item.startArea = {area.right, area.bottom};
    ::GetWindowRect(child, &item.start);
    ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&item.start), 2);
}

namespace {

// One axis of an anchored child: its new start and extent.
void AnchorAxis(bool nearEdge, bool farEdge, LONG start, LONG end, LONG startArea, LONG area,
                LONG& newStart, LONG& newExtent) {
    const LONG extent = end - start;
    const LONG farGap = startArea - end;
    if (nearEdge && farEdge) {
        newStart = start;
        newExtent = std::max<LONG>(0, area - start - farGap);
    } else if (farEdge) {
        newStart = area - farGap - extent;
        newExtent = extent;
    } else if (nearEdge) {
        newStart = start;
        newExtent = extent;
    } else {
        // The centre keeps its proportion of the area.
        const long long centre2 = 2LL * start + extent;
        const long long scaled = startArea > 0 ? centre2 * area / startArea : centre2;
        newStart = static_cast<LONG>((scaled - extent) / 2);
        newExtent = extent;
    }
}

}  // namespace

void AlignLayout::Remove(HWND child) {
    std::erase_if(items_, [child](const Item& item) { return item.hwnd == child; });
}

void AlignLayout::Arrange(HWND parent) {
    std::erase_if(items_, [](const Item& item) { return !::IsWindow(item.hwnd); });
    if (items_.empty()) return;
    RECT area{};
    ::GetClientRect(parent, &area);
    std::vector<AlignedChild> children;
    children.reserve(items_.size());
    for (const Item& item : items_) {
        RECT rc{};
        ::GetWindowRect(item.hwnd, &rc);
        const bool visible = (::GetWindowLongW(item.hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
        children.push_back(
            {item.align, item.margins, rc.right - rc.left, rc.bottom - rc.top, visible});
    }
    const std::vector<RECT> bounds = ComputeAlignedBounds(area, children);
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        RECT r = bounds[i];
        if (item.align == Align::None) {
            if (!item.anchored) continue;
            LONG x = 0, y = 0, w = 0, h = 0;
            AnchorAxis(item.anchors.left, item.anchors.right, item.start.left, item.start.right,
                       item.startArea.cx, area.right, x, w);
            AnchorAxis(item.anchors.top, item.anchors.bottom, item.start.top, item.start.bottom,
                       item.startArea.cy, area.bottom, y, h);
            r = {x, y, x + w, y + h};
        } else if (!children[i].visible) {
            continue;
        }
        RECT current{};
        ::GetWindowRect(items_[i].hwnd, &current);
        ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&current), 2);
        if (::EqualRect(&current, &r)) continue;
        ::SetWindowPos(items_[i].hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

}  // namespace ui
