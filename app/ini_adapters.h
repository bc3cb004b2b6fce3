#pragma once
// The program's forms and fonts as the INI file sees them.
#include <string>

#include "storage/ini_file.h"
#include "ui/font.h"
#include "ui/form.h"

namespace app {

// A form under its component name, with its window bounds on the screen.
class FormIniControl final : public storage::IMyIniControl {
  public:
    FormIniControl(ui::Form& form, std::wstring name) : form_(form), name_(std::move(name)) {}
    std::wstring Name() const override { return name_; }
    TRect BoundsRect() const override;
    void SetBoundsRect(const TRect& rect) override;

  private:
    ui::Form& form_;
    std::wstring name_;
};

storage::TMyFontInfo ToFontInfo(const ui::Font& font);
ui::Font FromFontInfo(const storage::TMyFontInfo& info, const ui::Font& base);

}  // namespace app
