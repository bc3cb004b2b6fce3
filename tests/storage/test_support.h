#pragma once
// Helpers of the storage tests: a temporary folder removed afterwards, raw file bytes, the bytes
// of a text in a code, and the capture of the library's error reports and notices.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/program_hooks.h"

namespace storage_test {

// A unique folder under the user's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& Path() const { return path_; }
    std::wstring File(std::wstring_view name) const { return path_ + L"\\" + std::wstring(name); }
    // The names of the entries in the folder (for checking that no temporary file is left).
    std::vector<std::wstring> Entries() const;

  private:
    std::wstring path_;
};

void WriteBytes(const std::wstring& file, std::string_view bytes);
std::string ReadBytes(const std::wstring& file);
bool FileExists(const std::wstring& file);

// Collects the errors the library reports (message and caption) while it lives, as the
// program's sink would receive them.
class ErrorCapture {
  public:
    ErrorCapture();
    ~ErrorCapture();
    std::vector<std::wstring> messages;
    std::vector<std::wstring> captions;

  private:
    storage::ErrorSink previous_;
};

// Collects the library's notices (the program beeps for each) while it lives.
class NoticeCapture {
  public:
    NoticeCapture();
    ~NoticeCapture();
    std::vector<storage::Notice> notices;

  private:
    storage::NoticeSink previous_;
};

// Counts the calls of the library's idle handler while it lives, and when the first came.
class IdleCount {
  public:
    IdleCount();
    ~IdleCount();
    int calls = 0;
    unsigned long long firstAt = 0;  // milliseconds after construction

  private:
    unsigned long long start_ = 0;
    storage::IdleHandler previous_;
};

// Deterministic pseudo-random numbers (xorshift) so that a failing case can be replayed.
class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed ? seed : 1) {}
    uint64_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }

  private:
    uint64_t state_;
};

std::string Narrow(std::wstring_view text);  // UTF-8, for test messages

// The bytes of a text in a code page (EncodeCodePage, with its own converters where needed).
std::string Encode(uint32_t codePage, std::wstring_view text, uint32_t flags = 0);
// The bytes of a text in UTF-16, little-endian and big-endian, without mark.
std::string Utf16Le(std::wstring_view text);
std::string Utf16Be(std::wstring_view text);

}  // namespace storage_test
