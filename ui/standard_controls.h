#pragma once
// Wrappers of the platform's push button, combo box and edit control, with the few settings and
// events the program's forms use. Set a control's font before Create, or with SetFont later.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/native_control.h"

namespace ui {

class Button : public NativeControl {
  public:
    void Create(HWND parent, const RECT& bounds, const std::wstring& caption);

    // The default button of its form shows as such; Enter presses it (Form::SetDefaultButton).
    void SetDefault(bool isDefault);
    // A non-zero result ends a modal form with that result when the button is clicked.
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

    std::function<void(Button& sender)> OnClick;

    // Presses the button: its click event, then its modal result for its form.
    void Click();

  protected:
    bool OnReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  private:
    int modalResult_ = 0;
};

// A drop-down list (not editable) of owner-drawn items of one height, each drawn the default
// way: the item's text on the item's background.
class ComboBox : public NativeControl {
  public:
    // `bounds` is the closed control; the list shows `dropDownCount` items when dropped down.
    void Create(HWND parent, const RECT& bounds, int dropDownCount = 8);

    int ItemHeight() const { return itemHeight_; }
    // Before Create, or later (a change of DPI): the items and the selection field.
    void SetItemHeight(int height);
    // The space left of each item's text (2 pixels at 96 DPI).
    void SetTextMargin(int margin) { textMargin_ = margin; }

    void SetItems(const std::vector<std::wstring>& items);
    std::vector<std::wstring> Items() const;
    int Count() const;

    // -1 for no selection. Setting an index outside the items leaves no item selected. Setting
    // the index does not run OnSelect: only the user's choice does.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The text of the selected item, empty when none is selected.
    std::wstring Text() const;

    std::function<void(ComboBox& sender)> OnSelect;

  protected:
    bool OnReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  private:
    void DrawItem(const DRAWITEMSTRUCT& dis);

    int itemHeight_ = 16;
    int textMargin_ = 2;
    int fullHeight_ = 0;  // the window height that includes the dropped-down list
};

// A multi-line edit with a vertical scroll bar, read-only unless asked otherwise. Its background
// is the window colour also when read-only.
class Memo : public NativeControl {
  public:
    void Create(HWND parent, const RECT& bounds, bool readOnly = true);

    // Line breaks of any kind (CR LF, CR, LF) become the CR LF the edit control shows as one.
    void SetText(const std::wstring& text);

  protected:
    bool OnReflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

}  // namespace ui
