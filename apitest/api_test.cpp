#include "apitest/api_test.h"

#include "apitest/api_window_functions.h"
#include "common/text.h"

T_MyAPITest::T_MyAPITest() {
    FTestItems.reserve(29);
    RegisterWindowFunctions();
    RegisterControlMessages();
}

T_MyAPITest::~T_MyAPITest() {
    Clear();
}

void T_MyAPITest::Clear() {
    FsTestAPI.clear();
    FsDeclaration.clear();
    FpDeclarationSource = nullptr;
    FsDescription.clear();
    FiParamIndex = 0;
    FTestParams.clear();
    FParamHints.clear();
}

bool T_MyAPITest::IsNowAPI(std::wstring_view sDeclaration) const {
    if (FsDeclaration.empty()) return false;
    if (sDeclaration.data() == FpDeclarationSource)
        return sDeclaration.size() == FsDeclaration.size();
    return FsDeclaration == sDeclaration;
}

const T_Execute* T_MyAPITest::FindTest(std::wstring_view name) const {
    for (const T_TestItem& item : FTestItems) {
        if (item.Object->Name() == name) return item.Object.get();
    }
    return nullptr;
}

void T_MyAPITest::SetName(const std::wstring& Value) {
    if (const T_Execute* test = FindTest(Value)) {
        Clear();
        test->Func()();  // not described after Clear: the call describes the test
    }
    FsTestAPI = Value;
}

std::wstring T_MyAPITest::GetParamHint() const {
    if (FiParamIndex < 0 || static_cast<size_t>(FiParamIndex) >= FParamHints.size()) return {};
    return FParamHints[static_cast<size_t>(FiParamIndex)];
}

std::wstring T_MyAPITest::Execute(std::wstring_view sTestAPI, HWND hWindow, TPoint ptPos,
                                  int32_t iParamIndex) {
    FhWindowHandle = hWindow;
    FptMousePos = ptPos;
    FiParamIndex = iParamIndex;
    const T_Execute* test = FindTest(sTestAPI);
    // A result is one line: a window text with line breaks in it (a multi-line edit, a tooltip)
    // shows them as marks.
    return test ? OneLine(test->Func()()) : std::wstring();
}

void T_MyAPITest::BeginRun(std::wstring_view sTestAPI, int32_t iParamIndex) {
    FpRunTest = FindTest(sTestAPI);
    FiRunParamIndex = iParamIndex;
    if (!FRunLibraries) FRunLibraries = std::make_unique<HeldTestLibraries>();
}

std::wstring T_MyAPITest::ExecuteRun(HWND hWindow, TPoint ptPos) {
    FhWindowHandle = hWindow;
    FptMousePos = ptPos;
    FiParamIndex = FiRunParamIndex;
    return FpRunTest ? OneLine(FpRunTest->Func()()) : std::wstring();
}

void T_MyAPITest::EndRun() {
    FpRunTest = nullptr;
    FRunLibraries.reset();
}

void T_MyAPITest::AddTest(const wchar_t* name, T_ExecuteFunc::Method func) {
    FTestItems.push_back({name, std::make_unique<T_Execute>(name, T_ExecuteFunc(this, func))});
}

void T_MyAPITest::AddParam(std::wstring label, std::wstring hint) {
    FTestParams.push_back(std::move(label));
    FParamHints.push_back(std::move(hint));
}

void T_MyAPITest::Describe(std::wstring_view declaration, std::wstring_view description,
                           std::initializer_list<ParamText> params) {
    Clear();
    FsDeclaration = declaration;
    FpDeclarationSource = declaration.data();
    FsDescription = description;
    for (const ParamText& p : params) AddParam(std::wstring(p.label), std::wstring(p.hint));
}
