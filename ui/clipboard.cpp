#include "ui/clipboard.h"
#include "common/errors.h"

#include <cwchar>
#include <stdexcept>

#include "common/checked.h"
#include "common/handles.h"

namespace ui {
namespace {

// Opens the clipboard for one scope. Another program may hold it for a moment, so opening is
// tried a few times before it counts as failed.
class ClipboardScope {
  public:
    explicit ClipboardScope(HWND owner) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (::OpenClipboard(owner)) {
                open_ = true;
                return;
            }
            ::Sleep(10);
        }
        common::ThrowLastError("クリップボードを開けません");
    }
    ~ClipboardScope() {
        if (open_) ::CloseClipboard();
    }
    ClipboardScope(const ClipboardScope&) = delete;
    ClipboardScope& operator=(const ClipboardScope&) = delete;

  private:
    bool open_ = false;
};

}  // namespace

void SetClipboardText(std::wstring_view text, HWND owner) {
    const size_t chars = common::checked::Add(text.size(), size_t{1});
    const size_t bytes = common::checked::Mul(chars, sizeof(wchar_t));
    common::UniqueGlobal memory(::GlobalAlloc(GMEM_MOVEABLE, bytes));
    common::ThrowLastErrorIf(!memory, "クリップボード用のメモリを確保できません");
    auto* data = static_cast<wchar_t*>(::GlobalLock(memory.get()));
    common::ThrowLastErrorIf(!data, "クリップボード用のメモリを確保できません");
    text.copy(data, text.size());
    data[text.size()] = L'\0';
    ::GlobalUnlock(memory.get());

    ClipboardScope scope(owner);
    common::ThrowLastErrorIf(!::EmptyClipboard(), "クリップボードに書き込めません");
    common::ThrowLastErrorIf(!::SetClipboardData(CF_UNICODETEXT, memory.get()),
                             "クリップボードに書き込めません");
    // The clipboard owns the memory from now on.
    memory.release();
}

std::wstring GetClipboardText(HWND owner) {
    ClipboardScope scope(owner);
    HANDLE handle = ::GetClipboardData(CF_UNICODETEXT);
    if (!handle) return {};
    const auto* data = static_cast<const wchar_t*>(::GlobalLock(handle));
    if (!data) return {};
    // The block's size bounds the text: its content need not end with a NUL.
    const size_t capacity = ::GlobalSize(handle) / sizeof(wchar_t);
    std::wstring text(data, wcsnlen(data, capacity));
    ::GlobalUnlock(handle);
    return text;
}

}  // namespace ui
