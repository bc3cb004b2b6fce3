#pragma once
// The JSON form of a captured tree: the point, the executable path, the API test asked for, and
// one object per row with its marks and the facts of the shown columns.
#include <cstdint>
#include <string>
#include <vector>

#include "apitest/api_result.h"
#include "app/rules/grid_columns.h"
#include "capture/picture.h"
#include "capture/properties/property_list.h"
#include "capture/selectors/selectors.h"
#include "capture/window_facts.h"
#include "common/geometry.h"

namespace app {

struct TreeJsonRow {
    const capture::WindowRecord* record = nullptr;
    capture::RowMarks marks;
    // With --details: the window's properties, written as "details": {section: {name: value}}.
    const capture::PropertyList* details = nullptr;
    // With --details: every selector of the window, written as "selectors": {kind: {"selector":
    // text or null, "problem": why there is none}}.
    const std::vector<capture::Selector>* selectors = nullptr;
    // With --api: the test's typed result, written as "apiResult" after "api".
    const apitest::ApiResult* apiResult = nullptr;
};

struct TreeJsonInput {
    common::Point point;
    std::wstring exePath;
    std::wstring filter;   // "all", "under" or "visible"
    std::wstring apiName;  // empty when no API test was asked for
    int32_t apiChoice = 0;
    std::wstring apiParameter;  // the label of the chosen parameter
    std::vector<Kind> shownKinds;
    std::vector<TreeJsonRow> rows;
};

// The document, UTF-8, indented by two blanks and ending with a line feed. Texts that are not
// valid UTF-16 (a lone surrogate in a window text) come out with U+FFFD in their place.
std::string TreeJson(const TreeJsonInput& input);

// The JSON text with DEL, the C1 controls, U+2028 and U+2029 escaped as well, which the writer
// leaves raw and a terminal may act on.
std::string EscapeJsonControls(const std::string& json);

}  // namespace app
