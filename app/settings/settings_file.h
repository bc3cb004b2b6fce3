#pragma once
// The settings of the program's windows: the settings file as the program reads it, whether this
// start skips it, the forms and fonts as the file sees them, and each window's bounds with
// their DPI. Every window loads and saves its own keys through these.
#include <functional>
#include <memory>
#include <string>

#include "storage/ini_file.h"
#include "ui/font.h"
#include "ui/form.h"

namespace app {

// A form under its component name, with its window bounds on the screen and the sizes the
// window system lets the user give it. Stored bounds written at `storedDpi` are scaled to the
// DPI of the monitor they lie on; their position stays, as the screen has it.
class FormIniControl final : public storage::IniControl {
  public:
    // `usableClient`: the client size that shows the form's least content (at the form's DPI).
    FormIniControl(ui::Form& form, std::wstring name, int storedDpi = 0, SIZE usableClient = {})
        : form_(form), name_(std::move(name)), storedDpi_(storedDpi), usableClient_(usableClient) {}
    std::wstring Name() const override { return name_; }
    common::Rect BoundsRect() const override;
    void SetBoundsRect(const common::Rect& rect) override;
    common::Rect FromStored(const common::Rect& stored) const override;
    SIZE MinSize() const override;
    SIZE MaxSize() const override;
    SIZE UsableSize() const override;
    int32_t CaptionHeight() const override;

  private:
    ui::Form& form_;
    std::wstring name_;
    int storedDpi_;
    SIZE usableClient_;
};

// Pixel values in the file (bounds, column widths, the hint area's height) are physical pixels
// at the DPI written beside them, as "Bounds"/"<form name>_Dpi": a file moved between a 100 %
// and a 200 % screen gives the same layout in proportion. A file of an older version, without
// that key, counts as 96 DPI, and so does a DPI outside 48 to 960.
int ReadStoredDpi(storage::IniFile& ini, const std::wstring& formName);
void WriteStoredDpi(storage::IniFile& ini, const std::wstring& formName, int dpi);
// `storedDpi` when the file holds the form's bounds, 0 (nothing to scale: the form's own bounds
// are the default) when it does not.
int StoredBoundsDpi(storage::IniFile& ini, const std::wstring& formName, int storedDpi);
// A size in pixels stored at `storedDpi`, at `dpi`; `current` (already at `dpi`) when the key
// is missing or empty.
int32_t ReadPixels(storage::IniFile& ini, std::wstring_view section, std::wstring_view key,
                   int32_t current, int storedDpi, int dpi);

// The settings file beside the executable. Booleans may also be written as words ("True",
// "no", "off" ...), which the file format alone would read as numbers: "False" would count as
// the hexadecimal FA, that is true.
class SettingsIniFile final : public storage::IniFile {
  public:
    using IniFile::IniFile;
    bool ReadBool(std::wstring_view section, std::wstring_view key, bool defaultValue) override;
    void SetBool(std::wstring_view section, std::wstring_view key, bool& value) override;
};

// Shift and Ctrl held: the program starts with its defaults and writes no settings.
[[nodiscard]] bool SkipSettings();

// Opens the settings file; null when even that fails (no memory for a damaged, huge file): every
// setting then keeps its default.
std::unique_ptr<SettingsIniFile> OpenSettings();

// Runs one step of a settings load. An error in it leaves the setting as it was (its default),
// and the load goes on with the next one: no settings file may stop the program from starting.
void LoadStep(const std::function<void()>& step) noexcept;

// A form's bounds from "Bounds"/"<form name>_*" (and their DPI), brought onto a monitor, with at
// least `usableClient` of the form's client (at its DPI) to show; each a step of its own. The
// DPI the file's pixel values were written at.
int LoadFormBounds(SettingsIniFile& ini, ui::Form& form, const std::wstring& formName,
                   SIZE usableClient);
// The form's bounds and their DPI into "Bounds".
void SaveFormBounds(storage::IniFile& ini, ui::Form& form, const std::wstring& formName);

// A font as the file stores it, its size in points from its pixel height at `dpi`, and back.
storage::FontSetting ToFontInfo(const ui::Font& font, int dpi);
ui::Font FromFontInfo(const storage::FontSetting& info, const ui::Font& base, int dpi);

}  // namespace app
