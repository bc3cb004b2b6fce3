#pragma once
// The application object: the one hidden owner window of every top-level window of the program
// (it carries the taskbar button, the title and the icon, and it is what "stay on top" moves), the
// message loop with the key preview of the forms' actions, the list of open forms, and the
// program-wide hint text.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/handles.h"

namespace ui {

class Form;
class HiddenOwner;

class Application {
  public:
    static Application& Instance();

    // The owner window, created on first use.
    HWND OwnerWindow();

    const std::wstring& Title() const { return title_; }
    void SetTitle(const std::wstring& title);
    HICON Icon() const { return icon_; }
    // A shared icon (from LoadIcon); the application does not destroy it.
    void SetIcon(HICON icon);
    // The icon at a size in pixels, taken from the icon's resource where it has one of that
    // size rather than stretched; kept until the icon changes. Null without an icon.
    HICON IconOfSize(int size);

    // The form whose destruction ends the message loop.
    Form* MainForm() const { return mainForm_; }
    void SetMainForm(Form* form) { mainForm_ = form; }

    // Runs the message loop with `mainForm` as the main form until the main form is destroyed
    // (or anything else posts WM_QUIT); returns the exit code of WM_QUIT.
    int Run(Form& mainForm);
    // Handles the messages that are waiting, then returns. A WM_QUIT met here is posted again
    // for the main loop and marks the application terminated.
    void ProcessMessages();
    bool Terminated() const { return terminated_; }
    // What a long operation lets in while it runs (the program's idle handler of the storage
    // library): the calling thread's waiting messages, at most 1000 so that a window flooding its
    // own queue cannot stall the operation, translated and dispatched without the forms' key
    // preview, so no command starts inside it. A WM_QUIT is posted again for the main loop and
    // ends the call. Touches no state of the application: any thread may call it.
    static void DispatchWaitingMessages();

    // What every message loop of the program does before it dispatches a message: a key goes
    // first to the action lists of the form that holds the focus, then the form's dialog keys
    // (Tab, Enter for the default button, Esc for the cancel button). True when the message was
    // used up. A key for a form that is disabled (behind a modal form) is used up unseen. Nothing
    // thrown on the way leaves: it is reported (ReportCurrentException).
    bool PreTranslate(MSG& msg) noexcept;

    // Forms whose windows exist, in order of creation.
    const std::vector<Form*>& Forms() const { return forms_; }
    // Whether `form` is an open form: a pointer to a form whose window was destroyed, or to no
    // form at all, is not.
    bool FormExists(const void* form) const;
    // The open form that holds `hwnd` (the form itself or any of its descendants), or null.
    Form* FormOf(HWND hwnd) const;
    Form* ActiveForm() const { return FormExists(activeForm_) ? activeForm_ : nullptr; }

    // Moves the owner window, and every form with it, into the topmost band or out of it.
    void SetTopMost(bool topMost);

    // Minimises the program to its taskbar button (every form with it), and restores it.
    void Minimize();
    void Restore();

    // Shows the taskbar button while any form is visible and hides it otherwise.
    void UpdateVisible();

    // The hint of the menu item under the pointer (or of whatever set it last).
    const std::wstring& Hint() const { return hint_; }
    void SetHint(const std::wstring& hint);
    std::function<void(const std::wstring& hint)> OnHint;

  private:
    friend class Form;
    friend class HiddenOwner;
    Application();
    ~Application();

    void AddForm(Form* form);
    void RemoveForm(Form* form);
    void SetActiveForm(Form* form) { activeForm_ = form; }
    // Gives the focus to the form the user worked in last (the main form when none).
    void FocusActiveForm();
    bool PreTranslateForm(MSG& msg);
    // True for the release of Alt after an Alt shortcut that an action used up.
    bool SwallowAltRelease(const MSG& msg);

    std::unique_ptr<HiddenOwner> owner_;
    std::wstring title_;
    HICON icon_ = nullptr;
    std::map<int, common::UniqueIcon> sizedIcons_;
    Form* mainForm_ = nullptr;
    Form* activeForm_ = nullptr;
    std::vector<Form*> forms_;
    std::wstring hint_;
    bool terminated_ = false;
    bool altShortCutUsed_ = false;
    bool f10Used_ = false;  // an F10 taken by a shortcut, whose release is not passed on
};

}  // namespace ui
