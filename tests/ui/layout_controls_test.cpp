#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/ui/ui_test_util.h"
#include "ui/graphic_controls.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/panel.h"
#include "ui/standard_controls.h"

namespace {

using ui::Align;
using ui::AlignedChild;

RECT BoundsInParent(HWND hwnd) {
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(hwnd), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

::testing::AssertionResult RectIs(const RECT& rc, LONG l, LONG t, LONG r, LONG b) {
    if (rc.left == l && rc.top == t && rc.right == r && rc.bottom == b) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom
           << ") instead of (" << l << "," << t << "," << r << "," << b << ")";
}

TEST(AlignedBounds, EdgesFirstInTheirOrderThenTheClient) {
    // Children listed out of kind order: the client child last, whatever its place.
    const AlignedChild children[] = {
        {Align::Client, {}, 0, 0, true},
        {Align::Top, {2, 0, 2, 0}, 50, 18, true},  // width ignored for a top child
        {Align::Top, {}, 0, 1, true},
        {Align::Bottom, {}, 0, 40, true},
        {Align::Left, {}, 30, 0, true},
        {Align::Right, {0, 0, 5, 0}, 20, 0, true},
        {Align::Top, {}, 0, 100, false},  // invisible: takes no room
        {Align::None, {}, 10, 10, true},
    };
    const auto r = ui::ComputeAlignedBounds({0, 0, 585, 260}, children);
    EXPECT_TRUE(RectIs(r[1], 2, 0, 583, 18));
    EXPECT_TRUE(RectIs(r[2], 0, 18, 585, 19));
    EXPECT_TRUE(RectIs(r[3], 0, 220, 585, 260));
    EXPECT_TRUE(RectIs(r[4], 0, 19, 30, 220));
    EXPECT_TRUE(RectIs(r[5], 560, 19, 580, 220));
    EXPECT_TRUE(RectIs(r[0], 30, 19, 560, 220));
    EXPECT_TRUE(RectIs(r[6], 0, 0, 0, 0));
    EXPECT_TRUE(RectIs(r[7], 0, 0, 0, 0));
}

TEST(AlignedBounds, NothingGoesNegativeInATinyArea) {
    const AlignedChild children[] = {
        {Align::Top, {}, 0, 30, true},
        {Align::Bottom, {}, 0, 30, true},
        {Align::Client, {4, 4, 4, 4}, 0, 0, true},
    };
    const auto r = ui::ComputeAlignedBounds({0, 0, 5, 20}, children);
    for (const RECT& rc : r) {
        EXPECT_GE(rc.right, rc.left);
        EXPECT_GE(rc.bottom, rc.top);
    }
}

// The main window's layout: a label on top with margins, a one-pixel line under it, the grid
// in the rest; laid out again whenever the form is resized.
TEST(FormLayout, AlignedChildrenFollowTheForm) {
    uitest::TestForm form(585, 260);
    ui::Label label;
    label.Create(form.Hwnd(), {0, 0, 100, 18});
    ui::Shape line;
    line.Create(form.Hwnd(), {0, 0, 100, 1});
    ui::Panel rest;
    rest.Create(form.Hwnd(), {0, 0, 10, 10});
    form.Layout().Set(rest.Hwnd(), Align::Client);
    form.Layout().Set(label.Hwnd(), Align::Top, {2, 0, 2, 0});
    form.Layout().Set(line.Hwnd(), Align::Top);
    form.Realign();
    EXPECT_TRUE(RectIs(BoundsInParent(label.Hwnd()), 2, 0, 583, 18));
    EXPECT_TRUE(RectIs(BoundsInParent(line.Hwnd()), 0, 18, 585, 19));
    EXPECT_TRUE(RectIs(BoundsInParent(rest.Hwnd()), 0, 19, 585, 260));
    form.SetClientSize(400, 200);
    EXPECT_EQ(form.ClientWidth(), 400);
    EXPECT_EQ(form.ClientHeight(), 200);
    EXPECT_TRUE(RectIs(BoundsInParent(rest.Hwnd()), 0, 19, 400, 200));
    EXPECT_TRUE(RectIs(BoundsInParent(label.Hwnd()), 2, 0, 398, 18));
    // A hidden child gives its room to the others.
    ::ShowWindow(label.Hwnd(), SW_HIDE);
    form.Realign();
    EXPECT_TRUE(RectIs(BoundsInParent(line.Hwnd()), 0, 0, 400, 1));
    EXPECT_TRUE(RectIs(BoundsInParent(rest.Hwnd()), 0, 1, 400, 200));
}

TEST(FormLayout, AnchoredChildrenKeepTheirDistances) {
    uitest::TestForm form(400, 200);
    ui::Panel stretched, right, centred;
    stretched.Create(form.Hwnd(), {8, 8, 392, 30});     // left and right
    right.Create(form.Hwnd(), {300, 150, 380, 170});    // right and bottom
    centred.Create(form.Hwnd(), {156, 170, 244, 191});  // bottom only
    form.Layout().SetAnchors(stretched.Hwnd(), {true, true, true, false});
    form.Layout().SetAnchors(right.Hwnd(), {false, false, true, true});
    form.Layout().SetAnchors(centred.Hwnd(), {false, false, false, true});
    form.SetClientSize(600, 300);
    EXPECT_TRUE(RectIs(BoundsInParent(stretched.Hwnd()), 8, 8, 592, 30));
    EXPECT_TRUE(RectIs(BoundsInParent(right.Hwnd()), 500, 250, 580, 270));
    EXPECT_TRUE(RectIs(BoundsInParent(centred.Hwnd()), 256, 270, 344, 291));
}

// Two memos split by a bar, as in the API-test window: dragging the bar up makes the bottom
// memo taller and the top one shorter, live, and neither gets smaller than the minimum.
TEST(SplitterTest, DraggingResizesTheBottomControl) {
    uitest::TestForm form(300, 240);
    ui::Memo top, bottom;
    top.Create(form.Hwnd(), {0, 0, 10, 10});
    bottom.Create(form.Hwnd(), {0, 0, 10, 59});
    ui::Splitter bar;
    bar.Create(form.Hwnd(), {0, 0, 10, 3});
    form.Layout().Set(top.Hwnd(), Align::Client);
    form.Layout().Set(bottom.Hwnd(), Align::Bottom);
    form.Layout().Set(bar.Hwnd(), Align::Bottom);
    form.Realign();
    bar.SetControls(bottom.Hwnd(), top.Hwnd(), true);
    int moves = 0;
    bar.OnMoved = [&](ui::Splitter&) { ++moves; };
    EXPECT_TRUE(RectIs(BoundsInParent(bar.Hwnd()), 0, 178, 300, 181));

    ::SendMessageW(bar.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 1));
    ::SendMessageW(bar.Hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, -19));
    EXPECT_TRUE(RectIs(BoundsInParent(bottom.Hwnd()), 0, 161, 300, 240));
    EXPECT_TRUE(RectIs(BoundsInParent(bar.Hwnd()), 0, 158, 300, 161));
    EXPECT_TRUE(RectIs(BoundsInParent(top.Hwnd()), 0, 0, 300, 158));
    EXPECT_EQ(moves, 1);
    // Far up: the top memo keeps its 30 pixels.
    ::SendMessageW(bar.Hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, -500));
    EXPECT_EQ(BoundsInParent(top.Hwnd()).bottom, 30);
    // Far down: the bottom memo keeps its 30.
    ::SendMessageW(bar.Hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 800));
    EXPECT_EQ(BoundsInParent(bottom.Hwnd()).top, 210);
    ::SendMessageW(bar.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(10, 800));
    // Released: moving no longer resizes.
    ::SendMessageW(bar.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(10, -100));
    EXPECT_EQ(BoundsInParent(bottom.Hwnd()).top, 210);
}

// Ink of a snapshot: pixels much darker than the background.
struct Ink {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1, count = 0;
};

Ink FindInk(const uitest::Snapshot& s) {
    Ink ink;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            if (GetGValue(s.At(x, y)) < 100) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.count;
            }
        }
    }
    return ink;
}

class LabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        label.SetColor(ui::kWhite);
        ui::Font font(ui::FontDesc{L"Tahoma", -13, ui::kBlack});
        label.SetFont(font);
    }
    uitest::TestForm form{400, 200};
    ui::Label label;
};

TEST_F(LabelTest, TextIsCentredVertically) {
    label.Create(form.Hwnd(), {0, 0, 300, 60}, L"Hxy");
    label.SetLayout(ui::TextLayout::Center);
    const Ink ink = FindInk(uitest::Snapshot(label.Hwnd()));
    ASSERT_GT(ink.count, 0);
    // The glyphs' cell is centred: their ink lies around the middle of 60 pixels.
    EXPECT_LT(std::abs((ink.top + ink.bottom) / 2 - 30), 6);
    label.SetLayout(ui::TextLayout::Top);
    const Ink top = FindInk(uitest::Snapshot(label.Hwnd()));
    EXPECT_LT(top.bottom, 20);
}

TEST_F(LabelTest, AmpersandsAreShownAsTypedUnlessAccelCharsAreOn) {
    label.Create(form.Hwnd(), {0, 0, 300, 30}, L"&&&&&&");
    label.SetShowAccelChar(false);
    const Ink typed = FindInk(uitest::Snapshot(label.Hwnd()));
    label.SetShowAccelChar(true);  // "&&" shows one "&"
    const Ink prefixed = FindInk(uitest::Snapshot(label.Hwnd()));
    EXPECT_GT(typed.right - typed.left, (prefixed.right - prefixed.left) * 3 / 2);
    EXPECT_TRUE(label.DrawFormat() & DT_SINGLELINE);
    label.SetShowAccelChar(false);
    EXPECT_TRUE(label.DrawFormat() & DT_NOPREFIX);
}

TEST_F(LabelTest, PathEllipsisKeepsTheFileName) {
    label.Create(form.Hwnd(), {0, 0, 150, 20});
    label.SetPathEllipsis(true);
    const std::wstring path = L"C:\\Program Files\\Very Long Folder Name\\Another One\\tool.exe";
    label.SetCaption(path);
    EXPECT_TRUE(label.DrawFormat() & DT_PATH_ELLIPSIS);
    // What the label draws is what DrawTextW makes of the path in its width: the file name stays.
    HDC dc = ::GetDC(label.Hwnd());
    HGDIOBJ old = ::SelectObject(dc, label.GetFont().Handle());
    std::wstring shown = path + std::wstring(8, L'\0');
    RECT rc{0, 0, 150, 20};
    ::DrawTextW(dc, shown.data(), -1, &rc, label.DrawFormat() | DT_MODIFYSTRING | DT_CALCRECT);
    ::SelectObject(dc, old);
    ::ReleaseDC(label.Hwnd(), dc);
    shown.resize(wcslen(shown.c_str()));
    EXPECT_NE(shown, path);
    EXPECT_NE(shown.find(L"..."), std::wstring::npos);
    EXPECT_EQ(shown.substr(shown.size() - 8), L"tool.exe");
    const Ink ink = FindInk(uitest::Snapshot(label.Hwnd()));
    EXPECT_LT(ink.right, 150);
}

TEST_F(LabelTest, AutoSizeFitsTheText) {
    label.Create(form.Hwnd(), {5, 5, 10, 10}, L"Version 1.2.3");
    label.SetAutoSize(true);
    RECT rc{};
    ::GetClientRect(label.Hwnd(), &rc);
    HDC dc = ::GetDC(label.Hwnd());
    HGDIOBJ old = ::SelectObject(dc, label.GetFont().Handle());
    SIZE size{};
    ::GetTextExtentPoint32W(dc, L"Version 1.2.3", 13, &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(label.Hwnd(), dc);
    EXPECT_EQ(rc.right, size.cx);
    EXPECT_EQ(rc.bottom, size.cy);
    label.SetCaption(L"V");
    ::GetClientRect(label.Hwnd(), &rc);
    EXPECT_LT(rc.right, size.cx / 4);
}

TEST_F(LabelTest, WordWrapBreaksLines) {
    label.Create(form.Hwnd(), {0, 0, 80, 100}, L"one two three four five six");
    const Ink single = FindInk(uitest::Snapshot(label.Hwnd()));
    label.SetWordWrap(true);
    EXPECT_FALSE(label.DrawFormat() & DT_SINGLELINE);
    const Ink wrapped = FindInk(uitest::Snapshot(label.Hwnd()));
    EXPECT_GT(wrapped.bottom - wrapped.top, 2 * (single.bottom - single.top));
}

TEST(ShapeTest, AOnePixelHighShapeIsALineInThePenColour) {
    uitest::TestForm form(200, 100);
    ui::Shape line;
    line.Create(form.Hwnd(), {0, 10, 200, 11});
    line.SetPenColor(ui::kButtonShadow);
    const uitest::Snapshot shot(line.Hwnd());
    ASSERT_EQ(shot.Height(), 1);
    for (int x = 0; x < 200; x += 37) EXPECT_EQ(shot.At(x, 0), ::GetSysColor(COLOR_BTNSHADOW));
    ui::Shape box;
    box.Create(form.Hwnd(), {0, 20, 10, 30});
    const uitest::Snapshot boxShot(box.Hwnd());
    EXPECT_EQ(boxShot.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(boxShot.At(5, 5), RGB(255, 255, 255));
}

TEST(ImageTest, ShowsItsOwnCopyOfTheIcon) {
    uitest::TestForm form(100, 100);
    ui::Image image;
    image.Create(form.Hwnd(), {4, 4, 36, 36});
    image.SetColor(ui::kWhite);
    HICON original =
        ::CreateIcon(nullptr, 32, 32, 1, 1, std::vector<BYTE>(128, 0x00).data(),  // AND: opaque
                     std::vector<BYTE>(128, 0x00).data());                        // XOR: black
    ASSERT_TRUE(original);
    image.SetIcon(original);
    ::DestroyIcon(original);
    ASSERT_TRUE(image.Icon());
    EXPECT_NE(image.Icon(), original);
    const uitest::Snapshot shot(image.Hwnd());
    EXPECT_EQ(shot.At(10, 10), RGB(0, 0, 0));
    image.SetIcon(nullptr);
    EXPECT_EQ(uitest::Snapshot(image.Hwnd()).At(10, 10), RGB(255, 255, 255));
}

TEST(ComboBoxTest, ItemsIndexAndText) {
    uitest::TestForm form(300, 200);
    ui::ComboBox combo;
    combo.Create(form.Hwnd(), {8, 8, 258, 30}, 10);
    EXPECT_EQ(::SendMessageW(combo.Hwnd(), CB_GETITEMHEIGHT, 0, 0), 16);
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(combo.Text(), L"");
    combo.SetItems({L"DwmGetWindowAttribute", L"GetParent", L"CB_GETLBTEXT"});
    EXPECT_EQ(combo.Count(), 3);
    int selects = 0;
    combo.OnSelect = [&](ui::ComboBox& sender) {
        ++selects;
        EXPECT_EQ(&sender, &combo);
    };
    combo.SetItemIndex(1);
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(combo.Text(), L"GetParent");
    EXPECT_EQ(selects, 0);  // setting the index is not a choice of the user
    combo.SetItemIndex(29);
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(combo.Text(), L"");
    // The user's choice by keyboard runs OnSelect.
    combo.SetItemIndex(0);
    ::SetFocus(combo.Hwnd());
    ::SendMessageW(combo.Hwnd(), WM_KEYDOWN, VK_DOWN, 0);
    uitest::Pump();
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(combo.Items(),
              (std::vector<std::wstring>{L"DwmGetWindowAttribute", L"GetParent", L"CB_GETLBTEXT"}));
    // Stretched by its anchors, it keeps its dropped-down list.
    form.Layout().SetAnchors(combo.Hwnd(), {true, true, true, false});
    form.SetClientSize(500, 200);
    RECT field{}, dropped{};
    ::GetWindowRect(combo.Hwnd(), &field);
    ::SendMessageW(combo.Hwnd(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(field.right - field.left, 450);
    EXPECT_GT(dropped.bottom - dropped.top, 16 * 5);
}

TEST(MemoTest, LineBreaksOfAnyKindBecomeLines) {
    uitest::TestForm form(300, 200);
    ui::Memo memo;
    memo.Create(form.Hwnd(), {0, 0, 300, 200});
    memo.SetText(L"one\rtwo\nthree\r\nfour");
    EXPECT_EQ(memo.Text(), L"one\r\ntwo\r\nthree\r\nfour");
    EXPECT_EQ(::SendMessageW(memo.Hwnd(), EM_GETLINECOUNT, 0, 0), 4);
    EXPECT_TRUE(::GetWindowLongW(memo.Hwnd(), GWL_STYLE) & ES_READONLY);
    EXPECT_TRUE(::GetWindowLongW(memo.Hwnd(), GWL_STYLE) & WS_VSCROLL);
}

TEST(ButtonTest, ClicksReachTheButtonThroughAPanel) {
    uitest::TestForm form(300, 200);
    ui::Panel panel;
    panel.Create(form.Hwnd(), {0, 150, 300, 200});
    ui::Button button;
    button.Create(panel.Hwnd(), {156, 24, 244, 45}, L"OK");
    int clicks = 0;
    button.OnClick = [&](ui::Button&) { ++clicks; };
    ::SendMessageW(button.Hwnd(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.Text(), L"OK");
    // A destroyed control forgets its handle; its wrapper can still be destroyed safely.
    ::DestroyWindow(panel.Hwnd());
    EXPECT_EQ(button.Hwnd(), nullptr);
}

TEST(ToolTipTest, HintsOfControls) {
    uitest::TestForm form(300, 200);
    ui::Button button;
    button.Create(form.Hwnd(), {10, 10, 90, 30}, L"x");
    form.Hints().SetHint(button.Hwnd(), L"プログラムアイコン");
    EXPECT_EQ(form.Hints().Hint(button.Hwnd()), L"プログラムアイコン");
    EXPECT_EQ(::SendMessageW(form.Hints().Hwnd(), TTM_GETTOOLCOUNT, 0, 0), 1);
    form.Hints().SetHint(button.Hwnd(), L"ファイルバージョン");
    EXPECT_EQ(form.Hints().Hint(button.Hwnd()), L"ファイルバージョン");
    EXPECT_EQ(::SendMessageW(form.Hints().Hwnd(), TTM_GETTOOLCOUNT, 0, 0), 1);
    form.Hints().SetHint(button.Hwnd(), L"");
    EXPECT_EQ(form.Hints().Hint(button.Hwnd()), L"");
    EXPECT_EQ(::SendMessageW(form.Hints().Hwnd(), TTM_GETTOOLCOUNT, 0, 0), 0);
}

}  // namespace
