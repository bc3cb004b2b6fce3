#pragma once
// The API-test window: the user picks one test of the catalogue and one of its parameter
// choices and reads its declaration, description and the choice's hint. It owns the engine, and
// it is how every capture gets each window's API-test line, whether the window is shown or not.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "apitest/api_test.h"
#include "common/geometry.h"
#include "ui/form.h"
#include "ui/graphic_controls.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/standard_controls.h"

namespace app {

class ApiTestWindow final : public ui::Form {
  public:
    // What the window tells the rest of the program.
    struct Links {
        std::function<void()> chosen;  // the test or its parameter changed
        std::function<void()> hidden;  // the user closed (hid) the window
    };

    explicit ApiTestWindow(Links links = {});
    ~ApiTestWindow() override;

    // Creates the window, hidden, with its engine, and restores the saved selections.
    void Initialize();

    // The selected test's line for a window: what the engine's Execute gives for the selected
    // test name and choice.
    std::wstring RunApiTest(HWND hwnd, common::Point point);
    // Around a capture: the selected test and choice are resolved once for all its records.
    void BeginApiRun();
    void EndApiRun();

    std::wstring ApiName() const { return apiCombo_.Text(); }
    std::wstring ParamName() const { return paramCombo_.Text(); }
    ui::ComboBox& ApiList() { return apiCombo_; }
    ui::ComboBox& ParamList() { return paramCombo_; }
    const std::wstring& Declaration() const { return declarationLabel_.Caption(); }
    std::wstring DescriptionText() const { return descriptionMemo_.Text(); }
    std::wstring HintText() const { return hintMemo_.Text(); }
    int MemoHeight() const;
    void SetMemoHeight(int height);

    // The user's choices, as the lists' OnSelect runs them.
    void OnApiSelected();
    void OnParamSelected();

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnClose(ui::CloseAction& action) override;
    void OnDestroyForm() override;
    void ApplyDpi(int oldDpi, int newDpi) override;

  private:
    void ArrangeControls(int hintHeight);
    bool LoadApiTestSettings();
    void SaveApiTestSettings();

    Links links_;
    std::unique_ptr<apitest::Engine> engine_;
    // The lists' selection as of their last selection change. The settings are saved from here,
    // not from the lists: when every window of the program is sent WM_CLOSE (as taskkill and
    // the end of a session do), the lists' drop-down windows may be gone first, and the lists
    // then answer index 0.
    std::wstring selectedApi_;
    int selectedApiIndex_ = -1;
    int selectedParam_ = -1;
    ui::Panel topPanel_;
    ui::ComboBox apiCombo_;
    ui::ComboBox paramCombo_;
    ui::Label declarationLabel_;
    ui::Shape border_;
    ui::Memo descriptionMemo_;
    ui::Splitter splitter_;
    ui::Memo hintMemo_;
};

}  // namespace app
