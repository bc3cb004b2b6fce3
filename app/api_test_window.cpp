#include "app/api_test_window.h"

#include "app/ini_adapters.h"
#include "app/main_window.h"
#include "capture/input.h"
#include "storage/ini_file.h"
#include "ui/application.h"

namespace app {

TApp_TOOL_APITest* App_TOOL_APITest = nullptr;

namespace {

std::unique_ptr<TApp_TOOL_APITest> g_window;

constexpr const wchar_t* kFormName = L"App_TOOL_APITest";
constexpr int kListWidth = 550;

ui::Font FormFont() {
    ui::FontDesc f;
    f.name = L"Terminal";
    f.height = -13;
    f.charset = SHIFTJIS_CHARSET;
    return ui::Font(f);
}

ui::Font MemoFont() {
    ui::FontDesc f;
    f.name = L"ＭＳ ゴシック";
    f.height = -13;
    f.color = ui::clBlack;
    f.charset = DEFAULT_CHARSET;
    return ui::Font(f);
}

bool SkipSettings() { return AreKeysDown({VK_SHIFT, VK_CONTROL}); }

}  // namespace

TApp_TOOL_APITest::TApp_TOOL_APITest() = default;

// The window goes while this object is whole, so that its destruction still saves the settings.
TApp_TOOL_APITest::~TApp_TOOL_APITest() {
    if (hwnd()) ::DestroyWindow(hwnd());
    if (App_TOOL_APITest == this) App_TOOL_APITest = nullptr;
}

void TApp_TOOL_APITest::FormCreate() {
    ui::FormParams params;
    params.className = L"TApp_TOOL_APITest";
    params.caption = L"APIテスト";
    params.style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    params.x = 180;
    params.y = 592;
    params.clientWidth = 566;
    params.clientHeight = 235;
    SetFont(FormFont());
    CreateForm(params);

    Panel_Top.Create(hwnd(), {0, 0, 566, 89});
    Layout().Set(Panel_Top.hwnd(), ui::Align::Top);
    ComboBox_API.SetFont(FormFont());
    ComboBox_API.Create(Panel_Top.hwnd(), {8, 8, 8 + kListWidth, 30}, 10);
    ComboBox_APIParam.SetFont(FormFont());
    ComboBox_APIParam.Create(Panel_Top.hwnd(), {8, 38, 8 + kListWidth, 60}, 10);
    Label_APITest_Declaration.Create(Panel_Top.hwnd(), {8, 66, 8 + kListWidth, 79});
    Label_APITest_Declaration.SetFont(FormFont());
    Label_APITest_Declaration.SetLayout(ui::TextLayout::Center);
    const ui::Anchors stretch{true, true, true, false};
    for (HWND h : {ComboBox_API.hwnd(), ComboBox_APIParam.hwnd(),
                   Label_APITest_Declaration.hwnd()})
        Panel_Top.Layout().SetAnchors(h, stretch);

    Shape_Border.Create(hwnd(), {0, 89, 566, 90});
    ::EnableWindow(Shape_Border.hwnd(), FALSE);
    ::ShowWindow(Shape_Border.hwnd(), SW_HIDE);
    Layout().Set(Shape_Border.hwnd(), ui::Align::Top);

    Memo_Hint.SetFont(MemoFont());
    Memo_Hint.Create(hwnd(), {0, 235 - 59, 566, 235});
    Layout().Set(Memo_Hint.hwnd(), ui::Align::Bottom);
    Splitter1.Create(hwnd(), {0, 235 - 62, 566, 235 - 59});
    Layout().Set(Splitter1.hwnd(), ui::Align::Bottom);
    Memo_Description.SetFont(MemoFont());
    Memo_Description.Create(hwnd(), {0, 89, 566, 235 - 62});
    Layout().Set(Memo_Description.hwnd(), ui::Align::Client);
    Splitter1.SetControls(Memo_Hint.hwnd(), Memo_Description.hwnd(), true);
    Realign();

    ComboBox_API.OnSelect = [this](ui::ComboBox&) { ComboBox_APISelect(); };
    ComboBox_APIParam.OnSelect = [this](ui::ComboBox&) { ComboBox_APIParamSelect(); };

    FAPITest = std::make_unique<T_MyAPITest>();
    std::vector<std::wstring> names;
    for (const T_TestItem& item : FAPITest->Items()) names.push_back(item.sText);
    ComboBox_API.SetItems(names);
    ComboBox_API.SetItemIndex(0);
    if (!LoadAPITestSettings()) ComboBox_APISelect();
}

// Runs for every record of every capture: the lists' selection is kept as their selection
// handlers set it, since asking the controls costs more than the test itself.
std::wstring TApp_TOOL_APITest::DoAPIInfo(HWND hWindow, TPoint ptPos) {
    if (!FAPITest) return {};
    return FAPITest->Execute(selectedApi_, hWindow, ptPos, selectedParam_);
}

void TApp_TOOL_APITest::ComboBox_APISelect() {
    selectedApi_ = ComboBox_API.Text();
    selectedApiIndex_ = ComboBox_API.ItemIndex();
    FAPITest->SetName(selectedApi_);
    Hints().SetHint(ComboBox_API.hwnd(), FAPITest->Declaration());
    Label_APITest_Declaration.SetCaption(FAPITest->Declaration());
    Memo_Description.SetText(FAPITest->Description());
    ComboBox_APIParam.SetItems(FAPITest->Params());
    ComboBox_APIParam.SetItemIndex(0);
    ComboBox_APIParamSelect();
}

void TApp_TOOL_APITest::ComboBox_APIParamSelect() {
    selectedParam_ = ComboBox_APIParam.ItemIndex();
    FAPITest->SetIndex(selectedParam_);
    const std::wstring hint = FAPITest->ParamHint();
    Hints().SetHint(ComboBox_APIParam.hwnd(), hint);
    Memo_Hint.SetText(hint);
    if (App_TOOLKelvo) App_TOOLKelvo->SetAPICaption();
}

int TApp_TOOL_APITest::MemoHeight() const {
    RECT rc{};
    ::GetWindowRect(Memo_Hint.hwnd(), &rc);
    return rc.bottom - rc.top;
}

void TApp_TOOL_APITest::SetMemoHeight(int height) {
    RECT rc{};
    ::GetWindowRect(Memo_Hint.hwnd(), &rc);
    ::SetWindowPos(Memo_Hint.hwnd(), nullptr, 0, 0, rc.right - rc.left, std::max(height, 0),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Realign();
}

// Closing only hides the window; the main window's option follows.
void TApp_TOOL_APITest::OnClose(ui::CloseAction& action) {
    action = ui::CloseAction::Hide;
    if (App_TOOLKelvo) {
        if (ui::Action* option = App_TOOLKelvo->FindAction(L"Action_Opt_DispAPITest"))
            option->SetChecked(false);
    }
}

void TApp_TOOL_APITest::OnDestroyForm() {
    SaveAPITestSettings();
    FAPITest.reset();
}

bool TApp_TOOL_APITest::LoadAPITestSettings() {
    if (SkipSettings()) return false;
    storage::TMyIniFile ini;
    FormIniControl form(*this, kFormName);
    ini.SetMonitorBoundsRect(L"Bounds", form);
    SetMemoHeight(ini.ReadInteger(L"Bounds", L"MemoHeight", MemoHeight()));
    ComboBox_API.SetItemIndex(ini.ReadInteger(L"Index", L"APIIndex", ComboBox_API.ItemIndex()));
    ComboBox_APISelect();
    ComboBox_APIParam.SetItemIndex(
        ini.ReadInteger(L"Index", L"ParamIndex", ComboBox_APIParam.ItemIndex()));
    ComboBox_APIParamSelect();
    return true;
}

void TApp_TOOL_APITest::SaveAPITestSettings() {
    if (SkipSettings()) return;
    storage::TMyIniFile ini;
    const FormIniControl form(*this, kFormName);
    ini.WriteBoundsRect(L"Bounds", form);
    ini.WriteInteger(L"Bounds", L"MemoHeight", MemoHeight());
    ini.WriteInteger(L"Index", L"APIIndex", selectedApiIndex_);
    ini.WriteInteger(L"Index", L"ParamIndex", selectedParam_);
}

bool APITestWindowExists() {
    return App_TOOL_APITest && ui::Application::Instance().FormExists(App_TOOL_APITest);
}

void CreateAPITestWindow() {
    if (APITestWindowExists()) return;
    g_window.reset();
    auto window = std::make_unique<TApp_TOOL_APITest>();
    App_TOOL_APITest = window.get();
    g_window = std::move(window);
    g_window->FormCreate();
}

std::wstring GetAPITestText(HWND hWindow, TPoint ptPos) {
    CreateAPITestWindow();
    return App_TOOL_APITest->DoAPIInfo(hWindow, ptPos);
}

void FreeAPITestWindow() {
    g_window.reset();
    App_TOOL_APITest = nullptr;
}

}  // namespace app
