#pragma once
// Aligned children: a container lays out its children that are aligned to its top, bottom, left
// or right edge or to the rest of its client area, whenever its size changes. Edge-aligned
// children keep their own height (top, bottom) or width (left, right); margins keep a gap around
// a child inside its slot.
#include <windows.h>

#include <span>
#include <vector>

namespace ui {

enum class Align { None, Top, Bottom, Left, Right, Client };

struct Margins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct AlignedChild {
    Align align = Align::None;
    Margins margins;
    int width = 0;  // current size of the child: the kept extent of edge-aligned children
    int height = 0;
    bool visible = true;  // invisible children take no space
};

// The bounds of every child in the area, in the order given. Children are placed by kind: all
// top-aligned ones first (in their order), then bottom, left, right, and the client-aligned ones
// last, in what remains. Children aligned None, and invisible children, keep empty bounds and are
// left alone by the caller.
std::vector<RECT> ComputeAlignedBounds(RECT area, std::span<const AlignedChild> children);

// Which edges of its container a child that is not aligned keeps its distance to. A child
// anchored to both opposite edges stretches with the container; one anchored to neither keeps
// its centre at the same proportion of the container.
struct Anchors {
    bool left = true;
    bool top = true;
    bool right = false;
    bool bottom = false;
};

// The container's list of aligned and anchored children.
class AlignLayout {
  public:
    // Adds a child or changes the alignment of one already in the list; order of first addition
    // is the order of placement within each kind.
    void Set(HWND child, Align align, Margins margins = {});
    // Anchors a child that is not aligned, keeping the distances it has now to the edges of the
    // parent's client area.
    void SetAnchors(HWND child, Anchors anchors);
    void Remove(HWND child);
    bool Empty() const { return items_.empty(); }

    // Moves the children inside the parent's client area. Children that no longer exist are
    // dropped from the list.
    void Arrange(HWND parent);

  private:
    struct Item {
        HWND hwnd;
        Align align;
        Margins margins;
        bool anchored = false;
        Anchors anchors;
        RECT start{};      // the child's bounds when it was anchored
        SIZE startArea{};  // the parent's client size then
    };
    Item& Find(HWND child);
    std::vector<Item> items_;
};

// Sent to a container to lay out its children again (for instance by a splitter that changed the
// size of one of them).
inline constexpr UINT kMsgRelayout = WM_APP + 0x3A0;

}  // namespace ui
