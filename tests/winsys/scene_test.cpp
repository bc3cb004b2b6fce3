// The same scene staged on the real window manager (under Wine) and on the fake, and the same
// expectations checked on both, so that the fake behaves like the system it stands in for.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <vector>

#include "tests/support/test_windows.h"
#include "winsys/fake_winsys.h"
#include "winsys/winsys.h"

namespace {

using testing_support::CreateTestWindow;
using winsys::RegionHit;
using winsys::WindowSystem;

// top (100,100)-(500,400), a popup without frame, so client == window:
//   A  (110,110)-(310,260)        A1 (130,130)-(180,180), child of A
//   B  (320,110)-(470,260), window region: its left half only
//   H  (110,300)-(210,350), hidden; H1 inside it, visible itself
//   L  list box (330,300)-(480,380) with "alpha", "beta", no selection
struct Scene {
    HWND top, a, a1, b, h, h1, list, desktop;
};

class Stage {
  public:
    virtual ~Stage() = default;
    virtual WindowSystem& System() = 0;
    virtual Scene Build() = 0;
};

class RealStage final : public Stage {
  public:
    WindowSystem& System() override { return winsys::Win32(); }
    Scene Build() override {
        Scene s{};
        top_ = CreateTestWindow(
            {.rect = {100, 100, 500, 400}, .text = L"Top", .exStyle = WS_EX_TOPMOST});
        s.top = top_.get();
        s.a = Child(s.top, {10, 10, 210, 160}, L"A");
        s.a1 = Child(s.a, {20, 20, 70, 70}, L"A1");
        s.b = Child(s.top, {220, 10, 370, 160}, L"B");
        SetWindowRgn(s.b, CreateRectRgn(0, 0, 75, 150), FALSE);  // the window owns the region
        s.h = Child(s.top, {10, 200, 110, 250}, L"H", 0);
        s.h1 = Child(s.h, {5, 5, 50, 40}, L"H1");
        auto list = CreateTestWindow({.parent = s.top,
                                      .rect = {230, 200, 380, 280},
                                      .style = WS_VISIBLE | LBS_NOTIFY,
                                      .className = L"LISTBOX"});
        s.list = list.get();
        children_.push_back(std::move(list));
        SendMessageW(s.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"alpha"));
        SendMessageW(s.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"beta"));
        s.desktop = GetDesktopWindow();
        testing_support::PumpMessages();
        return s;
    }

  private:
    HWND Child(HWND parent, common::Rect rc, const wchar_t* text, DWORD style = WS_VISIBLE) {
        children_.push_back(
            CreateTestWindow({.parent = parent, .rect = rc, .text = text, .style = style}));
        return children_.back().get();
    }
    common::UniqueWindow top_;
    std::vector<common::UniqueWindow> children_;
};

class FakeStage final : public Stage {
  public:
    WindowSystem& System() override { return fake_; }
    Scene Build() override {
        Scene s{};
        s.top = fake_.Add({.className = L"Top", .text = L"Top", .rect = {100, 100, 500, 400}});
        s.a = fake_.Add({.parent = s.top, .text = L"A", .rect = {110, 110, 310, 260}});
        s.a1 = fake_.Add({.parent = s.a, .text = L"A1", .rect = {130, 130, 180, 180}});
        s.b = fake_.Add({.parent = s.top,
                         .text = L"B",
                         .rect = {320, 110, 470, 260},
                         .region = std::vector<common::Rect>{{0, 0, 75, 150}}});
        s.h = fake_.Add(
            {.parent = s.top, .text = L"H", .rect = {110, 300, 210, 350}, .visible = false});
        s.h1 = fake_.Add({.parent = s.h, .text = L"H1", .rect = {115, 305, 160, 340}});
        s.list = fake_.Add({.parent = s.top,
                            .className = L"ListBox",
                            .rect = {330, 300, 480, 380},
                            .kind = winsys::FakeKind::ListBox,
                            .items = {L"alpha", L"beta"}});
        s.desktop = fake_.Desktop();
        return s;
    }

  private:
    winsys::FakeWindowSystem fake_;
};

class SceneTest : public testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (GetParam()) {
            stage_ = std::make_unique<RealStage>();
        } else {
            stage_ = std::make_unique<FakeStage>();
        }
        s_ = stage_->Build();
    }
    WindowSystem& ws() { return stage_->System(); }

    std::unique_ptr<Stage> stage_;
    Scene s_{};
};

TEST_P(SceneTest, WindowFromPointFindsTheDeepestVisibleWindow) {
    EXPECT_EQ(ws().WindowFromPoint({150, 150}), s_.a1);
    EXPECT_EQ(ws().WindowFromPoint({115, 115}), s_.a);
    EXPECT_EQ(ws().WindowFromPoint({330, 200}), s_.b);
    // Inside B's rectangle but outside its region: the parent is hit.
    EXPECT_EQ(ws().WindowFromPoint({450, 200}), s_.top);
    // Over the hidden H: the top-level window.
    EXPECT_EQ(ws().WindowFromPoint({150, 320}), s_.top);
}

TEST_P(SceneTest, ChildEnumerationIsPreOrderInZOrder) {
    std::vector<HWND> seen;
    ws().EnumChildWindows(s_.top, [&](HWND h) {
        seen.push_back(h);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<HWND>{s_.a, s_.a1, s_.b, s_.h, s_.h1, s_.list}));

    seen.clear();
    ws().EnumChildWindows(s_.top, [&](HWND h) {
        seen.push_back(h);
        return seen.size() < 2;  // false stops the enumeration
    });
    EXPECT_EQ(seen.size(), 2u);
}

TEST_P(SceneTest, TopLevelEnumerationSeesTheTopWindow) {
    bool found = false;
    ws().EnumWindows([&](HWND h) {
        found = found || h == s_.top;
        return true;
    });
    EXPECT_TRUE(found);
}

TEST_P(SceneTest, AncestorsAndVisibility) {
    EXPECT_EQ(ws().GetAncestor(s_.a1, GA_PARENT), s_.a);
    EXPECT_EQ(ws().GetAncestor(s_.a1, GA_ROOT), s_.top);
    EXPECT_EQ(ws().GetAncestor(s_.top, GA_PARENT), s_.desktop);
    EXPECT_EQ(ws().GetAncestor(s_.top, GA_ROOT), s_.top);
    // The desktop itself has neither a parent nor a root.
    for (UINT flags : {GA_PARENT, GA_ROOT, GA_ROOTOWNER})
        EXPECT_EQ(ws().GetAncestor(s_.desktop, flags), nullptr) << flags;
    EXPECT_TRUE(ws().IsWindowVisible(s_.a1));
    EXPECT_FALSE(ws().IsWindowVisible(s_.h));
    EXPECT_FALSE(ws().IsWindowVisible(s_.h1));  // visible itself, under a hidden parent
    EXPECT_TRUE(ws().IsWindowEnabled(s_.a));
    EXPECT_TRUE(ws().IsWindowUnicode(s_.a));
}

TEST_P(SceneTest, Geometry) {
    common::Rect rc;
    ASSERT_TRUE(ws().GetWindowRect(s_.a1, rc));
    EXPECT_EQ(rc, (common::Rect{130, 130, 180, 180}));
    ASSERT_TRUE(ws().GetClientRect(s_.a, rc));
    EXPECT_EQ(rc, (common::Rect{0, 0, 200, 150}));
    common::Point pt{0, 0};
    ASSERT_TRUE(ws().ClientToScreen(s_.a, pt));
    EXPECT_EQ(pt, (common::Point{110, 110}));
    pt = {130, 130};
    ASSERT_TRUE(ws().ScreenToClient(s_.a, pt));
    EXPECT_EQ(pt, (common::Point{20, 20}));
}

TEST_P(SceneTest, WindowRegionHitTest) {
    EXPECT_EQ(ws().HitWindowRegion(s_.b, {10, 10}), RegionHit::Inside);
    EXPECT_EQ(ws().HitWindowRegion(s_.b, {100, 10}), RegionHit::Outside);
    EXPECT_EQ(ws().HitWindowRegion(s_.a, {10, 10}), RegionHit::NoRegion);
}

TEST_P(SceneTest, TextsAndListBoxMessages) {
    wchar_t buf[256] = {};
    EXPECT_EQ(ws().GetWindowText(s_.a1, buf, 256), 2);
    EXPECT_STREQ(buf, L"A1");
    EXPECT_EQ(ws().GetWindowTextLength(s_.top), 3);

    LRESULT r = 99;
    ASSERT_TRUE(ws().SendMessageTimeout(s_.list, LB_GETCOUNT, 0, 0, &r));
    EXPECT_EQ(r, 2);
    ASSERT_TRUE(ws().SendMessageTimeout(s_.list, LB_GETCURSEL, 0, 0, &r));
    EXPECT_EQ(r, LB_ERR);
    ASSERT_TRUE(ws().SendMessageTimeout(s_.list, LB_GETTEXTLEN, 1, 0, &r));
    EXPECT_EQ(r, 4);
    wchar_t item[8] = {};
    ASSERT_TRUE(
        ws().SendMessageTimeout(s_.list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(item), &r));
    EXPECT_EQ(r, 4);
    EXPECT_STREQ(item, L"beta");
    ASSERT_TRUE(ws().SendMessageTimeout(s_.list, LB_GETTEXTLEN, 5, 0, &r));
    EXPECT_EQ(r, LB_ERR);
}

INSTANTIATE_TEST_SUITE_P(RealAndFake, SceneTest, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Real" : "Fake"; });

}  // namespace
