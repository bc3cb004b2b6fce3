#pragma once
// Suppresses the system's critical-error boxes ("insert a disk into drive A:") while files are
// written; the previous mode comes back on every way out.
#include <windows.h>

namespace storage {

class ScopedErrorMode {
  public:
    ScopedErrorMode() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
    ~ScopedErrorMode() { SetErrorMode(previous_); }
    ScopedErrorMode(const ScopedErrorMode&) = delete;
    ScopedErrorMode& operator=(const ScopedErrorMode&) = delete;

  private:
    UINT previous_;
};

}  // namespace storage
