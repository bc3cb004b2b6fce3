#include <gtest/gtest.h>

#include <windows.h>

#include <utility>

#include "common/handles.h"

namespace {

int GdiObjects() {
    return static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
}

TEST(UniqueHandle, ReleasesOnceOnEveryPath) {
    const int before = GdiObjects();
    {
        common::UniqueRegion a(CreateRectRgn(0, 0, 10, 10));
        ASSERT_TRUE(a);
        common::UniqueRegion b(std::move(a));
        EXPECT_FALSE(a);
        EXPECT_TRUE(b);
        common::UniqueRegion c;
        c = std::move(b);
        c.reset(CreateRectRgn(0, 0, 5, 5));  // the first region is deleted here
        EXPECT_TRUE(c);
    }
    EXPECT_EQ(GdiObjects(), before);
}

TEST(UniqueHandle, ReleaseGivesUpOwnership) {
    common::UniqueRegion r(CreateRectRgn(0, 0, 1, 1));
    HRGN raw = r.release();
    EXPECT_FALSE(r);
    EXPECT_NE(GetRgnBox(raw, nullptr), ERROR);  // still alive
    DeleteObject(raw);
}

TEST(UniqueHandle, FileHandlesUseInvalidHandleValue) {
    common::UniqueFile f(CreateFileW(L"Z:\\no\\such\\folder\\x.txt", GENERIC_READ, 0, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(f);
    common::UniqueModule m(LoadLibraryW(L"no-such-library-kelvo.dll"));
    EXPECT_FALSE(m);
}

TEST(UniqueHandle, WindowsAreDestroyed) {
    common::UniqueWindow w(
        CreateWindowExW(0, L"STATIC", L"x", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(w);
    HWND raw = w.get();
    w.reset();
    EXPECT_FALSE(IsWindow(raw));
}

}  // namespace
