// The colour scheme on the screen: the main window over the fixture's changing window, with
// Theme=dark, with "system" and the app mode in the registry, and with high contrast where the
// system lets a program switch it on. The tests read the pixels the windows paint and work out
// the contrast of text and background themselves.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/handles.h"
#include "tests/app/main_window/change_marks_fixture.h"
#include "tests/support/contrast.h"
#include "ui/menu.h"
#include "ui/theme.h"

namespace {

using namespace app_testing;
using testing_support::ContrastRatio;
using testing_support::IsDark;

constexpr const wchar_t* kPersonalize =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// The background of a rectangle of a window (a pixel near its bottom right, where no text is)
// and the pixel inside it that stands out most from that background: the text's colour.
struct Painting {
    COLORREF background = 0;
    COLORREF text = 0;
    double Contrast() const { return ContrastRatio(text, background); }
};

Painting ReadPainting(HWND hwnd, const RECT& area) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HDC dc = GetDC(hwnd);
    Painting p;
    p.background = GetPixel(dc, area.right - 2, area.bottom - 2);
    p.text = p.background;
    double best = 1;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            if (const double r = ContrastRatio(c, p.background); r > best) {
                best = r;
                p.text = c;
            }
        }
    }
    ReleaseDC(hwnd, dc);
    return p;
}

// The app mode value, set for one test and put back as it was (removed when it was missing).
class AppModeValue {
  public:
    AppModeValue() {
        RegCreateKeyExW(HKEY_CURRENT_USER, kPersonalize, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        key_.put(), nullptr);
        DWORD value = 0, size = sizeof value, type = 0;
        if (key_ && RegQueryValueExW(key_.get(), L"AppsUseLightTheme", nullptr, &type,
                                     reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS)
            saved_ = value;
    }
    ~AppModeValue() {
        if (!key_) return;
        if (saved_) {
            Set(*saved_ != 0);
        } else {
            RegDeleteValueW(key_.get(), L"AppsUseLightTheme");
        }
    }
    bool Set(bool light) {
        const DWORD value = light ? 1 : 0;
        return key_ &&
               RegSetValueExW(key_.get(), L"AppsUseLightTheme", 0, REG_DWORD,
                              reinterpret_cast<const BYTE*>(&value), sizeof value) == ERROR_SUCCESS;
    }

  private:
    common::UniqueRegistryKey key_;
    std::optional<DWORD> saved_;
};

class ThemeTest : public ChangeMarksTest {
  protected:
    Painting Cell(int col, int row) {
        return ReadPainting(grid().Hwnd(), grid().CellRect(col, row));
    }
    Painting Label() {
        RECT rc{};
        GetClientRect(window_->ExeLabel().Hwnd(), &rc);
        return ReadPainting(window_->ExeLabel().Hwnd(), rc);
    }
    void Repaint() {
        RedrawWindow(window_->Hwnd(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    // The scheme is read again when the system says the app mode changed.
    void SayAppModeChanged() {
        SendMessageW(window_->Hwnd(), WM_SETTINGCHANGE, 0,
                     reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
        Repaint();
    }
};

class DarkSettingTest : public ThemeTest {
  protected:
    void BeforeOpen() override { WriteIni("[Option]\r\nTheme=dark\r\n"); }
};

TEST_F(DarkSettingTest, GridHeaderAndLabelAreDarkAndEveryMarkReadable) {
    EXPECT_TRUE(Checked(app::MainAction::ThemeDark));
    EXPECT_FALSE(Checked(app::MainAction::ThemeSystem));
    Step();
    window_->CaptureNow();
    ASSERT_EQ(Marks(), ".~..+-");

    const Painting plain = Cell(3, 3);
    const Painting header = Cell(3, 0);
    const Painting label = Label();
    EXPECT_TRUE(IsDark(plain.background)) << std::hex << plain.background;
    EXPECT_TRUE(IsDark(header.background)) << std::hex << header.background;
    EXPECT_TRUE(IsDark(label.background)) << std::hex << label.background;
    EXPECT_GE(plain.Contrast(), 4.5);
    EXPECT_GE(header.Contrast(), 4.5);
    EXPECT_GE(label.Contrast(), 4.5) << "the label shows the executable's path";

    // Changed, added and vanished: each its own background, none the plain one, all readable.
    const Painting changed = Cell(3, 2), added = Cell(1, 5), vanished = Cell(1, 6);
    for (const Painting* mark : {&changed, &added, &vanished}) {
        EXPECT_NE(mark->background, plain.background);
        EXPECT_GE(mark->Contrast(), 4.5) << std::hex << mark->text << " on " << mark->background;
    }
    EXPECT_NE(changed.background, added.background);
    EXPECT_NE(added.background, vanished.background);
    EXPECT_NE(changed.background, vanished.background);

    // A selected cell and, paused, the paused colours: dark and readable, the marks too.
    grid().SetSelection(3, 3);
    EXPECT_GE(Cell(3, 3).Contrast(), 4.5);
    grid().SetSelection(4, 4);
    Action(app::MainAction::Pause).Execute();
    const Painting paused = Cell(3, 3);
    EXPECT_TRUE(IsDark(paused.background)) << std::hex << paused.background;
    EXPECT_NE(paused.background, plain.background);
    EXPECT_GE(paused.Contrast(), 4.5);
    EXPECT_GE(Cell(1, 5).Contrast(), 4.5);
    Action(app::MainAction::Pause).Execute();

    // The three choices follow the font item in the main menu, as radio items of one group.
    std::vector<ui::Action*> menu;
    for (const auto& item : window_->MainMenu().Items()) menu.push_back(item->GetAction());
    const auto font = std::find(menu.begin(), menu.end(), &Action(app::MainAction::ChooseFont));
    ASSERT_GE(std::distance(font, menu.end()), 4);
    EXPECT_EQ(std::vector<ui::Action*>(font + 1, font + 4),
              (std::vector<ui::Action*>{&Action(app::MainAction::ThemeSystem),
                                        &Action(app::MainAction::ThemeLight),
                                        &Action(app::MainAction::ThemeDark)}));
    EXPECT_TRUE(window_->MainMenu().Items()[static_cast<size_t>(font - menu.begin()) + 3]->Radio());

    // Chosen from the menu, light is the system's colours again, and the choice is kept.
    Action(app::MainAction::ThemeLight).Execute();
    EXPECT_TRUE(Checked(app::MainAction::ThemeLight));
    EXPECT_FALSE(Checked(app::MainAction::ThemeDark));
    EXPECT_EQ(Cell(3, 3).background, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(Label().background, GetSysColor(COLOR_BTNFACE));
    Close();
    EXPECT_NE(ReadBytes(IniPath()).find("Theme=light"), std::string::npos) << ReadBytes(IniPath());
}

// "system", the default, follows the app mode: read at the start and again on the system's
// notice of a change.
class SystemSettingTest : public ThemeTest {
  protected:
    void BeforeOpen() override { ASSERT_TRUE(appMode_.Set(false)); }
    AppModeValue appMode_;
};

TEST_F(SystemSettingTest, FollowsTheAppModeAtTheStartAndWhenItChanges) {
    EXPECT_TRUE(Checked(app::MainAction::ThemeSystem));
    EXPECT_EQ(ui::CurrentScheme(), ui::Scheme::Dark);
    const Painting plain = Cell(3, 3);
    EXPECT_TRUE(IsDark(plain.background)) << std::hex << plain.background;
    EXPECT_GE(plain.Contrast(), 4.5);
    EXPECT_TRUE(IsDark(Label().background));
    Step();
    window_->CaptureNow();
    EXPECT_GE(Cell(1, 5).Contrast(), 4.5) << "the added row";

    ASSERT_TRUE(appMode_.Set(true));
    SayAppModeChanged();
    EXPECT_EQ(Cell(3, 3).background, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(Label().background, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(Cell(1, 5).background, RGB(0xB8, 0xF0, 0xB8)) << "the light marks as they were";

    ASSERT_TRUE(appMode_.Set(false));
    SayAppModeChanged();
    EXPECT_TRUE(IsDark(Cell(3, 3).background));
    Close();
    EXPECT_NE(ReadBytes(IniPath()).find("Theme=system"), std::string::npos);
}

// High contrast, switched on for the test where the system lets a program do so (and back off
// after it). Where it does not (Wine), the scheme that high contrast gives is applied as the
// main window applies it when the system says so; the palette's test checks the choice.
class HighContrastTest : public ThemeTest {
  protected:
    void BeforeOpen() override {
        HIGHCONTRASTW hc{sizeof hc, 0, nullptr};
        SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0);
        wasOn_ = (hc.dwFlags & HCF_HIGHCONTRASTON) != 0;
        hc.dwFlags |= HCF_HIGHCONTRASTON;
        hc.lpszDefaultScheme = nullptr;
        switched_ = SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof hc, &hc, 0) != FALSE;
        HIGHCONTRASTW now{sizeof now, 0, nullptr};
        SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof now, &now, 0);
        on_ = (now.dwFlags & HCF_HIGHCONTRASTON) != 0;
    }
    void SetUp() override {
        ThemeTest::SetUp();
        if (!on_) ui::ApplyScheme(ui::Scheme::HighContrast);
    }
    void TearDown() override {
        ThemeTest::TearDown();
        ui::SetCurrentScheme(ui::Scheme::Light);
        if (switched_ && !wasOn_) {
            HIGHCONTRASTW hc{sizeof hc, 0, nullptr};
            SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof hc, &hc, 0);
        }
    }
    // Whether anything but the background is painted in the room the mark character takes.
    bool MarkRoomPainted(int row) {
        RECT cell = grid().CellRect(1, row);
        HDC dc = GetDC(grid().Hwnd());
        HGDIOBJ old = SelectObject(dc, grid().GetFont().Handle());
        SIZE room{};
        GetTextExtentPoint32W(dc, L"+", 1, &room);
        SelectObject(dc, old);
        ReleaseDC(grid().Hwnd(), dc);
        cell.left += window_->Scale(2);
        cell.right = cell.left + room.cx;
        return ReadPainting(grid().Hwnd(), cell).Contrast() > 1.5;
    }
    bool wasOn_ = false, switched_ = false, on_ = false;
};

TEST_F(HighContrastTest, SystemColoursThroughoutAndAMarkCharacterBeforeEachMarkedRow) {
    if (!on_) std::printf("high contrast applied by the test: the system does not switch it on\n");
    EXPECT_EQ(ui::CurrentScheme(), ui::Scheme::HighContrast);
    Step();
    window_->CaptureNow();
    ASSERT_EQ(Marks(), ".~..+-");
    EXPECT_EQ(Cell(3, 3).background, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(Cell(3, 0).background, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(Label().background, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(Cell(1, 5).background, GetSysColor(COLOR_WINDOW)) << "no colour of its own";
    // "+", "~" and "-" before the class names of the added, changed and vanished rows; the
    // unmarked rows keep the room blank.
    EXPECT_TRUE(MarkRoomPainted(5));
    EXPECT_TRUE(MarkRoomPainted(2));
    EXPECT_TRUE(MarkRoomPainted(6));
    EXPECT_FALSE(MarkRoomPainted(3));
    EXPECT_FALSE(MarkRoomPainted(4));
}

}  // namespace
