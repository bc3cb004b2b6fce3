// The string list's error box on the real display: an OK-only box without icon, owned by the
// application window, captioned with the product name. This executable has no version resource,
// so the caption falls back to the executable's file name without extension.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "common/handles.h"
#include "storage/app_link.h"
#include "storage/wstrings.h"

using namespace storage;

namespace {

struct SeenBox {
    std::wstring text;
    HWND owner = nullptr;
    int visibleButtons = 0;
    bool iconVisible = true;
    bool found = false;
};

BOOL CALLBACK CountButton(HWND child, LPARAM data) {
    wchar_t cls[32] = {};
    GetClassNameW(child, cls, 32);
    if (lstrcmpiW(cls, L"Button") == 0 && IsWindowVisible(child)) ++*reinterpret_cast<int*>(data);
    return TRUE;
}

// Waits for the box with the caption, notes what it shows and presses OK.
std::thread CloseBoxWhenItAppears(const std::wstring& caption, SeenBox& seen) {
    return std::thread([caption, &seen] {
        for (int i = 0; i < 500 && !seen.found; ++i) {
            HWND box = FindWindowW(L"#32770", caption.c_str());
            if (!box) {
                Sleep(10);
                continue;
            }
            wchar_t text[256] = {};
            GetDlgItemTextW(box, 0xFFFF, text, 256);
            seen.text = text;
            seen.owner = GetWindow(box, GW_OWNER);
            EnumChildWindows(box, CountButton, reinterpret_cast<LPARAM>(&seen.visibleButtons));
            HWND icon = GetDlgItem(box, 0x0440);
            seen.iconVisible =
                icon && IsWindowVisible(icon) && SendMessageW(icon, STM_GETICON, 0, 0) != 0;
            seen.found = true;
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    });
}

TEST(ErrorBoxOnScreen, DuplicateRefusedBySortedList) {
    common::UniqueWindow app(CreateWindowExW(0, L"STATIC", L"application",
                                             WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(app);
    SetApplicationWindow(app.get());
    EXPECT_EQ(ProductNameCaption(), L"test_storage_box");

    SeenBox seen;
    std::thread closer = CloseBoxWhenItAppears(L"test_storage_box", seen);
    StringList list;
    list.Add(L"a");
    list.SetSorted(true);
    list.SetDuplicates(DuplicatePolicy::Error);
    list.Add(L"a");  // shows the box until the closer presses OK
    closer.join();
    SetApplicationWindow(nullptr);

    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.text, L"文字列リストは重複を許しません");
    EXPECT_EQ(seen.owner, app.get());
    EXPECT_EQ(seen.visibleButtons, 1);
    EXPECT_FALSE(seen.iconVisible);
    EXPECT_EQ(list.Count(), 1);
}

}  // namespace
