#pragma once
// What the properties show of the process that owns a window: its executable, bitness,
// integrity level and elevation, and which of its modules holds an address. The process is
// opened once, with the least access that answers (PROCESS_QUERY_LIMITED_INFORMATION with
// PROCESS_VM_READ for the module list). Every answer is a text: the value, or why it is missing.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/handles.h"

namespace capture {

struct ProcessModule {
    uint64_t base = 0;
    uint64_t size = 0;
    std::wstring path;
};

class ProcessReader {
  public:
    explicit ProcessReader(DWORD processId);

    [[nodiscard]] std::wstring ImagePath();
    // "64 ビット" or "32 ビット (WOW64)".
    [[nodiscard]] std::wstring Bitness();
    // "Medium (0x2000)".
    [[nodiscard]] std::wstring IntegrityLevel();
    // "True" or "False".
    [[nodiscard]] std::wstring Elevated();
    // "comctl32.dll+0x1A2B0"; the bare address when no module holds it, with the reason when
    // the module list cannot be read. An address that no module held in a listing of the last
    // kModuleMissHoldMs is not listed for again in that time.
    [[nodiscard]] std::wstring ModuleAndOffset(uint64_t address);
    // The full path of the module loaded at `base` (GetModuleFileNameExW, no list needed).
    [[nodiscard]] std::wstring ModulePath(uint64_t base);

  private:
    // The module list, from the cache unless `fresh`; an error code when it cannot be read.
    DWORD LoadModules(bool fresh);
    // Whether a listing missed the address less than kModuleMissHoldMs ago; noting a miss now.
    bool MissedLately(uint64_t address);
    void NoteMiss(uint64_t address);
    std::wstring Failure(DWORD error) const;

    common::UniqueProcess process_;
    bool canReadMemory_ = false;
    DWORD openError_ = 0;
    std::vector<ProcessModule> modules_;
    bool listed_ = false;  // the last LoadModules read the list rather than the cache
};

// The bitness of an opened process: 64, or 32 for a WOW64 process (IsWow64Process2, looked up at
// run time, else IsWow64Process), with the emulated machine in `wowMachine` when the system says
// it (0 otherwise); 0 with the error in `error` when it cannot be read.
[[nodiscard]] int32_t ReadProcessBitness(HANDLE process, USHORT& wowMachine, DWORD& error);
// Whether the process's token is elevated (TokenElevation, which
// PROCESS_QUERY_LIMITED_INFORMATION lets read); empty with the error in `error` when refused.
[[nodiscard]] std::optional<bool> ReadProcessElevation(HANDLE process, DWORD& error);

// How long a listing's miss of an address stands.
inline constexpr ULONGLONG kModuleMissHoldMs = 5000;

// How many module lists were read from processes so far (all readers together).
[[nodiscard]] uint64_t ModuleListings() noexcept;

// "0x00007FF6A1B20000": at least eight hexadecimal digits.
[[nodiscard]] std::wstring HexAddress(uint64_t value);

}  // namespace capture
