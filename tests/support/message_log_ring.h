#pragma once
// The shared ring of the message log that hooks a window's thread, found as the hook library
// finds it (the thread's directory names the ring) and mapped for the tests that look at the
// log from outside: the records it took, and writers that flood it faster than the log drains.
#include <windows.h>

#include <string>

#include "common/handles.h"
#include "hook/ring_format.h"
#include "tests/support/test_windows.h"

namespace testing_support {

class LogRing {
  public:
    // Waits up to `ms` until a log has hooked the thread of `hwnd` and its library there has
    // attached; Name() is empty when none did.
    explicit LogRing(HWND hwnd, DWORD ms = 20000) {
        wchar_t directoryName[hook::kNameChars];
        hook::DirectoryName(directoryName, ::GetWindowThreadProcessId(hwnd, nullptr));
        const ULONGLONG start = ::GetTickCount64();
        do {
            common::UniqueKernelHandle directory(
                ::OpenFileMappingW(FILE_MAP_READ, FALSE, directoryName));
            common::UniqueMappedView view(directory
                                              ? ::MapViewOfFile(directory.get(), FILE_MAP_READ, 0,
                                                                0, sizeof(hook::ThreadDirectory))
                                              : nullptr);
            const auto* d = static_cast<const hook::ThreadDirectory*>(view.get());
            if (d && d->magic == hook::kDirectoryMagic &&
                __atomic_load_n(&d->attached, __ATOMIC_ACQUIRE) == 1 && Open(*d))
                return;
            ::Sleep(50);
        } while (::GetTickCount64() - start < ms);
    }

    [[nodiscard]] const std::wstring& Name() const { return name_; }
    // Records claimed by writers so far (every record the library wrote, whatever became of it).
    [[nodiscard]] int64_t Claimed() const {
        return header_ ? __atomic_load_n(&header_->claimed, __ATOMIC_ACQUIRE) : -1;
    }

    // Waits up to `ms` until the log has read every record claimed so far; false when it did not.
    bool WaitUntilRead(DWORD ms = 20000) const {
        const ULONGLONG start = ::GetTickCount64();
        while (header_ && __atomic_load_n(&header_->readIndex, __ATOMIC_ACQUIRE) < Claimed()) {
            if (::GetTickCount64() - start > ms) return false;
            ::Sleep(20);
        }
        return header_ != nullptr;
    }

  private:
    bool Open(const hook::ThreadDirectory& directory) {
        wchar_t ringName[hook::kNameChars];
        hook::RingName(ringName, directory.toolProcessId, directory.logCounter);
        mapping_.reset(::OpenFileMappingW(FILE_MAP_READ, FALSE, ringName));
        if (!mapping_) return false;
        view_.reset(::MapViewOfFile(mapping_.get(), FILE_MAP_READ, 0, 0, sizeof(hook::RingHeader)));
        if (!view_) return false;
        header_ = static_cast<const hook::RingHeader*>(view_.get());
        name_ = ringName;
        return true;
    }

    common::UniqueKernelHandle mapping_;
    common::UniqueMappedView view_;
    const hook::RingHeader* header_ = nullptr;
    std::wstring name_;
};

// Runs the fixture program's writer: `count` records written into the ring `name` as fast as
// it can, as the hook library writes them. The records it got into the ring (its exit code),
// -1 when it did not run to its end.
inline int FloodRing(const std::wstring& name, int count) {
    ChildProcess writer(L"\"" + BuiltProgramPath(L"fixture\\kelvo_fixture.exe") +
                        L"\" --ring-write " + name + L" " + std::to_wstring(count));
    DWORD code = 0;
    if (::WaitForSingleObject(writer.Handle(), 60000) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(writer.Handle(), &code))
        return -1;
    return static_cast<int>(code);
}

}  // namespace testing_support
