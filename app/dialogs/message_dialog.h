#pragma once
// The program's message dialog: a modal dialog of its own making (the platform's message box
// cannot show every set of buttons) with the message, a row of buttons and no icon, captioned
// with the product name unless told otherwise, announced by the default beep, opened in the
// middle of the monitor under the mouse cursor, and with the pointer moved onto the default
// button when the user has asked Windows to snap it there. Every error report of the program
// goes through ShowErrorMessage.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/geometry.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/standard_controls.h"
#include "common/window_classes.h"

namespace app {

// The kinds of buttons, in the platform's order, which is also their order from left to right.
enum class DialogButton : uint8_t {
    Yes,
    No,
    OK,
    Cancel,
    Abort,
    Retry,
    Ignore,
    All,
    NoToAll,
    YesToAll,
    Help,
    Close,
};
inline constexpr int kDialogButtonCount = 12;

// A set of button kinds.
class DialogButtons {
  public:
    constexpr DialogButtons() = default;
    constexpr DialogButtons(std::initializer_list<DialogButton> buttons) {
        for (DialogButton b : buttons) bits_ |= Bit(b);
    }
    static constexpr DialogButtons FromBits(uint16_t bits) {
        DialogButtons s;
        s.bits_ = bits & kAllBits;
        return s;
    }

    constexpr bool Contains(DialogButton b) const { return (bits_ & Bit(b)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr uint16_t Bits() const { return bits_; }
    constexpr void Add(DialogButton b) { bits_ |= Bit(b); }
    // How many kinds of the set come before `b` in the platform's order: the position of b's
    // button from the left when b is in the set.
    constexpr int CountBefore(DialogButton b) const {
        int n = 0;
        for (int i = 0; i < static_cast<int>(b); ++i) n += (bits_ >> i) & 1;
        return n;
    }
    constexpr int Count() const {
        return CountBefore(DialogButton::Close) + Contains(DialogButton::Close);
    }

    friend constexpr bool operator==(DialogButtons, DialogButtons) = default;

  private:
    static constexpr uint16_t kAllBits = (1u << kDialogButtonCount) - 1;
    static constexpr uint16_t Bit(DialogButton b) {
        return static_cast<uint16_t>(1u << static_cast<unsigned>(b));
    }
    uint16_t bits_ = 0;
};

// Modal results. The platform's IDOK to IDNO, IDCLOSE and IDHELP for the buttons it knows; the
// three "all" buttons, which the platform's message box lacks, follow its TRYAGAIN (10) and
// CONTINUE (11).
inline constexpr int kResultAll = 12;
inline constexpr int kResultNoToAll = 13;
inline constexpr int kResultYesToAll = 14;

// The modal result of a button kind (IDYES for Yes, IDHELP for Help, kResultAll for All ...).
int ButtonResult(DialogButton button);
// The caption of a button kind as a Japanese Windows shows it ("はい(&Y)", "キャンセル" ...).
const wchar_t* ButtonCaption(DialogButton button);

// The class name of the dialog's window.
inline constexpr const wchar_t* kMessageDialogClass = common::kMessageDialogClass;

// The dialog's form: the message and the buttons, laid out to fit the text and the captions.
class MessageDialog final : public ui::Form {
  public:
    // `defaultButton`: the button that Enter presses and that has the focus; it must be in the
    // set. Esc and the close box press the cancel-like button (Cancel, else Close, else No, else
    // OK); a dialog without one ignores them.
    MessageDialog(const std::wstring& text, const std::wstring& caption, DialogButtons buttons,
                  DialogButton defaultButton);
    ~MessageDialog() override;

    // From the moment the dialog is built until it is shown: the position of the chosen default
    // button among the buttons from the left, counted from 0, or -1 when none was chosen.
    int DefaultButtonIndex() const { return defaultIndex_; }
    void SetDefaultButtonIndex(int buttonIndex) { defaultIndex_ = buttonIndex; }

    // Runs whenever the form is about to be shown, before it appears.
    std::function<void(ui::Window* sender)> OnShow;

    const ui::Label& Message() const { return message_; }

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void ApplyDpi(int, int) override { Arrange(); }

  private:
    void Arrange();
    ui::Button* CancelButton();

    ui::Font font_;
    ui::Label message_;
    // The message when it is taller than the work area allows: the same text with a scroll bar,
    // created then, in the label's place.
    std::unique_ptr<ui::Memo> scroller_;
    struct Entry;
    std::vector<std::unique_ptr<Entry>> buttons_;
    ui::Button* default_ = nullptr;
    bool focusGiven_ = false;
    int defaultIndex_ = -1;
};

// The object whose PlaceOnShow is a dialog's OnShow, for the time of one dialog.
class MessageDialogPlacer {
  public:
    // Centres the dialog on the whole monitor under the cursor and, when the system's
    // snap-to-default setting is on and the dialog has a default button, moves the pointer to
    // the middle of that button. Does nothing when `sender` is not a message dialog.
    void PlaceOnShow(ui::Window* sender);
};

// The handle of the dialog's default button: its buttons ordered by their left edge, the one at
// the position `buttonIndex`; null when buttonIndex is negative or past the last button.
HWND FindDefaultButton(HWND form, int buttonIndex);
HWND FindDefaultButton(const MessageDialog& form);

// Where the dialog goes: the middle of the whole monitor area (halves truncated towards zero).
common::Point MessageDialogPosition(const common::Rect& monitor, int width, int height);

// Shows the message modally and returns the modal result of the button that ended it. An empty
// caption gives the product name. When `defaultButton` is not among the buttons, OK, else Yes,
// else Retry, else the first button is the default, and the pointer is not moved to it. An
// empty set of buttons shows OK, so the dialog can always be closed.
int ShowMessageDialog(const std::wstring& text, const std::wstring& caption, DialogButtons buttons,
                      DialogButton defaultButton);

// The program's error dialog: the message with one OK button, the default. Never throws: when
// the dialog cannot be built, the platform's message box shows the text instead.
void ShowErrorMessage(const std::wstring& text, const std::wstring& caption);

}  // namespace app
