#include "capture/messages/message_session.h"

#include <algorithm>

#include "common/errors.h"
#include "common/text.h"

namespace capture {
namespace {

constexpr ULONGLONG kScanMs = 250;
// Set in this order, removed in the reverse one: the return hook is there before the call hook
// comes and after it goes, so every sent message the call hook counts in is counted out.
constexpr int kHookTypes[3] = {WH_CALLWNDPROCRET, WH_CALLWNDPROC, WH_GETMESSAGE};
constexpr const char* kProcNames[3] = {"KelvoCallWndProcRet", "KelvoCallWndProc",
                                       "KelvoGetMsgProc"};

std::wstring LibraryBesideExecutable() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return L"KelvoHook.dll";
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of(L"\\/");
    return path.substr(0, slash == std::wstring::npos ? 0 : slash + 1) + L"KelvoHook.dll";
}

std::wstring WithCode(const wchar_t* what, DWORD code) {
    return common::FormatW(L"%ls (エラー %lu)", what, static_cast<unsigned long>(code));
}

std::wstring WindowPrefix(HWND hwnd) {
    return common::FormatW(L"ウィンドウ %08X: ",
                           static_cast<unsigned>(reinterpret_cast<UINT_PTR>(hwnd)));
}

bool SameSid(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
    return !a.empty() && !b.empty() &&
           ::EqualSid(const_cast<BYTE*>(a.data()), const_cast<BYTE*>(b.data()));
}

// Why the library cannot work in a process of `target`'s token under a tool of `tool`'s, empty
// when the tokens show nothing against it.
std::wstring TokenRefusal(const TokenFacts& tool, const TokenFacts& target) {
    // Its named objects live in a namespace of its own: it never finds the tool's.
    if (target.appContainer) return L"フックを取り付けられません (AppContainer のプロセスです)";
    // The system refuses hooks and messages from below.
    if (target.integrity > tool.integrity || (target.elevated && !tool.elevated))
        return kLogAccessDenied;
    return {};
}

// What the library wrote into the directory of a thread that did not attach.
std::wstring AttachFailure(uint32_t error) {
    switch (error) {
        case 0:
            return kLogNotAttached;
        case ERROR_ACCESS_DENIED:
            return kLogRingDenied;
        case hook::kAttachNoSlot:
            return kLogNoThreadSlot;
        case hook::kAttachNoRing:
            return std::wstring(kLogNotAttached) + L" (共有メモリが壊れています)";
        default:
            return WithCode((std::wstring(kLogNotAttached) + L": 共有メモリを開けません").c_str(),
                            error);
    }
}

// The probe's answer, in the caller's message loop; `data` holds a reference to the flag.
void CALLBACK OnProbeAnswered(HWND, UINT, ULONG_PTR data, LRESULT) {
    auto* answered = reinterpret_cast<std::shared_ptr<std::atomic<bool>>*>(data);
    answered->get()->store(true);
    delete answered;
}

}  // namespace

MessageSession::~MessageSession() {
    Stop();
}

std::wstring MessageSession::CheckProcess(HWND hwnd, DWORD processId) {
    if (processId == ::GetCurrentProcessId()) return kLogOwnProcess;
    common::UniqueProcess process(
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED) return kLogAccessDenied;
        if (!::IsWindow(hwnd)) return kLogWindowGone;
        return WithCode(L"プロセスを開けません", error);
    }
    BOOL wow64 = FALSE;
    if (::IsWow64Process(process.get(), &wow64) && wow64) return kLogOtherBitness;
    TokenFacts facts;
    if (const DWORD error = ReadTokenFacts(process.get(), facts)) {
        if (error == ERROR_ACCESS_DENIED) return kLogAccessDenied;
        return WithCode(L"プロセスのトークンを読めません", error);
    }
    std::wstring refusal = TokenRefusal(tool_, facts);
    if (!refusal.empty()) return refusal;
    if (target_.user.empty()) {
        target_ = std::move(facts);
        return {};
    }
    // Another process inside the target: the shared memory is made for the target's tokens.
    if (!SameSid(facts.user, tool_.user) && !SameSid(facts.user, target_.user))
        return std::wstring(kLogNotAttached) + L" (別のユーザーのプロセスです)";
    if (facts.integrity < std::min(tool_.integrity, target_.integrity))
        return std::wstring(kLogNotAttached) + L" (整合性レベルの低いプロセスです)";
    return {};
}

bool MessageSession::HookThreadOf(HWND hwnd, std::wstring& message) {
    DWORD processId = 0;
    const DWORD threadId = ::GetWindowThreadProcessId(hwnd, &processId);
    if (threadId == 0) {
        message = kLogWindowGone;
        return false;
    }
    for (const auto& thread : threads_) {
        if (thread->threadId == threadId) return true;
    }
    if (std::find(refusedProcesses_.begin(), refusedProcesses_.end(), processId) !=
        refusedProcesses_.end())
        return false;
    if (std::find(checkedProcesses_.begin(), checkedProcesses_.end(), processId) ==
        checkedProcesses_.end()) {
        message = CheckProcess(hwnd, processId);
        if (!message.empty()) {
            refusedProcesses_.push_back(processId);
            return false;
        }
        checkedProcesses_.push_back(processId);
    }

    auto thread = std::make_unique<HookedThread>();
    thread->threadId = threadId;
    thread->hwnd = hwnd;
    // The directory that leads the library in that thread to this log's ring.
    wchar_t name[hook::kNameChars];
    hook::DirectoryName(name, threadId);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, security_.data(), FALSE};
    thread->directory.reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE,
                                                 0, sizeof(hook::ThreadDirectory), name));
    if (!thread->directory) {
        message = WithCode(L"共有メモリを作成できません", ::GetLastError());
        return false;
    }
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        message = L"このウィンドウのスレッドは別のメッセージログが記録しています";
        return false;
    }
    thread->directoryView.reset(::MapViewOfFile(thread->directory.get(), FILE_MAP_WRITE, 0, 0, 0));
    if (!thread->directoryView) {
        message = WithCode(L"共有メモリを作成できません", ::GetLastError());
        return false;
    }
    auto* directory = static_cast<hook::ThreadDirectory*>(thread->directoryView.get());
    directory->version = hook::kRingVersion;
    directory->toolProcessId = ::GetCurrentProcessId();
    directory->logCounter =
        options_.directoryLogCounter ? options_.directoryLogCounter : ring_.LogCounter();
    __atomic_store_n(&directory->magic, hook::kDirectoryMagic, __ATOMIC_RELEASE);

    for (int i = 0; i < 3; ++i) {
        thread->hooks[i].reset(
            ::SetWindowsHookExW(kHookTypes[i], procs_[i], library_.get(), threadId));
        if (!thread->hooks[i]) {
            const DWORD error = ::GetLastError();
            message = error == ERROR_ACCESS_DENIED ? std::wstring(kLogAccessDenied)
                                                   : WithCode(L"フックを設定できません", error);
            return false;  // the hooks set so far go with `thread`
        }
    }
    // The probe: the thread runs its hooks for it (the library takes no record of it), and the
    // answer comes once it has. Without an answer the hook is given time, not a verdict.
    thread->hookedAt = ::GetTickCount64();
    auto answered = std::make_shared<std::atomic<bool>>(false);
    auto* holder = new std::shared_ptr<std::atomic<bool>>(answered);
    if (::SendMessageCallbackW(hwnd, WM_NULL, hook::kAttachProbe, 0, OnProbeAnswered,
                               reinterpret_cast<ULONG_PTR>(holder))) {
        thread->probeAnswered = std::move(answered);
    } else {
        delete holder;
    }
    threads_.push_back(std::move(thread));
    return true;
}

bool MessageSession::CheckAttached() {
    const ULONGLONG now = ::GetTickCount64();
    for (const auto& thread : threads_) {
        if (thread->judged) continue;
        auto* directory = static_cast<hook::ThreadDirectory*>(thread->directoryView.get());
        if (__atomic_load_n(&directory->attached, __ATOMIC_ACQUIRE) != 0) {
            thread->attached = thread->judged = true;
            continue;
        }
        const bool answered = thread->probeAnswered ? thread->probeAnswered->load()
                                                    : now - thread->hookedAt >= kAttachMs;
        if (!answered) continue;
        thread->judged = true;
        const std::wstring why =
            AttachFailure(__atomic_load_n(&directory->attachError, __ATOMIC_ACQUIRE));
        if (thread == threads_.front()) {
            error_ = why;
            return false;
        }
        warnings_.push_back(WindowPrefix(thread->hwnd) + why);
    }
    return true;
}

size_t MessageSession::AttachedThreadCount() const noexcept {
    size_t count = 0;
    for (const auto& thread : threads_) count += thread->attached ? 1 : 0;
    return count;
}

bool MessageSession::Start(const MessageLogOptions& options) {
    Stop();
    error_.clear();
    warnings_.clear();
    threads_.clear();
    refusedProcesses_.clear();
    checkedProcesses_.clear();
    target_ = TokenFacts{};
    options_ = options;
    if (!options.hwnd || !::IsWindow(options.hwnd)) {
        error_ = kLogWindowGone;
        return false;
    }
    DWORD processId = 0;
    if (::GetWindowThreadProcessId(options.hwnd, &processId) == 0) {
        error_ = kLogWindowGone;
        return false;
    }
    if (const DWORD error = ReadTokenFacts(::GetCurrentProcess(), tool_)) {
        error_ = WithCode(L"このプログラムのトークンを読めません", error);
        return false;
    }
    error_ = CheckProcess(options.hwnd, processId);
    if (!error_.empty()) return false;
    checkedProcesses_.push_back(processId);
    try {
        security_ = BuildMappingSecurity(tool_, target_);
    } catch (...) {
        error_ = common::CurrentExceptionMessage();
        return false;
    }

    const std::wstring library =
        options.library.empty() ? LibraryBesideExecutable() : options.library;
    if (!library_) {
        library_.reset(::LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
        if (!library_) {
            error_ = WithCode((L"フックのライブラリを読み込めません: " + library).c_str(),
                              ::GetLastError());
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            procs_[i] = reinterpret_cast<HOOKPROC>(::GetProcAddress(library_.get(), kProcNames[i]));
            if (!procs_[i]) {
                error_ = L"フックのライブラリが違います: " + library;
                library_.reset();
                return false;
            }
        }
    }

    if (const DWORD error = ring_.Create(options.capacity, options.hwnd, options.children,
                                         options.hidden, security_.data())) {
        error_ = WithCode(L"共有メモリを作成できません", error);
        return false;
    }
    state_ = LogState::Logging;
    if (!HookThreadOf(options.hwnd, error_)) {
        if (error_.empty()) error_ = kLogWindowGone;
        Stop();
        return false;
    }
    if (options.children) ScanDescendants();
    lastScan_ = ::GetTickCount64();
    return true;
}

void MessageSession::ScanDescendants() {
    std::vector<HWND> windows;
    ::EnumChildWindows(
        options_.hwnd,
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* list = reinterpret_cast<std::vector<HWND>*>(param);
            // Bounded: a window with a million descendants still ends the scan.
            if (list->size() >= 100000) return FALSE;
            list->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    for (HWND hwnd : windows) {
        std::wstring message;
        if (!HookThreadOf(hwnd, message) && !message.empty() && message != kLogWindowGone)
            warnings_.push_back(WindowPrefix(hwnd) + message);
    }
}

LogState MessageSession::Drain(std::vector<MessageEvent>& out, size_t limit) {
    if (state_ == LogState::Logging) {
        if (!::IsWindow(options_.hwnd)) {
            Unhook();
            state_ = LogState::TargetGone;
        } else if (!CheckAttached()) {
            Unhook();
            state_ = LogState::NotAttached;
        } else if (options_.children && ::GetTickCount64() - lastScan_ >= kScanMs) {
            ScanDescendants();
            lastScan_ = ::GetTickCount64();
        }
    }
    ring_.Drain(out, limit, state_ != LogState::Logging);
    return state_;
}

std::vector<std::wstring> MessageSession::TakeWarnings() {
    return std::exchange(warnings_, {});
}

void MessageSession::Unhook() noexcept {
    ring_.Stop();
    threads_.clear();  // unhooks, and closes the directories
}

void MessageSession::Stop() noexcept {
    if (state_ == LogState::Stopped) return;
    // What was published before the stop can still be drained; writers write nothing after it.
    Unhook();
    state_ = LogState::Stopped;
}

}  // namespace capture
