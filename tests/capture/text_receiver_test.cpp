// The receiver of other windows' texts: its guard right behind the last unit, and how it reads
// what a writer left.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

#include "capture/text_receiver.h"

namespace {

TEST(TextReceiver, TheLastUnitIsFollowedByTheInaccessibleGuard) {
    capture::TextReceiver receiver;
    ASSERT_TRUE(receiver.Valid());
    wchar_t* last = receiver.Data() + capture::TextReceiver::kUnits - 1;
    MEMORY_BASIC_INFORMATION text{}, guard{};
    ASSERT_NE(VirtualQuery(receiver.Data(), &text, sizeof text), 0u);
    EXPECT_EQ(text.State, static_cast<DWORD>(MEM_COMMIT));
    EXPECT_EQ(text.Protect, static_cast<DWORD>(PAGE_READWRITE));
    ASSERT_NE(VirtualQuery(last + 1, &guard, sizeof guard), 0u);
    EXPECT_EQ(guard.BaseAddress, static_cast<void*>(last + 1)) << "the guard starts right there";
    EXPECT_EQ(guard.State, static_cast<DWORD>(MEM_RESERVE));
    EXPECT_GE(guard.RegionSize, capture::TextReceiver::kGuardBytes);
    EXPECT_GE(static_cast<char*>(guard.BaseAddress) - static_cast<char*>(text.BaseAddress),
              static_cast<ptrdiff_t>(capture::TextReceiver::kUnits * sizeof(wchar_t)));
}

// Whole or empty: up to the first NUL; nothing when no NUL is within the bound or when the
// writer says it copied more than is there.
TEST(TextReceiver, ReadsTheTextWholeOrNotAtAll) {
    capture::TextReceiver receiver;
    ASSERT_TRUE(receiver.Valid());
    wchar_t* data = receiver.Data();
    std::copy_n(L"abc", 4, data);
    EXPECT_EQ(receiver.Text(3), L"abc");
    EXPECT_EQ(receiver.Text(0), L"abc");
    EXPECT_EQ(receiver.Text(2), L"abc") << "a writer that says less still wrote the text";
    EXPECT_EQ(receiver.Text(4), L"") << "cut on its way";
    std::fill_n(data, capture::TextReceiver::kUnits, L'x');
    EXPECT_EQ(receiver.Text(0), L"") << "beyond the bound";
    data[capture::TextReceiver::kUnits - 1] = L'\0';
    EXPECT_EQ(receiver.Text(0), std::wstring(capture::TextReceiver::kUnits - 1, L'x'))
        << "the longest";
}

// Each read starts from a receiver without what earlier reads left, so a writer that stops
// without its NUL ends its text where it stopped.
TEST(TextReceiver, EveryReadStartsClearedOfTheLastOne) {
    {
        capture::ReceivedText read;
        ASSERT_TRUE(read);
        std::copy_n(L"long text", 10, read.Data());
        EXPECT_EQ(read.Text(9), L"long text");
    }
    {
        capture::ReceivedText read;
        std::copy_n(L"ab", 2, read.Data());  // no NUL
        EXPECT_EQ(read.Text(2), L"ab");
    }
    {
        // A copy that ran to the end of the receiver, stopped by the guard and unanswered.
        capture::ReceivedText read;
        std::fill_n(read.Data() + 16, capture::TextReceiver::kUnits - 16, L'y');
    }
    capture::ReceivedText read;
    read.Data()[0] = L'z';
    EXPECT_EQ(read.Text(1), L"z");
}

}  // namespace
