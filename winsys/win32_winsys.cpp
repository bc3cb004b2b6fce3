// The real window system: thin forwarding to user32, gdi32, dwmapi, psapi and kernel32. Functions
// that older systems may lack are looked up at run time in libraries loaded by full path from the
// system directory, so that no DLL is ever picked up from the current or the program's folder.
#include <windows.h>
#include <psapi.h>

#include <exception>
#include <memory>
#include <string>

#include "common/handles.h"
#include "winsys/system_library.h"
#include "winsys/winsys.h"

namespace winsys {
namespace {

// EnumWindows and EnumChildWindows call back through the system: an exception must not cross
// that frame. It is held, the enumeration stopped, and rethrown once the system has returned.
struct EnumContext {
    const EnumCallback* callback;
    std::exception_ptr error;
};

BOOL CALLBACK EnumThunk(HWND hwnd, LPARAM param) {
    auto* ctx = reinterpret_cast<EnumContext*>(param);
    try {
        return (*ctx->callback)(hwnd) ? TRUE : FALSE;
    } catch (...) {
        ctx->error = std::current_exception();
        return FALSE;
    }
}

class Win32ProcessQuery final : public ProcessQuery {
  public:
    explicit Win32ProcessQuery(common::UniqueProcess process) : process_(std::move(process)) {}

    DWORD QueryFullProcessImageName(wchar_t* buffer, DWORD size) override {
        DWORD written = size;
        return ::QueryFullProcessImageNameW(process_.get(), 0, buffer, &written) ? written : 0;
    }

    DWORD GetModuleFileNameEx(wchar_t* buffer, DWORD size) override {
        return ::GetModuleFileNameExW(process_.get(), nullptr, buffer, size);
    }

    DWORD GetProcessImageFileName(wchar_t* buffer, DWORD size) override {
        const SystemFunction<DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD)> fn(L"Psapi.dll",
                                                                       "GetProcessImageFileNameW");
        return fn ? fn(process_.get(), buffer, size) : 0;
    }

  private:
    common::UniqueProcess process_;
};

class Win32WindowSystem final : public WindowSystem {
  public:
    Win32WindowSystem() : physicalCursorPos_(L"User32.dll", "GetPhysicalCursorPos") {}

    HWND WindowFromPoint(common::Point pt) override {
        return ::WindowFromPoint(common::ToPOINT(pt));
    }

    void EnumWindows(const EnumCallback& callback) override {
        EnumContext ctx{&callback, nullptr};
        ::EnumWindows(EnumThunk, reinterpret_cast<LPARAM>(&ctx));
        if (ctx.error) std::rethrow_exception(ctx.error);
    }

    void EnumChildWindows(HWND parent, const EnumCallback& callback) override {
        EnumContext ctx{&callback, nullptr};
        ::EnumChildWindows(parent, EnumThunk, reinterpret_cast<LPARAM>(&ctx));
        if (ctx.error) std::rethrow_exception(ctx.error);
    }

    HWND GetAncestor(HWND hwnd, UINT flags) override { return ::GetAncestor(hwnd, flags); }
    bool IsWindow(HWND hwnd) override { return ::IsWindow(hwnd) != FALSE; }
    bool IsWindowVisible(HWND hwnd) override { return ::IsWindowVisible(hwnd) != FALSE; }
    bool IsWindowEnabled(HWND hwnd) override { return ::IsWindowEnabled(hwnd) != FALSE; }
    bool IsWindowUnicode(HWND hwnd) override { return ::IsWindowUnicode(hwnd) != FALSE; }
    LONG GetWindowLong(HWND hwnd, int index) override { return ::GetWindowLongW(hwnd, index); }

    bool GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) override {
        const auto call = [&](const LayeredFn& fn) {
            return fn && fn(hwnd, key, alpha, flags) != FALSE;
        };
        if (held_) return call(held_->layered);
        return call(LayeredFn(L"User32.dll", "GetLayeredWindowAttributes"));
    }

    DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) override {
        return ::GetWindowThreadProcessId(hwnd, processId);
    }

    bool GetWindowRect(HWND hwnd, common::Rect& rc) override {
        RECT r{};
        if (!::GetWindowRect(hwnd, &r)) return false;
        rc = common::ToRect(r);
        return true;
    }

    bool GetClientRect(HWND hwnd, common::Rect& rc) override {
        RECT r{};
        if (!::GetClientRect(hwnd, &r)) return false;
        rc = common::ToRect(r);
        return true;
    }

    bool ClientToScreen(HWND hwnd, common::Point& pt) override {
        POINT p = common::ToPOINT(pt);
        if (!::ClientToScreen(hwnd, &p)) return false;
        pt = common::ToPoint(p);
        return true;
    }

    bool ScreenToClient(HWND hwnd, common::Point& pt) override {
        POINT p = common::ToPOINT(pt);
        if (!::ScreenToClient(hwnd, &p)) return false;
        pt = common::ToPoint(p);
        return true;
    }

    RegionHit HitWindowRegion(HWND hwnd, common::Point windowRelative) override {
        common::UniqueRegion region(::CreateRectRgn(0, 0, 0, 0));
        if (!region || ::GetWindowRgn(hwnd, region.get()) == ERROR) return RegionHit::NoRegion;
        return ::PtInRegion(region.get(), windowRelative.x, windowRelative.y) ? RegionHit::Inside
                                                                              : RegionHit::Outside;
    }

    bool DwmIsCompositionEnabled() override {
        const auto call = [](const CompositionFn& fn) {
            if (!fn) return false;
            BOOL enabled = FALSE;
            fn(&enabled);
            return enabled != FALSE;
        };
        if (held_) return call(held_->composition);
        return call(CompositionFn(L"Dwmapi.dll", "DwmIsCompositionEnabled"));
    }

    DwmResult DwmGetWindowAttribute(HWND hwnd, DWORD attribute, void* value, DWORD size) override {
        const auto call = [&](const AttributeFn& fn) -> DwmResult {
            if (!fn) return {};
            return {true, fn(hwnd, attribute, value, size)};
        };
        if (held_) return call(held_->attribute);
        return call(AttributeFn(L"Dwmapi.dll", "DwmGetWindowAttribute"));
    }

    int GetClassName(HWND hwnd, wchar_t* buffer, int size) override {
        return ::GetClassNameW(hwnd, buffer, size);
    }
    UINT RealGetWindowClass(HWND hwnd, wchar_t* buffer, UINT size) override {
        return ::RealGetWindowClassW(hwnd, buffer, size);
    }
    int GetWindowTextLength(HWND hwnd) override { return ::GetWindowTextLengthW(hwnd); }
    int GetWindowText(HWND hwnd, wchar_t* buffer, int size) override {
        return ::GetWindowTextW(hwnd, buffer, size);
    }
    int InternalGetWindowText(HWND hwnd, wchar_t* buffer, int size) override {
        return ::InternalGetWindowText(hwnd, buffer, size);
    }

    bool SendMessageTimeout(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                            LRESULT* result) override {
        DWORD_PTR answer = 0;
        const LRESULT ok = ::SendMessageTimeoutW(hwnd, msg, wParam, lParam, SMTO_ABORTIFHUNG,
                                                 kSendTimeoutMs, &answer);
        if (result) *result = static_cast<LRESULT>(answer);
        return ok != 0;
    }

    bool GetPhysicalCursorPos(common::Point& pt) override {
        if (!physicalCursorPos_) return false;
        POINT p{};
        if (!physicalCursorPos_(&p)) return false;
        pt = common::ToPoint(p);
        return true;
    }

    bool GetCursorPos(common::Point& pt) override {
        POINT p{};
        if (!::GetCursorPos(&p)) return false;
        pt = common::ToPoint(p);
        return true;
    }

    DWORD GetTickCount() override { return ::GetTickCount(); }

    std::unique_ptr<ProcessQuery> OpenProcess(DWORD processId) override {
        common::UniqueProcess process(
            ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
        if (!process) return nullptr;
        return std::make_unique<Win32ProcessQuery>(std::move(process));
    }

    std::unique_ptr<ProcessQuery> OpenProcessLimited(DWORD processId) override {
        common::UniqueProcess process(
            ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
        if (!process) return nullptr;
        return std::make_unique<Win32ProcessQuery>(std::move(process));
    }

    DWORD GetLogicalDrives() override { return ::GetLogicalDrives(); }
    DWORD QueryDosDevice(const wchar_t* deviceName, wchar_t* buffer, DWORD size) override {
        return ::QueryDosDeviceW(deviceName, buffer, size);
    }
    UINT GetSystemDirectory(wchar_t* buffer, UINT size) override {
        return ::GetSystemDirectoryW(buffer, size);
    }

    int GetSystemMetrics(int index) override { return ::GetSystemMetrics(index); }
    SHORT GetAsyncKeyState(int virtualKey) override { return ::GetAsyncKeyState(virtualKey); }

    // The holds are each thread's own, so that a reader on a worker thread and the window
    // thread hold and release them without a lock and without freeing each other's.
    // Plain thread-local values, released by the last ReleaseLibraries: MinGW's threads free
    // their thread-local storage before the destructors of thread-local objects run.
    void HoldLibraries() override {
        if (holds_++ == 0) held_ = new HeldFunctions();
    }

    void ReleaseLibraries() override {
        if (holds_ > 0 && --holds_ == 0) {
            delete held_;
            held_ = nullptr;
        }
    }

  private:
    using LayeredFn = SystemFunction<BOOL(WINAPI*)(HWND, COLORREF*, BYTE*, DWORD*)>;
    using CompositionFn = SystemFunction<HRESULT(WINAPI*)(BOOL*)>;
    using AttributeFn = SystemFunction<HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD)>;
    struct HeldFunctions {
        LayeredFn layered{L"User32.dll", "GetLayeredWindowAttributes"};
        CompositionFn composition{L"Dwmapi.dll", "DwmIsCompositionEnabled"};
        AttributeFn attribute{L"Dwmapi.dll", "DwmGetWindowAttribute"};
    };
    static thread_local int holds_;
    static thread_local HeldFunctions* held_;

    // Looked up once at start; the library stays loaded for the program's life, so the entry
    // point stays valid.
    SystemFunction<BOOL(WINAPI*)(LPPOINT)> physicalCursorPos_;
};

thread_local int Win32WindowSystem::holds_ = 0;
thread_local Win32WindowSystem::HeldFunctions* Win32WindowSystem::held_ = nullptr;

WindowSystem* g_current = nullptr;

}  // namespace

WindowSystem& Win32() {
    static Win32WindowSystem instance;
    return instance;
}

WindowSystem& Current() {
    return g_current ? *g_current : Win32();
}

ScopedWindowSystem::ScopedWindowSystem(WindowSystem& ws) : previous_(g_current) {
    g_current = &ws;
}

ScopedWindowSystem::~ScopedWindowSystem() {
    g_current = previous_;
}

}  // namespace winsys
