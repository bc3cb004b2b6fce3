#include "tests/storage/test_support.h"

#include <objbase.h>
#include <gtest/gtest.h>

#include "common/handles.h"
#include "common/text.h"
#include "storage/char_codes.h"

namespace storage_test {
namespace {

void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW data{};
    common::UniqueFind find(FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (find) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find.get(), &data));
    }
    RemoveDirectoryW(folder.c_str());
}

// The storage library asks the platform's COM language detector first; COM is initialised on
// the main thread as the program does.
class ComEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override { CoUninitialize(); }
};

[[maybe_unused]] ::testing::Environment* const g_com =
    ::testing::AddGlobalTestEnvironment(new ComEnvironment);

}  // namespace

TempFolder::TempFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = common::FormatW(L"%lskelvo-storage-%lu-%lu-%u", temp, GetCurrentProcessId(),
                                GetTickCount(), counter++);
        if (CreateDirectoryW(path_.c_str(), nullptr)) return;
    }
    ADD_FAILURE() << "no temporary folder";
}

TempFolder::~TempFolder() {
    RemoveTree(path_);
}

std::vector<std::wstring> TempFolder::Entries() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    common::UniqueFind find(FindFirstFileW((path_ + L"\\*").c_str(), &data));
    if (!find) return names;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find.get(), &data));
    return names;
}

void WriteBytes(const std::wstring& file, std::string_view bytes) {
    common::UniqueFile h(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(h) << "cannot create " << Narrow(file);
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD put = 0;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
        ASSERT_TRUE(WriteFile(h.get(), bytes.data() + done, want, &put, nullptr));
        done += put;
    }
}

std::string ReadBytes(const std::wstring& file) {
    common::UniqueFile h(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) return "<missing>";
    LARGE_INTEGER size{};
    GetFileSizeEx(h.get(), &size);
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        if (!ReadFile(h.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got,
                      nullptr) ||
            got == 0) {
            break;
        }
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

bool FileExists(const std::wstring& file) {
    return GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES;
}

ErrorCapture::ErrorCapture() {
    previous_ =
        storage::SetErrorSink([this](const std::wstring& message, const std::wstring& caption) {
            messages.push_back(message);
            captions.push_back(caption);
        });
}

ErrorCapture::~ErrorCapture() {
    storage::SetErrorSink(std::move(previous_));
}

NoticeCapture::NoticeCapture() {
    previous_ =
        storage::SetNoticeSink([this](storage::Notice notice) { notices.push_back(notice); });
}

NoticeCapture::~NoticeCapture() {
    storage::SetNoticeSink(std::move(previous_));
}

IdleCount::IdleCount() : start_(GetTickCount64()) {
    previous_ = storage::SetIdleHandler([this] {
        if (calls++ == 0) firstAt = GetTickCount64() - start_;
    });
}

IdleCount::~IdleCount() {
    storage::SetIdleHandler(std::move(previous_));
}

std::string Narrow(std::wstring_view text) {
    return common::WideToUtf8(text);
}

std::string Encode(uint32_t codePage, std::wstring_view text, uint32_t flags) {
    std::string out;
    EXPECT_TRUE(storage::EncodeCodePage(codePage, flags, text, out)) << codePage;
    return out;
}

std::string Utf16Le(std::wstring_view text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

std::string Utf16Be(std::wstring_view text) {
    std::string bytes = Utf16Le(text);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
    return bytes;
}

}  // namespace storage_test
