#include "app/cli/api_result_json.h"

#include <cstdio>

#include "app/rules/grid_columns.h"
#include "common/text.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// A text, or null when it is empty and stands for "none".
Json TextOrNull(const std::wstring& text) {
    return text.empty() ? Json(nullptr) : Json(common::WideToUtf8(text));
}

}  // namespace

Json ApiResultJson(const apitest::ApiResult& result) {
    using apitest::ResultKind;
    Json json;
    json["kind"] = apitest::ResultKindName(result.kind);
    switch (result.kind) {
        case ResultKind::Handle:
            // The grid's signed 32-bit value, as every row's "handle".
            json["handle"] = HandleValue(result.handle);
            json["isWindow"] = result.isWindow;
            json["class"] = result.isWindow ? Json(common::WideToUtf8(result.className)) : Json();
            json["text"] = result.isWindow ? Json(common::WideToUtf8(result.text)) : Json();
            break;
        case ResultKind::Number:
            json["value"] = result.value;
            json["name"] = TextOrNull(result.name);
            break;
        case ResultKind::Rect:
            json["left"] = result.rect.left;
            json["top"] = result.rect.top;
            json["right"] = result.rect.right;
            json["bottom"] = result.rect.bottom;
            break;
        case ResultKind::Point:
            json["x"] = result.point.x;
            json["y"] = result.point.y;
            break;
        case ResultKind::Text:
            json["text"] = common::WideToUtf8(result.text);
            break;
        case ResultKind::Bool:
            json["value"] = result.value != 0;
            break;
        case ResultKind::Color: {
            char rgb[8];
            std::snprintf(rgb, sizeof rgb, "#%06X", static_cast<unsigned>(result.value & 0xFFFFFF));
            json["rgb"] = rgb;
            json["name"] = TextOrNull(result.name);
            break;
        }
        case ResultKind::Error:
            json["error"] = common::WideToUtf8(result.error);
            json["code"] = result.code ? Json(*result.code) : Json();
            break;
        case ResultKind::None:
            break;
    }
    return json;
}

}  // namespace app
