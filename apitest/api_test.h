#pragma once
// The API test engine: a fixed catalogue of 29 tests, each calling one Win32 window function or
// sending one control message to a window and turning the outcome into one line of text.
//
// Every test function has two modes. When its own declaration is the described one it runs:
// it tests FhWindowHandle with the choice FiParamIndex and returns the line. Otherwise it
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

#include "common/geometry.h"

class HeldTestLibraries;
class T_MyAPITest;

// A test function bound to the engine it runs on.
class T_ExecuteFunc {
  public:
    using Method = std::wstring (T_MyAPITest::*)();

    T_ExecuteFunc() = default;
    T_ExecuteFunc(T_MyAPITest* object, Method method) : object_(object), method_(method) {}

    std::wstring operator()() const { return (object_->*method_)(); }
    explicit operator bool() const { return object_ && method_; }

  private:
    T_MyAPITest* object_ = nullptr;
    Method method_ = nullptr;
};

// One catalogue entry: its name and its test function.
class T_Execute {
  public:
    T_Execute(std::wstring sName, T_ExecuteFunc AFunc) : FsName(std::move(sName)), FFunc(AFunc) {}

    const std::wstring& Name() const { return FsName; }
    const T_ExecuteFunc& Func() const { return FFunc; }

  private:
    std::wstring FsName;
    T_ExecuteFunc FFunc;
};

// One line of the catalogue: the entry's name as its text, the entry itself as its object.
struct T_TestItem {
    std::wstring sText;
    std::unique_ptr<T_Execute> Object;
};

class T_MyAPITest {
  public:
    // Registers the 29 tests; nothing is described yet.
    T_MyAPITest();
    virtual ~T_MyAPITest();
    T_MyAPITest(const T_MyAPITest&) = delete;
    T_MyAPITest& operator=(const T_MyAPITest&) = delete;

    // Forgets the described test: empty name, declaration, description and choices, index 0.
    void Clear();
    // True when a test is described and its declaration is exactly sDeclaration.
    bool IsNowAPI(std::wstring_view sDeclaration) const;

    // Naming a catalogue entry describes it; any other name is only remembered.
    const std::wstring& Name() const { return FsTestAPI; }
    void SetName(const std::wstring& Value);

    int32_t Index() const { return FiParamIndex; }
    void SetIndex(int32_t value) { FiParamIndex = value; }

    const std::wstring& Declaration() const { return FsDeclaration; }
    void SetDeclaration(std::wstring value) {
        FsDeclaration = std::move(value);
        FpDeclarationSource = nullptr;
    }
    const std::wstring& Description() const { return FsDescription; }
    void SetDescription(std::wstring value) { FsDescription = std::move(value); }

    const std::vector<T_TestItem>& Items() const { return FTestItems; }
    const std::vector<std::wstring>& Params() const { return FTestParams; }
    // The hint of the chosen parameter; empty when the index is no choice.
    std::wstring ParamHint() const { return GetParamHint(); }
    std::wstring GetParamHint() const;

    // Runs the named test against hWindow with the choice iParamIndex and returns its line;
    // empty for a name outside the catalogue (and for the call that first describes a test).
    std::wstring Execute(std::wstring_view sTestAPI, HWND hWindow, TPoint ptPos,
                         int32_t iParamIndex);

    // A run of one test with one choice over many windows, as a capture runs the selected test
    // for every record. BeginRun looks the test up once (again when called during a run, for a
    // new selection); until EndRun, ExecuteRun is Execute with that test and choice, and the
    // libraries that tests load for each call stay loaded.
    void BeginRun(std::wstring_view sTestAPI, int32_t iParamIndex);
    std::wstring ExecuteRun(HWND hWindow, TPoint ptPos);
    void EndRun();
    bool InRun() const { return FRunLibraries != nullptr; }

  private:
    struct ParamText {
        std::wstring_view label;
        std::wstring_view hint;
    };

    void AddTest(const wchar_t* name, T_ExecuteFunc::Method func);
    void AddParam(std::wstring label, std::wstring hint);
    const T_Execute* FindTest(std::wstring_view name) const;

    // Describe mode of every test function: clears, then publishes the texts and the choices.
    // `declaration` must be a constant of static storage (every test passes its own), so that
    // IsNowAPI can recognise it by address.
    void Describe(std::wstring_view declaration, std::wstring_view description,
                  std::initializer_list<ParamText> params);
    // True when FiParamIndex picks one of `count` choices.
    bool IsChoice(size_t count) const {
        return FiParamIndex >= 0 && static_cast<size_t>(FiParamIndex) < count;
    }

    // Registration, in catalogue order: entries 1 to 12, then 13 to 29.
    void RegisterWindowFunctions();
    void RegisterControlMessages();

    // Window functions (entries 1 to 12).
    std::wstring Test_DwmGetWindowAttribute();
    std::wstring Test_GetAncestor();
    std::wstring Test_GetComboBoxInfo();
    std::wstring Test_GetLayeredWindowAttributes();
    std::wstring Test_GetListBoxInfo();
    std::wstring Test_GetNextWindow();
    std::wstring Test_GetParent();
    std::wstring Test_GetTopWindow();
    std::wstring Test_GetWindow();
    std::wstring Test_GetWindowPlacement();
    std::wstring Test_GetWindowText();
    std::wstring Test_GetWindowTextLength();
    // A handle-answering test with one choice per flag value.
    std::wstring TestHandleByFlag(std::wstring_view declaration, std::wstring_view description,
                                  std::initializer_list<ParamText> params, HWND (*call)(HWND, UINT),
                                  std::initializer_list<UINT> flags);

    // Control messages (entries 13 to 29).
    std::wstring Test_CB_GETCOUNT();
    std::wstring Test_CB_GETCURSEL();
    std::wstring Test_CB_GETLBTEXT();
    std::wstring Test_CB_GETLBTEXTLEN();
    std::wstring Test_LB_GETCOUNT();
    std::wstring Test_LB_GETCURSEL();
    std::wstring Test_LB_GETTEXT();
    std::wstring Test_LB_GETTEXTLEN();
    std::wstring Test_TBM_GETNUMTICS();
    std::wstring Test_TBM_GETPOS();
    std::wstring Test_TBM_GETRANGEMAX();
    std::wstring Test_TBM_GETRANGEMIN();
    std::wstring Test_TBM_GETTHUMBLENGTH();
    std::wstring Test_TBM_GETTIC();
    std::wstring Test_TBM_GETTICPOS();
    std::wstring Test_WM_GETTEXT();
    std::wstring Test_WM_GETTEXTLENGTH();
    std::wstring TestCountMessage(HWND hWindow, UINT message);
    std::wstring TestItemTextMessage(HWND hWindow, UINT message);
    std::wstring TestItemLengthMessage(HWND hWindow, UINT message);
    std::wstring TestTrackbarValue(HWND hWindow, UINT message);
    std::wstring TestTrackbarTick(HWND hWindow, UINT message);

    std::vector<T_TestItem> FTestItems;
    std::vector<std::wstring> FTestParams;
    std::vector<std::wstring> FParamHints;
    std::wstring FsDeclaration;
    // The constant FsDeclaration was copied from by Describe, while it is unchanged since: the
    // check every run makes then needs no text comparison.
    const wchar_t* FpDeclarationSource = nullptr;
    std::wstring FsDescription;
    HWND FhWindowHandle = nullptr;
    TPoint FptMousePos;  // kept beside the window; no test reads it
    std::wstring FsTestAPI;
    int32_t FiParamIndex = 0;
    // The run: its test (null for a name outside the catalogue), its choice, its libraries.
    const T_Execute* FpRunTest = nullptr;
    int32_t FiRunParamIndex = 0;
    std::unique_ptr<HeldTestLibraries> FRunLibraries;
};
