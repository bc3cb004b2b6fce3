// The program's windows on a monitor of another density: WM_DPICHANGED with the new DPI and the
// suggested rectangle, sent to the real windows, and the fonts, rows, columns and bounds that
// follow; and the pixel values of the settings file across densities.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/main_window/font_metrics.h"
#include "app/settings/settings_file.h"
#include "storage/ini_file.h"
#include "tests/app/main_window/app_fixture.h"
#include "ui/dpi.h"

namespace {

using app_testing::IniPath;
using app_testing::Pump;
using app_testing::WriteIni;

RECT ChildBounds(HWND child) {
    RECT rc{};
    GetWindowRect(child, &rc);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

int HeightOf(HWND hwnd) {
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    return rc.bottom - rc.top;
}

void SendDpiChanged(ui::Form& form, int dpi, const RECT& suggested) {
    SendMessageW(form.Hwnd(), ui::kWmDpiChanged, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    Pump();
}

// What the main window shows that depends on its density.
struct MainLook {
    int gridFontHeight, windowRowHeight, labelHeight, firstColumn;
    std::vector<int> tags;
};

MainLook LookOf(app::MainWindow& w) {
    MainLook look{w.Grid().GetFont().Height(),
                  w.Grid().DefaultRowHeight(),
                  HeightOf(w.ExeLabel().Hwnd()),
                  w.Grid().ColWidth(1),
                  {}};
    for (size_t i = 0; i < app::kKinds.size(); ++i) look.tags.push_back(w.ColumnWidth(i));
    return look;
}

class DpiChangeTest : public app_testing::AppFixture {};

TEST_F(DpiChangeTest, TheMainWindowFollowsTheNewDpiAndComesBack) {
    app::MainWindow& w = Open();
    ASSERT_EQ(w.Dpi(), 96);
    const MainLook at96 = LookOf(w);
    const RECT suggested{40, 50, 40 + 1200, 50 + 500};
    SendDpiChanged(w, 192, suggested);

    EXPECT_EQ(w.Dpi(), 192);
    RECT bounds = w.BoundsRect();
    EXPECT_TRUE(EqualRect(&bounds, &suggested)) << "the suggested rectangle";
    const MainLook at192 = LookOf(w);
    EXPECT_EQ(at192.gridFontHeight, 2 * at96.gridFontHeight);
    EXPECT_EQ(w.Grid().GetFont().Size(192), 9) << "the grid font keeps its points";
    EXPECT_EQ(at192.windowRowHeight, app::GetFontTextHeight(w.Grid().GetFont(), L"A", 0) + 8);
    EXPECT_GE(at192.windowRowHeight * 10, at96.windowRowHeight * 17);
    EXPECT_LE(at192.windowRowHeight * 10, at96.windowRowHeight * 23);
    EXPECT_EQ(at192.labelHeight, 36);
    for (size_t i = 0; i < at96.tags.size(); ++i) EXPECT_EQ(at192.tags[i], 2 * at96.tags[i]) << i;
    EXPECT_EQ(at192.firstColumn, 2 * at96.firstColumn);
    EXPECT_EQ(w.Grid().Dpi(), 192);
    // A size fit at the new density: the rows and the label grow with it. Only the class name
    // is shown, so that the columns fit the screen.
    for (size_t i = 1; i < w.ColumnMenu().Items().size(); ++i) {
        if (w.ColumnMenu().Items()[i]->Checked()) w.ColumnMenu().Items()[i]->Click();
    }
    w.ActionOf(app::MainAction::SizeToFit).Execute();
    EXPECT_EQ(w.ClientHeight(), w.Grid().RowCount() * (at192.windowRowHeight + 1) + 36 + 1);
    EXPECT_EQ(w.ClientWidth(), at192.firstColumn + 2) << "the class name and two grid lines";
    for (size_t i = 1; i < w.ColumnMenu().Items().size(); ++i) {
        if (at96.tags[i] && i != 11) w.ColumnMenu().Items()[i]->Click();
    }

    const RECT back{40, 50, 40 + 850, 50 + 250};
    SendDpiChanged(w, 96, back);
    const MainLook again = LookOf(w);
    EXPECT_EQ(again.gridFontHeight, at96.gridFontHeight);
    EXPECT_EQ(again.windowRowHeight, at96.windowRowHeight);
    EXPECT_EQ(again.labelHeight, at96.labelHeight);
    EXPECT_EQ(again.tags, at96.tags);
    bounds = w.BoundsRect();
    EXPECT_TRUE(EqualRect(&bounds, &back));
}

TEST_F(DpiChangeTest, TheApiTestWindowFollowsTheNewDpi) {
    Open();
    app::ApiTestWindow& api = tools_.ApiTest();
    ASSERT_EQ(api.Dpi(), 96);
    const int memo = api.MemoHeight();
    const int list = HeightOf(api.ApiList().Hwnd());
    const RECT suggested{100, 100, 100 + 1150, 100 + 520};
    SendDpiChanged(api, 192, suggested);
    EXPECT_EQ(api.Dpi(), 192);
    RECT bounds = api.BoundsRect();
    EXPECT_TRUE(EqualRect(&bounds, &suggested));
    EXPECT_EQ(api.MemoHeight(), 2 * memo);
    EXPECT_EQ(api.ApiList().GetFont().Height(), -26);
    EXPECT_EQ(api.ApiList().ItemHeight(), 32);
    // The list's border stays as thin as the system draws it; the rest doubles.
    EXPECT_GE(HeightOf(api.ApiList().Hwnd()) * 10, list * 17);
    const RECT lists = ChildBounds(api.ParamList().Hwnd());
    EXPECT_EQ(lists.left, 16);
    EXPECT_EQ(lists.top, 76);
    EXPECT_EQ(lists.right, api.ClientWidth() - 16) << "stretched to the right margin";
    EXPECT_EQ(ChildBounds(api.ApiList().Hwnd()).top, 16);
    // The description takes what the panel, the splitter and the hint leave.
    EXPECT_EQ(HeightOf(GetParent(api.ApiList().Hwnd())), 178);
    SendDpiChanged(api, 96, {100, 100, 100 + 580, 100 + 270});
    EXPECT_EQ(api.MemoHeight(), memo);
    EXPECT_EQ(api.ApiList().GetFont().Height(), -13);
}

// Pixel values are stored with the DPI they were written at: read at another DPI they keep
// their proportion; an older file without that key counts as 96 DPI.
TEST_F(DpiChangeTest, StoredPixelsKeepTheirProportionAcrossDensities) {
    const struct {
        const char* what;
        std::string ini;
        int text;    // the "Text" column's width read at 96 DPI
        int height;  // the main window's height read at 96 DPI
        int memo;    // the hint area's height
    } cases[] = {
        {"written at 192 DPI",
         "[Bounds]\r\nApp_TOOLKelvo_Left=20\r\nApp_TOOLKelvo_Top=30\r\nApp_TOOLKelvo_Right=1620\r\n"
         "App_TOOLKelvo_Bottom=630\r\nApp_TOOLKelvo_Dpi=192\r\nMemoHeight=160\r\n"
         "App_TOOL_APITest_Dpi=192\r\n[Width]\r\nText=200\r\n",
         100, 300, 80},
        {"written at 144 DPI",
         "[Bounds]\r\nApp_TOOLKelvo_Left=20\r\nApp_TOOLKelvo_Top=30\r\n"
         "App_TOOLKelvo_Right=920\r\nApp_TOOLKelvo_Bottom=480\r\nApp_TOOLKelvo_Dpi=144\r\n"
         "[Width]\r\nText=150\r\n",
         100, 300, 59},
        {"an older file: 96 DPI",
         "[Bounds]\r\nApp_TOOLKelvo_Left=20\r\nApp_TOOLKelvo_Top=30\r\n"
         "App_TOOLKelvo_Right=620\r\nApp_TOOLKelvo_Bottom=330\r\nMemoHeight=70\r\n"
         "[Width]\r\nText=100\r\n",
         100, 300, 70},
        {"a DPI out of range counts as 96",
         "[Bounds]\r\nApp_TOOLKelvo_Left=20\r\n"
         "App_TOOLKelvo_Top=30\r\nApp_TOOLKelvo_Right=620\r\nApp_TOOLKelvo_Bottom=330\r\n"
         "App_TOOLKelvo_Dpi=100000\r\n[Width]\r\nText=100\r\n",
         100, 300, 59},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteIni(c.ini);
        app::MainWindow& w = Open();
        EXPECT_EQ(w.ColumnWidth(2), c.text);
        const RECT bounds = w.BoundsRect();
        EXPECT_EQ(bounds.bottom - bounds.top, c.height);
        EXPECT_EQ(tools_.ApiTest().MemoHeight(), c.memo);
        Close();
        storage::IniFile ini(IniPath());
        EXPECT_EQ(ini.ReadInteger(L"Bounds", L"App_TOOLKelvo_Dpi", 0), 96)
            << "written with its DPI";
        EXPECT_EQ(ini.ReadInteger(L"Bounds", L"App_TOOL_APITest_Dpi", 0), 96);
        EXPECT_EQ(ini.ReadInteger(L"Width", L"Text", 0), c.text);
    }
}

}  // namespace
