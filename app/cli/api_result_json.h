#pragma once
// The JSON form of an API test's typed result, the "apiResult" of a row: "kind" and the kind's
// own keys (the README lists them).
#include <nlohmann/json.hpp>

#include "apitest/api_result.h"

namespace app {

nlohmann::ordered_json ApiResultJson(const apitest::ApiResult& result);

}  // namespace app
