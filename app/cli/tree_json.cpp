#include "app/cli/tree_json.h"

#include <cstdio>

#include "app/cli/tree_json_rows.h"
#include "app/rules/grid_rules.h"
#include "capture/capture_cycle.h"
#include "common/text.h"

namespace app {
namespace {

std::string Utf8(const std::wstring& text) {
    return common::WideToUtf8(text);
}

// The dump escapes the C0 controls; DEL, the C1 controls (UTF-8 C2 80 to C2 9F) and U+2028 /
// U+2029 (E2 80 A8 / A9) it leaves raw, and a terminal may act on them: escaped here as well.
// They occur only inside strings, where the escape means the same character.
std::string EscapeControls(const std::string& json) {
    std::string out;
    out.reserve(json.size());
    char escape[8];
    for (size_t i = 0; i < json.size(); ++i) {
        const auto b = static_cast<unsigned char>(json[i]);
        unsigned code = 0;
        size_t length = 0;
        if (b == 0x7F) {
            code = 0x7F;
            length = 1;
        } else if (b == 0xC2 && i + 1 < json.size() &&
                   static_cast<unsigned char>(json[i + 1]) <= 0x9F) {
            code = static_cast<unsigned char>(json[i + 1]);
            length = 2;
        } else if (b == 0xE2 && json.compare(i + 1, 1, "\x80") == 0 && i + 2 < json.size() &&
                   (json[i + 2] == '\xA8' || json[i + 2] == '\xA9')) {
            code = json[i + 2] == '\xA8' ? 0x2028 : 0x2029;
            length = 3;
        }
        if (length == 0) {
            out += json[i];
            continue;
        }
        std::snprintf(escape, sizeof(escape), "\\u%04x", code);
        out += escape;
        i += length - 1;
    }
    return out;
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
            row["text"] = Utf8(r.text);  // the raw text: JSON escapes it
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
        case Kind::ApiTest:
            row["api"] = Utf8(CellText(Kind::ApiTest, r));
            break;
    }
}

}  // namespace

Json TreeRowJson(const TreeJsonRow& item, int32_t number, const std::vector<Kind>& shownKinds) {
    const capture::WindowRecord& r = *item.record;
    Json row;
    row["row"] = number;
    // The depth and marks as the copied tree shows them: the indent less one (0 for the
    // top-level window), and the row's three marks.
    row["depth"] = IndentBlankCount(item.marks.indent);
    row["frontmost"] = item.marks.frontmost;
    row["outsideCursor"] = item.marks.outsideCursor;
    row["invisible"] = item.marks.invisible;
    row["class"] = Utf8(r.className);
    // What `--diff` matches rows by, whatever the shown columns: the real class (the
    // class name when it could not be read) and the control ID.
    row["match"] = {{"realClass", Utf8(r.realClassName.empty() ? r.className : r.realClassName)},
                    {"controlId", r.controlId}};
    for (Kind kind : shownKinds) AddColumn(row, kind, r);
    if (item.details) {
        Json details = Json::object();
        for (const capture::PropertySection& section : *item.details) {
            Json& group = details[Utf8(section.name)] = Json::object();
            for (const capture::PropertyLine& line : section.lines)
                group[Utf8(line.name)] = Utf8(line.value);
        }
        row["details"] = std::move(details);
    }
    return row;
}

std::string DumpJsonDocument(const Json& doc) {
    return EscapeControls(doc.dump(2, ' ', false, Json::error_handler_t::replace)) + "\n";
}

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
    for (const TreeJsonRow& item : input.rows)
        rows.push_back(TreeRowJson(item, ++number, input.shownKinds));
    doc["rows"] = std::move(rows);
    return DumpJsonDocument(doc);
}

}  // namespace app
