#pragma once
// The version information dialog of the help command: the program's icon, product name and file
// version, its description, an optional note and an optional link to the help page. One dialog
// exists only while the help command runs: created, filled, shown modally, closed by the user and
// released.
#include <windows.h>

#include <memory>
#include <string>

#include "app/app_info.h"
#include "ui/font.h"
#include "ui/form.h"
#include "ui/graphic_controls.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/standard_controls.h"

namespace app {

inline constexpr const wchar_t* kVersionInfoClass = L"THelp_VersionInfo";
inline constexpr const wchar_t* kVersionInfoCaption = L"バージョン情報";
// The height the note adds to the title and button blocks.
inline constexpr int kVersionInfoMemoHeight = 60;

class THelp_VersionInfo final : public ui::Form {
  public:
    // Creates the dialog, hidden, in the middle of the work area of the monitor under the cursor,
    // with the program's icon, title line and description, no note and no link.
    THelp_VersionInfo();
    ~THelp_VersionInfo() override;

    // "<title>:Ver <file version>": a non-empty title gets a colon unless it ends with one. A
    // line wider than the dialog widens it.
    void SetTitle(const std::wstring& sTitle);
    // The note below the title block; an empty note hides its panel. The client height becomes
    // the title and button blocks, plus kVersionInfoMemoHeight with a note.
    void SetMemo(const std::wstring& value);
    std::wstring GetMemo() const { return Label_Memo.Caption(); }
    // The link above the OK button; the dialog widens to show it whole, and an empty link hides
    // the label and gives back its height.
    void SetURL(const std::wstring& url);

    // 0 until the dialog is first shown, 1 afterwards.
    int Tag() const { return tag_; }
    // The smallest window height the user can size the dialog to; 0 before the first show.
    int MinHeight() const { return minHeight_; }

    // Opens the link when it is clicked; ShellExecuteFile when empty.
    LinkOpener OnOpenLink;

    // The controls, for reading back what the dialog shows.
    const ui::Panel& VerPanel() const { return Panel_Ver; }
    const ui::Panel& MemoPanel() const { return Panel_Memo; }
    const ui::Panel& CmdPanel() const { return Panel_Cmd; }
    const ui::Image& IconImage() const { return Image_Icon; }
    const ui::Label& VersionLabel() const { return Lable_HelpVer; }
    const ui::Label& DescriptionLabel() const { return Label_HelpDescription; }
    const ui::Label& MemoLabel() const { return Label_Memo; }
    const ui::Label& UrlLabel() const { return Label_URL; }
    const ui::Button& CloseButton() const { return Button_Close; }

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnClose(ui::CloseAction& action) override { FormClose(action); }
    void ApplyDpi(int oldDpi, int newDpi) override;

  private:
    void CreateControls();
    void ArrangeControls();
    void FormCreate();
    void FormShow();
    void FormClose(ui::CloseAction& action);
    void Label_URLMouseEnter();
    void Label_URLMouseLeave();
    void Label_URLClick();
    void Button_CloseClick();
    LRESULT OnGetMinMaxInfo(LPARAM lParam);
    void WidenFor(const ui::Label& label);

    ui::Font font_;
    ui::Panel Panel_Ver;
    ui::Image Image_Icon;
    ui::Label Lable_HelpVer;
    ui::Label Label_HelpDescription;
    ui::Shape Shape2;
    ui::Panel Panel_Memo;
    ui::Label Label_Memo;
    ui::Shape Shape3;
    ui::Panel Panel_Cmd;
    ui::Label Label_URL;
    ui::Button Button_Close;
    int tag_ = 0;
    int minHeight_ = 0;
};

// Makes sure the current dialog exists: keeps one that is still open, creates one otherwise.
void CreateVersionInfo();
// Makes sure the dialog exists and sets its note.
void SetVersionInfoMemo(const std::wstring& text);
// Makes sure the dialog exists and sets its link.
void SetVersionInfoURL(const std::wstring& url);
// Applies the link and the note once more and shows the current dialog modally; returns its
// modal result.
int ShowVersionInfo();
// Releases the current dialog, if any, and forgets it.
void FreeVersionInfo();
// The current dialog, or null.
THelp_VersionInfo* CurrentVersionInfo();

// The legend of the main window's marks, the note of the help command: four lines, each ended
// from the next by a single CR.
std::wstring VersionInfoNote();

// The help command: the version dialog with the legend and the help link, shown modally and
// released once the user has closed it.
void ShowHelpVersionInfo();

}  // namespace app
