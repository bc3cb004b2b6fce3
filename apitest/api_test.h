#pragma once
// The API test engine: a fixed catalogue of 29 tests, each calling one Win32 window function or
// sending one control message to a window and turning the outcome into one line of text.
//
// Every test function has two modes. When its own declaration is the described one it runs:
// it tests hwnd_ with the choice paramIndex_ and returns the line. Otherwise it
// describes itself: it clears the engine, publishes its declaration, description and choices,
// and returns the empty line. So a caller names the test once (Name := ..., which describes
// it) and then calls Execute with the same name for every window; an Execute for another test
// makes that one the described test and returns the empty line for that one call.
//
// Nothing here raises an error for a bad input: an unknown test, a choice outside the test's
// choices or a handle that is no window all become texts.
#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "apitest/api_result.h"
#include "common/geometry.h"

namespace apitest {

class HeldTestLibraries;
class Engine;

// A test function bound to the engine it runs on.
class TestMethod {
  public:
    using Method = ApiResult (Engine::*)();

    TestMethod() = default;
    TestMethod(Engine* object, Method method) : object_(object), method_(method) {}

    ApiResult operator()() const { return (object_->*method_)(); }
    explicit operator bool() const { return object_ && method_; }

  private:
    Engine* object_ = nullptr;
    Method method_ = nullptr;
};

// One catalogue entry: its name and its test function.
class NamedTest {
  public:
    NamedTest(std::wstring name, TestMethod func) : name_(std::move(name)), func_(func) {}

    const std::wstring& Name() const { return name_; }
    const TestMethod& Func() const { return func_; }

  private:
    std::wstring name_;
    TestMethod func_;
};

// One line of the catalogue: the entry's name as its text, the entry itself as its object.
struct TestItem {
    std::wstring text;
    std::unique_ptr<NamedTest> test;
};

class Engine {
  public:
    // Registers the 29 tests; nothing is described yet.
    Engine();
    virtual ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Forgets the described test: empty name, declaration, description and choices, index 0.
    void Clear();
    // True when a test is described and its declaration is exactly declaration.
    bool IsCurrentDeclaration(std::wstring_view declaration) const;

    // Naming a catalogue entry describes it; any other name is only remembered.
    const std::wstring& Name() const { return name_; }
    void SetName(const std::wstring& value);

    int32_t Index() const { return paramIndex_; }
    void SetIndex(int32_t value) { paramIndex_ = value; }

    const std::wstring& Declaration() const { return declaration_; }
    void SetDeclaration(std::wstring value) {
        declaration_ = std::move(value);
        declarationSource_ = nullptr;
    }
    const std::wstring& Description() const { return description_; }
    void SetDescription(std::wstring value) { description_ = std::move(value); }

    const std::vector<TestItem>& Items() const { return items_; }
    const std::vector<std::wstring>& Params() const { return params_; }
    // The hint of the chosen parameter; empty when the index is no choice.
    std::wstring ParamHint() const { return GetParamHint(); }
    std::wstring GetParamHint() const;

    // Runs the named test against hwnd with the choice paramIndex and returns its line;
    // empty for a name outside the catalogue (and for the call that first describes a test).
    std::wstring Execute(std::wstring_view testName, HWND hwnd, common::Point mousePos,
                         int32_t paramIndex);
    // The same run with the result's typed parts beside its line (ResultKind::None where
    // Execute gives the empty line without a value).
    ApiResult ExecuteResult(std::wstring_view testName, HWND hwnd, common::Point mousePos,
                            int32_t paramIndex);

    // A run of one test with one choice over many windows, as a capture runs the selected test
    // for every record. BeginRun looks the test up once (again when called during a run, for a
    // new selection); until EndRun, ExecuteRun is Execute with that test and choice, and the
    // libraries that tests load for each call stay loaded.
    void BeginRun(std::wstring_view testName, int32_t paramIndex);
    std::wstring ExecuteRun(HWND hwnd, common::Point mousePos);
    ApiResult ExecuteRunResult(HWND hwnd, common::Point mousePos);
    void EndRun();
    bool InRun() const { return runLibraries_ != nullptr; }

  private:
    struct ParamText {
        std::wstring_view label;
        std::wstring_view hint;
    };

    void AddTest(const wchar_t* name, TestMethod::Method func);
    void AddParam(std::wstring label, std::wstring hint);
    const NamedTest* FindTest(std::wstring_view name) const;

    // Describe mode of every test function: clears, then publishes the texts and the choices.
    // `declaration` must be a constant of static storage (every test passes its own), so that
    // IsCurrentDeclaration can recognise it by address.
    void Describe(std::wstring_view declaration, std::wstring_view description,
                  std::initializer_list<ParamText> params);
    // True when paramIndex_ picks one of `count` choices.
    bool IsChoice(size_t count) const {
        return paramIndex_ >= 0 && static_cast<size_t>(paramIndex_) < count;
    }

    // Registration, in catalogue order: entries 1 to 12, then 13 to 29.
    void RegisterWindowFunctions();
    void RegisterControlMessages();

    // Window functions (entries 1 to 12).
    ApiResult TestDwmGetWindowAttribute();
    ApiResult TestGetAncestor();
    ApiResult TestGetComboBoxInfo();
    ApiResult TestGetLayeredWindowAttributes();
    ApiResult TestGetListBoxInfo();
    ApiResult TestGetNextWindow();
    ApiResult TestGetParent();
    ApiResult TestGetTopWindow();
    ApiResult TestGetWindow();
    ApiResult TestGetWindowPlacement();
    ApiResult TestGetWindowText();
    ApiResult TestGetWindowTextLength();
    // A handle-answering test with one choice per flag value.
    ApiResult TestHandleByFlag(std::wstring_view declaration, std::wstring_view description,
                               std::initializer_list<ParamText> params, HWND (*call)(HWND, UINT),
                               std::initializer_list<UINT> flags);

    // Control messages (entries 13 to 29).
    ApiResult TestCbGetCount();
    ApiResult TestCbGetCurSel();
    ApiResult TestCbGetLbText();
    ApiResult TestCbGetLbTextLen();
    ApiResult TestLbGetCount();
    ApiResult TestLbGetCurSel();
    ApiResult TestLbGetText();
    ApiResult TestLbGetTextLen();
    ApiResult TestTbmGetNumTics();
    ApiResult TestTbmGetPos();
    ApiResult TestTbmGetRangeMax();
    ApiResult TestTbmGetRangeMin();
    ApiResult TestTbmGetThumbLength();
    ApiResult TestTbmGetTic();
    ApiResult TestTbmGetTicPos();
    ApiResult TestWmGetText();
    ApiResult TestWmGetTextLength();
    ApiResult TestCountMessage(HWND hwnd, UINT message);
    ApiResult TestItemTextMessage(HWND hwnd, UINT message);
    ApiResult TestItemLengthMessage(HWND hwnd, UINT message);
    ApiResult TestTrackbarValue(HWND hwnd, UINT message);
    ApiResult TestTrackbarTick(HWND hwnd, UINT message);

    std::vector<TestItem> items_;
    std::vector<std::wstring> params_;
    std::vector<std::wstring> paramHints_;
    std::wstring declaration_;
    // The constant declaration_ was copied from by Describe, while it is unchanged since: the
    // check every run makes then needs no text comparison.
    const wchar_t* declarationSource_ = nullptr;
    std::wstring description_;
    HWND hwnd_ = nullptr;
    common::Point mousePos_;  // kept beside the window; no test reads it
    std::wstring name_;
    int32_t paramIndex_ = 0;
    // The run: its test (null for a name outside the catalogue), its choice, its libraries.
    const NamedTest* runTest_ = nullptr;
    int32_t runParamIndex_ = 0;
    std::unique_ptr<HeldTestLibraries> runLibraries_;
};

}  // namespace apitest
