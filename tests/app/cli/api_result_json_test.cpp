// The typed API-test result as the JSON writes it ("apiResult"): one case per kind, made by the
// engine itself against real windows of this process, and the DWM failure from its maker (the
// DWM answers differently under Wine and on Windows).
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "apitest/api_result.h"
#include "apitest/api_test.h"
#include "app/cli/api_result_json.h"
#include "app/rules/grid_columns.h"
#include "common/text.h"
#include "tests/support/test_windows.h"

namespace {

using Json = nlohmann::ordered_json;
using testing_support::CreateTestWindow;

class ApiResultJson : public testing::Test {
  protected:
    void SetUp() override {
        top_ = CreateTestWindow({.rect = {100, 100, 400, 300}, .text = L"トップ"});
        child_ =
            CreateTestWindow({.parent = top_.get(), .rect = {0, 0, 50, 20}, .text = L"a\r\nb"});
        list_ = CreateTestWindow({.parent = top_.get(),
                                  .rect = {0, 30, 100, 100},
                                  .style = WS_VISIBLE,
                                  .className = L"LISTBOX"});
        layered_ = CreateTestWindow(
            {.rect = {500, 100, 600, 200}, .style = WS_VISIBLE, .exStyle = WS_EX_LAYERED});
        SetLayeredWindowAttributes(layered_.get(), RGB(255, 0, 0), 0, LWA_COLORKEY);
    }

    // The test's result for the window, its object as the JSON writes it.
    Json Run(const std::wstring& test, int32_t choice, HWND hwnd) {
        engine_.SetName(test);
        last_ = engine_.ExecuteResult(test, hwnd, common::Point{}, choice);
        return app::ApiResultJson(last_);
    }

    apitest::Engine engine_;
    apitest::ApiResult last_;
    common::UniqueWindow top_, child_, list_, layered_;
};

TEST_F(ApiResultJson, EveryKindFromTheEngine) {
    const int32_t top = app::HandleValue(top_.get());
    WINDOWPLACEMENT placement{sizeof placement};
    ASSERT_TRUE(GetWindowPlacement(top_.get(), &placement));
    const RECT& normal = placement.rcNormalPosition;
    struct Case {
        const wchar_t* test;
        int32_t choice;
        HWND window;
        Json expected;
        std::wstring line;  // checked when not empty
    };
    const Case cases[] = {
        {L"GetParent",
         0,
         child_.get(),
         {{"kind", "handle"},
          {"handle", top},
          {"isWindow", true},
          {"class", "KelvoTestPlain"},
          {"text", "トップ"}},
         {}},
        {L"GetParent",
         0,
         top_.get(),
         {{"kind", "handle"},
          {"handle", 0},
          {"isWindow", false},
          {"class", nullptr},
          {"text", nullptr}},
         L"0x00000000 0 ウィンドウハンドルが無効です"},
        {L"GetWindowTextLength",
         0,
         top_.get(),
         {{"kind", "number"}, {"value", 3}, {"name", nullptr}},
         L"3"},
        {L"LB_GETCURSEL",
         0,
         list_.get(),
         {{"kind", "number"}, {"value", -1}, {"name", "LB_ERR"}},
         L"LB_ERR(-1)"},
        {L"GetWindowPlacement",
         2,
         top_.get(),
         {{"kind", "rect"},
          {"left", normal.left},
          {"top", normal.top},
          {"right", normal.right},
          {"bottom", normal.bottom}},
         {}},
        {L"GetWindowPlacement",
         1,
         top_.get(),
         {{"kind", "point"}, {"x", placement.ptMaxPosition.x}, {"y", placement.ptMaxPosition.y}},
         {}},
        // The raw text, where the line shows the line break as its mark.
        {L"GetWindowText", 0, child_.get(), {{"kind", "text"}, {"text", "a\r\nb"}}, L"a\u21B5b"},
        {L"GetWindowPlacement", 3, top_.get(), {{"kind", "bool"}, {"value", true}}, L"True"},
        {L"GetLayeredWindowAttributes",
         1,
         layered_.get(),
         {{"kind", "color"}, {"rgb", "#FF0000"}, {"name", "Red"}},
         L"Red"},
        {L"GetLayeredWindowAttributes", 2, layered_.get(), {{"kind", "none"}}, L"指定無し"},
        {L"TBM_GETTIC",
         0,
         top_.get(),
         {{"kind", "error"},
          {"error", "現在位置がトラックバーの最小値の場合は無効です。(0)"},
          {"code", nullptr}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(common::WideToUtf8(c.test) + ":" + std::to_string(c.choice));
        EXPECT_EQ(Run(c.test, c.choice, c.window).dump(), c.expected.dump());
        if (!c.line.empty()) EXPECT_EQ(common::WideToUtf8(last_.line), common::WideToUtf8(c.line));
        // The line is the one the grid shows for the same run.
        EXPECT_EQ(last_.line, engine_.Execute(c.test, c.window, common::Point{}, c.choice));
    }
}

// A failing call gives its error with its code: an HRESULT as the unsigned number, a Win32 call
// its GetLastError code.
TEST_F(ApiResultJson, ErrorsKeepTheirCode) {
    EXPECT_EQ(app::ApiResultJson(apitest::HResultRectResult(E_NOTIMPL, RECT{})).dump(),
              R"({"kind":"error","error":"E_NOTIMPL","code":2147500033})");
    EXPECT_EQ(apitest::HResultRectResult(E_NOTIMPL, RECT{}).line, L"E_NOTIMPL -");
    EXPECT_EQ(app::ApiResultJson(apitest::HResultBoolResult(S_OK, 1)).dump(),
              R"({"kind":"bool","value":true})");
    // Not a layered window: the call fails and says why, with the code it set.
    const Json layered = Run(L"GetLayeredWindowAttributes", 3, top_.get());
    EXPECT_EQ(layered["kind"], "error");
    EXPECT_EQ(layered["error"], "レイヤードウィンドウではありません");
    EXPECT_TRUE(layered.contains("code"));
}

}  // namespace
