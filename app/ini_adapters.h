#pragma once
// The program's forms and fonts as the INI file sees them, and the settings file as the program
// reads it.
#include <functional>
#include <memory>
#include <string>

#include "storage/ini_file.h"
#include "ui/font.h"
#include "ui/form.h"

namespace app {

// A form under its component name, with its window bounds on the screen and the sizes the
// window system lets the user give it.
class FormIniControl final : public storage::IMyIniControl {
  public:
    FormIniControl(ui::Form& form, std::wstring name) : form_(form), name_(std::move(name)) {}
    std::wstring Name() const override { return name_; }
    TRect BoundsRect() const override;
    void SetBoundsRect(const TRect& rect) override;
    SIZE MinSize() const override;
    SIZE MaxSize() const override;

  private:
    ui::Form& form_;
    std::wstring name_;
};

// The settings file beside the executable. Booleans may also be written as words ("True",
// "no", "off" ...), which the file format alone would read as numbers: "False" would count as
// the hexadecimal FA, that is true.
class SettingsIniFile final : public storage::TMyIniFile {
  public:
    using TMyIniFile::TMyIniFile;
    bool ReadBool(std::wstring_view section, std::wstring_view key, bool defaultValue) override;
    void SetBool(std::wstring_view section, std::wstring_view key, bool& value) override;
};

// Opens the settings file; null when even that fails (no memory for a damaged, huge file): every
// setting then keeps its default.
std::unique_ptr<SettingsIniFile> OpenSettings();

// Runs one step of a settings load. An error in it leaves the setting as it was (its default),
// and the load goes on with the next one: no settings file may stop the program from starting.
void LoadStep(const std::function<void()>& step) noexcept;

storage::TMyFontInfo ToFontInfo(const ui::Font& font);
ui::Font FromFontInfo(const storage::TMyFontInfo& info, const ui::Font& base);

}  // namespace app
