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
    // the module list cannot be read.
    [[nodiscard]] std::wstring ModuleAndOffset(uint64_t address);
    // The full path of the module loaded at `base` (GetModuleFileNameExW, no list needed).
    [[nodiscard]] std::wstring ModulePath(uint64_t base);

  private:
    // The module list, from the cache unless `fresh`; an error code when it cannot be read.
    DWORD LoadModules(bool fresh);
    std::wstring Failure(DWORD error) const;

    common::UniqueProcess process_;
    bool canReadMemory_ = false;
    DWORD openError_ = 0;
    std::vector<ProcessModule> modules_;
};

// "0x00007FF6A1B20000": at least eight hexadecimal digits.
[[nodiscard]] std::wstring HexAddress(uint64_t value);

}  // namespace capture
