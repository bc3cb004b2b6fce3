// Typed values of the INI file and the compound values: integers, Booleans, floats, rectangles,
// points, sizes, bounds fitted to work areas, fonts, and the monitor helpers.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "storage/ini_file.h"
#include "storage/ini_support.h"
#include "storage/monitors.h"
#include "tests/storage/test_support.h"

using namespace storage;
using storage_test::ReadBytes;
using storage_test::TempFolder;
using storage_test::WriteBytes;

namespace {

class IniValuesTest : public ::testing::Test {
  protected:
    TempFolder dir;
    std::wstring file = dir.File(L"values.ini");
};

TEST_F(IniValuesTest, IntegersTheLenientWay) {
    WriteBytes(file,
               "[N]\r\ncomma=1,234\r\nletters=12xyz\r\nhexletters=12abc\r\nff=ff\r\nx=0x1F\r\n"
               "word=true\r\nfull=\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93\r\nneg=-17\r\n"
               "big=3000000000\r\nsmall=-2147483649\r\nmax=2147483647\r\nmin=-2147483648\r\n"
               "empty=\r\n");
    IniFile ini(file);
    const struct {
        const wchar_t* key;
        int32_t value;
    } cases[] = {
        {L"comma", 1234}, {L"letters", 12},    {L"hexletters", 0x12ABC},
        {L"ff", 255},     {L"x", 31},          {L"word", 0},
        {L"full", 123},   {L"neg", -17},       {L"big", -99},  // beyond 32 bits: the default
        {L"small", -99},  {L"max", INT32_MAX}, {L"min", INT32_MIN},
        {L"empty", -99},  {L"missing", -99},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.ReadInteger(L"N", c.key, -99), c.value) << storage_test::Narrow(c.key);
    }
}

TEST_F(IniValuesTest, Booleans) {
    WriteBytes(file, "[B]\r\ntwo=2\r\nyes=yes\r\nzero=0\r\nempty=\r\n");
    IniFile ini(file);
    EXPECT_TRUE(ini.ReadBool(L"B", L"two", false));
    EXPECT_FALSE(ini.ReadBool(L"B", L"yes", true));  // no number reads as 0
    EXPECT_FALSE(ini.ReadBool(L"B", L"zero", true));
    EXPECT_TRUE(ini.ReadBool(L"B", L"empty", true));
    EXPECT_FALSE(ini.ReadBool(L"B", L"missing", false));
    bool value = true;
    ini.SetBool(L"B", L"missing", value);
    EXPECT_TRUE(value);
    ini.SetBool(L"B", L"zero", value);
    EXPECT_FALSE(value);
    ini.WriteBool(L"B", L"w", true);
    ini.WriteBool(L"B", L"v", false);
    EXPECT_EQ(ini.ReadString(L"B", L"w", L""), L"1");
    EXPECT_EQ(ini.ReadString(L"B", L"v", L""), L"0");
}

TEST(IniFloat, FormatTable) {
    // The user's decimal separator is "." in the test locale.
    const struct {
        long double value;
        const wchar_t* text;
    } cases[] = {
        {0, L"0"},
        {1.5L, L"1.5"},
        {-2.25L, L"-2.25"},
        {100, L"100"},
        {1.0L / 3, L"0.333333333333333"},
        {0.00001L, L"0.00001"},
        {0.000001L, L"1E-6"},
        {1.5e-7L, L"1.5E-7"},
        {123456789012345.0L, L"123456789012345"},
        {1234567890123456.0L, L"1.23456789012346E15"},
        {1e20L, L"1E20"},
        {-1e300L, L"-1E300"},
        {0.1L, L"0.1"},
        {NAN, L"NAN"},
        {INFINITY, L"INF"},
        {-INFINITY, L"-INF"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatIniFloat(c.value), c.text);
}

TEST(IniFloat, ParseTable) {
    const struct {
        const wchar_t* text;
        bool ok;
        double value;
    } cases[] = {
        {L"1.5", true, 1.5},       {L" -2.25 ", true, -2.25}, {L"1E20", true, 1e20},
        {L"1.5e-7", true, 1.5e-7}, {L"+3", true, 3},          {L".5", true, 0.5},
        {L"5.", true, 5},          {L"abc", false, 0},        {L"1.5.2", false, 0},
        {L"1E", false, 0},         {L"", false, 0},           {L"1,5", false, 0},
        {L"0x10", false, 0},
    };
    for (const auto& c : cases) {
        long double value = -1;
        EXPECT_EQ(ParseIniFloat(c.text, value), c.ok) << storage_test::Narrow(c.text);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(static_cast<double>(value), c.value);
        }
    }
    long double value = 0;
    ASSERT_TRUE(ParseIniFloat(L"INF", value));
    EXPECT_TRUE(std::isinf(value));
}

TEST_F(IniValuesTest, FloatsRoundTrip) {
    {
        IniFile ini(file);
        ini.WriteFloat(L"F", L"third", 1.0L / 3);
        ini.WriteFloat(L"F", L"big", 6.02214076e23L);
        ini.WriteString(L"F", L"bad", L"not a number");
    }
    IniFile ini(file);
    EXPECT_NEAR(static_cast<double>(ini.ReadFloat(L"F", L"third", 0)), 1.0 / 3, 1e-15);
    EXPECT_DOUBLE_EQ(static_cast<double>(ini.ReadFloat(L"F", L"big", 0)), 6.02214076e23);
    EXPECT_EQ(ini.ReadFloat(L"F", L"bad", 5), 0);
    const long double exact = 3.14159265358979323846L;
    EXPECT_EQ(ini.ReadFloat(L"F", L"missing", exact), exact);
}

TEST_F(IniValuesTest, RectanglesPointsSizesKeysAndOrder) {
    {
        IniFile ini(file);
        ini.WriteRect(L"G", L"R", {1, 2, 3, 4});
        ini.WritePoint(L"G", L"P", {-5, 6});
        ini.WriteSize(L"G", L"S", SIZE{7, 8});
    }
    EXPECT_EQ(ReadBytes(file),
              "[G]\r\nR_Left=1\r\nR_Top=2\r\nR_Right=3\r\nR_Bottom=4\r\nP_X=-5\r\nP_Y=6\r\n"
              "S_cx=7\r\nS_cy=8\r\n\r\n");
    WriteBytes(file, "[G]\r\nR_Left=10\r\nR_Bottom=zz\r\nP_Y=9\r\nS_cx=70\r\n");
    IniFile ini(file);
    // Missing parts keep the default part by part; a part without a number reads as 0.
    EXPECT_EQ(ini.ReadRect(L"G", L"R", {1, 2, 3, 4}), (common::Rect{10, 2, 3, 0}));
    EXPECT_EQ(ini.ReadPoint(L"G", L"P", {1, 2}), (common::Point{1, 9}));
    const SIZE size = ini.ReadSize(L"G", L"S", SIZE{5, 6});
    EXPECT_EQ(size.cx, 70);
    EXPECT_EQ(size.cy, 6);
}

// A form as the INI file sees it.
class FakeForm : public IniControl {
  public:
    FakeForm(std::wstring name, common::Rect bounds) : name_(std::move(name)), bounds_(bounds) {}
    std::wstring Name() const override { return name_; }
    common::Rect BoundsRect() const override { return bounds_; }
    void SetBoundsRect(const common::Rect& rect) override { bounds_ = rect; }
    bool GetFontInfo(FontSetting& font) const override {
        if (!hasFont) return false;
        font = this->font;
        return true;
    }
    void SetFontInfo(const FontSetting& value) override { font = value; }

    bool hasFont = false;
    FontSetting font;

  private:
    std::wstring name_;
    common::Rect bounds_;
};

TEST(FitRectToWorkArea, OnAGivenWorkArea) {
    const common::Rect area{0, 0, 1920, 1040};
    const struct {
        common::Rect stored;
        common::Rect expected;
        const char* what;
    } cases[] = {
        {{-3000, 100, -2000, 700}, {0, 100, 1000, 700}, "far to the left"},
        {{300, 50, 2300, 650}, {0, 50, 2000, 650}, "wider than the area: left 0, width kept"},
        {{970, 10, 1970, 510}, {920, 10, 1920, 510}, "50 pixels over the right edge"},
        {{100, 100, 600, 400}, {100, 100, 600, 400}, "inside: not moved"},
        {{100, 900, 600, 1200}, {100, 740, 600, 1040}, "over the bottom edge"},
        {{10, -50, 110, 2000}, {10, 0, 110, 2050}, "taller than the area: top 0"},
        {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
         {0, 0, INT32_MAX, INT32_MAX},
         "extreme edges stay in range"},
    };
    for (const auto& c : cases) EXPECT_EQ(FitRectToWorkArea(c.stored, area), c.expected) << c.what;
    EXPECT_EQ(FitRectToWorkArea({-3000, 100, -2000, 700}, {1920, 0, 3840, 1040}),
              (common::Rect{1920, 100, 2920, 700}));
}

TEST(ClampRectSize, SizesIntoTheLimitsWithoutLeaving32Bits) {
    const SIZE minSize{100, 30}, maxSize{1930, 1050};
    const struct {
        common::Rect stored;
        common::Rect expected;
        const char* what;
    } cases[] = {
        {{10, 20, 410, 320}, {10, 20, 410, 320}, "within the limits: unchanged"},
        {{10, 20, 15, 22}, {10, 20, 110, 50}, "too small: the minimum"},
        {{5000, 4000, -5000, -4000}, {5000, 4000, 5100, 4030}, "inverted: the minimum"},
        {{-100, 0, 5000, 9000}, {-100, 0, 1830, 1050}, "too large: the maximum"},
        {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
         {INT32_MIN, INT32_MIN, INT32_MIN + 1930, INT32_MIN + 1050},
         "the whole 32-bit range"},
        {{INT32_MAX - 10, INT32_MAX - 10, INT32_MAX, INT32_MAX},
         {INT32_MAX - 100, INT32_MAX - 30, INT32_MAX, INT32_MAX},
         "at the end of 32 bits: moved back to keep the minimum"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClampRectSize(c.stored, minSize, maxSize), c.expected) << c.what;
    EXPECT_EQ(ClampRectSize({0, 0, 50, 50}, {200, 200}, {100, 100}), (common::Rect{0, 0, 200, 200}))
        << "crossed limits: the minimum wins";
}

TEST(KeepRectInWorkArea, MovesFirstAndShrinksOnlyWhatCannotFit) {
    const common::Rect area{0, 0, 1600, 1000};
    const struct {
        common::Rect window;
        common::Rect expected;
        const char* what;
    } cases[] = {
        {{100, 100, 700, 500}, {100, 100, 700, 500}, "inside: not moved"},
        {{737, 546, 1837, 806}, {500, 546, 1600, 806}, "over the right edge: moved left"},
        {{100, 800, 700, 1300}, {100, 500, 700, 1000}, "over the bottom edge: moved up"},
        {{1500, 900, 2000, 1200}, {1100, 700, 1600, 1000}, "over the corner: left and up"},
        {{-50, -20, 550, 280}, {0, 0, 600, 300}, "before the top left corner: moved in"},
        {{737, 10, 2837, 310}, {0, 10, 1600, 310}, "wider than the area: as wide as it"},
        {{10, 300, 410, 1800}, {10, 0, 410, 1000}, "higher than the area: as high as it"},
        {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0, 1600, 1000}, "extreme edges"},
    };
    for (const auto& c : cases) EXPECT_EQ(KeepRectInWorkArea(c.window, area), c.expected) << c.what;
    EXPECT_EQ(KeepRectInWorkArea({3500, 100, 3900, 300}, {1920, 40, 3840, 1080}),
              (common::Rect{3440, 100, 3840, 300}))
        << "a second monitor's work area";
}

TEST_F(IniValuesTest, StoredBoundsAreBroughtIntoTheFormsSizeLimits) {
    WriteBytes(file,
               "[Bounds]\r\nF_Left=-2147483648\r\nF_Top=-2147483648\r\nF_Right=2147483647\r\n"
               "F_Bottom=2147483647\r\n");
    IniFile ini(file);
    struct LimitedForm : FakeForm {
        using FakeForm::FakeForm;
        SIZE MinSize() const override { return {120, 40}; }
        SIZE MaxSize() const override { return {800, 600}; }
    } form(L"F", {0, 0, 50, 50});
    ini.SetMonitorBoundsRect(form);
    const common::Rect placed = form.BoundsRect();
    const common::Rect work = WorkAreaNearRect(placed);
    EXPECT_EQ(common::RectWidth(placed), 800);
    EXPECT_EQ(common::RectHeight(placed), 600);
    EXPECT_GE(placed.left, work.left);
    EXPECT_GE(placed.top, work.top);
}

TEST_F(IniValuesTest, FormBoundsOnTheRealDisplay) {
    {
        IniFile ini(file);
        FakeForm form(L"App_TOOLKelvo", {10, 20, 410, 320});
        ini.WriteBoundsRect(form);
        ini.WriteBoundsRect(L"Other", L"Grid", {1, 1, 2, 2});
    }
    EXPECT_EQ(ReadBytes(file),
              "[Bounds]\r\nApp_TOOLKelvo_Left=10\r\nApp_TOOLKelvo_Top=20\r\n"
              "App_TOOLKelvo_Right=410\r\nApp_TOOLKelvo_Bottom=320\r\n\r\n"
              "[Other]\r\nGrid_Left=1\r\nGrid_Top=1\r\nGrid_Right=2\r\nGrid_Bottom=2\r\n\r\n");
    WriteBytes(file,
               "[Bounds]\r\nF_Left=-30000\r\nF_Top=100\r\nF_Right=-29000\r\nF_Bottom=700\r\n");
    IniFile ini(file);
    FakeForm form(L"F", {0, 0, 50, 50});
    EXPECT_EQ(ini.ReadBoundsRect(form), (common::Rect{-30000, 100, -29000, 700}));
    const common::Rect work = WorkAreaNearRect({-30000, 100, -29000, 700});
    ini.SetMonitorBoundsRect(form);
    const common::Rect placed = form.BoundsRect();
    EXPECT_EQ(placed.left, work.left);
    EXPECT_EQ(common::RectWidth(placed), 1000);
    EXPECT_EQ(common::RectHeight(placed), 600);
    EXPECT_GE(placed.top, work.top);
    EXPECT_LE(placed.bottom, std::max<int64_t>(work.bottom, work.top + 600));
    // A form without stored bounds keeps its own, moved into the work area.
    FakeForm fresh(L"Fresh", {work.left + 5, work.top + 5, work.left + 105, work.top + 55});
    EXPECT_EQ(ini.ReadMonitorBoundsRect(fresh), fresh.BoundsRect());
}

TEST_F(IniValuesTest, Fonts) {
    FontSetting font{L"MS UI Gothic", 9, 0x00FF0000, false, true, false, false, 128};
    {
        IniFile ini(file);
        ini.WriteFont(L"Option", L"Font", font);
    }
    EXPECT_EQ(ReadBytes(file),
              "[Option]\r\nFont_FontName=MS UI Gothic\r\nFont_FontSize=9\r\n"
              "Font_FontColor=16711680\r\nFont_FontStyleBold=0\r\nFont_FontStyleItalic=1\r\n"
              "Font_FontStyleUnderLine=0\r\nFont_FontStyleStrikeOut=0\r\nFont_FontCharset=128\r\n"
              "\r\n");

    WriteBytes(file,
               "[Option]\r\nBold_FontStyleBold=1\r\nBold_FontStyleItalic=0\r\n"
               "High_FontCharset=300\r\nLow_FontCharset=-1\r\nC_FontColor=-16777201\r\n");
    IniFile ini(file);
    FontSetting italic{L"Meiryo", 10, 0, false, true, false, false, 1};
    FontSetting f = italic;
    ini.SetFont(L"Option", L"Bold", f);
    EXPECT_TRUE(f.bold);
    EXPECT_FALSE(f.italic);
    f = italic;
    ini.SetFont(L"Option", L"Nothing", f);
    EXPECT_EQ(f, italic);  // no entries: everything as it was
    ini.SetFont(L"Option", L"High", f);
    EXPECT_EQ(f.charset, 255);
    ini.SetFont(L"Option", L"Low", f);
    EXPECT_EQ(f.charset, 0);
    ini.SetFont(L"Option", L"C", f);
    EXPECT_EQ(f.color, -16777201);  // a system colour stays a signed value

    FakeForm withFont(L"Grid", {0, 0, 1, 1});
    withFont.hasFont = true;
    withFont.font = italic;
    ini.SetFont(L"Option", L"Bold", withFont);
    EXPECT_TRUE(withFont.font.bold);
    FakeForm noFont(L"Bold", {0, 0, 1, 1});
    ini.SetFont(L"Option", noFont);  // no font: nothing happens
    EXPECT_FALSE(noFont.font.bold);
    ini.WriteFont(L"Fonts", noFont);
    EXPECT_FALSE(ini.SectionExists(L"Fonts"));
}

TEST(Monitors, CenterRectAndClamp) {
    EXPECT_EQ(CenterRect({10, 10, 111, 51}, {}), (common::Rect{60, 30, 60, 30}));
    EXPECT_EQ(CenterRect({0, 0, 100, 100}, {0, 0, 21, 11}), (common::Rect{39, 44, 60, 55}));
    // Truncation towards zero when the inner rectangle is larger.
    EXPECT_EQ(CenterRect({0, 0, 10, 10}, {0, 0, 13, 13}), (common::Rect{-1, -1, 12, 12}));
    EXPECT_EQ(ClampInt64(5, 0, 3), 3);
    EXPECT_EQ(ClampInt64(-5, 0, 3), 0);
    EXPECT_EQ(ClampInt64(2, 0, 3), 2);
}

TEST(Monitors, MonitorAtPoint) {
    const std::vector<common::Rect> two = {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}};
    EXPECT_EQ(MonitorIndexAtPoint(two, {100, 100}), 0u);
    EXPECT_EQ(MonitorIndexAtPoint(two, {1920, 0}), 1u);   // left edge inclusive
    EXPECT_EQ(MonitorIndexAtPoint(two, {3840, 10}), 0u);  // right edge exclusive: none
    EXPECT_EQ(MonitorIndexAtPoint(two, {-5, -5}), 0u);    // on no monitor: the first
    EXPECT_EQ(MonitorIndexAtPoint({}, {1, 1}), 0u);

    // On the real display too.
    const std::vector<Monitor> monitors = Monitors();
    ASSERT_FALSE(monitors.empty());
    const Monitor offScreen = MonitorAtPoint({-100000, -100000});
    EXPECT_EQ(offScreen.handle, monitors[0].handle);
    EXPECT_EQ(offScreen.bounds, monitors[0].bounds);
    const common::Rect b = monitors[0].bounds;
    EXPECT_EQ(MonitorAtPoint({b.left, b.top}).handle, monitors[0].handle);
}

}  // namespace
