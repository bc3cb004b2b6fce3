#include "capture/messages/message_session.h"

#include <algorithm>

#include "common/text.h"

namespace capture {
namespace {

constexpr ULONGLONG kScanMs = 250;
constexpr int kHookTypes[3] = {WH_CALLWNDPROC, WH_CALLWNDPROCRET, WH_GETMESSAGE};
constexpr const char* kProcNames[3] = {"KelvoCallWndProc", "KelvoCallWndProcRet",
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
    // The directory that leads the library in that thread to this log's ring.
    wchar_t name[hook::kNameChars];
    hook::DirectoryName(name, threadId);
    thread->directory.reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                 sizeof(hook::ThreadDirectory), name));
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
    directory->logCounter = ring_.LogCounter();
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
    threads_.push_back(std::move(thread));
    return true;
}

bool MessageSession::Start(const MessageLogOptions& options) {
    Stop();
    error_.clear();
    warnings_.clear();
    threads_.clear();
    refusedProcesses_.clear();
    checkedProcesses_.clear();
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
    error_ = CheckProcess(options.hwnd, processId);
    if (!error_.empty()) return false;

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

    if (const DWORD error =
            ring_.Create(options.capacity, options.hwnd, options.children, options.hidden)) {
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
        if (!HookThreadOf(hwnd, message) && !message.empty() && message != kLogWindowGone) {
            warnings_.push_back(
                common::FormatW(L"ウィンドウ %08X: ",
                                static_cast<unsigned>(reinterpret_cast<UINT_PTR>(hwnd))) +
                message);
        }
    }
}

LogState MessageSession::Drain(std::vector<MessageEvent>& out, size_t limit) {
    if (state_ == LogState::Logging) {
        if (!::IsWindow(options_.hwnd)) {
            Unhook();
            state_ = LogState::TargetGone;
        } else if (options_.children && ::GetTickCount64() - lastScan_ >= kScanMs) {
            ScanDescendants();
            lastScan_ = ::GetTickCount64();
        }
    }
    ring_.Drain(out, limit);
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
