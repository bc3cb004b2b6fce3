#include "app/grid_columns.h"

#include <initializer_list>

#include "common/text.h"

namespace app {

const std::array<KindInfo, kKindCount> kKinds = {{
    {Kind::ClassName, L"MenuItem_Item_ClassName", L"クラス名(&N)", L"ウィンドウのクラス名", true,
     L"クラス名", L"App_ClassName", L"Class"},
    {Kind::Handle, L"MenuItem_Item_Handle", L"ハンドル(&H)", L"ウィンドウハンドル (16進 10進)", true,
     L"ハンドル", L"xFFFFFFF 1234567", L"Handle"},
    {Kind::Text, L"MenuItem_Item_Text", L"テキスト(&T)", L"ウィンドウテキスト", true, L"テキスト",
     L"キャプション", L"Text"},
    {Kind::WindowSize, L"MenuItem_Item_WindowSize", L"ウィンドウサイズ(&W)",
     L"ウィンドウのサイズ (Left, Top 幅×高さ)", true, L"Wサイズ", L"1600 1200", L"WindowSize"},
    {Kind::ClientSize, L"MenuItem_Item_ClientSize", L"クライアントサイズ(&C)",
     L"ウィンドウのクライアントのサイズ (幅×高さ)", true, L"Cサイズ", L"1600 1200", L"ClientSize"},
    {Kind::ClientOrigin, L"MenuItem_Item_ClientOrigin", L"クライアント原点(&O)",
     L"クライアント原点のスクリーン座標 (Left,Top)", true, L"C原点", L"1600,1200",
     L"ClientOrigin"},
    {Kind::Rect, L"MenuItem_Item_Rect", L"RECT(&R)",
     L"ウィンドウの外接長方形のスクリーン座標 (Left,Top,Right,Bottom) ", true, L"Rect",
     L"1000,1000,1200,1200", L"Rect"},
    {Kind::ControlID, L"MenuItem_Item_ControlID", L"コントロールID(&I)",
     L"ウィンドウのコントロールID (16進 10進)", true, L"ID", L"1234567", L"Control-ID"},
    {Kind::Unicode, L"MenuItem_Item_Unicode", L"Unicode(&U)", L"ウィンドウがUnicode対応か", true,
     L"Unicode", L"Unicode", L"Unicode"},
    {Kind::Visible, L"MenuItem_Item_Visible", L"Visible(&V)", L"ウィンドウが可視状態か", true,
     L"Visible", L"Visible", L"Visible"},
    {Kind::Enabled, L"MenuItem_Item_Enabled", L"Enabled(&E)", L"ウィンドウが有効か", true,
     L"Enabled", L"Enabled", L"Enabled"},
    {Kind::APITest, L"MenuItem_Item_APITest", L"APIテスト(&A)", L"APIのテスト結果を表示", false,
     L"API Test", L"API テスト", L"APITest"},
}};

int32_t HandleValue(HWND hwnd) {
    return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd)));
}

std::wstring HandleCellText(HWND hwnd) {
    const int32_t v = HandleValue(hwnd);
    std::wstring text(8, L'0');
    auto bits = static_cast<uint32_t>(v);
    for (int i = 7; i >= 0; --i, bits >>= 4) text[static_cast<size_t>(i)] = L"0123456789ABCDEF"[bits & 0xF];
    return text + L' ' + std::to_wstring(v);
}

namespace {

// Signed decimals joined by separators, e.g. Join({-8, -8}, L",") = "-8,-8". Every row of every
// capture writes these, so they are built without printf.
std::wstring Join(std::initializer_list<int32_t> values, std::initializer_list<wchar_t> separators) {
    std::wstring text;
    auto sep = separators.begin();
    for (int32_t v : values) {
        text += std::to_wstring(v);
        if (sep != separators.end()) text += *sep++;
    }
    return text;
}

}  // namespace

std::wstring CellText(Kind kind, const T_Kelvo& r) {
    switch (kind) {
        // Texts keep to their row: a line break shows as a mark, in the cell and in every copy
        // of it.
        case Kind::ClassName: return OneLine(r.sClassName);
        case Kind::Handle: return HandleCellText(r.hHandle);
        case Kind::Text: return OneLine(r.sText);
        case Kind::WindowSize:
            return Join({r.szWindowSize.Left, r.szWindowSize.Top, r.szWindowSize.Width,
                         r.szWindowSize.Height},
                        {L',', L' ', L'x'});
        case Kind::ClientSize: return Join({r.rcClientRect.Right, r.rcClientRect.Bottom}, {L'x'});
        case Kind::ClientOrigin: return Join({r.ptClientOrigin.X, r.ptClientOrigin.Y}, {L','});
        case Kind::Rect:
            return Join({r.rcBoundsRect.Left, r.rcBoundsRect.Top, r.rcBoundsRect.Right,
                         r.rcBoundsRect.Bottom},
                        {L',', L',', L','});
        case Kind::ControlID: return std::to_wstring(r.iControlID);
        case Kind::Unicode: return BoolToText(r.bUnicode);
        case Kind::Visible: return BoolToText(r.bVisible);
        case Kind::Enabled: return BoolToText(r.bEnabled);
        case Kind::APITest: return r.sAPITest;
    }
    return {};
}

std::vector<Kind> ColumnState::ShownKinds() const {
    std::vector<Kind> kinds;
    for (const KindInfo& info : kKinds) {
        if (Shown(info.kind)) kinds.push_back(info.kind);
    }
    return kinds;
}

ColumnState DefaultColumnState() {
    ColumnState state;
    for (size_t i = 0; i < kKinds.size(); ++i) {
        state.checked[i] = kKinds[i].checkedAtStart;
        state.width[i] = 64;
    }
    return state;
}

ColumnLayout BuildColumnLayout(const ColumnState& state, const std::wstring& apiTestTitle) {
    ColumnLayout layout;
    layout.headers.push_back(L"");
    layout.widths.push_back(0);
    for (size_t i = 0; i < kKinds.size(); ++i) {
        if (!state.checked[i]) continue;
        const Kind kind = kKinds[i].kind;
        layout.headers.push_back(kind == Kind::APITest ? apiTestTitle : kKinds[i].header);
        layout.widths.push_back(state.width[i]);
        layout.kinds.push_back(kind);
    }
    return layout;
}

std::vector<std::wstring> RowTexts(const T_Kelvo& record, int32_t flags, const ColumnState& state) {
    std::vector<std::wstring> cells;
    if (!record.hHandle) return std::vector<std::wstring>(1 + state.ShownKinds().size());
    cells.push_back(std::to_wstring(flags));
    for (Kind kind : state.ShownKinds()) cells.push_back(CellText(kind, record));
    return cells;
}

std::wstring ApiTestCaption(bool apiWindowExists, const std::wstring& function,
                            const std::wstring& parameter) {
    if (!apiWindowExists) return kApiTestTitle;
    return FormatW(L"%ls %ls/%ls", kApiTestTitle, function.c_str(), parameter.c_str());
}

}  // namespace app
