#pragma once
// A top-level window of the program. Every form is owned by the application's owner window; its
// action lists see every key pressed anywhere in it first; it lays out its aligned children; it
// can be shown modally, with Enter for its default button and Esc for its cancel button.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/container.h"
#include "ui/font.h"
#include "ui/mouse.h"
#include "ui/tooltip.h"
#include "common/window_classes.h"

namespace ui {

class ActionList;
class Button;
struct ShortCut;

// What closing a form does.
enum class CloseAction { None, Hide, Free, Minimize };

struct FormParams {
    const wchar_t* className = common::kFormClass;
    std::wstring caption;
    DWORD style = WS_OVERLAPPEDWINDOW;
    DWORD exStyle = WS_EX_CONTROLPARENT;
    int x = CW_USEDEFAULT;  // window position on the screen
    int y = CW_USEDEFAULT;
    // The client size as designed, at 96 DPI: the form scales it to its own DPI.
    int clientWidth = 320;
    int clientHeight = 240;
    // The DPI the form starts with; 0: that of the monitor at (x, y), or the system's.
    int dpi = 0;
};

class Form : public ContainerWindow {
  public:
    Form() = default;
    ~Form() override;

    // Creates the window, hidden. Throws std::runtime_error when it cannot be created.
    void CreateForm(const FormParams& params);

    // The DPI of the monitor the form is on, which every design size of it is scaled to; it
    // follows the form to a monitor of another density (WM_DPICHANGED).
    int Dpi() const { return dpi_; }
    // A design size (96 DPI) at the form's DPI.
    int Scale(int designValue) const;

    void Show();
    void Hide();
    bool Visible() const { return Hwnd() && ::IsWindowVisible(Hwnd()); }

    // Closes the form as its close button does: a modal form ends with the cancel result;
    // otherwise CloseQuery may refuse, OnClose chooses what happens (the main form is destroyed,
    // which ends the program's message loop; another form is hidden).
    void Close();

    // Shows the form modally: the program's other windows are disabled and a message loop of its
    // own runs until the modal result is set (by a button, Close or SetModalResult). The form is
    // hidden again, the other windows enabled, and the result returned.
    int ShowModal();
    bool Modal() const { return modal_; }
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

    std::wstring Caption() const;
    void SetCaption(const std::wstring& caption);

    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int width) { SetClientSize(width, ClientHeight()); }
    void SetClientHeight(int height) { SetClientSize(ClientWidth(), height); }
    void SetClientSize(int width, int height);
    RECT BoundsRect() const;
    void SetBounds(int x, int y, int width, int height);

    // The form's font, which its controls take when they are created.
    const Font& GetFont() const { return font_; }
    void SetFont(const Font& font) { font_ = font; }

    // Actions whose shortcuts work wherever the focus is in the form (key preview).
    void AddActionList(ActionList& list) { actionLists_.push_back(&list); }
    // Offers a key to the form's action lists; true when an action ran. A key that is none of
    // their shortcuts (enabled or not) and that the focused control does not use itself (see
    // ControlUsesKey) goes on to OnUnhandledShortCut.
    bool PreviewKey(const ShortCut& key);
    // Whether the focused text box or drop-down list uses the key itself: Ctrl+C, Shift+Ctrl+C,
    // F4 and Esc in an edit control or a combo box (copying, opening and closing the list).
    static bool ControlUsesKey(const ShortCut& key);

    // Whether Tab, Enter and Esc work as in a dialog box (on by default).
    bool DialogKeys() const { return dialogKeys_; }
    void SetDialogKeys(bool on) { dialogKeys_ = on; }
    // Enter presses the default button, Esc the cancel button.
    void SetDefaultButton(Button* button) { defaultButton_ = button; }
    void SetCancelButton(Button* button) { cancelButton_ = button; }

    // Hints of the form's controls, shown as tooltips.
    ToolTip& Hints();

    // The form's own mouse events (on its client area outside its controls).
    MouseEvent OnMouseDown;
    MouseEvent OnMouseUp;
    // A key that the form has no use for (PreviewKey); true when the handler used it up. The
    // program passes its tool windows' keys on to the main window's commands this way.
    std::function<bool(const ShortCut& key)> OnUnhandledShortCut;
    // The menu key (Shift+F10, the context-menu key; with Ctrl or without) asks for the form's
    // menu; `screen` is where it opens: the focused control's top left corner.
    std::function<void(POINT screen)> OnMenuKey;

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnHandleReleased() override;

    // Whether the form may close now.
    virtual bool CloseQuery() { return true; }
    // Lets the form change what closing does.
    virtual void OnClose(CloseAction& /*action*/) {}
    // True inside the Close of a WM_CLOSE that came from outside the program (taskkill, a
    // session manager, an automation script), not from the user's close command (caption
    // button, system menu, Alt+F4) or the program's own call.
    [[nodiscard]] bool CloseFromOutside() const noexcept { return closeFromOutside_; }
    // For a form other than the main one, inside the Close of a WM_CLOSE from outside: closes
    // the main form instead (which ends the program, waiting for its busy work), as such a
    // close is sent to every window of the program and whichever hears it first must not
    // change the settings the user chose. True when it did; `action` is then None.
    bool PassOutsideCloseToMainForm(CloseAction& action);
    // WM_DESTROY: the children still exist.
    virtual void OnDestroyForm() {}
    // The form has moved to a monitor of another DPI and has its new bounds: its fonts, controls
    // and sizes follow, from their design values.
    virtual void ApplyDpi(int /*oldDpi*/, int /*newDpi*/) {}
    // Moves the form to `newDpi` as WM_DPICHANGED does: into `suggested`, or, without one, its
    // own bounds scaled from their top-left corner. A DPI outside 48 to 960 changes nothing.
    void ChangeDpi(int newDpi, const RECT* suggested);

  private:
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnActivate(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFocus();
    LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnWindowPosChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroy();
    LRESULT OnMouseButton(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    // The application's icon in the sizes of the caption and the task switcher at this DPI.
    void SetIcons();
    // Runs CloseQuery and OnClose for the end of a modal loop; false when the form stays open.
    bool EndModal(CloseAction& action);

    Font font_;
    std::vector<ActionList*> actionLists_;
    bool dialogKeys_ = true;
    bool userCloseCommand_ = false;  // inside the default handling of SC_CLOSE
    bool closeFromOutside_ = false;  // inside the Close of a WM_CLOSE from outside
    Button* defaultButton_ = nullptr;
    Button* cancelButton_ = nullptr;
    std::unique_ptr<ToolTip> hints_;
    HWND focusedChild_ = nullptr;
    bool modal_ = false;
    int modalResult_ = 0;
    int dpi_ = 96;
    // While the program places the form itself, a change of DPI on the way keeps the program's
    // bounds instead of the system's suggestion.
    bool placing_ = false;
};

}  // namespace ui
