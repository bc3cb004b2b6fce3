// The twelve window-function tests (catalogue entries 1 to 12).
//
// The tested function itself is always called directly: the line is meant to show what that
// function answers. The facts around it that the capture also reads (is it a window, its class
// name and text, its extended style, the system folder) and every message go through the
// window-system layer, like the rest of the program.
#include "apitest/api_window_functions.h"

#include "apitest/api_format.h"
#include "apitest/api_test.h"
#include "common/handles.h"
#include "common/text.h"
#include "capture/text_receiver.h"
#include "capture/window_facts.h"
#include "winsys/winsys.h"

namespace apitest {

// The size handed to the calls is the platform's own: 64 for COMBOBOXINFO in a 64-bit build (its
// three handles are 8 bytes wide), 44 for WINDOWPLACEMENT in either build.
static_assert(sizeof(WINDOWPLACEMENT) == 44);
#ifdef _WIN64
static_assert(sizeof(COMBOBOXINFO) == 64);
#endif

namespace {

// LoadLibraryW of the system folder + name. Never the bare name, so that no DLL planted in the
// current folder or beside the program can stand in for the system's; no folder, no library.
common::UniqueModule LoadFromSystemFolder(const wchar_t* name) {
    const std::wstring folder = capture::GetSystemFolder();
    if (folder.empty()) return common::UniqueModule();
    return common::UniqueModule(::LoadLibraryW((folder + name).c_str()));
}

template <typename Fn>
Fn Lookup(const common::UniqueModule& module, const char* function) {
    return module ? reinterpret_cast<Fn>(::GetProcAddress(module.get(), function)) : nullptr;
}

constexpr std::wstring_view kDeclDwm =
    L"HRESULT DwmGetWindowAttribute(HWND hwnd, DWORD dwAttribute, pvAttribute, DWORD "
    L"cbAttribute);";
constexpr std::wstring_view kDeclAncestor = L"HWND GetAncestor(HWND hwnd, UINT gaFlags)";
constexpr std::wstring_view kDeclComboBoxInfo =
    L"BOOL GetComboBoxInfo(HWND hwndCombo, PCOMBOBOXINFO pcbi);";
constexpr std::wstring_view kDeclLayered =
    L"BOOL WINAPI GetLayeredWindowAttributes(HWND hwnd, COLORREF *pcrKey, BYTE *pbAlpha, DWORD "
    L"*pdwFlags);";
constexpr std::wstring_view kDeclListBoxInfo = L"DWORD GetListBoxInfo(HWND hwnd);";
constexpr std::wstring_view kDeclNextWindow = L"HWND GetNextWindow(HWND hWnd, UINT wCmd);";
constexpr std::wstring_view kDeclParent = L"HWND GetParent(HWND hWnd);";
constexpr std::wstring_view kDeclTopWindow = L"HWND GetTopWindow(HWND hWnd);";
constexpr std::wstring_view kDeclWindow = L"HWND GetWindow(HWND hWnd, UINT uCmd);";
constexpr std::wstring_view kDeclPlacement =
    L"BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT *lpwndpl);";
constexpr std::wstring_view kDeclText =
    L"int GetWindowText(HWND hWnd, LPTSTR lpString, int nMaxCount);";
constexpr std::wstring_view kDeclTextLength = L"int GetWindowTextLength(HWND hWnd);";

constexpr wchar_t kHintBoolResult[] =
    L"関数が成功すると0以外の値(True)が返ります。関数が失敗すると0(False)が返ります。";
constexpr wchar_t kHintBoolResultShort[] =
    L"関数が成功すると0以外の値(True)が、失敗すると0(False)が返ります。";

}  // namespace

FARPROC HeldTestLibraries::Entry::Get(const wchar_t* library, const char* name) {
    if (!tried) {
        tried = true;
        module = LoadFromSystemFolder(library);
        function = Lookup<FARPROC>(module, name);
    }
    return function;
}

HRESULT CallDwmGetWindowAttribute(HWND hwnd, DWORD attribute, void* buffer, DWORD size,
                                  HeldTestLibraries* held) {
    using Fn = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);
    if (held) {
        const auto fn = reinterpret_cast<Fn>(held->DwmGetWindowAttributeProc());
        return fn ? fn(hwnd, attribute, buffer, size) : E_NOTIMPL;
    }
    const common::UniqueModule dwmapi = LoadFromSystemFolder(L"Dwmapi.dll");
    const Fn fn = Lookup<Fn>(dwmapi, "DwmGetWindowAttribute");
    return fn ? fn(hwnd, attribute, buffer, size) : E_NOTIMPL;
}

bool CallGetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags,
                                    HeldTestLibraries* held) {
    using Fn = BOOL(WINAPI*)(HWND, COLORREF*, BYTE*, DWORD*);
    if (held) {
        const auto fn = reinterpret_cast<Fn>(held->GetLayeredWindowAttributesProc());
        return fn && fn(hwnd, key, alpha, flags) != FALSE;
    }
    const common::UniqueModule user32 = LoadFromSystemFolder(L"user32.dll");
    const Fn fn = Lookup<Fn>(user32, "GetLayeredWindowAttributes");
    return fn && fn(hwnd, key, alpha, flags) != FALSE;
}

std::wstring FormatLayeredFailure(HWND hwnd) {
    const LONG exStyle = winsys::Current().GetWindowLong(hwnd, GWL_EXSTYLE);
    return (exStyle & WS_EX_LAYERED) ? L"エラー" : L"レイヤードウィンドウではありません";
}

std::wstring ComboButtonStateName(DWORD state) {
    if (state == 0) return L"ボタンは存在し押されていない。";
    if (state == STATE_SYSTEM_INVISIBLE) return L"ボタンは存在しない。";
    if (state == STATE_SYSTEM_PRESSED) return L"ボタンは存在し押されている。";
    return {};
}

std::wstring FormatComboButtonState(DWORD state) {
    const std::wstring meaning = ComboButtonStateName(state);
    return LineBuilder().Hex8(state).Char(L' ').Text(meaning.empty() ? L"-" : meaning).Str();
}

// GetComboBoxInfo and GetListBoxInfo ask a control of another thread by a message without any
// time-out: a control whose thread has stopped answering would stop the tool with it. Such a
// control is first asked WM_NULL with the bounded send.
bool AnswersMessages(HWND hwnd) {
    winsys::WindowSystem& ws = winsys::Current();
    if (ws.GetWindowThreadProcessId(hwnd, nullptr) == ::GetCurrentThreadId()) return true;
    LRESULT ignored = 0;
    return ws.SendMessageTimeout(hwnd, WM_NULL, 0, 0, &ignored);
}

void Engine::RegisterWindowFunctions() {
    AddTest(L"DwmGetWindowAttribute", &Engine::TestDwmGetWindowAttribute);
    AddTest(L"GetAncestor", &Engine::TestGetAncestor);
    AddTest(L"GetComboBoxInfo", &Engine::TestGetComboBoxInfo);
    AddTest(L"GetLayeredWindowAttributes", &Engine::TestGetLayeredWindowAttributes);
    AddTest(L"GetListBoxInfo", &Engine::TestGetListBoxInfo);
    AddTest(L"GetNextWindow", &Engine::TestGetNextWindow);
    AddTest(L"GetParent", &Engine::TestGetParent);
    AddTest(L"GetTopWindow", &Engine::TestGetTopWindow);
    AddTest(L"GetWindow", &Engine::TestGetWindow);
    AddTest(L"GetWindowPlacement", &Engine::TestGetWindowPlacement);
    AddTest(L"GetWindowText", &Engine::TestGetWindowText);
    AddTest(L"GetWindowTextLength", &Engine::TestGetWindowTextLength);
}

ApiResult Engine::TestDwmGetWindowAttribute() {
    enum class Shape { Bool, Rect, Value };
    struct Choice {
        DWORD attribute;
        Shape shape;
    };
    static constexpr Choice kChoices[] = {
        {1, Shape::Bool},    // DWMWA_NCRENDERING_ENABLED
        {5, Shape::Rect},    // DWMWA_CAPTION_BUTTON_BOUNDS
        {9, Shape::Rect},    // DWMWA_EXTENDED_FRAME_BOUNDS
        {13, Shape::Bool},   // DWMWA_CLOAK
        {14, Shape::Value},  // DWMWA_CLOAKED
    };
    if (!IsCurrentDeclaration(kDeclDwm)) {
        Describe(
            kDeclDwm,
            L"指定されたウィンドウのデスクトップウィンドウマネージャーの属性を調べます。\r\n"
            L"hwnd        調べたいウィンドウのハンドルを指定します。\r\n"
            L"dwAttribute 調べる属性を指定する以下の値を指定します。\r\n"
            L" DWMWA_NCRENDERING_ENABLED   非クライアント領域のレンダリングが有効か(BOOL)\r\n"
            L" DWMWA_CAPTION_BUTTON_BOUNDS タイトルバーのボタン部分の矩形領域(RECT)\r\n"
            L" DWMWA_EXTENDED_FRAME_BOUNDS フレームの拡張部分も含めた矩形領域(RECT)\r\n"
            L" DWMWA_CLOAK                 ウィンドウをクロークするか(BOOL)\r\n"
            L" DWMWA_CLOAKED               ウィンドウがクロークされている理由(DWORD)\r\n"
            L"pvAttribute 属性の値を受け取るバッファへのポインタを指定します。\r\n"
            L"cbAttribute pvAttributeに指定したバッファのサイズ(バイト数)を指定します。\r\n"
            L"戻り値      関数が成功するとS_OKが、失敗するとエラーコード(HRESULT)が返ります。",
            {{L"dwAttribute: DWMWA_NCRENDERING_ENABLED",
              L"非クライアントのレンダリングが有効になっているかを調べます。\r\n"
              L"取得する値はBOOL型で、非クライアントのレンダリングが有効な場合はTrue、"
              L"そうでなければFalseになります。"},
             {L"dwAttribute: DWMWA_CAPTION_BUTTON_BOUNDS",
              L"タイトルバーのボタン部分の矩形領域(RECT)を調べます。\r\n"
              L"取得する値はRECT型で、タイトルバーの左上隅からの相対座標の値になります。"},
             {L"dwAttribute: DWMWA_EXTENDED_FRAME_BOUNDS",
              L"ウィンドウのフレームの拡張部分も含めた矩形領域(RECT)を調べます。\r\n"
              L"取得する値はRECT型で、スクリーン座標での値になります。"},
             {L"dwAttribute: DWMWA_CLOAK",
              L"Cloaks the window such that it is not visible to the user. The window is still "
              L"composed by DWM."},
             {L"dwAttribute: DWMWA_CLOAKED",
              L"If the window is cloaked, provides one of the following values explaining "
              L"why:"}});
        return {};
    }
    if (!IsChoice(std::size(kChoices))) return {};
    const Choice& c = kChoices[paramIndex_];
    if (c.shape == Shape::Rect) {
        RECT rc{};
        const HRESULT hr =
            CallDwmGetWindowAttribute(hwnd_, c.attribute, &rc, sizeof rc, runLibraries_.get());
        return HResultRectResult(hr, rc);
    }
    uint32_t value = 0;
    const HRESULT hr =
        CallDwmGetWindowAttribute(hwnd_, c.attribute, &value, sizeof value, runLibraries_.get());
    return c.shape == Shape::Bool ? HResultBoolResult(hr, value) : HResultValueResult(hr, value);
}

ApiResult Engine::TestHandleByFlag(std::wstring_view declaration, std::wstring_view description,
                                   std::initializer_list<ParamText> params,
                                   HWND (*call)(HWND, UINT), std::initializer_list<UINT> flags) {
    if (!IsCurrentDeclaration(declaration)) {
        Describe(declaration, description, params);
        return {};
    }
    if (!IsChoice(flags.size())) return {};
    return HandleResult(call(hwnd_, flags.begin()[paramIndex_]));
}

ApiResult Engine::TestGetAncestor() {
    return TestHandleByFlag(
        kDeclAncestor,
        L"指定されたウィンドウの祖先のハンドルを返します。\r\n"
        L"hwnd    調べたいウィンドウのハンドルを指定します。\r\n"
        L"gaFlags 取得する祖先を指定する以下の値を指定します。\r\n"
        L" GA_PARENT    親ウィンドウを取得します。\r\n"
        L" GA_ROOT      親ウィンドウのチェーンをたどってルートウィンドウを取得します。\r\n"
        L" GA_ROOTOWNER "
        L"親ウィンドウのチェーンをたどって所有されているルートウィンドウを取得します。"
        L"\r\n"
        L"戻り値 指定の祖先のウィンドウのハンドルが返ります。",
        {{L"gaFlags: GA_PARENT",
          L"gaFlagsにGA_PARENTを指定した時の戻り値。\r\n"
          L"親ウィンドウを取得します。GetParent関数と違いオーナーウィンドウは取得しません。"},
         {L"gaFlags: GA_ROOT",
          L"gaFlagsにGA_ROOTを指定した時の戻り値。\r\n"
          L"親ウィンドウのチェーンをたどってルートウィンドウを取得します。"},
         {L"gaFlags: GA_ROOTOWNER",
          L"gaFlagsにGA_ROOTOWNERを指定した時の戻り値。\r\n"
          L"GetParent関数が返す親ウィンドウのチェーンをたどって所有されているルートウィンドウを取得"
          L"します。"}},
        ::GetAncestor, {GA_PARENT, GA_ROOT, GA_ROOTOWNER});
}

ApiResult Engine::TestGetComboBoxInfo() {
    if (!IsCurrentDeclaration(kDeclComboBoxInfo)) {
        Describe(kDeclComboBoxInfo,
                 L"指定されたコンボボックスに関する情報を取得します。\r\n"
                 L"hwnd   調べたいウィンドウのハンドルを指定します。\r\n"
                 L"pcbi   情報を受け取るCOMBOBOXINFO構造体へのポインタを指定します。\r\n"
                 L"戻り値 関数が成功すると0以外の値(True)が返ります。関数が失敗すると0(False)が返り"
                 L"ます。\r\n"
                 L"\r\n"
                 L"typedef struct tagCOMBOBOXINFO {\r\n"
                 L"  DWORD cbSize;       //構造体のサイズ(必ずセットすること)\r\n"
                 L"  RECT  rcItem;       //エディットボックスの矩形領域(RECT)\r\n"
                 L"  RECT  rcButton;     //ボタン部分も含めたコンボボックスの矩形領域(RECT)\r\n"
                 L"  DWORD stateButton;  //コンボボックスのボタンの状態\r\n"
                 L"  HWND  hwndCombo;    //コンボボックスのハンドル\r\n"
                 L"  HWND  hwndItem;     //エディットボックスのハンドル\r\n"
                 L"  HWND  hwndList;     //ドロップダウンリストのハンドル\r\n"
                 L"} COMBOBOXINFO, *PCOMBOBOXINFO, *LPCOMBOBOXINFO;\r\n"
                 L"pcbi.stateButtonの内容\r\n"
                 L"0                      (0x00000000)ボタンは存在し押されていない。\r\n"
                 L"STATE_SYSTEM_INVISIBLE (0x00008000)ボタンは存在しない。\r\n"
                 L"STATE_SYSTEM_PRESSED   (0x00000008)ボタンは存在し押されている。",
                 {{L"pcbi.rcItem", L"エディットボックスの矩形領域(RECT)"},
                  {L"pcbi.rcButton", L"ボタン部分も含めたコンボボックスの矩形領域(RECT)"},
                  {L"pcbi.stateButton", L"コンボボックスのボタンの状態"},
                  {L"pcbi.hwndCombo", L"コンボボックスのハンドル"},
                  {L"pcbi.hwndItem", L"エディットボックスのハンドル"},
                  {L"pcbi.hwndList", L"ドロップダウンリストのハンドル"},
                  {L"戻り値", kHintBoolResultShort}});
        return {};
    }
    if (!IsChoice(7)) return {};
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    const bool ok = AnswersMessages(hwnd_) && ::GetComboBoxInfo(hwnd_, &info) != FALSE;
    const std::optional<uint32_t> code = ok ? std::nullopt : LastErrorCode();
    switch (paramIndex_) {
        case 0:
            return RectResultIf(info.rcItem, ok, code);
        case 1:
            return RectResultIf(info.rcButton, ok, code);
        case 2:
            return NumberResult(info.stateButton, FormatComboButtonState(info.stateButton),
                                ComboButtonStateName(info.stateButton));
        case 3:
            return HandleResult(info.hwndCombo);
        case 4:
            return HandleResult(info.hwndItem);
        case 5:
            return HandleResult(info.hwndList);
        default:
            return BoolResult(ok);
    }
}

ApiResult Engine::TestGetLayeredWindowAttributes() {
    if (!IsCurrentDeclaration(kDeclLayered)) {
        Describe(
            kDeclLayered,
            L"レイヤードウィンドウの透明度および透明にするカラーキーを取得します。\r\n"
            L"hwnd     調べたいレイヤードウィンドウのハンドルを指定します。\r\n"
            L"pcrKey   透明にするカラーキー(COLORREF)を受け取る変数のポインタを指定します。\r\n"
            L"pbAlpha  透明度(アルファブレンド値 0～255)を受け取る変数のポインタを指定します。\r\n"
            L"pdwFlags 有効な属性を表すフラグを受け取る変数のポインタを指定します。\r\n"
            L" LWA_COLORKEY (0x00000001)カラーキーが有効です。\r\n"
            L" LWA_ALPHA    (0x00000002)透明度が有効です。\r\n"
            L"戻り値   関数が成功すると0以外の値(True)が返ります。関数が失敗すると0(False)が返り"
            L"ます。",
            {{L"戻り値",
              L"関数が成功すると0以外の値(True)が、失敗すると0(False)が返ります。\r\n"
              L"hwndに子ウィンドウを指定するとこの関数は失敗します。"},
             {L"pcrKey",
              L"透明にするカラーキーを受け取る変数のポインタを指定します。\r\n"
              L"pdwFlagsにLWA_COLORKEY(0x00000001)が指定されていないと\"指定なし\"になります。"},
             {L"pbAlpha",
              L"ウィンドウの透明度(アルファブレンド値)を受け取る変数のポインタを指定します。\r\n"
              L"pdwFlagsにLWA_ALPHA(0x00000002)が指定されていないと\"指定なし\"になります。"},
             {L"pdwFlags",
              L"レイヤードウィンドウのフラグを受け取る変数のポインタを指定します。\r\n"
              L"透明にするカラーキー(pcrKey)を使う場合はLWA_COLORKEY(0x00000001)が、透明度(pbAlpha)"
              L"を使う場合はLWA_ALPHA(0x00000002)が返ります。"}});
        return {};
    }
    if (!IsChoice(4)) return {};
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    const bool ok =
        CallGetLayeredWindowAttributes(hwnd_, &key, &alpha, &flags, runLibraries_.get());
    if (paramIndex_ == 0) return BoolResult(ok);
    if (!ok) {
        const std::optional<uint32_t> code = LastErrorCode();
        return ErrorResult(FormatLayeredFailure(hwnd_), code);
    }
    switch (paramIndex_) {
        case 1:
            if (!(flags & LWA_COLORKEY)) return NoResult(L"指定無し");
            // A COLORREF keeps red in its low byte; the names are looked up as 0xRRGGBB.
            return ColorResult((uint32_t{GetRValue(key)} << 16) | (uint32_t{GetGValue(key)} << 8) |
                               GetBValue(key));
        case 2:
            if (!(flags & LWA_ALPHA)) return NoResult(L"指定無し");
            return IntResult(alpha);
        default: {
            const wchar_t* name = flags == LWA_COLORKEY ? L"LWA_COLORKEY"
                                  : flags == LWA_ALPHA  ? L"LWA_ALPHA"
                                                        : L"エラー";
            return NumberResult(flags, FormatHexValue(name, flags), name);
        }
    }
}

ApiResult Engine::TestGetListBoxInfo() {
    if (!IsCurrentDeclaration(kDeclListBoxInfo)) {
        Describe(kDeclListBoxInfo,
                 L"指定されたリストボックスに関する情報を取得します。\r\n"
                 L"hwnd   調べたいリストボックスのハンドルを指定します。\r\n"
                 L"戻り値 リストボックス内の項目数が返ります。",
                 {{L"戻り値", L"リストボックス内の項目数が返ります。"}});
        return {};
    }
    const DWORD count = AnswersMessages(hwnd_) ? ::GetListBoxInfo(hwnd_) : 0;
    return IntResult(static_cast<int32_t>(count));
}

ApiResult Engine::TestGetNextWindow() {
    // The platform defines GetNextWindow as GetWindow with one of these two commands.
    return TestHandleByFlag(
        kDeclNextWindow,
        L"指定されたウィンドウの次または一つ前の兄弟ウィンドウのハンドルを返します。\r\n"
        L"hWnd   基準となるウィンドウのハンドルを指定します。\r\n"
        L"wCmd   取得するウィンドウを指定する以下の値を指定します。\r\n"
        L" GW_HWNDNEXT Zオーダーが次(下)の兄弟ウィンドウを取得します。\r\n"
        L" GW_HWNDPREV Zオーダーが一つ前(上)の兄弟ウィンドウを取得します。\r\n"
        L"戻り値 指定したウィンドウのハンドルが返ります。該当するウィンドウがない場合は0(NULL)が"
        L"返ります。",
        {{L"wCmd: GW_HWNDNEXT",
          L"wCmdにGW_HWNDNEXTを指定した時の戻り値。\r\n"
          L"指定ウィンドウの次(下)にある兄弟ウィンドウのハンドルが返ります。"},
         {L"wCmd: GW_HWNDPREV",
          L"wCmdにGW_HWNDPREVを指定した時の戻り値。\r\n"
          L"指定したウィンドウの一つ前(上)にある兄弟ウィンドウのハンドルが返ります。"}},
        ::GetWindow, {GW_HWNDNEXT, GW_HWNDPREV});
}

ApiResult Engine::TestGetParent() {
    if (!IsCurrentDeclaration(kDeclParent)) {
        Describe(
            kDeclParent,
            L"指定されたウィンドウの親ウィンドウまたはオーナーウィンドウのハンドルを返します。"
            L"\r\n"
            L"hWnd   調べたいウィンドウのハンドルを指定します。\r\n"
            L"戻り値 子ウィンドウの場合は親ウィンドウの、トップレベルウィンドウの場合はオーナー"
            L"ウィンドウのハンドルが返ります。どちらもない場合は0(NULL)が返ります。",
            {{L"戻り値",
              L"指定したウィンドウが子ウィンドウの場合は親ウィンドウのハンドルが返ります。\r\n"
              L"指定したウィンドウがトップレベルウィンドウの場合はオーナーウィンドウのハンドルが"
              L"返ります。\r\n"
              L"指定したウィンドウがオーナーを持たないトップレベルウィンドウだった場合および関数が"
              L"失敗した場合は0(NULL)が返ります。"}});
        return {};
    }
    return HandleResult(::GetParent(hwnd_));
}

ApiResult Engine::TestGetTopWindow() {
    if (!IsCurrentDeclaration(kDeclTopWindow)) {
        Describe(
            kDeclTopWindow,
            L"指定されたウィンドウが持つ子ウィンドウのうちのZオーダーが一番上のウィンドウのハン"
            L"ドルを返します。\r\n"
            L"hWnd   子ウィンドウを調べたい親ウィンドウのハンドルを指定します。NULLを指定すると"
            L"デスクトップウィンドウの子ウィンドウを調べます。\r\n"
            L"戻り値 Zオーダーが一番上の子ウィンドウのハンドルが返ります。子ウィンドウがない場合"
            L"は0(NULL)が返ります。",
            {{L"戻り値",
              L"関数が成功するとZオーダーが一番上の子ウィンドウのハンドルが返ります。\r\n"
              L"指定したウィンドウが子ウィンドウを持たない場合は0(NULL)が返ります。"}});
        return {};
    }
    return HandleResult(::GetTopWindow(hwnd_));
}

ApiResult Engine::TestGetWindow() {
    return TestHandleByFlag(
        kDeclWindow,
        L"指定されたウィンドウと指定された関係にあるウィンドウのハンドルを返します。\r\n"
        L"hWnd   基準となるウィンドウのハンドルを指定します。\r\n"
        L"uCmd   hWndとの関係を指定する以下の値を指定します。\r\n"
        L" GW_CHILD        Zオーダーが一番上の子ウィンドウ\r\n"
        L" GW_ENABLEDPOPUP hWndをオーナーとする有効なポップアップウィンドウ\r\n"
        L" GW_HWNDFIRST    同じ種類でZオーダーが一番上のウィンドウ\r\n"
        L" GW_HWNDLAST     同じ種類でZオーダーが一番下のウィンドウ\r\n"
        L" GW_HWNDNEXT     Zオーダーが一つ下のウィンドウ\r\n"
        L" GW_HWNDPREV     Zオーダーが一つ上のウィンドウ\r\n"
        L" GW_OWNER        オーナーウィンドウ\r\n"
        L"戻り値 指定した関係にあるウィンドウのハンドルが返ります。該当するウィンドウがない場合や"
        L"関数が失敗した場合は0(NULL)が返ります。",
        {{L"uCmd: GW_CHILD",
          L"uCmdにGW_CHILDを指定した時の戻り値。\r\n"
          L"指定したウィンドウが親ウィンドウの場合はZオーダーが一番上の子ウィンドウのハンドルを取得"
          L"します。\r\n"
          L"それ以外の場合はNULLが返ります。"},
         {L"uCmd: GW_ENABLEDPOPUP",
          L"uCmdにGW_ENABLEDPOPUPを指定した時の戻り値。\r\n"
          L"指定したウィンドウをオーナーとする有効なポップアップウィンドウのハンドルを取得します("
          L"この"
          L"検索ではGW_HWNDNEXTで見つかる最初のウィンドウを使います)。\r\n"
          L"有効なポップアップウィンドウがない場合は指定したウィンドウのハンドルが返ります。"},
         {L"uCmd: GW_HWNDFIRST",
          L"uCmdにGW_HWNDFIRSTを指定した時の戻り値。\r\n"
          L"指定したウィンドウと同じ種類で最も高いZオーダーを持つウィンドウのハンドルを取得します。"
          L"\r\n"
          L"指定したウィンドウが最前面ウィンドウの場合は最も高いZオーダーを持つ最前面ウィンドウのハ"
          L"ン"
          L"ドルが返ります。\r\n"
          L"指定したウィンドウがトップレベルウィンドウの場合は最も高いZオーダーを持つトップレベルウ"
          L"ィ"
          L"ンドウのハンドルが返ります。\r\n"
          L"指定したウィンドウが子ウィンドウの場合は最も高いZオーダーを持つ兄弟ウィンドウのハンドル"
          L"が"
          L"返ります。"},
         {L"uCmd: GW_HWNDLAST",
          L"uCmdにGW_HWNDLASTを指定した時の戻り値。\r\n"
          L"指定したウィンドウと同じ種類で最も低いZオーダーを持つウィンドウのハンドルを取得します。"
          L"\r\n"
          L"指定したウィンドウが最前面ウィンドウの場合は最も低いZオーダーを持つ最前面ウィンドウのハ"
          L"ン"
          L"ドルが返ります。\r\n"
          L"指定したウィンドウがトップレベルウィンドウの場合は最も低いZオーダーを持つトップレベルウ"
          L"ィ"
          L"ンドウのハンドルが返ります。\r\n"
          L"指定したウィンドウが子ウィンドウの場合は最も低いZオーダーを持つ兄弟ウィンドウのハンドル"
          L"が"
          L"返ります。"},
         {L"uCmd: GW_HWNDNEXT",
          L"uCmdにGW_HWNDNEXTを指定した時の戻り値。\r\n"
          L"指定したウィンドウよりZオーダーが一つ下のウィンドウのハンドルを取得します。\r\n"
          L"指定したウィンドウが最前面ウィンドウの場合は一つ下の最前面ウィンドウのハンドルが返りま"
          L"す。"
          L"\r\n"
          L"指定したウィンドウがトップレベルウィンドウの場合は一つ下のトップレベルウィンドウのハン"
          L"ドル"
          L"が返ります。\r\n"
          L"指定したウィンドウが子ウィンドウの場合は一つ下の兄弟ウィンドウのハンドルが返ります。"},
         {L"uCmd: GW_HWNDPREV",
          L"uCmdにGW_HWNDPREVを指定した時の戻り値。\r\n"
          L"指定したウィンドウよりZオーダーが一つ上のウィンドウのハンドルを取得します。\r\n"
          L"指定したウィンドウが最前面ウィンドウの場合は一つ上の最前面ウィンドウのハンドルが返りま"
          L"す。"
          L"\r\n"
          L"指定したウィンドウがトップレベルウィンドウの場合は一つ上のトップレベルウィンドウのハン"
          L"ドル"
          L"が返ります。\r\n"
          L"指定したウィンドウが子ウィンドウの場合は一つ上の兄弟ウィンドウのハンドルが返ります。"},
         {L"uCmd: GW_OWNER",
          L"uCmdにGW_OWNERを指定した時の戻り値。\r\n"
          L"指定したウィンドウのオーナーウィンドウのハンドルを取得します。"}},
        ::GetWindow,
        {GW_CHILD, GW_ENABLEDPOPUP, GW_HWNDFIRST, GW_HWNDLAST, GW_HWNDNEXT, GW_HWNDPREV, GW_OWNER});
}

ApiResult Engine::TestGetWindowPlacement() {
    if (!IsCurrentDeclaration(kDeclPlacement)) {
        Describe(
            kDeclPlacement,
            L"指定されたウィンドウの表示状態、および通常表示のとき、最小化されたとき、最大化さ"
            L"れたときの位置をセットします。\r\n"
            L"hWnd    調べたいウィンドウのハンドルを指定します。\r\n"
            L"lpwndpl 情報を受け取るWINDOWPLACEMENT構造体へのポインタを指定します。\r\n"
            L"戻り値  関数が成功すると0以外の値(True)が返ります。関数が失敗すると0(False)が返り"
            L"ます。\r\n"
            L"\r\n"
            L"typedef struct tagWINDOWPLACEMENT {\r\n"
            L"  UINT  length;            //構造体のサイズ(必ずセットすること)\r\n"
            L"  UINT  flags;             //最小化時の位置の指定方法などのフラグ\r\n"
            L"  UINT  showCmd;           //ウィンドウの現在の表示状態\r\n"
            L"  POINT ptMinPosition;     //最小化時の表示位置\r\n"
            L"  POINT ptMaxPosition;     //最大化時の表示位置\r\n"
            L"  RECT  rcNormalPosition;  //通常時の表示領域(RECT)\r\n"
            L"} WINDOWPLACEMENT, *PWINDOWPLACEMENT, *LPWINDOWPLACEMENT;",
            {{L"ptMinPosition", L"最小化時の表示位置"},
             {L"ptMaxPosition", L"最大化時の表示位置"},
             {L"rcNormalPosition", L"通常時の表示領域(RECT)"},
             {L"戻り値", kHintBoolResult}});
        return {};
    }
    if (!IsChoice(4)) return {};
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    const bool ok = ::GetWindowPlacement(hwnd_, &placement) != FALSE;
    switch (paramIndex_) {
        case 0:
            return PointResult(placement.ptMinPosition);
        case 1:
            return PointResult(placement.ptMaxPosition);
        case 2:
            return RectResult(placement.rcNormalPosition);
        default:
            return BoolResult(ok);
    }
}

ApiResult Engine::TestGetWindowText() {
    if (!IsCurrentDeclaration(kDeclText)) {
        Describe(
            kDeclText,
            L"指定されたウィンドウのテキストをバッファへコピーします。他のアプリケーションのエ"
            L"ディットコントロールのテキストやリストボックス及びコンボボックスのテキストをこの関"
            L"数で取得することはできません。\r\n"
            L"hWnd      テキストを取得したいウィンドウのハンドルを指定します。\r\n"
            L"lpString  テキストを受け取るバッファへのポインタを指定します。\r\n"
            L"nMaxCount バッファにコピーする最大の文字数(終端のNULL文字を含む)を指定します。\r\n"
            L"戻り値    関数が成功するとコピーされた文字数(終端のNULL文字を含まない)が返ります。"
            L"テキストがない場合や関数が失敗した場合は0が返ります。",
            {{L"lpString",
              L"バッファへのポインタを指定します。このバッファにテキストが格納されます。バッファの"
              L"サイズは文字数ではなく、文字列を格納するのに必要なバイト数で確保します。"},
             {L"戻り値",
              L"関数が成功するとコピーされた文字列の文字数が返ります(終端のNULL文字分は含められ"
              L"ません)。"}});
        return {};
    }
    if (!IsChoice(2)) return {};
    // Within this process the length is whatever the window procedure answers, and the
    // procedure gets the buffer itself: a value that cannot be a text's length counts as 0, and
    // the text goes into the receiver, which holds far more than the size the call names.
    int n = ::GetWindowTextLengthW(hwnd_);
    if (n < 0 || n > capture::kMaxTextLength) n = 0;
    capture::ReceivedText received;
    if (!received) return {};
    const int copied = ::GetWindowTextW(hwnd_, received.Data(), n + 1);
    if (paramIndex_ == 1) return IntResult(copied);
    return TextResult(received.Text(copied));
}

ApiResult Engine::TestGetWindowTextLength() {
    if (!IsCurrentDeclaration(kDeclTextLength)) {
        Describe(
            kDeclTextLength,
            L"指定されたウィンドウのテキストの長さを返します。他のアプリケーションのエディットコ"
            L"ントロールのテキストやリストボックス及びコンボボックスのテキストの長さをこの関数で"
            L"取得することはできません。\r\n"
            L"hWnd   テキストの長さを調べたいウィンドウのハンドルを指定します。\r\n"
            L"戻り値 テキストの文字数(終端のNULL文字を含まない)が返ります。ウィンドウがテキスト"
            L"を持たない場合は0が返ります。",
            {{L"戻り値",
              L"関数が成功するとテキストの文字数が返ります。特定の条件の下では、実際のテキスト長"
              L"よりも大きくなります。ウィンドウがテキストを持たない場合は、0 が返ります。"}});
        return {};
    }
    return IntResult(::GetWindowTextLengthW(hwnd_));
}

}  // namespace apitest
