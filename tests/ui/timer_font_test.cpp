#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ui/ui_test_util.h"
#include "ui/font.h"
#include "ui/timer.h"
#include "ui/window.h"

namespace {

using uitest::Pump;
using uitest::PumpUntil;

TEST(TimerTest, TicksWhileEnabled) {
    ui::Timer timer;
    timer.SetInterval(20);
    int ticks = 0;
    timer.OnTimer = [&](ui::Timer& sender) {
        ++ticks;
        EXPECT_EQ(&sender, &timer);
    };
    Pump(100);
    EXPECT_EQ(ticks, 0);  // disabled when created
    timer.SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }, 2000));
    timer.SetEnabled(false);
    const int stopped = ticks;
    Pump(120);
    EXPECT_EQ(ticks, stopped);
    // The handler itself can stop the timer, as the capture cycle does while it runs.
    timer.OnTimer = [&](ui::Timer& sender) {
        ++ticks;
        sender.SetEnabled(false);
    };
    timer.SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return ticks == stopped + 1; }, 2000));
    Pump(120);
    EXPECT_EQ(ticks, stopped + 1);
    EXPECT_FALSE(timer.Enabled());
    // An interval of 0 never ticks.
    timer.SetInterval(0);
    timer.SetEnabled(true);
    Pump(100);
    EXPECT_EQ(ticks, stopped + 1);
}

TEST(TimerTest, AFailingHandlerIsReportedAndTheTimerGoesOn) {
    int reports = 0;
    auto previous = ui::SetExceptionHandler([&](const std::wstring&) { ++reports; });
    ui::Timer timer;
    timer.SetInterval(10);
    int ticks = 0;
    timer.OnTimer = [&](ui::Timer&) {
        if (++ticks == 1) throw std::runtime_error("tick");
    };
    timer.SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }, 2000));
    EXPECT_EQ(reports, 1);
    ui::SetExceptionHandler(std::move(previous));
}

TEST(TimerTest, ATimerMayBeDestroyedInItsOwnHandler) {
    auto timer = std::make_unique<ui::Timer>();
    timer->SetInterval(10);
    bool fired = false;
    timer->OnTimer = [&](ui::Timer&) {
        fired = true;
        timer.reset();
    };
    timer->SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return fired; }, 2000));
    EXPECT_EQ(timer, nullptr);
    Pump(50);
}

TEST(FontTest, SizeInPointsAndHeightInPixels) {
    struct Case {
        int32_t height;
        int ppi;
        int32_t size;
    } cases[] = {
        {-12, 96, 9}, {-13, 96, 10}, {-16, 96, 12}, {-15, 120, 9}, {-11, 96, 8}, {12, 96, -9},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::FontSizeFromHeight(c.height, c.ppi), c.size);
    EXPECT_EQ(ui::FontHeightFromSize(9, 96), -12);
    EXPECT_EQ(ui::FontHeightFromSize(10, 96), -13);
    EXPECT_EQ(ui::FontHeightFromSize(9, 120), -15);
    ui::Font font;
    font.SetSize(12, 96);
    EXPECT_EQ(font.Height(), -16);
    EXPECT_EQ(font.Size(96), 12);
}

TEST(FontTest, TheGdiFontFollowsTheDescription) {
    ui::Font font(ui::FontDesc{L"ＭＳ ゴシック", -13, ui::kWindowTextColor, false, true, false,
                               true, SHIFTJIS_CHARSET});
    HFONT first = font.Handle();
    ASSERT_TRUE(first);
    LOGFONTW lf{};
    ASSERT_EQ(::GetObjectW(first, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_STREQ(lf.lfFaceName, L"ＭＳ ゴシック");
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_TRUE(lf.lfItalic);
    EXPECT_TRUE(lf.lfStrikeOut);
    EXPECT_FALSE(lf.lfUnderline);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
    // The colour is not part of the GDI font: the same one stays.
    font.SetColor(ui::kInfoTextColor);
    EXPECT_EQ(font.Handle(), first);
    font.SetStyle(true, false, false, false);
    HFONT bold = font.Handle();
    EXPECT_EQ(GetObjectType(first), 0u) << "the replaced GDI font is deleted";
    ASSERT_EQ(::GetObjectW(bold, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_FALSE(lf.lfItalic);
    // A copy has its own GDI font, described alike.
    const ui::Font copy = font;
    EXPECT_EQ(copy.Desc(), font.Desc());
    EXPECT_NE(copy.Handle(), font.Handle());
    EXPECT_EQ(ui::FromLogFont(lf, ui::kInfoTextColor), font.Desc());
}

TEST(FontTest, LongFaceNamesAreCutToWhatALogFontHolds) {
    ui::FontDesc desc;
    desc.name = std::wstring(40, L'x');
    const LOGFONTW lf = ui::ToLogFont(desc);
    EXPECT_EQ(std::wstring(lf.lfFaceName), std::wstring(LF_FACESIZE - 1, L'x'));
}

TEST(ColorTest, SystemColoursAreLookedUpWhenDrawn) {
    EXPECT_EQ(ui::ColorToRGB(ui::kInfoBackground), ::GetSysColor(COLOR_INFOBK));
    EXPECT_EQ(ui::ColorToRGB(ui::kHighlightColor), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(ui::ColorToRGB(0x123456), 0x123456u);
    EXPECT_LT(ui::kInfoTextColor, 0);  // saved as a negative number
    EXPECT_EQ(ui::kButtonFace, static_cast<int32_t>(0xFF00000F));
}

}  // namespace
