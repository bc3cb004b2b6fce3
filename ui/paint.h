#pragma once
// Painting helpers: the paint scope of WM_PAINT, a solid fill without a brush, and an off-screen
// buffer so that a control draws a whole frame before it shows it.
#include <windows.h>

#include "common/handles.h"

namespace ui {

// BeginPaint and EndPaint for one WM_PAINT, on every path.
class PaintScope {
  public:
    explicit PaintScope(HWND hwnd) noexcept : hwnd_(hwnd), dc_(::BeginPaint(hwnd, &ps_)) {}
    ~PaintScope() { ::EndPaint(hwnd_, &ps_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC Dc() const noexcept { return dc_; }
    const RECT& rcPaint() const noexcept { return ps_.rcPaint; }

  private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

inline void FillSolidRect(HDC dc, const RECT& rc, COLORREF color) {
    const COLORREF old = ::SetBkColor(dc, color);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(dc, old);
}

// A memory DC with a bitmap at least as large as asked for, kept between paints so that a
// repaint of the same size allocates nothing.
class BackBuffer {
  public:
    // The memory DC, ready for a frame of width × height compatible with `reference`.
    // Null when the system cannot provide one (the caller then draws directly).
    HDC Prepare(HDC reference, int width, int height) noexcept {
        if (width <= 0 || height <= 0) return nullptr;
        if (!dc_) dc_.reset(::CreateCompatibleDC(reference));
        if (!dc_) return nullptr;
        if (!bitmap_ || width > width_ || height > height_) {
            if (bitmapSelected_) {
                ::SelectObject(dc_.get(), oldBitmap_);
                bitmapSelected_ = false;
            }
            bitmap_.reset(::CreateCompatibleBitmap(reference, width, height));
            if (!bitmap_) return nullptr;
            width_ = width;
            height_ = height;
        }
        if (!bitmapSelected_) {
            oldBitmap_ = ::SelectObject(dc_.get(), bitmap_.get());
            bitmapSelected_ = true;
        }
        return dc_.get();
    }

    // Copies the part `rc` of the frame to the same place of `target`.
    void Present(HDC target, const RECT& rc) const noexcept {
        ::BitBlt(target, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, dc_.get(),
                 rc.left, rc.top, SRCCOPY);
    }

    ~BackBuffer() {
        // The bitmap must leave the DC before either is deleted.
        if (bitmapSelected_) ::SelectObject(dc_.get(), oldBitmap_);
    }
    BackBuffer() = default;
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

  private:
    common::UniqueMemoryDC dc_;
    common::UniqueBitmap bitmap_;
    HGDIOBJ oldBitmap_ = nullptr;
    bool bitmapSelected_ = false;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace ui
