// KelvoHook.dll: the three thread hooks of the message log. The tool installs them with
// SetWindowsHookExW on the thread that owns the logged window; the system loads this library
// into that thread's process and calls the procedures below for every message of the thread.
//
// Inside another program it must be harmless: it is built without any C or C++ runtime (only
// kernel32 and user32 are imported), has no static constructors, never throws, never blocks or
// waits, never calls the tool and allocates nothing per message. Per thread it keeps one slot of
// a fixed table; the ring is found through the thread's directory mapping (see ring_format.h),
// looked at again every 250 ms, so a log that has ended (or a tool that was killed) is let go
// and the library does nothing but pass the message on.
#include <windows.h>

#include "hook/ring_writer.h"

namespace hook {
namespace {

constexpr int kSlotCount = 64;
constexpr ULONGLONG kRecheckMs = 250;
constexpr uint32_t kClassChars = 40;  // of the payload's characters, for a CREATESTRUCT's class

struct ThreadSlot {
    uint32_t threadId;  // 0: free; claimed with an interlocked compare-and-swap
    uint32_t toolProcessId;
    uint32_t logCounter;
    uint32_t capacity;
    hook::RingHeader* ring;  // the view, or null while no log wants this thread
    ULONGLONG nextCheck;
    uint32_t depth;
};

// Zero-initialised: no constructor runs.
ThreadSlot g_slots[kSlotCount];
DWORD g_tls = TLS_OUT_OF_INDEXES;
// When a thread without a slot may next look for slots to take back and say it has none.
ULONGLONG g_nextReclaim = 0;

void ReleaseRing(ThreadSlot& slot) {
    if (slot.ring) ::UnmapViewOfFile(slot.ring);
    slot.ring = nullptr;
    slot.toolProcessId = 0;
    slot.logCounter = 0;
}

// Maps the ring that the directory names; null with `error` (a Win32 code or kAttachNoRing)
// when it cannot be opened or is not a usable ring.
hook::RingHeader* MapRing(uint32_t toolProcessId, uint32_t logCounter, uint32_t& capacity,
                          uint32_t& error) {
    wchar_t name[hook::kNameChars];
    hook::RingName(name, toolProcessId, logCounter);
    error = hook::kAttachNoRing;
    HANDLE mapping = ::OpenFileMappingW(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, name);
    if (!mapping) {
        error = ::GetLastError();
        return nullptr;
    }
    void* view = ::MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0);
    if (!view) error = ::GetLastError();
    ::CloseHandle(mapping);
    if (!view) return nullptr;
    auto* header = static_cast<hook::RingHeader*>(view);
    MEMORY_BASIC_INFORMATION info{};
    const bool sized = ::VirtualQuery(view, &info, sizeof info) == sizeof info &&
                       info.RegionSize >= sizeof(hook::RingHeader);
    if (sized && hook::RingHeaderUsable(header)) {
        capacity = header->capacity;
        if (info.RegionSize >= hook::RingBytes(capacity)) return header;
    }
    ::UnmapViewOfFile(view);
    return nullptr;
}

// The calling thread's directory, mapped for reading and writing; null when there is none.
hook::ThreadDirectory* MapDirectory(uint32_t threadId) {
    wchar_t name[hook::kNameChars];
    hook::DirectoryName(name, threadId);
    HANDLE mapping = ::OpenFileMappingW(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, name);
    if (!mapping) return nullptr;
    void* view = ::MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0,
                                 sizeof(hook::ThreadDirectory));
    ::CloseHandle(mapping);
    return static_cast<hook::ThreadDirectory*>(view);
}

bool DirectoryValid(const hook::ThreadDirectory* directory) {
    return directory->magic == hook::kDirectoryMagic && directory->version == hook::kRingVersion;
}

// Looks at the thread's directory: follows a new log, lets go of an ended one, and says in the
// directory whether it has the ring.
void Refresh(ThreadSlot& slot, ULONGLONG now) {
    slot.nextCheck = now + kRecheckMs;
    hook::ThreadDirectory* directory = MapDirectory(slot.threadId);
    if (!directory) {
        ReleaseRing(slot);
        return;
    }
    const bool valid = DirectoryValid(directory);
    const uint32_t toolProcessId = directory->toolProcessId;
    const uint32_t logCounter = directory->logCounter;
    if (valid &&
        !(slot.ring && slot.toolProcessId == toolProcessId && slot.logCounter == logCounter)) {
        ReleaseRing(slot);
        uint32_t error = 0;
        slot.ring = MapRing(toolProcessId, logCounter, slot.capacity, error);
        if (slot.ring && !hook::RingLogging(slot.ring)) ReleaseRing(slot);
        if (slot.ring) {
            slot.toolProcessId = toolProcessId;
            slot.logCounter = logCounter;
            // A new log: whatever nesting the last one left (a return it never saw) is over.
            slot.depth = 0;
            __atomic_store_n(&directory->attached, 1u, __ATOMIC_RELEASE);
        } else if (error != 0) {
            __atomic_store_n(&directory->attachError, error, __ATOMIC_RELEASE);
        }
    }
    ::UnmapViewOfFile(directory);
    if (!valid) ReleaseRing(slot);
}

// Whether the thread `threadId` of this process is gone (its slot was never freed: the thread
// was ended by TerminateThread). Never waits.
bool ThreadGone(uint32_t threadId) {
    HANDLE thread = ::OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, threadId);
    if (!thread) return ::GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool gone = ::GetProcessIdOfThread(thread) != ::GetCurrentProcessId() ||
                      (::GetExitCodeThread(thread, &code) && code != STILL_ACTIVE);
    ::CloseHandle(thread);
    return gone;
}

// A slot taken back from a thread that is gone, for the calling thread `self`; null when none
// is. A slot of `self`'s own id is a gone thread's (the calling thread has none yet).
ThreadSlot* Reclaim(uint32_t self) {
    for (int i = 0; i < kSlotCount; ++i) {
        uint32_t owner = __atomic_load_n(&g_slots[i].threadId, __ATOMIC_ACQUIRE);
        if (owner == 0 || (owner != self && !ThreadGone(owner))) continue;
        if (!__atomic_compare_exchange_n(&g_slots[i].threadId, &owner, self, false,
                                         __ATOMIC_ACQ_REL, __ATOMIC_RELAXED))
            continue;
        ReleaseRing(g_slots[i]);
        ::TlsSetValue(g_tls, reinterpret_cast<void*>(static_cast<UINT_PTR>(i + 1)));
        return &g_slots[i];
    }
    return nullptr;
}

// No slot for the calling thread: says so in its directory, for the tool.
void SayNoSlot(uint32_t self) {
    hook::ThreadDirectory* directory = MapDirectory(self);
    if (!directory) return;
    if (DirectoryValid(directory) && __atomic_load_n(&directory->attached, __ATOMIC_ACQUIRE) == 0)
        __atomic_store_n(&directory->attachError, hook::kAttachNoSlot, __ATOMIC_RELEASE);
    ::UnmapViewOfFile(directory);
}

// The calling thread's slot, claimed on its first message; null when the table is full.
// `probe`: the tool's probe, which wants the directory looked at now.
ThreadSlot* CurrentSlot(bool probe) {
    if (g_tls == TLS_OUT_OF_INDEXES) return nullptr;
    const auto stored = reinterpret_cast<UINT_PTR>(::TlsGetValue(g_tls));
    ThreadSlot* slot = nullptr;
    if (stored != 0 && stored <= kSlotCount) {
        slot = &g_slots[stored - 1];
    } else {
        const uint32_t self = ::GetCurrentThreadId();
        for (int i = 0; i < kSlotCount && !slot; ++i) {
            uint32_t expected = 0;
            if (__atomic_compare_exchange_n(&g_slots[i].threadId, &expected, self, false,
                                            __ATOMIC_ACQ_REL, __ATOMIC_RELAXED)) {
                slot = &g_slots[i];
                ::TlsSetValue(g_tls, reinterpret_cast<void*>(static_cast<UINT_PTR>(i + 1)));
            }
        }
        if (!slot) {
            // Full: at most every 250 ms (over all threads), slots of gone threads are taken
            // back, and a thread that still has none says so.
            const ULONGLONG now = ::GetTickCount64();
            if (!probe && now < __atomic_load_n(&g_nextReclaim, __ATOMIC_RELAXED)) return nullptr;
            __atomic_store_n(&g_nextReclaim, now + kRecheckMs, __ATOMIC_RELAXED);
            slot = Reclaim(self);
            if (!slot) {
                SayNoSlot(self);
                return nullptr;
            }
        }
        slot->depth = 0;
        slot->nextCheck = 0;
    }
    const ULONGLONG now = ::GetTickCount64();
    // A log that has stopped is let go at once: a new one may already be waiting.
    if (slot->ring && !hook::RingLogging(slot->ring)) {
        ReleaseRing(*slot);
        slot->nextCheck = now;
    }
    if (probe || now >= slot->nextCheck) Refresh(*slot, now);
    return slot;
}

void FreeSlot(int index) {
    ThreadSlot& slot = g_slots[index];
    ReleaseRing(slot);
    __atomic_store_n(&slot.threadId, 0, __ATOMIC_RELEASE);
}

bool IsTarget(const hook::RingHeader* ring, HWND hwnd) {
    const auto target = reinterpret_cast<HWND>(static_cast<UINT_PTR>(ring->targetHwnd));
    if (hwnd == target) return true;
    return (ring->flags & hook::kFlagChildren) != 0 && hwnd && ::IsChild(target, hwnd);
}

// How many of the `want` bytes at `p` can be read without a fault: the message's pointers come
// from whoever sent it, and a fault inside another program's thread must never happen.
size_t ReadableBytes(const void* p, size_t want) {
    constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY |
                                PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    auto address = reinterpret_cast<UINT_PTR>(p);
    size_t readable = 0;
    for (int region = 0; region < 2 && readable < want; ++region) {
        MEMORY_BASIC_INFORMATION info{};
        if (::VirtualQuery(reinterpret_cast<const void*>(address + readable), &info, sizeof info) !=
                sizeof info ||
            info.State != MEM_COMMIT || (info.Protect & kReadable) == 0 ||
            (info.Protect & (PAGE_GUARD | PAGE_NOACCESS)) != 0)
            break;
        readable = reinterpret_cast<UINT_PTR>(info.BaseAddress) + info.RegionSize - address;
    }
    return readable < want ? readable : want;
}

template <typename T>
const T* Readable(const void* p) {
    return ReadableBytes(p, sizeof(T)) == sizeof(T) ? static_cast<const T*>(p) : nullptr;
}

// Copies a text of at most `limit` characters (stops at a NUL) and terminates it; returns the
// characters copied, and sets `cut` when the text went on.
uint32_t CopyText(uint16_t* out, const wchar_t* text, uint32_t limit, uint32_t room, bool& cut) {
    uint32_t n = 0;
    if (text) {
        // Never past what can be read (one character more tells whether the text goes on).
        const size_t readable = ReadableBytes(text, (room + 1) * sizeof(wchar_t)) / sizeof(wchar_t);
        if (limit > readable) limit = static_cast<uint32_t>(readable);
        while (n < limit && n + 1 < room && text[n] != 0) {
            out[n] = static_cast<uint16_t>(text[n]);
            ++n;
        }
        if (n + 1 >= room && n < limit && text[n] != 0) cut = true;
    }
    out[n] = 0;
    return n;
}

void SetText(hook::RingRecord& r, const wchar_t* text, uint32_t limit) {
    bool cut = false;
    const uint32_t n = CopyText(r.payload.chars, text, limit, hook::kPayloadChars, cut);
    r.payloadKind = hook::kPayloadText;
    r.payloadLength = static_cast<uint16_t>((n + 1) * 2);
    if (cut) r.flags |= hook::kRecordPayloadCut;
}

void SetValues(hook::RingRecord& r, uint8_t kind, const int64_t* values, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) r.payload.values[i] = values[i];
    r.payloadKind = kind;
    r.payloadLength = static_cast<uint16_t>(count * 8);
}

bool HasClass(HWND hwnd, const wchar_t* expected) {
    wchar_t name[16];
    const UINT n = ::RealGetWindowClassW(hwnd, name, 16);
    if (n == 0 || n >= 16) return false;
    for (UINT i = 0; i < n; ++i) {
        if ((name[i] | 0x20) != (expected[i] | 0x20) || expected[i] == 0) return false;
    }
    return expected[n] == 0;
}

// The item that LB_GETTEXT or CB_GETLBTEXT answered into `buffer`: its text, or for an owner-drawn
// list without strings its item data (a pointer-sized value, not text).
void SetItem(hook::RingRecord& r, HWND hwnd, const void* buffer, LRESULT result, LONG hasStrings,
             LONG ownerDrawn) {
    const LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
    if ((style & hasStrings) != 0 || (style & ownerDrawn) == 0) {
        SetText(r, static_cast<const wchar_t*>(buffer), static_cast<uint32_t>(result));
        return;
    }
    const auto* data = Readable<ULONG_PTR>(buffer);
    if (!data) return;
    const int64_t value = static_cast<int64_t>(*data);
    SetValues(r, hook::kPayloadItemData, &value, 1);
}

// What the message's pointers refer to, copied while they are valid: before the window
// procedure for what the sender passes, after it for what the procedure answered.
void CopyPayload(hook::RingRecord& r, HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT result,
                 bool returned) {
    if (lParam == 0) return;
    const auto* p = reinterpret_cast<const void*>(lParam);
    switch (r.message) {
        case WM_SETTEXT:
            if (!returned) SetText(r, static_cast<const wchar_t*>(p), 0xFFFFFFFF);
            break;
        case WM_GETTEXT:
            if (returned && wParam > 0 && result >= 0) {
                const uint64_t limit = static_cast<uint64_t>(result) < wParam ? result : wParam - 1;
                SetText(r, static_cast<const wchar_t*>(p), static_cast<uint32_t>(limit));
            }
            break;
        case LB_GETTEXT:
            if (returned && result >= 0 &&
                (HasClass(hwnd, L"ListBox") || HasClass(hwnd, L"ComboLBox")))
                SetItem(r, hwnd, p, result, LBS_HASSTRINGS,
                        LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
            break;
        case CB_GETLBTEXT:
            if (returned && result >= 0 && HasClass(hwnd, L"ComboBox"))
                SetItem(r, hwnd, p, result, CBS_HASSTRINGS,
                        CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE);
            break;
        case WM_NCCREATE:
        case WM_CREATE:
            if (!returned) {
                const auto* cs = Readable<CREATESTRUCTW>(p);
                if (!cs) break;
                bool cut = false;
                const wchar_t* name = IS_INTRESOURCE(cs->lpszName) ? nullptr : cs->lpszName;
                const uint32_t room = hook::kPayloadChars - kClassChars;
                uint32_t n = CopyText(r.payload.chars, name, 0xFFFFFFFF, room, cut) + 1;
                uint16_t* cls = r.payload.chars + n;
                if (IS_INTRESOURCE(cs->lpszClass)) {
                    wchar_t atom[8] = {L'#'};
                    hook::AppendDecimal(atom + 1,
                                        LOWORD(reinterpret_cast<UINT_PTR>(cs->lpszClass)));
                    n += CopyText(cls, atom, 8, kClassChars, cut) + 1;
                } else {
                    n += CopyText(cls, cs->lpszClass, 0xFFFFFFFF, kClassChars, cut) + 1;
                }
                r.payloadKind = hook::kPayloadCreateStruct;
                r.payloadLength = static_cast<uint16_t>(n * 2);
                if (cut) r.flags |= hook::kRecordPayloadCut;
            }
            break;
        case WM_WINDOWPOSCHANGING:
        case WM_WINDOWPOSCHANGED: {
            const auto* wp = Readable<WINDOWPOS>(p);
            if (!wp) break;
            const int64_t v[7] = {
                static_cast<int64_t>(reinterpret_cast<UINT_PTR>(wp->hwnd)),
                static_cast<int64_t>(reinterpret_cast<UINT_PTR>(wp->hwndInsertAfter)),
                wp->x,
                wp->y,
                wp->cx,
                wp->cy,
                wp->flags};
            SetValues(r, hook::kPayloadWindowPos, v, 7);
            break;
        }
        case WM_STYLECHANGING:
        case WM_STYLECHANGED: {
            const auto* ss = Readable<STYLESTRUCT>(p);
            if (!ss) break;
            const int64_t v[2] = {ss->styleOld, ss->styleNew};
            SetValues(r, hook::kPayloadStyleStruct, v, 2);
            break;
        }
        case WM_NOTIFY:
            if (!returned) {
                const auto* nm = Readable<NMHDR>(p);
                if (!nm) break;
                const int64_t v[3] = {
                    static_cast<int64_t>(reinterpret_cast<UINT_PTR>(nm->hwndFrom)),
                    static_cast<int64_t>(nm->idFrom), static_cast<int64_t>(nm->code)};
                SetValues(r, hook::kPayloadNotifyHeader, v, 3);
            }
            break;
        case WM_SIZING:
        case WM_MOVING: {
            const auto* rc = Readable<RECT>(p);
            if (!rc) break;
            const int64_t v[4] = {rc->left, rc->top, rc->right, rc->bottom};
            SetValues(r, hook::kPayloadRect, v, 4);
            break;
        }
        case WM_GETMINMAXINFO: {
            const auto* mm = Readable<MINMAXINFO>(p);
            if (!mm) break;
            const int64_t v[10] = {mm->ptReserved.x,     mm->ptReserved.y,     mm->ptMaxSize.x,
                                   mm->ptMaxSize.y,      mm->ptMaxPosition.x,  mm->ptMaxPosition.y,
                                   mm->ptMinTrackSize.x, mm->ptMinTrackSize.y, mm->ptMaxTrackSize.x,
                                   mm->ptMaxTrackSize.y};
            SetValues(r, hook::kPayloadMinMaxInfo, v, 10);
            break;
        }
        default:
            break;
    }
}

void Log(ThreadSlot& slot, uint8_t kind, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
         LRESULT result, uint32_t depth) {
    hook::RingHeader* ring = slot.ring;
    if (!ring || !hook::RingLogging(ring) || hook::MessageHidden(ring, message) ||
        !IsTarget(ring, hwnd))
        return;
    uint64_t index = 0;
    hook::RingRecord* r = hook::ClaimRecord(ring, slot.capacity, index);
    if (!r) return;
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    r->time = now.QuadPart;
    r->hwnd = reinterpret_cast<UINT_PTR>(hwnd);
    r->wParam = wParam;
    r->lParam = static_cast<uint64_t>(lParam);
    r->result = kind == hook::kKindReturned ? result : 0;
    r->message = message;
    r->threadId = slot.threadId;
    r->depth = static_cast<uint16_t>(depth > 0xFFFF ? 0xFFFF : depth);
    r->kind = kind;
    r->payloadKind = hook::kPayloadNone;
    r->payloadLength = 0;
    r->flags = 0;
    if (kind != hook::kKindPosted)
        CopyPayload(*r, hwnd, wParam, lParam, result, kind == hook::kKindReturned);
    hook::PublishRecord(r, index);
}

// The tool's probe (see ring_format.h): it runs the hooks (the slot, the ring, the stamp) but
// is no message of the target's.
bool IsProbe(UINT message, WPARAM wParam) {
    return message == WM_NULL && wParam == hook::kAttachProbe;
}

}  // namespace
}  // namespace hook

using namespace hook;

extern "C" {

__declspec(dllexport) LRESULT CALLBACK KelvoCallWndProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && lParam) {
        const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
        const bool probe = IsProbe(cwp->message, cwp->wParam);
        ThreadSlot* slot = CurrentSlot(probe);
        if (slot && !probe) {
            // wParam: non-zero when the current thread sent the message.
            Log(*slot, wParam ? hook::kKindSent : hook::kKindSentOtherThread, cwp->hwnd,
                cwp->message, cwp->wParam, cwp->lParam, 0, slot->depth);
            ++slot->depth;
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

__declspec(dllexport) LRESULT CALLBACK KelvoCallWndProcRet(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && lParam) {
        const auto* cwp = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        ThreadSlot* slot = IsProbe(cwp->message, cwp->wParam) ? nullptr : CurrentSlot(false);
        if (slot) {
            // A hook installed while a message was inside its procedure sees only its return.
            if (slot->depth > 0) --slot->depth;
            Log(*slot, hook::kKindReturned, cwp->hwnd, cwp->message, cwp->wParam, cwp->lParam,
                cwp->lResult, slot->depth);
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

__declspec(dllexport) LRESULT CALLBACK KelvoGetMsgProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == PM_REMOVE && lParam) {
        if (ThreadSlot* slot = CurrentSlot(false)) {
            const auto* msg = reinterpret_cast<const MSG*>(lParam);
            if (msg->hwnd)
                Log(*slot, hook::kKindPosted, msg->hwnd, msg->message, msg->wParam, msg->lParam, 0,
                    slot->depth);
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The entry point (no runtime): the TLS index on load, a thread's slot when it ends, every view
// when the library is unloaded while the process goes on.
BOOL WINAPI KelvoHookMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    switch (reason) {
        case DLL_PROCESS_ATTACH:
            g_tls = ::TlsAlloc();
            break;
        case DLL_THREAD_DETACH:
            if (g_tls != TLS_OUT_OF_INDEXES) {
                const auto stored = reinterpret_cast<UINT_PTR>(::TlsGetValue(g_tls));
                if (stored != 0 && stored <= kSlotCount) FreeSlot(static_cast<int>(stored - 1));
            }
            break;
        case DLL_PROCESS_DETACH:
            if (reserved) break;  // the process ends: the system reclaims everything
            for (int i = 0; i < kSlotCount; ++i) {
                if (__atomic_load_n(&g_slots[i].threadId, __ATOMIC_ACQUIRE) != 0) FreeSlot(i);
            }
            if (g_tls != TLS_OUT_OF_INDEXES) ::TlsFree(g_tls);
            break;
        default:
            break;
    }
    return TRUE;
}

// The compiler may turn loops into calls of these; there is no C runtime to provide them.
void* memset(void* dest, int value, size_t count) {
    auto* d = static_cast<volatile unsigned char*>(dest);
    while (count--) *d++ = static_cast<unsigned char>(value);
    return dest;
}

void* memcpy(void* dest, const void* src, size_t count) {
    auto* d = static_cast<volatile unsigned char*>(dest);
    const auto* s = static_cast<const unsigned char*>(src);
    while (count--) *d++ = *s++;
    return dest;
}

}  // extern "C"
