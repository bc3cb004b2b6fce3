#include "capture/properties/window_properties.h"

#include <commctrl.h>

#include <cstdint>
#include <vector>

#include "capture/properties/process_reader.h"
#include "capture/properties/style_names.h"
#include "capture/text_receiver.h"
#include "capture/window_facts.h"
#include "common/text.h"
#include "winsys/system_library.h"
#include "winsys/winsys.h"

namespace capture {
namespace {

// Functions that older systems lack: looked up once, from user32 in the system directory.
struct DpiFunctions {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    using GetContextFn = HANDLE(WINAPI*)(HWND);
    using EqualFn = BOOL(WINAPI*)(HANDLE, HANDLE);
    using HostingFn = int(WINAPI*)(HWND);
    winsys::SystemFunction<GetDpiForWindowFn> getDpiForWindow{L"user32.dll", "GetDpiForWindow"};
    winsys::SystemFunction<GetContextFn> getContext{L"user32.dll", "GetWindowDpiAwarenessContext"};
    winsys::SystemFunction<EqualFn> contextsEqual{L"user32.dll", "AreDpiAwarenessContextsEqual"};
    winsys::SystemFunction<HostingFn> getHosting{L"user32.dll", "GetWindowDpiHostingBehavior"};
};

const DpiFunctions& Dpi() {
    static const DpiFunctions functions;
    return functions;
}

// One section being filled, with the window it describes.
class SectionWriter {
  public:
    SectionWriter(PropertyList& list, const wchar_t* name, HWND hwnd,
                  const PropertyReadOptions& options)
        : hwnd_(hwnd) {
        if (options.beforeSection) options.beforeSection(name);
        list.push_back({name, {}});
        section_ = &list.back();
    }
    void Add(const wchar_t* name, std::wstring value) {
        section_->lines.push_back({name, std::move(value)});
    }
    void Add(std::wstring name, std::wstring value) {
        section_->lines.push_back({std::move(name), std::move(value)});
    }
    [[nodiscard]] std::wstring Fail(DWORD error) const { return FailureText(error, hwnd_); }
    // The reason for the last error of a call that reported failure.
    [[nodiscard]] std::wstring LastFailure() const { return Fail(::GetLastError()); }

  private:
    HWND hwnd_;
    PropertySection* section_ = nullptr;
};

// GetWindowLongPtrW with its failure told apart from a value of 0.
bool ReadWindowLong(HWND hwnd, int index, LONG_PTR& value, DWORD& error) {
    ::SetLastError(0);
    value = ::GetWindowLongPtrW(hwnd, index);
    error = value == 0 ? ::GetLastError() : 0;
    return error == 0;
}

bool ReadClassLong(HWND hwnd, int index, ULONG_PTR& value, DWORD& error) {
    ::SetLastError(0);
    value = ::GetClassLongPtrW(hwnd, index);
    error = value == 0 ? ::GetLastError() : 0;
    return error == 0;
}

std::wstring RectText(const RECT& rc) {
    return common::FormatW(L"%ld, %ld, %ld, %ld (%ld × %ld)", rc.left, rc.top, rc.right, rc.bottom,
                           rc.right - rc.left, rc.bottom - rc.top);
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t buffer[257] = {};
    const int len = winsys::Current().GetClassName(hwnd, buffer, 256);
    return std::wstring(buffer, len > 0 && len <= 256 ? static_cast<size_t>(len) : 0);
}

// "000100F0 Edit", "なし" for no window, or why the relation could not be read.
std::wstring RelatedText(HWND related, DWORD error, const SectionWriter& writer) {
    if (!related) return error != 0 ? writer.Fail(error) : L"なし";
    const std::wstring cls = ClassOf(related);
    return common::FormatW(L"%08llX", static_cast<unsigned long long>(
                                          reinterpret_cast<uintptr_t>(related) & 0xFFFFFFFFull)) +
           (cls.empty() ? L"" : L" " + cls);
}

const wchar_t* ShowStateName(UINT show) {
    static const wchar_t* const kNames[] = {
        L"SW_HIDE",           L"SW_SHOWNORMAL", L"SW_SHOWMINIMIZED", L"SW_SHOWMAXIMIZED",
        L"SW_SHOWNOACTIVATE", L"SW_SHOW",       L"SW_MINIMIZE",      L"SW_SHOWMINNOACTIVE",
        L"SW_SHOWNA",         L"SW_RESTORE",    L"SW_SHOWDEFAULT",   L"SW_FORCEMINIMIZE"};
    return show < std::size(kNames) ? kNames[show] : L"?";
}

// The plain window text; when it is empty, also asked by one bounded message (an edit control
// of another process keeps its text to itself). A window that does not answer says so.
std::wstring ReadText(HWND hwnd, const SectionWriter& w) {
    winsys::WindowSystem& ws = winsys::Current();
    std::wstring text = ReadWindowText(hwnd, true);
    if (!text.empty()) return common::OneLine(std::move(text));
    LRESULT length = 0;
    ::SetLastError(0);
    if (!ws.SendMessageTimeout(hwnd, WM_GETTEXTLENGTH, 0, 0, &length)) {
        const DWORD error = ::GetLastError();
        return w.Fail(error == 0 ? ERROR_TIMEOUT : error);
    }
    if (length <= 0 || !IsTextLength(length)) return {};
    ReceivedText received;
    LRESULT copied = 0;
    if (!received) return {};
    ::SetLastError(0);
    if (!ws.SendMessageTimeout(hwnd, WM_GETTEXT, static_cast<WPARAM>(length) + 1,
                               received.Address(), &copied)) {
        const DWORD error = ::GetLastError();
        return w.Fail(error == 0 ? ERROR_TIMEOUT : error);
    }
    return common::OneLine(received.Text(copied));
}

void ReadWindowGroup(PropertyList& list, HWND hwnd, const PropertyReadOptions& options,
                     std::wstring& realClass) {
    SectionWriter w(list, kSectionWindow, hwnd, options);
    winsys::WindowSystem& ws = winsys::Current();
    w.Add(L"Handle", HandleText(hwnd));
    const std::wstring cls = ClassOf(hwnd);
    w.Add(L"Class name", cls.empty() ? w.LastFailure() : cls);
    wchar_t real[257] = {};
    const UINT realLen = ::RealGetWindowClassW(hwnd, real, 256);
    realClass.assign(real, realLen <= 256 ? realLen : 0);
    w.Add(L"Real class", realClass.empty() ? w.LastFailure() : realClass);
    w.Add(L"Text", ReadText(hwnd, w));
    LONG_PTR id = 0;
    DWORD error = 0;
    w.Add(L"Control ID", ReadWindowLong(hwnd, GWLP_ID, id, error)
                             ? common::FormatW(L"%lld (0x%llX)", static_cast<long long>(id),
                                               static_cast<unsigned long long>(id))
                             : w.Fail(error));
    const auto relation = [&](const wchar_t* name, auto&& get) {
        ::SetLastError(0);
        const HWND related = get();
        w.Add(name, RelatedText(related, related ? 0 : ::GetLastError(), w));
    };
    relation(L"Parent", [&] { return ws.GetAncestor(hwnd, GA_PARENT); });
    relation(L"Owner", [&] { return ::GetWindow(hwnd, GW_OWNER); });
    relation(L"Root", [&] { return ws.GetAncestor(hwnd, GA_ROOT); });
    relation(L"Root owner", [&] { return ::GetAncestor(hwnd, GA_ROOTOWNER); });
    relation(L"Previous in Z order", [&] { return ::GetWindow(hwnd, GW_HWNDPREV); });
    relation(L"Next in Z order", [&] { return ::GetWindow(hwnd, GW_HWNDNEXT); });
    RECT rc{};
    w.Add(L"Window rectangle", ::GetWindowRect(hwnd, &rc) ? RectText(rc) : w.LastFailure());
    RECT client{};
    POINT origin{0, 0};
    if (::GetClientRect(hwnd, &client) && ::ClientToScreen(hwnd, &origin)) {
        ::OffsetRect(&client, origin.x, origin.y);
        w.Add(L"Client rectangle", RectText(client));
    } else {
        w.Add(L"Client rectangle", w.LastFailure());
    }
    WINDOWPLACEMENT placement{sizeof placement};
    if (::GetWindowPlacement(hwnd, &placement)) {
        w.Add(L"Show state", ShowStateName(placement.showCmd));
        w.Add(L"Normal rectangle", RectText(placement.rcNormalPosition));
    } else {
        const std::wstring why = w.LastFailure();
        w.Add(L"Show state", why);
        w.Add(L"Normal rectangle", why);
    }
    const bool exists = ws.IsWindow(hwnd);
    const auto state = [&](const wchar_t* name, bool value) {
        w.Add(name, exists ? common::BoolToText(value) : w.Fail(ERROR_INVALID_WINDOW_HANDLE));
    };
    state(L"Visible", ws.IsWindowVisible(hwnd));
    state(L"Enabled", ws.IsWindowEnabled(hwnd));
    state(L"Unicode", ws.IsWindowUnicode(hwnd));
    state(L"Minimized", ::IsIconic(hwnd) != FALSE);
    state(L"Maximized", ::IsZoomed(hwnd) != FALSE);
    LONG_PTR ex = 0;
    w.Add(L"Topmost", ReadWindowLong(hwnd, GWL_EXSTYLE, ex, error)
                          ? common::BoolToText((ex & WS_EX_TOPMOST) != 0)
                          : w.Fail(error));
}

bool IsListView(const std::wstring& realClass) {
    return ::lstrcmpiW(realClass.c_str(), WC_LISTVIEWW) == 0;
}

void ReadStylesGroup(PropertyList& list, HWND hwnd, const PropertyReadOptions& options,
                     const std::wstring& realClass, LONG_PTR& style) {
    SectionWriter w(list, kSectionStyles, hwnd, options);
    DWORD error = 0;
    w.Add(L"GWL_STYLE", ReadWindowLong(hwnd, GWL_STYLE, style, error)
                            ? FormatWindowStyle(static_cast<DWORD>(style), realClass)
                            : w.Fail(error));
    LONG_PTR ex = 0;
    w.Add(L"GWL_EXSTYLE", ReadWindowLong(hwnd, GWL_EXSTYLE, ex, error)
                              ? FormatExtendedStyle(static_cast<DWORD>(ex))
                              : w.Fail(error));
    if (IsListView(realClass)) {
        LRESULT answer = 0;
        ::SetLastError(0);
        if (winsys::Current().SendMessageTimeout(hwnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0,
                                                 &answer)) {
            const StyleTable tables[] = {ListViewExtendedStyleTable()};
            w.Add(L"LVS_EX", FormatStyle(static_cast<DWORD>(answer), tables));
        } else {
            const DWORD sendError = ::GetLastError();
            w.Add(L"LVS_EX", w.Fail(sendError == 0 ? ERROR_TIMEOUT : sendError));
        }
    }
}

void ReadClassGroup(PropertyList& list, HWND hwnd, const PropertyReadOptions& options,
                    ProcessReader& process) {
    SectionWriter w(list, kSectionClass, hwnd, options);
    ::SetLastError(0);
    const ATOM atom = static_cast<ATOM>(::GetClassWord(hwnd, GCW_ATOM));
    w.Add(L"Atom", atom != 0 ? common::FormatW(L"0x%04X", atom) : w.LastFailure());
    ULONG_PTR value = 0;
    DWORD error = 0;
    if (ReadClassLong(hwnd, GCL_STYLE, value, error)) {
        const StyleTable tables[] = {ClassStyleTable()};
        w.Add(L"Class style", FormatStyle(static_cast<DWORD>(value), tables));
    } else {
        w.Add(L"Class style", w.Fail(error));
    }
    w.Add(L"cbClsExtra", ReadClassLong(hwnd, GCL_CBCLSEXTRA, value, error) ? std::to_wstring(value)
                                                                           : w.Fail(error));
    w.Add(L"cbWndExtra", ReadClassLong(hwnd, GCL_CBWNDEXTRA, value, error) ? std::to_wstring(value)
                                                                           : w.Fail(error));
    LONG_PTR instance = 0;
    if (ReadWindowLong(hwnd, GWLP_HINSTANCE, instance, error)) {
        w.Add(L"Instance", HexAddress(static_cast<uint64_t>(instance)));
        w.Add(L"Instance module", process.ModulePath(static_cast<uint64_t>(instance)));
    } else {
        w.Add(L"Instance", w.Fail(error));
        w.Add(L"Instance module", w.Fail(error));
    }
    ULONG_PTR classProc = 0;
    DWORD classError = 0;
    const bool haveClassProc = ReadClassLong(hwnd, GCLP_WNDPROC, classProc, classError);
    LONG_PTR windowProc = 0;
    if (ReadWindowLong(hwnd, GWLP_WNDPROC, windowProc, error)) {
        std::wstring text = HexAddress(static_cast<uint64_t>(windowProc)) + L" " +
                            process.ModuleAndOffset(static_cast<uint64_t>(windowProc));
        if (haveClassProc && static_cast<ULONG_PTR>(windowProc) != classProc)
            text += L" (サブクラス化)";
        w.Add(L"Window procedure", text);
    } else {
        w.Add(L"Window procedure", w.Fail(error));
    }
    w.Add(L"Class procedure",
          haveClassProc ? HexAddress(classProc) + L" " + process.ModuleAndOffset(classProc)
                        : w.Fail(classError));
    const auto handle = [&](const wchar_t* name, int index) {
        ULONG_PTR h = 0;
        DWORD handleError = 0;
        if (!ReadClassLong(hwnd, index, h, handleError)) {
            w.Add(name, w.Fail(handleError));
        } else {
            w.Add(name, h != 0 ? HexAddress(h) : L"なし");
        }
    };
    handle(L"Background brush", GCLP_HBRBACKGROUND);
    handle(L"Cursor", GCLP_HCURSOR);
    handle(L"Icon", GCLP_HICON);
    handle(L"Small icon", GCLP_HICONSM);
}

void ReadProcessGroup(PropertyList& list, HWND hwnd, const PropertyReadOptions& options,
                      DWORD processId, DWORD threadId, ProcessReader& process) {
    SectionWriter w(list, kSectionProcess, hwnd, options);
    const std::wstring gone = w.Fail(ERROR_INVALID_WINDOW_HANDLE);
    w.Add(L"Process ID", threadId != 0 ? std::to_wstring(processId) : gone);
    w.Add(L"Thread ID", threadId != 0 ? std::to_wstring(threadId) : gone);
    w.Add(L"Executable", threadId != 0 ? process.ImagePath() : gone);
    w.Add(L"Bitness", threadId != 0 ? process.Bitness() : gone);
    w.Add(L"Integrity level", threadId != 0 ? process.IntegrityLevel() : gone);
    w.Add(L"Elevated", threadId != 0 ? process.Elevated() : gone);
    const bool hung = ::IsHungAppWindow(hwnd) != FALSE;
    w.Add(L"Hung", winsys::Current().IsWindow(hwnd) ? common::BoolToText(hung) : gone);
}

const wchar_t* AwarenessName(HANDLE context) {
    // DPI_AWARENESS_CONTEXT_UNAWARE (-1) to DPI_AWARENESS_CONTEXT_UNAWARE_GDISCALED (-5).
    static const wchar_t* const kNames[] = {L"Unaware", L"System aware", L"Per monitor aware",
                                            L"Per monitor aware v2", L"Unaware (GDI scaled)"};
    const DpiFunctions& dpi = Dpi();
    for (int i = 0; i < 5; ++i) {
        const HANDLE known = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1 - i));
        if (dpi.contextsEqual(context, known)) return kNames[i];
    }
    return nullptr;
}

void ReadDpiGroup(PropertyList& list, HWND hwnd, const PropertyReadOptions& options) {
    SectionWriter w(list, kSectionDpi, hwnd, options);
    const DpiFunctions& dpi = Dpi();
    if (!dpi.getDpiForWindow) {
        w.Add(L"DPI", kNotOnThisSystem);
    } else {
        ::SetLastError(0);
        const UINT value = dpi.getDpiForWindow(hwnd);
        w.Add(L"DPI", value != 0 ? std::to_wstring(value) : w.LastFailure());
    }
    if (!dpi.getContext || !dpi.contextsEqual) {
        w.Add(L"DPI awareness", kNotOnThisSystem);
    } else {
        ::SetLastError(0);
        const HANDLE context = dpi.getContext(hwnd);
        const wchar_t* name = context ? AwarenessName(context) : nullptr;
        w.Add(L"DPI awareness", name      ? std::wstring(name)
                                : context ? HexAddress(reinterpret_cast<uintptr_t>(context))
                                          : w.LastFailure());
    }
    if (!dpi.getHosting) {
        w.Add(L"DPI hosting behavior", kNotOnThisSystem);
    } else {
        ::SetLastError(0);
        const int hosting = dpi.getHosting(hwnd);
        static const wchar_t* const kHosting[] = {L"Default", L"Mixed"};
        w.Add(L"DPI hosting behavior",
              hosting == 0 || hosting == 1 ? std::wstring(kHosting[hosting]) : w.LastFailure());
    }
}

struct PropEnum {
    std::vector<PropertyLine> lines;
};

BOOL CALLBACK CollectProp(HWND, LPWSTR name, HANDLE data, ULONG_PTR param) noexcept {
    try {
        auto* props = reinterpret_cast<PropEnum*>(param);
        std::wstring label;
        if (IS_INTRESOURCE(name)) {
            const ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
            wchar_t atomName[256] = {};
            const UINT len = ::GlobalGetAtomNameW(atom, atomName, 255);
            label = common::FormatW(L"#0x%04X", atom);
            if (len > 0 && len < 256) label += L" " + std::wstring(atomName, len);
        } else {
            label.assign(name, ::wcsnlen(name, 1024));
        }
        props->lines.push_back(
            {common::OneLine(label), HexAddress(reinterpret_cast<uintptr_t>(data))});
        return props->lines.size() < 1000;
    } catch (...) {
        return FALSE;
    }
}

void ReadPropertiesGroup(PropertyList& list, HWND hwnd, const PropertyReadOptions& options) {
    SectionWriter w(list, kSectionProperties, hwnd, options);
    PropEnum props;
    ::SetLastError(0);
    const int result = ::EnumPropsExW(hwnd, CollectProp, reinterpret_cast<LPARAM>(&props));
    if (props.lines.empty()) {
        const DWORD error = ::GetLastError();
        if (!winsys::Current().IsWindow(hwnd)) {
            w.Add(L"Entries", w.Fail(ERROR_INVALID_WINDOW_HANDLE));
        } else {
            w.Add(L"Entries", result == -1 && error != 0 ? w.Fail(error) : L"なし");
        }
        return;
    }
    for (PropertyLine& line : props.lines) w.Add(std::move(line.name), std::move(line.value));
}

void ReadScrollBarsGroup(PropertyList& list, HWND hwnd, const PropertyReadOptions& options,
                         LONG_PTR style) {
    SectionWriter w(list, kSectionScrollBars, hwnd, options);
    const auto bar = [&](const wchar_t* name, int which, LONG_PTR flag) {
        if ((style & flag) == 0) {
            w.Add(name, L"なし");
            return;
        }
        SCROLLINFO info{sizeof info, SIF_ALL};
        if (!::GetScrollInfo(hwnd, which, &info)) {
            w.Add(name, w.LastFailure());
            return;
        }
        w.Add(name, common::FormatW(L"範囲 %d–%d, ページ %u, 位置 %d", info.nMin, info.nMax,
                                    info.nPage, info.nPos));
    };
    bar(L"Horizontal", SB_HORZ, WS_HSCROLL);
    bar(L"Vertical", SB_VERT, WS_VSCROLL);
}

}  // namespace

std::wstring HandleText(HWND hwnd) {
    const auto value = reinterpret_cast<uintptr_t>(hwnd);
    return common::FormatW(L"%08llX (%lld)", static_cast<unsigned long long>(value & 0xFFFFFFFFull),
                           static_cast<long long>(static_cast<int32_t>(value)));
}

std::wstring WindowTitleText(HWND hwnd) {
    const std::wstring cls = ClassOf(hwnd);
    const std::wstring handle = common::FormatW(
        L"%08llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hwnd) & 0xFFFFFFFF));
    return cls.empty() ? handle : cls + L" " + handle;
}

PropertyList ReadWindowProperties(HWND hwnd, const PropertyReadOptions& options) {
    PropertyList list;
    if (!hwnd || !winsys::Current().IsWindow(hwnd)) {
        list.push_back({kSectionWindow, {{L"Handle", HandleText(hwnd)}, {L"State", kWindowGone}}});
        return list;
    }
    std::wstring realClass;
    ReadWindowGroup(list, hwnd, options, realClass);
    LONG_PTR style = 0;
    ReadStylesGroup(list, hwnd, options, realClass, style);
    DWORD processId = 0;
    const DWORD threadId = winsys::Current().GetWindowThreadProcessId(hwnd, &processId);
    ProcessReader process(threadId != 0 ? processId : 0);
    ReadClassGroup(list, hwnd, options, process);
    ReadProcessGroup(list, hwnd, options, processId, threadId, process);
    ReadDpiGroup(list, hwnd, options);
    ReadPropertiesGroup(list, hwnd, options);
    ReadScrollBarsGroup(list, hwnd, options, style);
    return list;
}

}  // namespace capture
