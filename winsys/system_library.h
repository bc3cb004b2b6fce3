#pragma once
// Functions looked up at run time in a library loaded by its full path in the system directory,
// never by bare name, so that no DLL can be planted in the current or the program's folder.
// A library or function that is missing leaves the object empty: callers count that as a failed
// call. The library stays loaded for the life of the object.
#include <windows.h>

#include <string>

#include "common/handles.h"

namespace winsys {

// The system directory with a trailing backslash; empty when it cannot be read.
std::wstring SystemDirectoryPath();

// LoadLibraryW of the system directory + name; empty on failure.
common::UniqueModule LoadSystemLibrary(const wchar_t* name);

template <typename Fn>
class SystemFunction {
  public:
    SystemFunction(const wchar_t* library, const char* function)
        : module_(LoadSystemLibrary(library)),
          fn_(module_ ? reinterpret_cast<Fn>(::GetProcAddress(module_.get(), function)) : nullptr) {
    }

    explicit operator bool() const { return fn_ != nullptr; }
    Fn get() const { return fn_; }

    template <typename... Args>
    auto operator()(Args... args) const {
        return fn_(args...);
    }

  private:
    common::UniqueModule module_;
    Fn fn_;
};

}  // namespace winsys
