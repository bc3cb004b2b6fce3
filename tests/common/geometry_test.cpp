#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "common/checked.h"
#include "common/geometry.h"

namespace {

TEST(Geometry, ContainsIncludesLeftTopAndExcludesRightBottom) {
    const common::Rect rc{10, 20, 30, 40};
    EXPECT_TRUE(rc.Contains({10, 20}));
    EXPECT_TRUE(rc.Contains({29, 39}));
    EXPECT_FALSE(rc.Contains({30, 39}));
    EXPECT_FALSE(rc.Contains({29, 40}));
    EXPECT_FALSE(rc.Contains({9, 25}));
    EXPECT_FALSE(common::Rect{}.Contains({0, 0}));
}

TEST(Geometry, IntersectRects) {
    struct Case {
        common::Rect a, b, expected;
    };
    const Case cases[] = {
        {{0, 0, 100, 100}, {50, 50, 150, 150}, {50, 50, 100, 100}},
        {{0, 0, 100, 100}, {10, 10, 20, 20}, {10, 10, 20, 20}},
        // Disjoint: zero width and height, never negative.
        {{0, 0, 10, 10}, {20, 30, 40, 50}, {20, 30, 20, 30}},
        // Touching edges: empty because right and bottom are exclusive.
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}},
        {{-50, -50, 0, 0}, {-10, -100, 100, -20}, {-10, -50, 0, -20}},
    };
    for (const auto& c : cases) {
        const common::Rect r = common::IntersectRects(c.a, c.b);
        EXPECT_EQ(r, c.expected);
        EXPECT_GE(r.right, r.left);
        EXPECT_GE(r.bottom, r.top);
    }
    EXPECT_EQ(common::IntersectRects({{0, 0, 100, 100}, {10, 0, 90, 100}, {0, 20, 100, 80}}),
              (common::Rect{10, 20, 90, 80}));
}

TEST(Geometry, WidthsOfExtremeEdgesDoNotOverflow) {
    const common::Rect rc{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    EXPECT_EQ(common::RectWidth(rc), int64_t{INT32_MAX} - INT32_MIN);
    EXPECT_EQ(common::RectHeight(common::Rect{0, 10, 0, 4}), -6);
}

TEST(Checked, OverflowAndNarrowingAreErrors) {
    EXPECT_EQ(common::checked::Add(2, 3), 5);
    EXPECT_THROW(common::checked::Add(INT32_MAX, 1), common::checked::OverflowError);
    EXPECT_THROW(common::checked::Sub(INT32_MIN, 1), common::checked::OverflowError);
    EXPECT_THROW(common::checked::Mul(1 << 20, 1 << 12), common::checked::OverflowError);
    EXPECT_EQ(common::checked::Cast<int32_t>(int64_t{-5}), -5);
    EXPECT_THROW(common::checked::Cast<int32_t>(int64_t{1} << 40), common::checked::OverflowError);
    EXPECT_THROW(common::checked::Cast<uint32_t>(-1), common::checked::OverflowError);
    EXPECT_THROW(common::checked::Cast<int>(size_t{1} << 35), common::checked::OverflowError);
}

}  // namespace
