#include "app/api_test_window.h"

#include "app/ini_adapters.h"
#include "app/main_window.h"
#include "app/settings_ranges.h"
#include "capture/input.h"
#include "storage/ini_file.h"
#include "ui/application.h"
#include "ui/dpi.h"

namespace app {

TApp_TOOL_APITest* App_TOOL_APITest = nullptr;

namespace {

std::unique_ptr<TApp_TOOL_APITest> g_window;

constexpr const wchar_t* kFormName = L"App_TOOL_APITest";

// The design, at 96 DPI: the client area, the panel with the two lists and the declaration, the
// hint area and the splitter above it.
constexpr int kClientWidth = 566;
constexpr int kClientHeight = 235;
constexpr int kPanelHeight = 89;
constexpr int kMargin = 8;  // left and right of the lists and the declaration
constexpr int kListHeight = 22;
constexpr int kItemHeight = 16;
constexpr int kApiListTop = 8;
constexpr int kParamListTop = 38;
constexpr int kDeclarationTop = 66;
constexpr int kDeclarationHeight = 13;
constexpr int kHintHeight = 59;
constexpr int kSplitterHeight = 3;
constexpr int kSplitterMinSize = 30;
constexpr int kFontHeight = -13;

ui::Font FormFont(int dpi) {
    return ui::Font(ui::DesignFontDesc(L"Terminal", kFontHeight, SHIFTJIS_CHARSET, dpi));
}

ui::Font MemoFont(int dpi) {
    ui::FontDesc f = ui::DesignFontDesc(L"ＭＳ ゴシック", kFontHeight, DEFAULT_CHARSET, dpi);
    f.color = ui::clBlack;
    return ui::Font(f);
}

bool SkipSettings() {
    return AreKeysDown({VK_SHIFT, VK_CONTROL});
}

int HeightOf(HWND hwnd) {
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    return rc.bottom - rc.top;
}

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
    params.clientWidth = kClientWidth;
    params.clientHeight = kClientHeight;
    params.dpi = ui::DpiAtPoint({params.x, params.y});
    SetFont(FormFont(params.dpi));
    CreateForm(params);

    // Created where ArrangeControls puts them, which also does it again at another DPI.
    const RECT none{0, 0, 0, 0};
    Panel_Top.Create(hwnd(), none);
    Layout().Set(Panel_Top.hwnd(), ui::Align::Top);
    for (ui::ComboBox* list : {&ComboBox_API, &ComboBox_APIParam}) {
        list->SetFont(FormFont(Dpi()));
        list->SetItemHeight(Scale(kItemHeight));
        list->Create(Panel_Top.hwnd(), {0, 0, Scale(kClientWidth), Scale(kListHeight)}, 10);
    }
    Label_APITest_Declaration.Create(Panel_Top.hwnd(), none);
    Label_APITest_Declaration.SetLayout(ui::TextLayout::Center);

    Shape_Border.Create(hwnd(), {0, 0, 0, 1});
    ::EnableWindow(Shape_Border.hwnd(), FALSE);
    ::ShowWindow(Shape_Border.hwnd(), SW_HIDE);
    Layout().Set(Shape_Border.hwnd(), ui::Align::Top);

    Memo_Hint.Create(hwnd(), none);
    Layout().Set(Memo_Hint.hwnd(), ui::Align::Bottom);
    Splitter1.Create(hwnd(), none);
    Layout().Set(Splitter1.hwnd(), ui::Align::Bottom);
    Memo_Description.Create(hwnd(), none);
    Layout().Set(Memo_Description.hwnd(), ui::Align::Client);
    Splitter1.SetControls(Memo_Hint.hwnd(), Memo_Description.hwnd(), true);
    ArrangeControls(Scale(kHintHeight));

    ComboBox_API.OnSelect = [this](ui::ComboBox&) { ComboBox_APISelect(); };
    ComboBox_APIParam.OnSelect = [this](ui::ComboBox&) { ComboBox_APIParamSelect(); };

    FAPITest = std::make_unique<T_MyAPITest>();
    std::vector<std::wstring> names;
    for (const T_TestItem& item : FAPITest->Items()) names.push_back(item.sText);
    ComboBox_API.SetItems(names);
    ComboBox_API.SetItemIndex(0);
    if (!LoadAPITestSettings()) ComboBox_APISelect();
}

// The fonts, sizes and places of the controls from the design at the window's DPI, for the
// client area the window has; the hint area gets `hintHeight`.
void TApp_TOOL_APITest::ArrangeControls(int hintHeight) {
    const int width = ClientWidth();
    SetFont(FormFont(Dpi()));
    ::SetWindowPos(Panel_Top.hwnd(), nullptr, 0, 0, width, Scale(kPanelHeight),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    const int innerWidth = width - 2 * Scale(kMargin);
    const ui::Anchors stretch{true, true, true, false};
    for (auto [list, top] :
         {std::pair{&ComboBox_API, kApiListTop}, std::pair{&ComboBox_APIParam, kParamListTop}}) {
        list->SetFont(FormFont(Dpi()));
        list->SetItemHeight(Scale(kItemHeight));
        list->SetTextMargin(Scale(2));
        RECT closed{};
        ::GetWindowRect(list->hwnd(), &closed);
        ::SetWindowPos(list->hwnd(), nullptr, Scale(kMargin), Scale(top), innerWidth,
                       closed.bottom - closed.top, SWP_NOZORDER | SWP_NOACTIVATE);
        Panel_Top.Layout().SetAnchors(list->hwnd(), stretch);
    }
    Label_APITest_Declaration.SetFont(FormFont(Dpi()));
    ::SetWindowPos(Label_APITest_Declaration.hwnd(), nullptr, Scale(kMargin),
                   Scale(kDeclarationTop), innerWidth, Scale(kDeclarationHeight),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    Panel_Top.Layout().SetAnchors(Label_APITest_Declaration.hwnd(), stretch);

    Memo_Hint.SetFont(MemoFont(Dpi()));
    Memo_Description.SetFont(MemoFont(Dpi()));
    ::SetWindowPos(Splitter1.hwnd(), nullptr, 0, 0, width, Scale(kSplitterHeight),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Splitter1.SetMinSize(Scale(kSplitterMinSize));
    ::SetWindowPos(Memo_Hint.hwnd(), nullptr, 0, 0, width, std::max(hintHeight, 0),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Realign();
}

// The hint area keeps its share: a height the user gave it grows with the density.
void TApp_TOOL_APITest::ApplyDpi(int oldDpi, int newDpi) {
    ArrangeControls(ui::ScaleBetween(MemoHeight(), oldDpi, newDpi));
}

// Runs for every record of every capture: the lists' selection is kept as their selection
// handlers set it, since asking the controls costs more than the test itself.
std::wstring TApp_TOOL_APITest::DoAPIInfo(HWND hWindow, TPoint ptPos) {
    if (!FAPITest) return {};
    if (FAPITest->InRun()) return FAPITest->ExecuteRun(hWindow, ptPos);
    return FAPITest->Execute(selectedApi_, hWindow, ptPos, selectedParam_);
}

void TApp_TOOL_APITest::BeginAPIRun() {
    if (FAPITest) FAPITest->BeginRun(selectedApi_, selectedParam_);
}

void TApp_TOOL_APITest::EndAPIRun() {
    if (FAPITest) FAPITest->EndRun();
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
    // A selection made while a capture runs (behind its error message) holds for its rest.
    if (FAPITest->InRun()) FAPITest->BeginRun(selectedApi_, selectedParam_);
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

// Every value is brought into what the window can show before it is used, and an error in one
// step keeps that setting's default.
bool TApp_TOOL_APITest::LoadAPITestSettings() {
    if (SkipSettings()) return false;
    const std::unique_ptr<SettingsIniFile> file = OpenSettings();
    if (!file) return false;
    SettingsIniFile& ini = *file;
    // The pixel values of the file, at the DPI they were written at.
    int storedDpi = ui::kDesignDpi;
    LoadStep([&] { storedDpi = ReadStoredDpi(ini, kFormName); });
    LoadStep([&] {
        FormIniControl form(*this, kFormName, StoredBoundsDpi(ini, kFormName, storedDpi));
        ini.SetMonitorBoundsRect(L"Bounds", form);
    });
    LoadStep([&] {
        // The hint area and the description above it both keep the splitter's minimum.
        const int minimum = Splitter1.MinSize();
        const int room = ClientHeight() - HeightOf(Panel_Top.hwnd()) - HeightOf(Splitter1.hwnd());
        const int stored =
            ReadPixels(ini, L"Bounds", L"MemoHeight", MemoHeight(), storedDpi, Dpi());
        SetMemoHeight(ClampToRange(stored, minimum, room - minimum));
    });
    LoadStep([&] {
        const int index = ini.ReadInteger(L"Index", L"APIIndex", ComboBox_API.ItemIndex());
        ComboBox_API.SetItemIndex(IndexInRange(index, ComboBox_API.Count(), 0));
    });
    ComboBox_APISelect();
    LoadStep([&] {
        const int index = ini.ReadInteger(L"Index", L"ParamIndex", ComboBox_APIParam.ItemIndex());
        ComboBox_APIParam.SetItemIndex(IndexInRange(index, ComboBox_APIParam.Count(), 0));
    });
    ComboBox_APIParamSelect();
    return true;
}

void TApp_TOOL_APITest::SaveAPITestSettings() {
    if (SkipSettings()) return;
    storage::TMyIniFile ini;
    const FormIniControl form(*this, kFormName);
    ini.WriteBoundsRect(L"Bounds", form);
    WriteStoredDpi(ini, kFormName, Dpi());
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

void BeginAPITestRun() {
    if (APITestWindowExists()) App_TOOL_APITest->BeginAPIRun();
}

void EndAPITestRun() {
    if (APITestWindowExists()) App_TOOL_APITest->EndAPIRun();
}

void FreeAPITestWindow() {
    g_window.reset();
    App_TOOL_APITest = nullptr;
}

}  // namespace app
