#include "app/cli/tree_json.h"

#include <nlohmann/json.hpp>

#include "app/rules/grid_rules.h"
#include "capture/capture_cycle.h"
#include "common/text.h"

namespace app {
namespace {

// Keys stay in the order written: a reader sees row, depth and marks before the facts.
using Json = nlohmann::ordered_json;

std::string Utf8(const std::wstring& text) {
    return common::WideToUtf8(text);
}

// The facts of one shown column, under its own key; the class name is written with the marks.
void AddColumn(Json& row, Kind kind, const capture::WindowRecord& r) {
    switch (kind) {
        case Kind::ClassName:
            break;
        case Kind::Handle:
            row["handle"] = HandleValue(r.hwnd);
            break;
        case Kind::Text:
            row["text"] = Utf8(CellText(Kind::Text, r));
            break;
        case Kind::WindowSize:
            row["windowBounds"] = {{"left", r.windowBounds.left},
                                   {"top", r.windowBounds.top},
                                   {"width", r.windowBounds.width},
                                   {"height", r.windowBounds.height}};
            break;
        case Kind::ClientSize:
            row["clientSize"] = {{"width", r.clientRect.right}, {"height", r.clientRect.bottom}};
            break;
        case Kind::ClientOrigin:
            row["clientOrigin"] = {{"x", r.clientOrigin.x}, {"y", r.clientOrigin.y}};
            break;
        case Kind::Rect:
            row["rect"] = {{"left", r.screenRect.left},
                           {"top", r.screenRect.top},
                           {"right", r.screenRect.right},
                           {"bottom", r.screenRect.bottom}};
            break;
        case Kind::ControlID:
            row["controlId"] = r.controlId;
            break;
        case Kind::Unicode:
            row["unicode"] = r.unicode;
            break;
        case Kind::Visible:
            row["visible"] = r.visible;
            break;
        case Kind::Enabled:
            row["enabled"] = r.enabled;
            break;
        case Kind::APITest:
            row["api"] = Utf8(CellText(Kind::APITest, r));
            break;
    }
}

}  // namespace

std::string TreeJson(const TreeJsonInput& input) {
    Json doc;
    doc["point"] = {{"x", input.point.x}, {"y", input.point.y}};
    doc["exe"] = Utf8(input.exePath);
    doc["filter"] = Utf8(input.filter);
    if (!input.apiName.empty()) {
        doc["api"] = {{"name", Utf8(input.apiName)},
                      {"choice", input.apiChoice},
                      {"parameter", Utf8(input.apiParameter)}};
    }
    Json rows = Json::array();
    int32_t number = 0;
    for (const TreeJsonRow& item : input.rows) {
        const capture::WindowRecord& r = *item.record;
        Json row;
        row["row"] = ++number;
        // The depth and marks as the copied tree shows them: the indent less one (0 for the
        // top-level window), and the three bits of the row's flags.
        row["depth"] = IndentBlankCount(item.flags);
        row["frontmost"] = (item.flags & capture::kRowFrontmost) != 0;
        row["outsideCursor"] = (item.flags & capture::kRowOutsideCursor) != 0;
        row["invisible"] = (item.flags & capture::kRowInvisible) != 0;
        row["class"] = Utf8(CellText(Kind::ClassName, r));
        for (Kind kind : input.shownKinds) AddColumn(row, kind, r);
        rows.push_back(std::move(row));
    }
    doc["rows"] = std::move(rows);
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace app
