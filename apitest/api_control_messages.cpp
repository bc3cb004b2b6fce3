// The seventeen control-message tests (catalogue entries 13 to 29). Their declaration is the
// message name itself.
//
// Every message goes through the window-system layer's bounded send: at most 500 ms, and none
// at all for a window whose thread the system considers hung. A send that is not delivered
// leaves 0 as its result. Windows answer 64-bit results; the controls' answers are 32-bit
// values, so the low 32 bits are the result.
//
// Item and text lengths come from the window and size nothing: every text is read into the
// receiver of capture/text_receiver.h, which holds any text up to kMaxTextLength whatever the
// window announced. An answer that cannot be a length (negative other than the -1 of an error,
// or above kMaxTextLength) means no text is asked for; the item text stays empty and the
// return-value choice shows the answer unchanged, which is what the test is meant to show.
#include "apitest/api_format.h"
#include "apitest/api_test.h"
#include "common/text.h"
#include "capture/text_receiver.h"
#include "capture/window_facts.h"
#include "winsys/winsys.h"

#include <commctrl.h>

namespace apitest {

namespace {

using namespace std::string_view_literals;

constexpr wchar_t kCrLf[] = L"\r\n";
constexpr wchar_t kUnused[] = L"使用しません。";
constexpr wchar_t kIndexIsSelection[] =
    L"アイテムのインデックスを指定。このテストでは選択行を指定。";

// One delivered-or-not send; `result` is 0 when the send was not delivered.
bool Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, int32_t& result) {
    LRESULT answer = 0;
    ::SetLastError(0);  // so that a send that fails without a code gives none
    const bool delivered =
        winsys::Current().SendMessageTimeout(hwnd, message, wParam, lParam, &answer);
    result = delivered ? static_cast<int32_t>(answer) : 0;
    return delivered;
}

// The messages of one kind of list control.
struct ListControl {
    const wchar_t* word;  // the control's name in the texts
    UINT getCount, getCurSel, getTextLen, getText;
    ApiResult (*result)(int32_t);
};

constexpr ListControl kCombo{L"コンボボックス", CB_GETCOUNT,  CB_GETCURSEL,
                             CB_GETLBTEXTLEN,   CB_GETLBTEXT, ComboResult};
constexpr ListControl kList{L"リストボックス", LB_GETCOUNT, LB_GETCURSEL,
                            LB_GETTEXTLEN,     LB_GETTEXT,  ListResult};

// The result of a send that was not delivered: the empty line, the error with the send's code.
ApiResult Undelivered() {
    const std::optional<uint32_t> code = LastErrorCode();
    return ErrorResult(L"", code, L"応答なし");
}

const ListControl& ControlOf(UINT message) {
    switch (message) {
        case CB_GETCOUNT:
        case CB_GETCURSEL:
        case CB_GETLBTEXT:
        case CB_GETLBTEXTLEN:
            return kCombo;
        default:
            return kList;
    }
}

// Also the declaration of the message's test.
std::wstring_view MessageName(UINT message) {
    switch (message) {
        case WM_GETTEXT:
            return L"WM_GETTEXT"sv;
        case WM_GETTEXTLENGTH:
            return L"WM_GETTEXTLENGTH"sv;
        case CB_GETCOUNT:
            return L"CB_GETCOUNT"sv;
        case CB_GETCURSEL:
            return L"CB_GETCURSEL"sv;
        case CB_GETLBTEXT:
            return L"CB_GETLBTEXT"sv;
        case CB_GETLBTEXTLEN:
            return L"CB_GETLBTEXTLEN"sv;
        case LB_GETCURSEL:
            return L"LB_GETCURSEL"sv;
        case LB_GETTEXT:
            return L"LB_GETTEXT"sv;
        case LB_GETTEXTLEN:
            return L"LB_GETTEXTLEN"sv;
        case LB_GETCOUNT:
            return L"LB_GETCOUNT"sv;
        case TBM_GETPOS:
            return L"TBM_GETPOS"sv;
        case TBM_GETRANGEMIN:
            return L"TBM_GETRANGEMIN"sv;
        case TBM_GETRANGEMAX:
            return L"TBM_GETRANGEMAX"sv;
        case TBM_GETTIC:
            return L"TBM_GETTIC"sv;
        case TBM_GETTICPOS:
            return L"TBM_GETTICPOS"sv;
        case TBM_GETNUMTICS:
            return L"TBM_GETNUMTICS"sv;
        case TBM_GETTHUMBLENGTH:
            return L"TBM_GETTHUMBLENGTH"sv;
        default:
            return L"";
    }
}

// The selected item, or item 0 when the control does not answer or has no selection.
WPARAM SelectedIndex(HWND hwnd, const ListControl& control) {
    int32_t sel = 0;
    if (!Send(hwnd, control.getCurSel, 0, 0, sel) || sel == -1) sel = 0;
    return static_cast<WPARAM>(static_cast<intptr_t>(sel));
}

// The standard four lines: summary, wParam, lParam, return value.
std::wstring MessageDescription(std::wstring_view summary, std::wstring_view wParam,
                                std::wstring_view lParam, std::wstring_view result) {
    std::wstring d(summary);
    d.append(kCrLf).append(L"wParam ").append(wParam);
    d.append(kCrLf).append(L"lParam ").append(lParam);
    d.append(kCrLf).append(L"戻り値 ").append(result);
    return d;
}

}  // namespace

void Engine::RegisterControlMessages() {
    AddTest(L"CB_GETCOUNT", &Engine::TestCbGetCount);
    AddTest(L"CB_GETCURSEL", &Engine::TestCbGetCurSel);
    AddTest(L"CB_GETLBTEXT", &Engine::TestCbGetLbText);
    AddTest(L"CB_GETLBTEXTLEN", &Engine::TestCbGetLbTextLen);
    AddTest(L"LB_GETCOUNT", &Engine::TestLbGetCount);
    AddTest(L"LB_GETCURSEL", &Engine::TestLbGetCurSel);
    AddTest(L"LB_GETTEXT", &Engine::TestLbGetText);
    AddTest(L"LB_GETTEXTLEN", &Engine::TestLbGetTextLen);
    AddTest(L"TBM_GETNUMTICS", &Engine::TestTbmGetNumTics);
    AddTest(L"TBM_GETPOS", &Engine::TestTbmGetPos);
    AddTest(L"TBM_GETRANGEMAX", &Engine::TestTbmGetRangeMax);
    AddTest(L"TBM_GETRANGEMIN", &Engine::TestTbmGetRangeMin);
    AddTest(L"TBM_GETTHUMBLENGTH", &Engine::TestTbmGetThumbLength);
    AddTest(L"TBM_GETTIC", &Engine::TestTbmGetTic);
    AddTest(L"TBM_GETTICPOS", &Engine::TestTbmGetTicPos);
    AddTest(L"WM_GETTEXT", &Engine::TestWmGetText);
    AddTest(L"WM_GETTEXTLENGTH", &Engine::TestWmGetTextLength);
}

ApiResult Engine::TestCbGetCount() {
    return TestCountMessage(hwnd_, CB_GETCOUNT);
}
ApiResult Engine::TestCbGetCurSel() {
    return TestCountMessage(hwnd_, CB_GETCURSEL);
}
ApiResult Engine::TestCbGetLbText() {
    return TestItemTextMessage(hwnd_, CB_GETLBTEXT);
}
ApiResult Engine::TestCbGetLbTextLen() {
    return TestItemLengthMessage(hwnd_, CB_GETLBTEXTLEN);
}
ApiResult Engine::TestLbGetCount() {
    return TestCountMessage(hwnd_, LB_GETCOUNT);
}
ApiResult Engine::TestLbGetCurSel() {
    return TestCountMessage(hwnd_, LB_GETCURSEL);
}
ApiResult Engine::TestLbGetText() {
    return TestItemTextMessage(hwnd_, LB_GETTEXT);
}
ApiResult Engine::TestLbGetTextLen() {
    return TestItemLengthMessage(hwnd_, LB_GETTEXTLEN);
}
ApiResult Engine::TestTbmGetNumTics() {
    return TestTrackbarValue(hwnd_, TBM_GETNUMTICS);
}
ApiResult Engine::TestTbmGetPos() {
    return TestTrackbarValue(hwnd_, TBM_GETPOS);
}
ApiResult Engine::TestTbmGetRangeMax() {
    return TestTrackbarValue(hwnd_, TBM_GETRANGEMAX);
}
ApiResult Engine::TestTbmGetRangeMin() {
    return TestTrackbarValue(hwnd_, TBM_GETRANGEMIN);
}
ApiResult Engine::TestTbmGetThumbLength() {
    return TestTrackbarValue(hwnd_, TBM_GETTHUMBLENGTH);
}
ApiResult Engine::TestTbmGetTic() {
    return TestTrackbarTick(hwnd_, TBM_GETTIC);
}
ApiResult Engine::TestTbmGetTicPos() {
    return TestTrackbarTick(hwnd_, TBM_GETTICPOS);
}

ApiResult Engine::TestCountMessage(HWND hwnd, UINT message) {
    const std::wstring_view name = MessageName(message);
    if (!IsCurrentDeclaration(name)) {
        const ListControl& control = ControlOf(message);
        const bool count = message == control.getCount;
        const std::wstring summary =
            common::FormatW(count ? L"%lsのアイテム数を取得します。"
                                  : L"%lsの選択アイテムのインデックスを取得します。",
                            control.word);
        const std::wstring result =
            count ? common::FormatW(L"%lsのアイテム数が返ります。", control.word)
                  : L"選択アイテムの0ベースのインデックスが返ります。";
        Describe(name, MessageDescription(summary, kUnused, kUnused, result),
                 {{L"戻り値", result}});
        return {};
    }
    int32_t result = 0;
    if (!Send(hwnd, message, 0, 0, result)) return Undelivered();
    return ControlOf(message).result(result);
}

ApiResult Engine::TestItemTextMessage(HWND hwnd, UINT message) {
    const std::wstring_view name = MessageName(message);
    const ListControl& control = ControlOf(message);
    if (!IsCurrentDeclaration(name)) {
        Describe(name,
                 MessageDescription(
                     common::FormatW(L"%lsのアイテムの文字列を取得します。", control.word),
                     kIndexIsSelection, L"文字列を受け取るバッファのアドレスを指定。",
                     L"取得したアイテムの文字数が返ります。"),
                 {{L"lParam", L"lParamに指定したバッファにアイテムの文字列がコピーされます。"},
                  {L"戻り値",
                   L"取得したアイテムの文字数が返ります。終端のNULL文字分は含みません。\r\n"
                   L"wParamに範囲外のインデックスを指定した場合はエラーが返ります。"}});
        return {};
    }
    if (!IsChoice(2)) return {};
    std::wstring text;
    const WPARAM sel = SelectedIndex(hwnd, control);
    int32_t n = 0;
    if (!Send(hwnd, control.getTextLen, sel, 0, n)) return Undelivered();
    if (capture::IsTextLength(n)) {
        // The item may have grown since its length was answered; the system copies it whole
        // into the receiver, which holds any item up to the bound.
        capture::ReceivedText received;
        if (!received) return {};
        Send(hwnd, control.getText, sel, received.Address(), n);
        text = received.Text(n);
    }
    return paramIndex_ == 0 ? TextResult(std::move(text)) : control.result(n);
}

ApiResult Engine::TestItemLengthMessage(HWND hwnd, UINT message) {
    const std::wstring_view name = MessageName(message);
    const ListControl& control = ControlOf(message);
    if (!IsCurrentDeclaration(name)) {
        Describe(
            name,
            MessageDescription(
                common::FormatW(L"%lsのアイテムの文字数を取得します。", control.word),
                kIndexIsSelection, kUnused, L"アイテムの文字数が返ります。"),
            {{L"戻り値",
              L"アイテムの文字数が返ります。終端のNULL文字分は含みません。wParamに範囲外のインデ"
              L"ックスを指定した場合はエラーが返ります。"}});
        return {};
    }
    int32_t n = 0;
    if (!Send(hwnd, message, SelectedIndex(hwnd, control), 0, n)) return Undelivered();
    return control.result(n);
}

ApiResult Engine::TestTrackbarValue(HWND hwnd, UINT message) {
    const std::wstring_view name = MessageName(message);
    if (!IsCurrentDeclaration(name)) {
        struct Text {
            const wchar_t* summary;
            const wchar_t* result;  // the return-value line, after "戻り値 "
            const wchar_t* hint;
        };
        Text t{};
        switch (message) {
            case TBM_GETNUMTICS:
                t = {L"トラックバーの目盛りの数を取得します。",
                     L"トラックバーの目盛りの数が返ります。",
                     L"トラックバーの目盛りの数が返ります。"};
                break;
            case TBM_GETPOS:
                t = {L"トラックバーのスライダーの現在位置を取得します。",
                     L"スライダーの現在位置が返ります。", L"スライダーの現在位置が返ります。"};
                break;
            case TBM_GETRANGEMAX:
                t = {L"トラックバーの最大値を取得します。", L"トラックバーの最大値が返ります。",
                     L"トラックバーの最大値が返ります。"};
                break;
            case TBM_GETRANGEMIN:
                t = {L"トラックバーの最小値を取得します。", L"トラックバーの最小値が返ります。",
                     L"トラックバーの最小値が返ります。"};
                break;
            default:  // TBM_GETTHUMBLENGTH
                t = {L"トラックバーのスライダーの高さを取得します。",
                     L"スライダーの高さがピクセル数で返ります。",
                     L"スライダーの高さがピクセル数で返ります。\r\n"
                     L"トラックバーが縦長の場合はスライダーの幅になります。"};
                break;
        }
        Describe(name, MessageDescription(t.summary, kUnused, kUnused, t.result),
                 {{L"戻り値", t.hint}});
        return {};
    }
    int32_t result = 0;
    Send(hwnd, message, 0, 0, result);
    return IntResult(result);
}

ApiResult Engine::TestTrackbarTick(HWND hwnd, UINT message) {
    const std::wstring_view name = MessageName(message);
    if (!IsCurrentDeclaration(name)) {
        const bool tic = message == TBM_GETTIC;
        Describe(
            name,
            MessageDescription(
                L"トラックバーの目盛りの位置を取得します。",
                tic ? L"調べたい目盛りの位置を0ベースで指定。"
                    : L"調べたい目盛りの位置を0ベースで指定。このテストではスライダーの現在位置を"
                      L"指定。",
                kUnused,
                tic ? L"トラックバーの目盛りの位置が返ります。"
                    : L"トラックバーの目盛りの位置がクライアント座標で返ります。"),
            {{L"戻り値", L"目盛りの位置が返ります。"}});
        return {};
    }
    int32_t pos = 0, min = 0, max = 0;
    Send(hwnd, TBM_GETPOS, 0, 0, pos);
    Send(hwnd, TBM_GETRANGEMIN, 0, 0, min);
    Send(hwnd, TBM_GETRANGEMAX, 0, 0, max);
    // Compared as unsigned numbers, as the control keeps them: a window that is no trackbar and
    // a range below zero alike show up as a minimum above the position.
    const auto upos = static_cast<uint32_t>(pos);
    const auto umin = static_cast<uint32_t>(min);
    const auto umax = static_cast<uint32_t>(max);
    if (umin > upos) return ErrorResult(L"エラー(恐らくウィンドウはトラックバーではありません)");
    if (upos == umin)
        return ErrorResult(
            common::FormatW(L"現在位置がトラックバーの最小値の場合は無効です。(%d)", pos));
    if (upos == umax)
        return ErrorResult(
            common::FormatW(L"現在位置がトラックバーの最大値の場合は無効です。(%d)", pos));
    // The tick at the slider's position; ticks are numbered from 0 after the first position.
    // umin < upos here, so the difference cannot wrap.
    const uint32_t tick = upos - umin - 1;
    int32_t result = 0;
    Send(hwnd, message, tick, 0, result);
    return IntResult(result);
}

ApiResult Engine::TestWmGetText() {
    if (!IsCurrentDeclaration(MessageName(WM_GETTEXT))) {
        Describe(
            MessageName(WM_GETTEXT),
            MessageDescription(L"指定されたウィンドウのテキストを取得します。",
                               L"取得するテキストの長さ(文字数)を指定します。",
                               L"文字列を受け取るバッファのアドレスを指定します。",
                               L"取得したテキストの長さ(文字数)が返ります。"),
            {{L"lParam",
              L"文字列を受け取るバッファのアドレスを指定します。\r\n"
              L"このバッファにウィンドウのテキストが格納されます。"},
             {L"戻り値",
              L"関数が成功するとコピーされたテキストの文字数が返ります(終端のNULL文字分は含めら"
              L"れません)。"}});
        return {};
    }
    if (!IsChoice(2)) return {};
    std::wstring text;
    int32_t copied = 0;
    int32_t n = 0;
    if (Send(hwnd_, WM_GETTEXTLENGTH, 0, 0, n) && capture::IsTextLength(n)) {
        capture::ReceivedText received;
        int32_t answer = 0;
        if (received &&
            Send(hwnd_, WM_GETTEXT, static_cast<WPARAM>(n) + 1, received.Address(), answer)) {
            text = received.Text(answer);
            copied = answer;
        }
    }
    return paramIndex_ == 0 ? TextResult(std::move(text)) : IntResult(copied);
}

ApiResult Engine::TestWmGetTextLength() {
    if (!IsCurrentDeclaration(MessageName(WM_GETTEXTLENGTH))) {
        Describe(MessageName(WM_GETTEXTLENGTH),
                 MessageDescription(L"指定されたウィンドウのテキストの長さを取得します。", kUnused,
                                    kUnused, L"テキストの長さが返ります。"),
                 {{L"戻り値",
                   L"ウィンドウのテキストの長さが返ります(終端のNULL文字分は含められません)。"}});
        return {};
    }
    int32_t result = 0;
    Send(hwnd_, WM_GETTEXTLENGTH, 0, 0, result);
    return IntResult(result);
}

}  // namespace apitest
