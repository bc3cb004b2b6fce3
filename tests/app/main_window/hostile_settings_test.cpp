// Settings files that users damage, edit by hand or copy between machines, run through the
// program's real start-up (the steps of Kelvo.exe): every one ends with a live window that
// captures, and the file written back at exit holds only values in their ranges.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/api_test_window/api_test_window.h"
#include "app/program.h"
#include "app/rules/settings_ranges.h"
#include "common/text.h"
#include "storage/ini_file.h"
#include "tests/app/main_window/app_fixture.h"
#include "ui/font_dialog.h"

namespace {

using app_testing::IniPath;
using app_testing::Pump;
using app_testing::WriteIni;
using testing_support::CreateTestWindow;

const std::vector<const wchar_t*> kWidthKeys = {
    L"Class", L"Handle",     L"Text",    L"WindowSize", L"ClientSize", L"ClientOrigin",
    L"Rect",  L"Control-ID", L"Unicode", L"Visible",    L"Enabled",    L"APITest"};

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// What a case expects beyond sanity, checked on the live windows.
using LiveCheck = std::function<void(app::MainWindow&)>;

struct HostileCase {
    const char* name;
    std::string ini;
    LiveCheck check;
};

std::string AllWidths(const std::string& value) {
    std::string text = "[Width]\r\n";
    for (const wchar_t* key : kWidthKeys) text += common::WideToUtf8(key) + "=" + value + "\r\n";
    return text;
}

std::string Bounds(const std::string& name, const std::string& l, const std::string& t,
                   const std::string& r, const std::string& b) {
    return "[Bounds]\r\n" + name + "_Left=" + l + "\r\n" + name + "_Top=" + t + "\r\n" + name +
           "_Right=" + r + "\r\n" + name + "_Bottom=" + b + "\r\n";
}

// The window shows its caption, the path label and a header with at least one row, and its
// caption lies on a monitor.
void ExpectUsableMainWindow(app::MainWindow& w) {
    const RECT bounds = w.BoundsRect();
    RECT client{};
    GetClientRect(w.Hwnd(), &client);
    EXPECT_GE(client.bottom, w.Grid().DefaultRowHeight() * 2 + app::MainWindow::kLabelHeight)
        << "window " << bounds.left << "," << bounds.top << " - " << bounds.right << ","
        << bounds.bottom;
    EXPECT_GE(client.right, app::kMinClassWidth);
    const RECT caption{bounds.left, bounds.top, bounds.right,
                       bounds.top + GetSystemMetrics(SM_CYCAPTION)};
    EXPECT_NE(MonitorFromRect(&caption, MONITOR_DEFAULTTONULL), nullptr);
}

void ExpectUsableApiTestWindow(app::MainWindow& w) {
    ASSERT_NE(w.Tools().ApiTestIfOpen(), nullptr);
    RECT client{};
    GetClientRect(w.Tools().ApiTest().Hwnd(), &client);
    EXPECT_GE(client.bottom, 89 + 22) << "the lists, the declaration and a line of text";
    EXPECT_GE(client.right, 88);
}

std::vector<HostileCase> Cases() {
    const int screen = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    return {
        {"text width of 2^31-1", "[Width]\r\nText=2147483647\r\n",
         [screen](app::MainWindow& w) { EXPECT_EQ(w.ColumnWidth(2), screen); }},
        {"every width at the ends of 32 bits",
         AllWidths("2147483647") + "Class=-2147483648\r\nHandle=-1\r\n",
         [](app::MainWindow& w) {
             EXPECT_EQ(w.ColumnWidth(0), app::kMinClassWidth);
             EXPECT_EQ(w.ColumnWidth(1), app::kMinColumnWidth);
         }},
        {"widths beyond 32 bits and in odd forms",
         "[Width]\r\nText=99999999999999999999\r\nRect=$7FFFFFFF\r\nControl-ID=1e9999\r\n"
         "Enabled=0x7fffffff\r\nVisible=-0\r\n",
         nullptr},
        {"main bounds at the ends of 32 bits",
         Bounds("App_TOOLKelvo", "-2147483648", "-2147483648", "2147483647", "2147483647"),
         nullptr},
        {"main bounds inverted", Bounds("App_TOOLKelvo", "5000", "4000", "-5000", "-4000"),
         nullptr},
        {"main bounds far off every monitor",
         Bounds("App_TOOLKelvo", "2147480000", "2147480000", "2147483647", "2147483647"), nullptr},
        {"API-test bounds at the ends of 32 bits",
         Bounds("App_TOOL_APITest", "-2147483648", "-2147483648", "2147483647", "2147483647") +
             "[Option]\r\nAPITestWindow=1\r\n",
         nullptr},
        // Every edge "clamped", yet no usable window: a top below the bottom gave a window one
        // pixel high across the screen. Such bounds take the default size at their place.
        {"main bounds with the top below the bottom",
         Bounds("App_TOOLKelvo", "100", "2147483647", "700", "-5"), ExpectUsableMainWindow},
        {"main bounds one pixel high and wide", Bounds("App_TOOLKelvo", "300", "300", "301", "301"),
         ExpectUsableMainWindow},
        {"API-test bounds with the top below the bottom",
         Bounds("App_TOOL_APITest", "100", "2147483647", "700", "-5") +
             "[Option]\r\nAPITestWindow=1\r\n",
         [](app::MainWindow& w) { ExpectUsableApiTestWindow(w); }},
        {"font of 2^31-1 points named by 300 characters",
         "[Option]\r\nFont_FontSize=2147483647\r\nFont_FontName=" + Repeat("Ab", 150) +
             "\r\nFont_FontColor=2147483647\r\nFont_FontCharset=99999\r\n",
         [](app::MainWindow& w) {
             EXPECT_EQ(w.Grid().GetFont().Name(), L"ＭＳ ゴシック");
             EXPECT_EQ(w.Grid().GetFont().Size(), ui::kFontDialogMaxSize);
         }},
        {"font of no size, no name and an unknown system colour",
         "[Option]\r\nFont_FontSize=-2147483648\r\nFont_FontName=\r\nFont_FontColor=-1\r\n",
         [](app::MainWindow& w) { EXPECT_EQ(w.Grid().GetFont().Size(), ui::kFontDialogMinSize); }},
        {"memo height and indexes at the ends of 32 bits",
         "[Bounds]\r\nMemoHeight=2147483647\r\n[Index]\r\nAPIIndex=2147483647\r\n"
         "ParamIndex=-2147483648\r\n",
         [](app::MainWindow& w) {
             EXPECT_EQ(w.Tools().ApiTest().ApiName(), L"DwmGetWindowAttribute");
             EXPECT_EQ(w.Tools().ApiTest().ParamList().ItemIndex(), 0);
         }},
        {"negative memo height, parameter index past the choices",
         "[Bounds]\r\nMemoHeight=-2147483648\r\n[Index]\r\nAPIIndex=1\r\nParamIndex=99\r\n",
         [](app::MainWindow& w) {
             EXPECT_EQ(w.Tools().ApiTest().ApiName(), L"GetAncestor");
             EXPECT_EQ(w.Tools().ApiTest().ParamList().ItemIndex(), 0);
         }},
        {"pixel densities out of range",
         Bounds("App_TOOLKelvo", "10", "10", "600", "300") +
             "App_TOOLKelvo_Dpi=2147483647\r\n"
             "App_TOOL_APITest_Dpi=-1\r\nMemoHeight=100\r\n[Width]\r\nText=100\r\n",
         [](app::MainWindow& w) { EXPECT_EQ(w.ColumnWidth(2), 100) << "read as 96 DPI"; }},
        {"Booleans written as words",
         "[Visible]\r\nHandle=off\r\nText=False\r\nRect=NO\r\nAPITest= yes \r\n"
         "[Window]\r\nInRectWindow=True\r\nVisibleWindow=false\r\nAllWindow=False\r\n"
         "[Option]\r\nStayOnTop=false\r\nTextFast=False\r\nFont_FontStyleBold=True\r\n"
         "Font_FontStyleItalic=False\r\n",
         [](app::MainWindow& w) {
             EXPECT_FALSE(w.ColumnMenu().Items()[1]->Checked());
             EXPECT_FALSE(w.ColumnMenu().Items()[2]->Checked());
             EXPECT_FALSE(w.ColumnMenu().Items()[6]->Checked());
             EXPECT_TRUE(w.ColumnMenu().Items()[11]->Checked());
             EXPECT_TRUE(w.ActionOf(app::MainAction::UnderMouse).Checked());
             EXPECT_FALSE(w.ActionOf(app::MainAction::AllWindows).Checked());
             EXPECT_FALSE(w.ActionOf(app::MainAction::StayOnTop).Checked());
             EXPECT_FALSE(w.ActionOf(app::MainAction::FastText).Checked());
             EXPECT_TRUE(w.Grid().GetFont().Desc().bold);
             EXPECT_FALSE(w.Grid().GetFont().Desc().italic);
         }},
    };
}

int Int(storage::IniFile& ini, const wchar_t* section, const std::wstring& key) {
    const std::wstring text = ini.ReadString(section, key, L"");
    EXPECT_FALSE(text.empty()) << common::WideToUtf8(section) << "/" << common::WideToUtf8(key)
                               << " missing";
    return ini.ReadInteger(section, key, INT32_MIN);
}

void ExpectBetween(int value, int low, int high, const std::string& what) {
    EXPECT_GE(value, low) << what;
    EXPECT_LE(value, high) << what;
}

// Every value the program wrote back lies in its range.
void ExpectSaneFile(int paramCount) {
    storage::IniFile ini(IniPath());
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int minW = GetSystemMetrics(SM_CXMINTRACK), maxW = GetSystemMetrics(SM_CXMAXTRACK);
    const int minH = GetSystemMetrics(SM_CYMINTRACK), maxH = GetSystemMetrics(SM_CYMAXTRACK);
    for (const wchar_t* form : {L"App_TOOLKelvo", L"App_TOOL_APITest"}) {
        const std::wstring k = form;
        const int l = Int(ini, L"Bounds", k + L"_Left"), t = Int(ini, L"Bounds", k + L"_Top");
        const int r = Int(ini, L"Bounds", k + L"_Right"), b = Int(ini, L"Bounds", k + L"_Bottom");
        const std::string name = common::WideToUtf8(form);
        ExpectBetween(r - l, minW, maxW, name + " width");
        ExpectBetween(b - t, minH, maxH, name + " height");
        ExpectBetween(l, work.left, work.right - 1, name + " left");
        ExpectBetween(t, work.top, work.bottom - 1, name + " top");
    }
    // The main window is fitted at creation, which keeps it inside the work area.
    EXPECT_LE(Int(ini, L"Bounds", L"App_TOOLKelvo_Right"), work.right);
    EXPECT_LE(Int(ini, L"Bounds", L"App_TOOLKelvo_Bottom"), work.bottom);

    const int screen = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    for (const wchar_t* key : kWidthKeys) {
        const int low = std::wstring(key) == L"Class" ? app::kMinClassWidth : app::kMinColumnWidth;
        ExpectBetween(Int(ini, L"Width", key), low, screen, "width " + common::WideToUtf8(key));
    }
    const std::vector<std::pair<const wchar_t*, std::vector<const wchar_t*>>> booleans = {
        {L"Visible",
         {L"Handle", L"Text", L"WindowSize", L"ClientSize", L"ClientOrigin", L"Rect", L"Control-ID",
          L"Unicode", L"Visible", L"Enabled", L"APITest"}},
        {L"Window", {L"InRectWindow", L"VisibleWindow", L"AllWindow"}},
        {L"Option",
         {L"StayOnTop", L"APITestWindow", L"TextFast", L"Font_FontStyleBold",
          L"Font_FontStyleItalic", L"Font_FontStyleUnderLine", L"Font_FontStyleStrikeOut"}},
    };
    for (const auto& [section, keys] : booleans) {
        for (const wchar_t* key : keys) {
            const std::wstring v = ini.ReadString(section, key, L"");
            EXPECT_TRUE(v == L"0" || v == L"1")
                << common::WideToUtf8(key) << "=" << common::WideToUtf8(v);
        }
    }
    const std::wstring fontName = ini.ReadString(L"Option", L"Font_FontName", L"");
    EXPECT_TRUE(app::IsUsableFontName(fontName)) << common::WideToUtf8(fontName);
    ExpectBetween(Int(ini, L"Option", L"Font_FontSize"), ui::kFontDialogMinSize,
                  ui::kFontDialogMaxSize, "font size");
    EXPECT_TRUE(app::IsColorValue(Int(ini, L"Option", L"Font_FontColor")));
    ExpectBetween(Int(ini, L"Option", L"Font_FontCharset"), 0, 255, "charset");
    ExpectBetween(Int(ini, L"Bounds", L"MemoHeight"), 30, maxH, "memo height");
    ExpectBetween(Int(ini, L"Index", L"APIIndex"), 0, 28, "API index");
    for (const wchar_t* key : {L"App_TOOLKelvo_Dpi", L"App_TOOL_APITest_Dpi"})
        ExpectBetween(Int(ini, L"Bounds", key), 48, 960, common::WideToUtf8(key));
    ExpectBetween(Int(ini, L"Index", L"ParamIndex"), 0, paramCount - 1, "parameter index");
}

class HostileSettingsTest : public app_testing::AppFixture {};

TEST_F(HostileSettingsTest, EveryFileStartsALiveCapturingWindowAndIsWrittenBackSane) {
    // A window to capture, under the pointer.
    auto target =
        CreateTestWindow({.rect = {20, 20, 220, 170}, .text = L"Target", .exStyle = WS_EX_TOPMOST});
    for (const HostileCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        WriteIni(c.ini);
        std::vector<std::wstring> errors;
        int paramCount = 0;
        {
            app::KelvoProgram program(GetModuleHandleW(nullptr),
                                      [&](const std::wstring& m) { errors.push_back(m); });
            app::MainWindow* started = nullptr;
            try {
                started = &program.Start();
            } catch (const std::exception& e) {
                ADD_FAILURE() << "the start stopped: " << e.what();
                continue;
            }
            app::MainWindow& w = *started;
            EXPECT_TRUE(w.IsLive());
            EXPECT_TRUE(IsWindowVisible(w.Hwnd()));
            EXPECT_TRUE(w.CaptureTimer().Enabled());
            // Captures come from the timer, as in the program.
            SetCursorPos(100, 100);
            const DWORD start = GetTickCount();
            while (GetTickCount() - start < 5000 &&
                   (w.Records().empty() || w.Caption().find(L"(100,100)") == std::wstring::npos))
                Pump(50);
            EXPECT_FALSE(w.Records().empty()) << "no capture";
            EXPECT_NE(w.Caption().find(L"(100,100)"), std::wstring::npos)
                << common::WideToUtf8(w.Caption());
            if (c.check) c.check(w);
            paramCount = w.Tools().ApiTest().ParamList().Count();
            w.ActionOf(app::MainAction::Exit).Execute();
            program.Run();
            program.Finish();
        }
        EXPECT_TRUE(errors.empty()) << common::WideToUtf8(errors.empty() ? L"" : errors.front());
        ExpectSaneFile(paramCount);
    }
}

}  // namespace
