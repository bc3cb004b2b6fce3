// Key tests and gesture geometry on the fake window system (drag widths and key states staged).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "capture/input.h"
#include "winsys/fake_winsys.h"

namespace {

class InputTest : public testing::Test {
  protected:
    InputTest() : guard_(fake_) {
        fake_.SetMetric(SM_CXDRAG, 4);
        fake_.SetMetric(SM_CYDRAG, 4);
    }
    winsys::FakeWindowSystem fake_;
    winsys::ScopedWindowSystem guard_;
};

TEST_F(InputTest, SwappedButtonsAreTestedAsLogicalButtons) {
    fake_.SetKeyDown(VK_LBUTTON, true);  // the physical left button
    EXPECT_TRUE(capture::IsKeyDown(VK_LBUTTON));
    EXPECT_FALSE(capture::IsKeyDown(VK_RBUTTON));
    fake_.SetMetric(SM_SWAPBUTTON, 1);
    EXPECT_FALSE(capture::IsKeyDown(VK_LBUTTON));
    EXPECT_TRUE(capture::IsKeyDown(VK_RBUTTON));
}

TEST_F(InputTest, AreKeysDownNeedsEveryKey) {
    fake_.SetKeyDown(VK_SHIFT, true);
    EXPECT_FALSE(capture::AreKeysDown({VK_SHIFT, VK_CONTROL}));
    fake_.SetKeyDown(VK_CONTROL, true);
    EXPECT_TRUE(capture::AreKeysDown({VK_SHIFT, VK_CONTROL}));
}

TEST_F(InputTest, DragAnglesAndDirections) {
    const common::Point o{1000, 1000};
    // A point at `deg` degrees, `len` pixels away (y grows downwards on the screen).
    auto at = [&](double deg, double len) {
        const double r = deg / 57.29577951308232;
        return common::Point{o.x + static_cast<int>(std::lround(std::cos(r) * len)),
                             o.y - static_cast<int>(std::lround(std::sin(r) * len))};
    };
    struct Case {
        common::Point end;
        int angle;
        capture::Gesture direction;
    };
    const Case cases[] = {
        {{1012, 1000}, -1, capture::Gesture::None},  // exactly three drag widths: no move
        {{1012, 988}, -1, capture::Gesture::None},
        {{1013, 1000}, 0, capture::Gesture::Right},
        {{1000, 987}, 90, capture::Gesture::Up},
        {{987, 1000}, 180, capture::Gesture::Left},
        {{1000, 1013}, 270, capture::Gesture::Down},
        {{1100, 900},
         45,
         capture::Gesture::Right},  // 45 degrees up and to the right is still right
        {at(46, 300), 46, capture::Gesture::Up},
        {at(135, 300), 135, capture::Gesture::Up},
        {at(136, 300), 136, capture::Gesture::Left},
        {at(225, 300), 225, capture::Gesture::Left},
        {at(226, 300), 226, capture::Gesture::Down},
        {at(315, 300), 315, capture::Gesture::Down},
        {at(316, 300), 316, capture::Gesture::Right},
        {{1600, 1020}, 358, capture::Gesture::Right},  // long, almost horizontal, slightly lower
        {{1600, 1003}, 0, capture::Gesture::Right},    // the small drop is below three drag widths
        {{1000, 1000}, -1, capture::Gesture::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(capture::GetDragAngle(o, c.end), c.angle) << c.end.x << "," << c.end.y;
        EXPECT_EQ(capture::GetDragDirection(o, c.end), c.direction) << c.end.x << "," << c.end.y;
    }
}

TEST_F(InputTest, AngleRoundsHalvesAwayFromZeroAndWrapsAt360) {
    // atan(1/2) = 26.565 degrees -> 27; atan(-1/200) -> -0.286 -> 0 and not 360.
    EXPECT_EQ(capture::GetDragAngle({0, 0}, {200, -100}), 27);
    EXPECT_EQ(capture::GetDragAngle({0, 0}, {4000, 20}), 0);
    EXPECT_EQ(capture::GetDragAngle({0, 0}, {-200, -100}), 153);
}

}  // namespace
