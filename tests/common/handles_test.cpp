#include <gtest/gtest.h>

#include <windows.h>

#include <utility>

#include "common/handles.h"

namespace {

// Each region is checked by its handle: a deleted GDI object is gone (GetObjectType answers 0),
// which the count of the process's GDI objects cannot show where the system answers it with 0.
TEST(UniqueHandle, ReleasesOnceOnEveryPath) {
    HRGN first = nullptr;
    HRGN second = nullptr;
    {
        common::UniqueRegion a(CreateRectRgn(0, 0, 10, 10));
        ASSERT_TRUE(a);
        first = a.get();
        common::UniqueRegion b(std::move(a));
        EXPECT_FALSE(a);
        EXPECT_TRUE(b);
        common::UniqueRegion c;
        c = std::move(b);
        EXPECT_EQ(GetObjectType(first), static_cast<DWORD>(OBJ_REGION)) << "moved, not deleted";
        c.reset(CreateRectRgn(0, 0, 5, 5));  // the first region is deleted here
        second = c.get();
        EXPECT_EQ(GetObjectType(first), 0u);
        EXPECT_EQ(GetObjectType(second), static_cast<DWORD>(OBJ_REGION));
    }
    EXPECT_EQ(GetObjectType(second), 0u);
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
