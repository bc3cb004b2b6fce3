// What the highlight command shows for a window: frame, dashed frame or the reason for none, the
// frame's thickness at each DPI, and the notice after the caption.
#include <gtest/gtest.h>

#include <string>

#include "app/rules/highlight_rules.h"

namespace {

using namespace app;

TEST(HighlightPlan, FrameOrReasonForEveryKindOfWindow) {
    const common::Rect screen{-1280, 0, 1920, 1080};  // a second monitor on the left
    struct Case {
        const char* what;
        bool exists;
        bool visible;
        common::Rect window;
        HighlightKind kind;
        common::Rect frame;
    };
    const Case cases[] = {
        {"on the screen",
         true,
         true,
         {100, 50, 500, 450},
         HighlightKind::Solid,
         {100, 50, 500, 450}},
        {"invisible", true, false, {100, 50, 500, 450}, HighlightKind::Dashed, {100, 50, 500, 450}},
        {"maximised, cut to the screen",
         true,
         true,
         {-8, -8, 1928, 1088},
         HighlightKind::Solid,
         {-8, 0, 1920, 1080}},
        {"on the left monitor",
         true,
         true,
         {-1000, 10, -900, 20},
         HighlightKind::Solid,
         {-1000, 10, -900, 20}},
        {"half off the left edge",
         true,
         true,
         {-1400, 10, -1200, 20},
         HighlightKind::Solid,
         {-1280, 10, -1200, 20}},
        {"gone", false, false, {100, 50, 500, 450}, HighlightKind::NoWindow, {}},
        {"zero width", true, true, {100, 50, 100, 450}, HighlightKind::OffScreen, {}},
        {"zero height", true, true, {100, 50, 500, 50}, HighlightKind::OffScreen, {}},
        {"inverted", true, true, {500, 450, 100, 50}, HighlightKind::OffScreen, {}},
        {"minimised far away",
         true,
         true,
         {-32000, -32000, -31840, -31972},
         HighlightKind::OffScreen,
         {}},
        {"just right of the screen",
         true,
         true,
         {1920, 10, 2000, 20},
         HighlightKind::OffScreen,
         {}},
        {"one pixel on the screen",
         true,
         true,
         {1919, 10, 2000, 20},
         HighlightKind::Solid,
         {1919, 10, 1920, 20}},
        {"invisible and empty", true, false, {0, 0, 0, 0}, HighlightKind::OffScreen, {}},
    };
    for (const Case& c : cases) {
        const HighlightPlan plan = PlanHighlight(c.exists, c.visible, c.window, screen);
        EXPECT_EQ(plan.kind, c.kind) << c.what;
        if (c.kind == HighlightKind::Solid || c.kind == HighlightKind::Dashed) {
            EXPECT_EQ(plan.frame, c.frame) << c.what;
        }
    }
}

TEST(HighlightPlan, NoticeNamesTheReason) {
    EXPECT_EQ(HighlightNotice(HighlightKind::NoWindow), L"ウィンドウがありません");
    EXPECT_EQ(HighlightNotice(HighlightKind::OffScreen), L"画面外です");
    EXPECT_EQ(HighlightNotice(HighlightKind::NoFrame), L"強調表示できません");
    EXPECT_EQ(HighlightNotice(HighlightKind::Solid), L"");
    EXPECT_EQ(HighlightNotice(HighlightKind::Dashed), L"");
}

TEST(HighlightPlan, ThicknessScalesWithTheDpi) {
    const std::pair<UINT, int> cases[] = {{96, 3},  {120, 4}, {144, 5}, {192, 6},
                                          {288, 9}, {72, 2},  {24, 1},  {0, 1}};
    for (const auto& [dpi, thickness] : cases) EXPECT_EQ(FrameThickness(dpi), thickness) << dpi;
}

TEST(HighlightPlan, NoticeGoesAfterTheCaptionAndComesOffAgain) {
    const std::wstring caption = L"ウィンドウ情報 (10,20)";
    const std::wstring shown = CaptionWithNotice(caption, kNoticeOffScreen);
    EXPECT_EQ(shown, L"ウィンドウ情報 (10,20) - 画面外です");
    EXPECT_EQ(CaptionWithoutNotice(shown, kNoticeOffScreen), caption);
    // Stay on top puts its mark in front while a notice shows; the notice still comes off.
    EXPECT_EQ(CaptionWithoutNotice(L"↑" + shown, kNoticeOffScreen), L"↑" + caption);
    // Another notice, or none, leaves the caption as it is.
    EXPECT_EQ(CaptionWithoutNotice(shown, kNoticeNoWindow), shown);
    EXPECT_EQ(CaptionWithNotice(caption, L""), caption);
    EXPECT_EQ(CaptionWithoutNotice(L"画面外です", kNoticeOffScreen), L"画面外です");
}

}  // namespace
