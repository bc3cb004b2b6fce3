#include "apitest/api_result.h"

#include "apitest/api_format.h"
#include "capture/window_facts.h"
#include "common/text.h"
#include "winsys/winsys.h"

namespace apitest {

ApiResult NoResult(std::wstring line) {
    ApiResult r;
    r.line = std::move(line);
    return r;
}

ApiResult HandleResult(HWND hwnd) {
    ApiResult r;
    r.kind = ResultKind::Handle;
    r.handle = hwnd;
    r.isWindow = winsys::Current().IsWindow(hwnd);
    if (r.isWindow) {
        // The complete text, whatever the fast-text option says: the result is about this one
        // window.
        r.className = capture::GetWindowClassName(hwnd);
        r.text = capture::ReadWindowText(hwnd, false);
    }
    r.line = FormatHandleParts(hwnd, r.isWindow, r.className, r.text);
    return r;
}

ApiResult NumberResult(int64_t value, std::wstring line, std::wstring name) {
    ApiResult r;
    r.kind = ResultKind::Number;
    r.value = value;
    r.line = std::move(line);
    r.name = std::move(name);
    return r;
}

ApiResult IntResult(int32_t value) {
    return NumberResult(value, FormatInt(value));
}

ApiResult ListResult(int32_t value) {
    return NumberResult(value, FormatListResult(value), value == LB_ERR ? L"LB_ERR" : L"");
}

ApiResult ComboResult(int32_t value) {
    return NumberResult(value, FormatComboResult(value), value == CB_ERR ? L"CB_ERR" : L"");
}

ApiResult RectResult(const RECT& rc) {
    ApiResult r;
    r.kind = ResultKind::Rect;
    r.rect = common::ToRect(rc);
    r.line = FormatRect(rc);
    return r;
}

ApiResult PointResult(const POINT& pt) {
    ApiResult r;
    r.kind = ResultKind::Point;
    r.point = common::ToPoint(pt);
    r.line = FormatPoint(pt);
    return r;
}

ApiResult TextResult(std::wstring text) {
    ApiResult r;
    r.kind = ResultKind::Text;
    r.line = text;
    r.text = std::move(text);
    return r;
}

ApiResult BoolResult(bool value) {
    ApiResult r;
    r.kind = ResultKind::Bool;
    r.value = value ? 1 : 0;
    r.line = common::BoolToText(value);
    return r;
}

ApiResult ColorResult(uint32_t rgb) {
    ApiResult r;
    r.kind = ResultKind::Color;
    r.value = rgb;
    r.name = ColorName(rgb);
    r.line = r.name;
    return r;
}

ApiResult ErrorResult(std::wstring line, std::optional<uint32_t> code, std::wstring error) {
    ApiResult r;
    r.kind = ResultKind::Error;
    r.error = error.empty() ? line : std::move(error);
    r.line = std::move(line);
    r.code = code;
    return r;
}

ApiResult RectResultIf(const RECT& rc, bool ok, std::optional<uint32_t> code) {
    return ok ? RectResult(rc) : ErrorResult(FormatRectIf(rc, false), code);
}

namespace {

ApiResult HResultError(HRESULT hr, std::wstring line) {
    return ErrorResult(std::move(line), static_cast<uint32_t>(hr), HResultName(hr));
}

}  // namespace

ApiResult HResultBoolResult(HRESULT hr, uint32_t value) {
    if (FAILED(hr)) return HResultError(hr, FormatHResultBool(hr, value));
    ApiResult r = BoolResult(value != 0);
    r.line = FormatHResultBool(hr, value);
    return r;
}

ApiResult HResultRectResult(HRESULT hr, const RECT& rc) {
    if (FAILED(hr)) return HResultError(hr, FormatHResultRect(hr, rc));
    ApiResult r = RectResult(rc);
    r.line = FormatHResultRect(hr, rc);
    return r;
}

ApiResult HResultValueResult(HRESULT hr, uint32_t value) {
    if (FAILED(hr)) return HResultError(hr, FormatHResultValue(hr, value));
    return NumberResult(value, FormatHResultValue(hr, value));
}

std::optional<uint32_t> LastErrorCode() {
    const DWORD code = ::GetLastError();
    return code == 0 ? std::nullopt : std::optional<uint32_t>(code);
}

const char* ResultKindName(ResultKind kind) {
    switch (kind) {
        case ResultKind::Handle:
            return "handle";
        case ResultKind::Number:
            return "number";
        case ResultKind::Rect:
            return "rect";
        case ResultKind::Point:
            return "point";
        case ResultKind::Text:
            return "text";
        case ResultKind::Bool:
            return "bool";
        case ResultKind::Color:
            return "color";
        case ResultKind::Error:
            return "error";
        case ResultKind::None:
            break;
    }
    return "none";
}

}  // namespace apitest
