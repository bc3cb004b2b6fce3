// The storage library linked to the user interface as the program links it (app::LinkStorage):
// its error box on the real display, an OK-only box without icon, owned by the application
// window, captioned with the product name (this executable has no version resource, so the
// caption falls back to the executable's file name without extension); the waiting messages that
// its long loops let in; its notices.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "app/storage_link.h"
#include "common/handles.h"
#include "storage/app_link.h"
#include "storage/program_hooks.h"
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

// A window of this process that stands in for the application window, linked as the program
// links it; the link is undone afterwards.
class LinkedApplication {
  public:
    LinkedApplication() {
        window_.reset(CreateWindowExW(0, L"STATIC", L"application",
                                      WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                                      nullptr, GetModuleHandleW(nullptr), nullptr));
        app::LinkStorage(window_.get());
    }
    ~LinkedApplication() {
        SetApplicationWindow(nullptr);
        SetIdleHandler(nullptr);
        SetErrorSink(nullptr);
        SetNoticeSink(nullptr);
    }
    HWND get() const { return window_.get(); }

  private:
    common::UniqueWindow window_;
};

TEST(StorageErrorBox, DuplicateRefusedBySortedList) {
    LinkedApplication app;
    ASSERT_TRUE(app.get());
    EXPECT_EQ(ProductNameCaption(), L"test_storage_box");

    SeenBox seen;
    std::thread closer = CloseBoxWhenItAppears(L"test_storage_box", seen);
    StringList list;
    list.Add(L"a");
    list.SetSorted(true);
    list.SetDuplicates(DuplicatePolicy::Error);
    list.Add(L"a");  // shows the box until the closer presses OK
    closer.join();

    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.text, L"文字列リストは重複を許しません");
    EXPECT_EQ(seen.owner, app.get());
    EXPECT_EQ(seen.visibleButtons, 1);
    EXPECT_FALSE(seen.iconVisible);
    EXPECT_EQ(list.Count(), 1);
}

// The notices beep; a beep cannot be heard here, so this asserts that the link installs a sink
// for them and that a notice through it returns.
TEST(StorageNotices, TheLinkInstallsTheirSink) {
    LinkedApplication app;
    Notify(Notice::ReadFailed);
    EXPECT_TRUE(SetNoticeSink(nullptr));
}

// A comparison slow enough that the sort below runs for well over 50 ms.
int SlowCompare(StringList& list, int a, int b) {
    Sleep(1);
    return list.Get(a).compare(list.Get(b));
}

bool g_sorting = false;
bool g_timerDuringSort = false;

void CALLBACK NoteTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (g_sorting) g_timerDuringSort = true;
}

// Sorts a list in descending order with the slow comparison.
void SlowSort() {
    StringList list;
    for (int i = 300; i > 0; --i) list.Add(std::to_wstring(1000 + i));
    g_sorting = true;
    list.QuickSort(SlowCompare);
    g_sorting = false;
    EXPECT_EQ(list.Get(0), L"1001");
}

// Linked, a long sort lets a due timer in while it runs; unlinked, nothing is let in.
TEST(StorageIdle, LongLoopsLetWaitingMessagesInOnlyWhenLinked) {
    for (const bool linked : {true, false}) {
        std::unique_ptr<LinkedApplication> app;
        if (linked) app = std::make_unique<LinkedApplication>();
        g_timerDuringSort = false;
        const UINT_PTR timer = SetTimer(nullptr, 0, 1, NoteTimer);
        ASSERT_NE(timer, 0u);
        Sleep(20);  // due before the sort starts
        SlowSort();
        KillTimer(nullptr, timer);
        EXPECT_EQ(g_timerDuringSort, linked) << (linked ? "linked" : "unlinked");
    }
}

// A WM_QUIT met while a long loop lets messages in is posted again for the main loop.
TEST(StorageIdle, QuitIsPutBackForTheMainLoop) {
    LinkedApplication app;
    // The program's handler, counted.
    int calls = 0;
    IdleHandler program = SetIdleHandler(nullptr);
    ASSERT_TRUE(program);
    SetIdleHandler([&] {
        ++calls;
        program();
    });
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    PostQuitMessage(7);
    SlowSort();
    EXPECT_GE(calls, 2);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

}  // namespace
