#pragma once
// The result of one API test as typed parts beside the line the grid shows: what a script reads
// (`Kelvo --tree --api ... --format json` writes it as "apiResult"), made by the test itself
// together with its line, never parsed back from the line.
//
// Every maker here builds the line with the routines of api_format.h, so the line of a result is
// the line those routines give for the same value.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "common/geometry.h"

namespace apitest {

// Which typed parts a result has.
enum class ResultKind {
    None,    // no value: the test is not described, the choice is no choice, "指定無し"
    Handle,  // handle, isWindow, className, text
    Number,  // value, name (the value's name when it has one: LB_ERR, LWA_ALPHA, ...)
    Rect,    // rect
    Point,   // point
    Text,    // text
    Bool,    // value (0 or 1)
    Color,   // value (0xRRGGBB), name
    Error,   // error (the error's name or text), code (when the call gave one)
};

struct ApiResult {
    ResultKind kind = ResultKind::None;
    std::wstring line;  // the line the grid shows
    HWND handle = nullptr;
    bool isWindow = false;
    std::wstring className;  // of the handle, when it is a window
    std::wstring text;       // the handle's whole window text, or the text of a Text result
    int64_t value = 0;
    std::wstring name;
    common::Rect rect;
    common::Point point;
    std::wstring error;
    std::optional<uint32_t> code;
};

// Every maker's result, by its kind.
ApiResult NoResult(std::wstring line = {});
// The handle as FormatHandle shows it, with the class and whole text read once.
ApiResult HandleResult(HWND hwnd);
// A number shown as `line`; `name` names the value when it has a name.
ApiResult NumberResult(int64_t value, std::wstring line, std::wstring name = {});
ApiResult IntResult(int32_t value);
// A list-box or combo-box answer: LB_ERR / CB_ERR named.
ApiResult ListResult(int32_t value);
ApiResult ComboResult(int32_t value);
ApiResult RectResult(const RECT& rc);
ApiResult PointResult(const POINT& pt);
ApiResult TextResult(std::wstring text);
ApiResult BoolResult(bool value);
// A colour given as 0xRRGGBB, shown by its name (empty when it has none).
ApiResult ColorResult(uint32_t rgb);
// A failure shown as `line`; `error` is its name or text (the line when empty).
ApiResult ErrorResult(std::wstring line, std::optional<uint32_t> code = std::nullopt,
                      std::wstring error = {});
// A rectangle when the call succeeded, otherwise the error "-" (with the call's code when known).
ApiResult RectResultIf(const RECT& rc, bool ok, std::optional<uint32_t> code = std::nullopt);
// The DWM answers: the value when the HRESULT is a success, otherwise the error with the HRESULT
// as its code; the line is the one of FormatHResultBool / Rect / Value.
ApiResult HResultBoolResult(HRESULT hr, uint32_t value);
ApiResult HResultRectResult(HRESULT hr, const RECT& rc);
ApiResult HResultValueResult(HRESULT hr, uint32_t value);

// GetLastError's code, none when it is 0 (read first thing, before anything can change it).
std::optional<uint32_t> LastErrorCode();

// The kind's name as the JSON writes it: "none", "handle", "number", "rect", "point", "text",
// "bool", "color", "error".
const char* ResultKindName(ResultKind kind);

}  // namespace apitest
