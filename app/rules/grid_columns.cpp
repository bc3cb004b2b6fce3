#include "app/rules/grid_columns.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "common/text.h"

namespace app {

const std::array<KindInfo, kKindCount> kKinds = {{
    {Kind::ClassName, L"MenuItem_Item_ClassName", L"クラス名(&N)", L"ウィンドウのクラス名", true,
     L"クラス名", L"App_ClassName", L"Class"},
    {Kind::Handle, L"MenuItem_Item_Handle", L"ハンドル(&H)", L"ウィンドウハンドル (16進 10進)",
     true, L"ハンドル", L"00FFFFFF 16777215", L"Handle"},
    {Kind::Text, L"MenuItem_Item_Text", L"テキスト(&T)", L"ウィンドウテキスト", true, L"テキスト",
     L"キャプション", L"Text"},
    {Kind::WindowSize, L"MenuItem_Item_WindowSize", L"ウィンドウサイズ(&W)",
     L"ウィンドウのサイズ (Left, Top 幅×高さ)", true, L"Wサイズ", L"1000,1000, 1600x1200",
     L"WindowSize"},
    {Kind::ClientSize, L"MenuItem_Item_ClientSize", L"クライアントサイズ(&C)",
     L"ウィンドウのクライアントのサイズ (幅×高さ)", true, L"Cサイズ", L"1600x1200", L"ClientSize"},
    {Kind::ClientOrigin, L"MenuItem_Item_ClientOrigin", L"クライアント原点(&O)",
     L"クライアント原点のスクリーン座標 (Left,Top)", true, L"C原点", L"-1600,-1200",
     L"ClientOrigin"},
    {Kind::Rect, L"MenuItem_Item_Rect", L"RECT(&R)",
     L"ウィンドウの外接長方形のスクリーン座標 (Left,Top,Right,Bottom) ", true, L"Rect",
     L"-1000,-1000,1200,1200", L"Rect"},
    {Kind::ControlID, L"MenuItem_Item_ControlID", L"コントロールID(&I)",
     L"ウィンドウのコントロールID (16進 10進)", true, L"ID", L"1234567", L"Control-ID"},
    {Kind::Unicode, L"MenuItem_Item_Unicode", L"Unicode(&U)", L"ウィンドウがUnicode対応か", true,
     L"Unicode", L"Unicode", L"Unicode"},
    {Kind::Visible, L"MenuItem_Item_Visible", L"Visible(&V)", L"ウィンドウが可視状態か", true,
     L"Visible", L"Visible", L"Visible"},
    {Kind::Enabled, L"MenuItem_Item_Enabled", L"Enabled(&E)", L"ウィンドウが有効か", true,
     L"Enabled", L"Enabled", L"Enabled"},
    {Kind::ApiTest, L"MenuItem_Item_APITest", L"APIテスト(&A)", L"APIのテスト結果を表示", false,
     L"API Test", L"API テスト", L"APITest"},
}};

int32_t HandleValue(HWND hwnd) {
    return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd)));
}

namespace {

// Every row of every capture writes these, so they are built without printf or temporaries.
void AppendDecimal(std::wstring& out, int32_t value) {
    wchar_t digits[11];
    wchar_t* p = std::end(digits);
    auto magnitude = static_cast<uint32_t>(value);
    if (value < 0) magnitude = 0u - magnitude;
    do {
        *--p = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) out += L'-';
    out.append(p, std::end(digits));
}

void WriteHandleText(HWND hwnd, std::wstring& out) {
    const int32_t v = HandleValue(hwnd);
    auto bits = static_cast<uint32_t>(v);
    out.assign(8, L'0');
    for (int i = 7; i >= 0; --i, bits >>= 4)
        out[static_cast<size_t>(i)] = L"0123456789ABCDEF"[bits & 0xF];
    out += L' ';
    AppendDecimal(out, v);
}

// Signed decimals joined by separators, e.g. {-8, -8} and "," give "-8,-8".
void WriteJoined(std::wstring& out, std::initializer_list<int32_t> values,
                 std::initializer_list<wchar_t> separators) {
    out.clear();
    auto sep = separators.begin();
    for (int32_t v : values) {
        AppendDecimal(out, v);
        if (sep != separators.end()) out += *sep++;
    }
}

}  // namespace

std::wstring HandleCellText(HWND hwnd) {
    std::wstring text;
    WriteHandleText(hwnd, text);
    return text;
}

void WriteCellText(Kind kind, const capture::WindowRecord& r, std::wstring& out) {
    switch (kind) {
        // Texts keep to their row: a line break shows as a mark, in the cell and in every copy
        // of it.
        case Kind::ClassName:
            out.assign(r.className);
            out = common::OneLine(std::move(out));
            return;
        case Kind::Handle:
            WriteHandleText(r.hwnd, out);
            return;
        case Kind::Text:
            out.assign(r.text);
            out = common::OneLine(std::move(out));
            return;
        case Kind::WindowSize:
            WriteJoined(out,
                        {r.windowBounds.left, r.windowBounds.top, r.windowBounds.width,
                         r.windowBounds.height},
                        {L',', L' ', L'x'});
            return;
        case Kind::ClientSize:
            WriteJoined(out, {r.clientRect.right, r.clientRect.bottom}, {L'x'});
            return;
        case Kind::ClientOrigin:
            WriteJoined(out, {r.clientOrigin.x, r.clientOrigin.y}, {L','});
            return;
        case Kind::Rect:
            WriteJoined(
                out, {r.screenRect.left, r.screenRect.top, r.screenRect.right, r.screenRect.bottom},
                {L',', L',', L','});
            return;
        case Kind::ControlID:
            WriteJoined(out, {r.controlId}, {});
            return;
        case Kind::Unicode:
            out.assign(common::BoolToText(r.unicode));
            return;
        case Kind::Visible:
            out.assign(common::BoolToText(r.visible));
            return;
        case Kind::Enabled:
            out.assign(common::BoolToText(r.enabled));
            return;
        case Kind::ApiTest:
            out.assign(r.apiTest);
            return;
    }
    out.clear();
}

std::wstring CellText(Kind kind, const capture::WindowRecord& r) {
    std::wstring text;
    WriteCellText(kind, r, text);
    return text;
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
        layout.headers.push_back(kind == Kind::ApiTest ? apiTestTitle : kKinds[i].header);
        layout.widths.push_back(state.width[i]);
        layout.kinds.push_back(kind);
    }
    return layout;
}

void WriteRowCellText(Kind kind, const capture::WindowRecord& record, std::wstring& out) {
    if (!record.hwnd) {
        out.clear();
        return;
    }
    WriteCellText(kind, record, out);
}

std::wstring RowCellText(Kind kind, const capture::WindowRecord& record) {
    std::wstring text;
    WriteRowCellText(kind, record, text);
    return text;
}

const wchar_t* HeaderOf(Kind kind) {
    return kind == Kind::ApiTest ? kApiTestTitle : InfoOf(kind).header;
}

std::wstring ApiTestCaption(bool apiWindowExists, const std::wstring& function,
                            const std::wstring& parameter) {
    if (!apiWindowExists) return kApiTestTitle;
    return common::FormatW(L"%ls %ls/%ls", kApiTestTitle, function.c_str(), parameter.c_str());
}

}  // namespace app
