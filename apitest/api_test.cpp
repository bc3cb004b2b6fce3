#include "apitest/api_test.h"

#include "apitest/api_window_functions.h"
#include "common/text.h"

namespace apitest {

Engine::Engine() {
    items_.reserve(29);
    RegisterWindowFunctions();
    RegisterControlMessages();
}

Engine::~Engine() {
    Clear();
}

void Engine::Clear() {
    name_.clear();
    declaration_.clear();
    declarationSource_ = nullptr;
    description_.clear();
    paramIndex_ = 0;
    params_.clear();
    paramHints_.clear();
}

bool Engine::IsCurrentDeclaration(std::wstring_view declaration) const {
    if (declaration_.empty()) return false;
    if (declaration.data() == declarationSource_) return declaration.size() == declaration_.size();
    return declaration_ == declaration;
}

const NamedTest* Engine::FindTest(std::wstring_view name) const {
    for (const TestItem& item : items_) {
        if (item.test->Name() == name) return item.test.get();
    }
    return nullptr;
}

void Engine::SetName(const std::wstring& value) {
    if (const NamedTest* test = FindTest(value)) {
        Clear();
        test->Func()();  // not described after Clear: the call describes the test
    }
    name_ = value;
}

std::wstring Engine::GetParamHint() const {
    if (paramIndex_ < 0 || static_cast<size_t>(paramIndex_) >= paramHints_.size()) return {};
    return paramHints_[static_cast<size_t>(paramIndex_)];
}

namespace {

// A result is one line: a window text with line breaks in it (a multi-line edit, a tooltip)
// shows them as marks. The typed parts keep the raw texts.
ApiResult OneLineResult(ApiResult result) {
    result.line = common::OneLine(result.line);
    return result;
}

}  // namespace

std::wstring Engine::Execute(std::wstring_view testName, HWND hwnd, common::Point mousePos,
                             int32_t paramIndex) {
    return ExecuteResult(testName, hwnd, mousePos, paramIndex).line;
}

ApiResult Engine::ExecuteResult(std::wstring_view testName, HWND hwnd, common::Point mousePos,
                                int32_t paramIndex) {
    hwnd_ = hwnd;
    mousePos_ = mousePos;
    paramIndex_ = paramIndex;
    const NamedTest* test = FindTest(testName);
    return test ? OneLineResult(test->Func()()) : ApiResult();
}

void Engine::BeginRun(std::wstring_view testName, int32_t paramIndex) {
    runTest_ = FindTest(testName);
    runParamIndex_ = paramIndex;
    if (!runLibraries_) runLibraries_ = std::make_unique<HeldTestLibraries>();
}

std::wstring Engine::ExecuteRun(HWND hwnd, common::Point mousePos) {
    return ExecuteRunResult(hwnd, mousePos).line;
}

ApiResult Engine::ExecuteRunResult(HWND hwnd, common::Point mousePos) {
    hwnd_ = hwnd;
    mousePos_ = mousePos;
    paramIndex_ = runParamIndex_;
    return runTest_ ? OneLineResult(runTest_->Func()()) : ApiResult();
}

void Engine::EndRun() {
    runTest_ = nullptr;
    runLibraries_.reset();
}

void Engine::AddTest(const wchar_t* name, TestMethod::Method func) {
    items_.push_back({name, std::make_unique<NamedTest>(name, TestMethod(this, func))});
}

void Engine::AddParam(std::wstring label, std::wstring hint) {
    params_.push_back(std::move(label));
    paramHints_.push_back(std::move(hint));
}

void Engine::Describe(std::wstring_view declaration, std::wstring_view description,
                      std::initializer_list<ParamText> params) {
    Clear();
    declaration_ = declaration;
    declarationSource_ = declaration.data();
    description_ = description;
    for (const ParamText& p : params) AddParam(std::wstring(p.label), std::wstring(p.hint));
}

}  // namespace apitest
