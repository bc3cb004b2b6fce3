#include "capture/properties/process_reader.h"

#include <psapi.h>

#include <atomic>
#include <map>
#include <mutex>

#include "capture/properties/property_list.h"
#include "common/text.h"
#include "winsys/system_library.h"

namespace capture {
namespace {

common::UniqueProcess OpenWithFallback(DWORD processId, bool& canReadMemory, DWORD& error) {
    // Limited query (Vista and later) with memory reading for the module list; without memory
    // reading for the rest; then the full query right that older systems ask for.
    const DWORD attempts[] = {PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ,
                              PROCESS_QUERY_LIMITED_INFORMATION,
                              PROCESS_QUERY_INFORMATION | PROCESS_VM_READ};
    for (DWORD access : attempts) {
        common::UniqueProcess process(::OpenProcess(access, FALSE, processId));
        if (process) {
            canReadMemory = (access & PROCESS_VM_READ) != 0;
            return process;
        }
        if (error == 0) error = ::GetLastError();
    }
    return common::UniqueProcess();
}

std::wstring FileName(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::wstring HexAddress(uint64_t value) {
    return common::FormatW(L"0x%08llX", static_cast<unsigned long long>(value));
}

ProcessReader::ProcessReader(DWORD processId) {
    if (processId == 0) {
        openError_ = ERROR_INVALID_PARAMETER;
        return;
    }
    process_ = OpenWithFallback(processId, canReadMemory_, openError_);
}

std::wstring ProcessReader::Failure(DWORD error) const {
    return FailureText(error, nullptr);
}

std::wstring ProcessReader::ImagePath() {
    if (!process_) return Failure(openError_);
    std::wstring buffer(32768, L'\0');
    DWORD size = static_cast<DWORD>(buffer.size());
    if (!::QueryFullProcessImageNameW(process_.get(), 0, buffer.data(), &size))
        return Failure(::GetLastError());
    buffer.resize(std::min<size_t>(size, buffer.size()));
    return buffer;
}

int32_t ReadProcessBitness(HANDLE process, USHORT& wowMachine, DWORD& error) {
    wowMachine = 0;
    using IsWow64Process2Fn = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
    static const winsys::SystemFunction<IsWow64Process2Fn> isWow64Process2(L"kernel32.dll",
                                                                           "IsWow64Process2");
    if (isWow64Process2) {
        USHORT processMachine = 0, nativeMachine = 0;
        if (!isWow64Process2(process, &processMachine, &nativeMachine)) {
            error = ::GetLastError();
            return 0;
        }
        wowMachine = processMachine;
        return processMachine == IMAGE_FILE_MACHINE_UNKNOWN ? 64 : 32;
    }
    BOOL wow64 = FALSE;
    if (!::IsWow64Process(process, &wow64)) {
        error = ::GetLastError();
        return 0;
    }
    return wow64 ? 32 : 64;
}

std::optional<bool> ReadProcessElevation(HANDLE process, DWORD& error) {
    common::UniqueKernelHandle token;
    if (!::OpenProcessToken(process, TOKEN_QUERY, token.put())) {
        error = ::GetLastError();
        return std::nullopt;
    }
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!::GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size)) {
        error = ::GetLastError();
        return std::nullopt;
    }
    return elevation.TokenIsElevated != 0;
}

std::wstring ProcessReader::Bitness() {
    if (!process_) return Failure(openError_);
    USHORT wowMachine = 0;
    DWORD error = 0;
    const int32_t bits = ReadProcessBitness(process_.get(), wowMachine, error);
    if (bits == 0) return Failure(error);
    if (bits == 64) return L"64 ビット";
    if (wowMachine != 0) return common::FormatW(L"32 ビット (WOW64, 0x%04X)", wowMachine);
    return L"32 ビット (WOW64)";
}

std::wstring ProcessReader::IntegrityLevel() {
    if (!process_) return Failure(openError_);
    common::UniqueKernelHandle token;
    if (!::OpenProcessToken(process_.get(), TOKEN_QUERY, token.put()))
        return Failure(::GetLastError());
    DWORD needed = 0;
    ::GetTokenInformation(token.get(), TokenIntegrityLevel, nullptr, 0, &needed);
    if (needed == 0 || needed > 4096) return Failure(::GetLastError());
    std::vector<BYTE> buffer(needed);
    if (!::GetTokenInformation(token.get(), TokenIntegrityLevel, buffer.data(), needed, &needed))
        return Failure(::GetLastError());
    const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
    PSID sid = label->Label.Sid;
    if (!sid || !::IsValidSid(sid) || *::GetSidSubAuthorityCount(sid) == 0)
        return Failure(ERROR_INVALID_SID);
    const DWORD rid = *::GetSidSubAuthority(sid, *::GetSidSubAuthorityCount(sid) - 1u);
    const wchar_t* name = L"?";
    if (rid >= 0x5000)
        name = L"Protected";
    else if (rid >= 0x4000)
        name = L"System";
    else if (rid >= 0x3000)
        name = L"High";
    else if (rid >= 0x2100)
        name = L"Medium Plus";
    else if (rid >= 0x2000)
        name = L"Medium";
    else if (rid >= 0x1000)
        name = L"Low";
    else
        name = L"Untrusted";
    return common::FormatW(L"%ls (0x%04lX)", name, static_cast<unsigned long>(rid));
}

std::wstring ProcessReader::Elevated() {
    if (!process_) return Failure(openError_);
    DWORD error = 0;
    const std::optional<bool> elevated = ReadProcessElevation(process_.get(), error);
    if (!elevated) return Failure(error);
    return common::BoolToText(*elevated);
}

namespace {

// The module lists read before, by process (its ID and creation time, so that a new process
// with a reused ID is not taken for the old one). Listing another process's modules costs a
// read of its memory per module. An address outside every listed module lists them afresh (a
// module may have been loaded since), but an address that a listing missed lately is taken as
// outside every module without a new listing: procedures in generated code (thunks) are always
// outside, and the properties are read up to ten times a second.

struct ModuleList {
    uint64_t created = 0;
    std::vector<ProcessModule> modules;
    std::map<uint64_t, ULONGLONG> misses;  // address -> when a listing missed it
};

struct ModuleCache {
    std::mutex lock;
    std::map<DWORD, ModuleList> lists;
};

ModuleCache& Cache() {
    static ModuleCache cache;
    return cache;
}

std::atomic<uint64_t> g_listings{0};

uint64_t CreationTime(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!::GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    return (static_cast<uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

const ProcessModule* ModuleHolding(const std::vector<ProcessModule>& modules, uint64_t address) {
    for (const ProcessModule& module : modules) {
        if (address >= module.base && address - module.base < module.size) return &module;
    }
    return nullptr;
}

// The misses of this process's listings under the cache's lock; null when its list is not cached.
template <typename Work>
void WithMisses(HANDLE process, Work work) {
    const DWORD processId = ::GetProcessId(process);
    const uint64_t created = CreationTime(process);
    ModuleCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    const auto found = cache.lists.find(processId);
    const bool cached =
        found != cache.lists.end() && found->second.created == created && created != 0;
    work(cached ? &found->second.misses : nullptr);
}

}  // namespace

uint64_t ModuleListings() noexcept {
    return g_listings.load(std::memory_order_relaxed);
}

DWORD ProcessReader::LoadModules(bool fresh) {
    if (!process_) return openError_;
    if (!canReadMemory_) return ERROR_ACCESS_DENIED;
    const DWORD processId = ::GetProcessId(process_.get());
    const uint64_t created = CreationTime(process_.get());
    ModuleCache& cache = Cache();
    listed_ = false;
    if (!fresh) {
        std::lock_guard<std::mutex> guard(cache.lock);
        const auto found = cache.lists.find(processId);
        if (found != cache.lists.end() && found->second.created == created && created != 0) {
            modules_ = found->second.modules;
            return 0;
        }
    }
    listed_ = true;
    g_listings.fetch_add(1, std::memory_order_relaxed);
    std::vector<HMODULE> handles(256);
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD needed = 0;
        const DWORD bytes = static_cast<DWORD>(handles.size() * sizeof(HMODULE));
        if (!::EnumProcessModulesEx(process_.get(), handles.data(), bytes, &needed,
                                    LIST_MODULES_ALL))
            return ::GetLastError();
        if (needed <= bytes) {
            handles.resize(needed / sizeof(HMODULE));
            break;
        }
        handles.resize(needed / sizeof(HMODULE) + 16);
    }
    modules_.clear();
    for (HMODULE handle : handles) {
        MODULEINFO info{};
        if (!::GetModuleInformation(process_.get(), handle, &info, sizeof info)) continue;
        wchar_t path[MAX_PATH * 4] = {};
        const DWORD len = ::GetModuleFileNameExW(process_.get(), handle, path, MAX_PATH * 4 - 1);
        modules_.push_back({reinterpret_cast<uint64_t>(info.lpBaseOfDll), info.SizeOfImage,
                            std::wstring(path, std::min<DWORD>(len, MAX_PATH * 4 - 1))});
    }
    std::lock_guard<std::mutex> guard(cache.lock);
    if (cache.lists.size() > 64) cache.lists.clear();
    ModuleList& list = cache.lists[processId];
    if (list.created != created) list.misses.clear();
    list.created = created;
    list.modules = modules_;
    return 0;
}

bool ProcessReader::MissedLately(uint64_t address) {
    bool missed = false;
    WithMisses(process_.get(), [&](std::map<uint64_t, ULONGLONG>* misses) {
        if (!misses) return;
        const auto miss = misses->find(address);
        missed = miss != misses->end() && ::GetTickCount64() - miss->second < kModuleMissHoldMs;
    });
    return missed;
}

void ProcessReader::NoteMiss(uint64_t address) {
    WithMisses(process_.get(), [&](std::map<uint64_t, ULONGLONG>* misses) {
        if (!misses) return;
        if (misses->size() >= 256) misses->clear();
        (*misses)[address] = ::GetTickCount64();
    });
}

std::wstring ProcessReader::ModuleAndOffset(uint64_t address) {
    if (const DWORD error = LoadModules(false); error != 0)
        return HexAddress(address) + L" (" + Failure(error) + L")";
    const ProcessModule* module = ModuleHolding(modules_, address);
    // A list taken from the cache may be older than the module; one just read is not.
    if (!module && !listed_ && !MissedLately(address)) {
        if (const DWORD error = LoadModules(true); error != 0)
            return HexAddress(address) + L" (" + Failure(error) + L")";
        module = ModuleHolding(modules_, address);
    }
    if (!module) {
        NoteMiss(address);
        return HexAddress(address);
    }
    return FileName(module->path) +
           common::FormatW(L"+0x%llX", static_cast<unsigned long long>(address - module->base));
}

std::wstring ProcessReader::ModulePath(uint64_t base) {
    if (!process_) return Failure(openError_);
    if (!canReadMemory_) return Failure(ERROR_ACCESS_DENIED);
    wchar_t path[MAX_PATH * 4] = {};
    const DWORD len = ::GetModuleFileNameExW(process_.get(), reinterpret_cast<HMODULE>(base), path,
                                             MAX_PATH * 4 - 1);
    if (len == 0) return Failure(::GetLastError());
    return std::wstring(path, std::min<DWORD>(len, MAX_PATH * 4 - 1));
}

}  // namespace capture
