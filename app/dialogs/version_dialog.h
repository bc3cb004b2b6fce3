#pragma once
// The version information dialog of the help command: the program's icon, product name and file
// version, its description, an optional note and an optional link to the help page. One dialog
// exists only while the help command runs: created, filled, shown modally, closed by the user and
// released.
#include <windows.h>

#include <memory>
#include <string>

#include "app/dialogs/app_info.h"
#include "ui/font.h"
#include "ui/form.h"
#include "ui/graphic_controls.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/standard_controls.h"
#include "common/window_classes.h"

namespace app {

inline constexpr const wchar_t* kVersionDialogClass = common::kVersionDialogClass;
inline constexpr const wchar_t* kVersionDialogCaption = L"バージョン情報";
// The height the note adds to the title and button blocks.
inline constexpr int kVersionDialogMemoHeight = 60;

class VersionDialog final : public ui::Form {
  public:
    // Creates the dialog, hidden, in the middle of the work area of the monitor under the cursor,
    // with the program's icon, title line and description, no note and no link.
    VersionDialog();
    ~VersionDialog() override;

    // "<title>:Ver <file version>": a non-empty title gets a colon unless it ends with one. A
    // line wider than the dialog widens it.
    void SetTitle(const std::wstring& name);
    // The note below the title block; an empty note hides its panel. The client height becomes
    // the title and button blocks, plus kVersionDialogMemoHeight with a note.
    void SetMemo(const std::wstring& value);
    std::wstring GetMemo() const { return memoLabel_.Caption(); }
    // The link above the OK button; the dialog widens to show it whole, and an empty link hides
    // the label and gives back its height.
    void SetURL(const std::wstring& url);

    // False until the dialog is first shown.
    [[nodiscard]] bool IsShown() const { return shown_; }
    // The smallest window height the user can size the dialog to; 0 before the first show.
    int MinHeight() const { return minHeight_; }

    // Opens the link when it is clicked; ShellExecuteFile when empty.
    LinkOpener OnOpenLink;

    // The controls, for reading back what the dialog shows.
    const ui::Panel& TitlePanel() const { return titlePanel_; }
    const ui::Panel& MemoPanel() const { return memoPanel_; }
    const ui::Panel& ButtonPanel() const { return buttonPanel_; }
    const ui::Image& IconImage() const { return icon_; }
    const ui::Label& VersionLabel() const { return versionLabel_; }
    const ui::Label& DescriptionLabel() const { return descriptionLabel_; }
    const ui::Label& MemoLabel() const { return memoLabel_; }
    const ui::Label& UrlLabel() const { return urlLabel_; }
    const ui::Button& CloseButton() const { return closeButton_; }

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnClose(ui::CloseAction& action) override { OnCloseRequest(action); }
    void ApplyDpi(int oldDpi, int newDpi) override;

  private:
    void CreateControls();
    void ArrangeControls();
    void OnCreated();
    void OnFirstShow();
    void OnCloseRequest(ui::CloseAction& action);
    void OnUrlMouseEnter();
    void OnUrlMouseLeave();
    void OpenUrl();
    void OnCloseClick();
    LRESULT OnGetMinMaxInfo(LPARAM lParam);
    void WidenFor(const ui::Label& label);

    ui::Font font_;
    ui::Panel titlePanel_;
    ui::Image icon_;
    ui::Label versionLabel_;
    ui::Label descriptionLabel_;
    ui::Shape titleRule_;
    ui::Panel memoPanel_;
    ui::Label memoLabel_;
    ui::Shape memoRule_;
    ui::Panel buttonPanel_;
    ui::Label urlLabel_;
    ui::Button closeButton_;
    bool shown_ = false;
    int minHeight_ = 0;
};

// Makes sure the current dialog exists: keeps one that is still open, creates one otherwise.
void CreateVersionDialog();
// Makes sure the dialog exists and sets its note.
void SetVersionDialogMemo(const std::wstring& text);
// Makes sure the dialog exists and sets its link.
void SetVersionDialogUrl(const std::wstring& url);
// Applies the link and the note once more and shows the current dialog modally; returns its
// modal result.
int ShowVersionDialog();
// Releases the current dialog, if any, and forgets it.
void FreeVersionDialog();
// The current dialog, or null.
VersionDialog* CurrentVersionDialog();

// The legend of the main window's marks, the note of the help command: four lines, each ended
// from the next by a single CR.
std::wstring VersionDialogNote();

// The help command: the version dialog with the legend and the help link, shown modally and
// released once the user has closed it.
void RunVersionDialog();

}  // namespace app
