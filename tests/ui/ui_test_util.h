#pragma once
// Helpers of the user-interface tests: pumping messages, a test form, and reading back pixels a
// control draws.
#include <windows.h>

#include <functional>
#include <vector>

#include "ui/application.h"
#include "ui/form.h"

namespace uitest {

// Handles waiting messages for `ms` milliseconds (once when 0).
inline void Pump(int ms = 0) {
    const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(ms);
    do {
        ui::Application::Instance().ProcessMessages();
        if (ms > 0) ::Sleep(2);
    } while (::GetTickCount64() < end);
}

// Pumps messages until `done` holds or the time runs out; returns whether it holds.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
    const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    for (;;) {
        ui::Application::Instance().ProcessMessages();
        if (done()) return true;
        if (::GetTickCount64() >= end) return false;
        ::Sleep(2);
    }
}

// A visible form with the given client size at a fixed place on the screen.
class TestForm : public ui::Form {
  public:
    explicit TestForm(int clientWidth = 400, int clientHeight = 300, bool show = true) {
        ui::FormParams p;
        p.caption = L"テスト";
        p.x = 40;
        p.y = 40;
        p.clientWidth = clientWidth;
        p.clientHeight = clientHeight;
        CreateForm(p);
        if (show) Show();
    }
};

// What a window draws of its client area, through WM_PRINTCLIENT into a bitmap.
class Snapshot {
  public:
    explicit Snapshot(HWND hwnd) {
        RECT rc{};
        ::GetClientRect(hwnd, &rc);
        width_ = rc.right;
        height_ = rc.bottom;
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = width_;
        bi.bmiHeader.biHeight = -height_;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bmp = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = ::SelectObject(dc, bmp);
        ::SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        ::GdiFlush();
        const auto* p = static_cast<const uint32_t*>(bits);
        pixels_.assign(p, p + static_cast<size_t>(width_) * static_cast<size_t>(height_));
        ::SelectObject(dc, old);
        ::DeleteObject(bmp);
        ::DeleteDC(dc);
        ::ReleaseDC(nullptr, screen);
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // As a COLORREF (0x00BBGGRR).
    COLORREF At(int x, int y) const {
        const uint32_t v =
            pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

}  // namespace uitest
