#pragma once
// One owning template for every kind of handle the program acquires: windows, regions and other
// GDI objects, device contexts, modules, kernel handles, find handles, menus, icons, COM
// interface pointers, reserved address ranges, hooks and mapped views. Each kind is a small
// traits type; the owner releases exactly once, on every path, and can be moved but not copied.
#include <windows.h>
#include <unknwn.h>

#include <utility>

namespace common {

template <typename Traits>
class UniqueHandle {
  public:
    using Type = typename Traits::Type;

    UniqueHandle() noexcept = default;
    explicit UniqueHandle(Type h) noexcept : h_(h) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : h_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ~UniqueHandle() { reset(); }

    Type get() const noexcept { return h_; }
    explicit operator bool() const noexcept { return h_ != Traits::Invalid(); }

    // Gives up ownership without releasing.
    Type release() noexcept { return std::exchange(h_, Traits::Invalid()); }

    void reset(Type h = Traits::Invalid()) noexcept {
        Type old = std::exchange(h_, h);
        if (old != Traits::Invalid()) Traits::Close(old);
    }

    // For out-parameters: releases the current value and hands out the slot.
    Type* put() noexcept {
        reset();
        return &h_;
    }

    Type operator->() const noexcept requires std::is_pointer_v<Type> { return h_; }

  private:
    Type h_ = Traits::Invalid();
};

namespace handle_traits {

struct Window {
    using Type = HWND;
    static constexpr HWND Invalid() noexcept { return nullptr; }
    static void Close(HWND hwnd) noexcept { ::DestroyWindow(hwnd); }
};

template <typename T>
struct GdiObject {
    using Type = T;
    static constexpr T Invalid() noexcept { return nullptr; }
    static void Close(T h) noexcept { ::DeleteObject(h); }
};

struct KernelHandle {
    using Type = HANDLE;
    static constexpr HANDLE Invalid() noexcept { return nullptr; }
    static void Close(HANDLE h) noexcept { ::CloseHandle(h); }
};

// CreateFileW reports failure with INVALID_HANDLE_VALUE, not null.
struct FileHandle {
    using Type = HANDLE;
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) noexcept { ::CloseHandle(h); }
};

struct FindHandle {
    using Type = HANDLE;
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) noexcept { ::FindClose(h); }
};

struct Module {
    using Type = HMODULE;
    static constexpr HMODULE Invalid() noexcept { return nullptr; }
    static void Close(HMODULE h) noexcept { ::FreeLibrary(h); }
};

struct MemoryDC {
    using Type = HDC;
    static constexpr HDC Invalid() noexcept { return nullptr; }
    static void Close(HDC h) noexcept { ::DeleteDC(h); }
};

struct Menu {
    using Type = HMENU;
    static constexpr HMENU Invalid() noexcept { return nullptr; }
    static void Close(HMENU h) noexcept { ::DestroyMenu(h); }
};

struct Icon {
    using Type = HICON;
    static constexpr HICON Invalid() noexcept { return nullptr; }
    static void Close(HICON h) noexcept { ::DestroyIcon(h); }
};

struct GlobalMemory {
    using Type = HGLOBAL;
    static constexpr HGLOBAL Invalid() noexcept { return nullptr; }
    static void Close(HGLOBAL h) noexcept { ::GlobalFree(h); }
};

// An address range from VirtualAlloc(MEM_RESERVE), released whole with everything committed in it.
struct VirtualMemory {
    using Type = void*;
    static constexpr void* Invalid() noexcept { return nullptr; }
    static void Close(void* p) noexcept { ::VirtualFree(p, 0, MEM_RELEASE); }
};

// A hook from SetWindowsHookExW, removed with UnhookWindowsHookEx.
struct Hook {
    using Type = HHOOK;
    static constexpr HHOOK Invalid() noexcept { return nullptr; }
    static void Close(HHOOK h) noexcept { ::UnhookWindowsHookEx(h); }
};

// A view of a file mapping from MapViewOfFile, released with UnmapViewOfFile.
struct MappedView {
    using Type = void*;
    static constexpr void* Invalid() noexcept { return nullptr; }
    static void Close(void* p) noexcept { ::UnmapViewOfFile(p); }
};

// An open registry key from RegOpenKeyExW or RegCreateKeyExW, closed with RegCloseKey.
struct RegistryKey {
    using Type = HKEY;
    static constexpr HKEY Invalid() noexcept { return nullptr; }
    static void Close(HKEY h) noexcept { ::RegCloseKey(h); }
};

template <typename I>
struct ComPointer {
    using Type = I*;
    static constexpr I* Invalid() noexcept { return nullptr; }
    static void Close(I* p) noexcept { p->Release(); }
};

}  // namespace handle_traits

using UniqueWindow = UniqueHandle<handle_traits::Window>;
using UniqueRegion = UniqueHandle<handle_traits::GdiObject<HRGN>>;
using UniqueFont = UniqueHandle<handle_traits::GdiObject<HFONT>>;
using UniqueBrush = UniqueHandle<handle_traits::GdiObject<HBRUSH>>;
using UniquePen = UniqueHandle<handle_traits::GdiObject<HPEN>>;
using UniqueBitmap = UniqueHandle<handle_traits::GdiObject<HBITMAP>>;
using UniqueProcess = UniqueHandle<handle_traits::KernelHandle>;
using UniqueKernelHandle = UniqueHandle<handle_traits::KernelHandle>;
using UniqueFile = UniqueHandle<handle_traits::FileHandle>;
using UniqueFind = UniqueHandle<handle_traits::FindHandle>;
using UniqueModule = UniqueHandle<handle_traits::Module>;
using UniqueMemoryDC = UniqueHandle<handle_traits::MemoryDC>;
using UniqueMenu = UniqueHandle<handle_traits::Menu>;
using UniqueIcon = UniqueHandle<handle_traits::Icon>;
using UniqueGlobal = UniqueHandle<handle_traits::GlobalMemory>;
using UniqueVirtualMemory = UniqueHandle<handle_traits::VirtualMemory>;
using UniqueHook = UniqueHandle<handle_traits::Hook>;
using UniqueMappedView = UniqueHandle<handle_traits::MappedView>;
using UniqueRegistryKey = UniqueHandle<handle_traits::RegistryKey>;
template <typename I>
using UniqueComPtr = UniqueHandle<handle_traits::ComPointer<I>>;

// Selects a GDI object into a DC for one scope and puts the previous one back.
class ScopedSelectObject {
  public:
    ScopedSelectObject(HDC dc, HGDIOBJ obj) noexcept : dc_(dc), old_(::SelectObject(dc, obj)) {}
    ~ScopedSelectObject() {
        if (old_ && old_ != HGDI_ERROR) ::SelectObject(dc_, old_);
    }
    ScopedSelectObject(const ScopedSelectObject&) = delete;
    ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;

  private:
    HDC dc_;
    HGDIOBJ old_;
};

// A window's DC from GetDC, released with ReleaseDC for the same window.
class ScopedWindowDC {
  public:
    explicit ScopedWindowDC(HWND hwnd) noexcept : hwnd_(hwnd), dc_(::GetDC(hwnd)) {}
    ~ScopedWindowDC() {
        if (dc_) ::ReleaseDC(hwnd_, dc_);
    }
    ScopedWindowDC(const ScopedWindowDC&) = delete;
    ScopedWindowDC& operator=(const ScopedWindowDC&) = delete;
    HDC get() const noexcept { return dc_; }
    explicit operator bool() const noexcept { return dc_ != nullptr; }

  private:
    HWND hwnd_;
    HDC dc_;
};

}  // namespace common
