#include "app/api_test_window/api_test_window.h"

#include "app/settings/settings_file.h"
#include "app/rules/settings_ranges.h"
#include "capture/input.h"
#include "storage/ini_file.h"
#include "ui/application.h"
#include "ui/dpi.h"
#include "common/window_classes.h"

#include <utility>

namespace app {
namespace {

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
    f.color = ui::kPlainTextColor;
    return ui::Font(f);
}

int HeightOf(HWND hwnd) {
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    return rc.bottom - rc.top;
}

}  // namespace

ApiTestWindow::ApiTestWindow(Links links) : links_(std::move(links)) {}

// The window goes while this object is whole, so that its destruction still saves the settings.
ApiTestWindow::~ApiTestWindow() {
    if (Hwnd()) ::DestroyWindow(Hwnd());
}

void ApiTestWindow::Initialize() {
    ui::FormParams params;
    params.className = common::kApiTestWindowClass;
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
    topPanel_.Create(Hwnd(), none);
    Layout().Set(topPanel_.Hwnd(), ui::Align::Top);
    for (ui::ComboBox* list : {&apiCombo_, &paramCombo_}) {
        list->SetFont(FormFont(Dpi()));
        list->SetItemHeight(Scale(kItemHeight));
        list->Create(topPanel_.Hwnd(), {0, 0, Scale(kClientWidth), Scale(kListHeight)}, 10);
    }
    declarationLabel_.Create(topPanel_.Hwnd(), none);
    declarationLabel_.SetLayout(ui::TextLayout::Center);

    border_.Create(Hwnd(), {0, 0, 0, 1});
    ::EnableWindow(border_.Hwnd(), FALSE);
    ::ShowWindow(border_.Hwnd(), SW_HIDE);
    Layout().Set(border_.Hwnd(), ui::Align::Top);

    hintMemo_.Create(Hwnd(), none);
    Layout().Set(hintMemo_.Hwnd(), ui::Align::Bottom);
    splitter_.Create(Hwnd(), none);
    Layout().Set(splitter_.Hwnd(), ui::Align::Bottom);
    descriptionMemo_.Create(Hwnd(), none);
    Layout().Set(descriptionMemo_.Hwnd(), ui::Align::Client);
    splitter_.SetControls(hintMemo_.Hwnd(), descriptionMemo_.Hwnd(), true);
    ArrangeControls(Scale(kHintHeight));

    apiCombo_.OnSelect = [this](ui::ComboBox&) { OnApiSelected(); };
    paramCombo_.OnSelect = [this](ui::ComboBox&) { OnParamSelected(); };

    engine_ = std::make_unique<apitest::Engine>();
    std::vector<std::wstring> names;
    for (const apitest::TestItem& item : engine_->Items()) names.push_back(item.text);
    apiCombo_.SetItems(names);
    apiCombo_.SetItemIndex(0);
    if (!LoadApiTestSettings()) OnApiSelected();
}

// The fonts, sizes and places of the controls from the design at the window's DPI, for the
// client area the window has; the hint area gets `hintHeight`.
void ApiTestWindow::ArrangeControls(int hintHeight) {
    const int width = ClientWidth();
    SetFont(FormFont(Dpi()));
    ::SetWindowPos(topPanel_.Hwnd(), nullptr, 0, 0, width, Scale(kPanelHeight),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    const int innerWidth = width - 2 * Scale(kMargin);
    const ui::Anchors stretch{true, true, true, false};
    for (auto [list, top] :
         {std::pair{&apiCombo_, kApiListTop}, std::pair{&paramCombo_, kParamListTop}}) {
        list->SetFont(FormFont(Dpi()));
        list->SetItemHeight(Scale(kItemHeight));
        list->SetTextMargin(Scale(2));
        RECT closed{};
        ::GetWindowRect(list->Hwnd(), &closed);
        ::SetWindowPos(list->Hwnd(), nullptr, Scale(kMargin), Scale(top), innerWidth,
                       closed.bottom - closed.top, SWP_NOZORDER | SWP_NOACTIVATE);
        topPanel_.Layout().SetAnchors(list->Hwnd(), stretch);
    }
    declarationLabel_.SetFont(FormFont(Dpi()));
    ::SetWindowPos(declarationLabel_.Hwnd(), nullptr, Scale(kMargin), Scale(kDeclarationTop),
                   innerWidth, Scale(kDeclarationHeight), SWP_NOZORDER | SWP_NOACTIVATE);
    topPanel_.Layout().SetAnchors(declarationLabel_.Hwnd(), stretch);

    hintMemo_.SetFont(MemoFont(Dpi()));
    descriptionMemo_.SetFont(MemoFont(Dpi()));
    ::SetWindowPos(splitter_.Hwnd(), nullptr, 0, 0, width, Scale(kSplitterHeight),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    splitter_.SetMinSize(Scale(kSplitterMinSize));
    ::SetWindowPos(hintMemo_.Hwnd(), nullptr, 0, 0, width, std::max(hintHeight, 0),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Realign();
}

// The hint area keeps its share: a height the user gave it grows with the density.
void ApiTestWindow::ApplyDpi(int oldDpi, int newDpi) {
    ArrangeControls(ui::ScaleBetween(MemoHeight(), oldDpi, newDpi));
}

// Runs for every record of every capture: the lists' selection is kept as their selection
// handlers set it, since asking the controls costs more than the test itself.
std::wstring ApiTestWindow::RunApiTest(HWND hwnd, common::Point point) {
    if (!engine_) return {};
    if (engine_->InRun()) return engine_->ExecuteRun(hwnd, point);
    return engine_->Execute(selectedApi_, hwnd, point, selectedParam_);
}

void ApiTestWindow::BeginApiRun() {
    if (engine_) engine_->BeginRun(selectedApi_, selectedParam_);
}

void ApiTestWindow::EndApiRun() {
    if (engine_) engine_->EndRun();
}

void ApiTestWindow::OnApiSelected() {
    selectedApi_ = apiCombo_.Text();
    selectedApiIndex_ = apiCombo_.ItemIndex();
    engine_->SetName(selectedApi_);
    Hints().SetHint(apiCombo_.Hwnd(), engine_->Declaration());
    declarationLabel_.SetCaption(engine_->Declaration());
    descriptionMemo_.SetText(engine_->Description());
    paramCombo_.SetItems(engine_->Params());
    paramCombo_.SetItemIndex(0);
    OnParamSelected();
}

void ApiTestWindow::OnParamSelected() {
    selectedParam_ = paramCombo_.ItemIndex();
    engine_->SetIndex(selectedParam_);
    // A selection made while a capture runs (behind its error message) holds for its rest.
    if (engine_->InRun()) engine_->BeginRun(selectedApi_, selectedParam_);
    const std::wstring hint = engine_->ParamHint();
    Hints().SetHint(paramCombo_.Hwnd(), hint);
    hintMemo_.SetText(hint);
    if (links_.chosen) links_.chosen();
}

int ApiTestWindow::MemoHeight() const {
    RECT rc{};
    ::GetWindowRect(hintMemo_.Hwnd(), &rc);
    return rc.bottom - rc.top;
}

void ApiTestWindow::SetMemoHeight(int height) {
    RECT rc{};
    ::GetWindowRect(hintMemo_.Hwnd(), &rc);
    ::SetWindowPos(hintMemo_.Hwnd(), nullptr, 0, 0, rc.right - rc.left, std::max(height, 0),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Realign();
}

// The end of the session may come without a close: the window's settings are saved when it is
// announced, as the main window saves its own.
LRESULT ApiTestWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_QUERYENDSESSION) {
        SaveApiTestSettings();
        return TRUE;
    }
    return Form::HandleMessage(msg, wParam, lParam);
}

// The user's close only hides the window, and the main window's option follows. A WM_CLOSE from
// outside the program (taskkill sends one to each of its windows) ends it as closing the main
// window does, so that the option keeps what the user chose whichever window hears it first.
void ApiTestWindow::OnClose(ui::CloseAction& action) {
    if (PassOutsideCloseToMainForm(action)) return;
    action = ui::CloseAction::Hide;
    if (links_.hidden) links_.hidden();
}

void ApiTestWindow::OnDestroyForm() {
    SaveApiTestSettings();
    engine_.reset();
}

// Every value is brought into what the window can show before it is used, and an error in one
// step keeps that setting's default.
bool ApiTestWindow::LoadApiTestSettings() {
    if (SkipSettings()) return false;
    const std::unique_ptr<SettingsIniFile> file = OpenSettings();
    if (!file) return false;
    SettingsIniFile& ini = *file;
    // The caption, the lists and the declaration, and one line of text below them.
    const int storedDpi = LoadFormBounds(
        ini, *this, kFormName, {Scale(kListHeight) * 4, Scale(kPanelHeight) + Scale(kListHeight)});
    LoadStep([&] {
        // The hint area and the description above it both keep the splitter's minimum.
        const int minimum = splitter_.MinSize();
        const int room = ClientHeight() - HeightOf(topPanel_.Hwnd()) - HeightOf(splitter_.Hwnd());
        const int stored =
            ReadPixels(ini, L"Bounds", L"MemoHeight", MemoHeight(), storedDpi, Dpi());
        SetMemoHeight(ClampToRange(stored, minimum, room - minimum));
    });
    LoadStep([&] {
        const int index = ini.ReadInteger(L"Index", L"APIIndex", apiCombo_.ItemIndex());
        apiCombo_.SetItemIndex(IndexInRange(index, apiCombo_.Count(), 0));
    });
    OnApiSelected();
    LoadStep([&] {
        const int index = ini.ReadInteger(L"Index", L"ParamIndex", paramCombo_.ItemIndex());
        paramCombo_.SetItemIndex(IndexInRange(index, paramCombo_.Count(), 0));
    });
    OnParamSelected();
    return true;
}

void ApiTestWindow::SaveApiTestSettings() {
    if (SkipSettings()) return;
    storage::IniFile ini;
    SaveFormBounds(ini, *this, kFormName);
    ini.WriteInteger(L"Bounds", L"MemoHeight", MemoHeight());
    ini.WriteInteger(L"Index", L"APIIndex", selectedApiIndex_);
    ini.WriteInteger(L"Index", L"ParamIndex", selectedParam_);
}

}  // namespace app
