#pragma once
// A font as the program describes it (name, height or size in points, colour, the four styles and
// the character set), and the object that creates and owns the GDI font for a description.
#include <windows.h>

#include <cstdint>
#include <string>

#include "common/handles.h"
#include "ui/color.h"

namespace ui {

struct FontDesc {
    std::wstring name = L"MS UI Gothic";
    // Pixels, as in LOGFONT: negative for the character height, positive for the cell height.
    int32_t height = -12;
    Color color = kWindowTextColor;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charset = DEFAULT_CHARSET;

    friend bool operator==(const FontDesc&, const FontDesc&) = default;
};

// Logical pixels per inch of the screen (96 at 100 %).
int ScreenPixelsPerInch();

// Size in points from a height in pixels and back, rounded the way font dialogs and settings
// files expect: 9 points are -12 pixels at 96 pixels per inch, and -13 pixels are 10 points.
int32_t FontSizeFromHeight(int32_t height, int pixelsPerInch);
int32_t FontHeightFromSize(int32_t size, int pixelsPerInch);

// A font of the program's design: `designHeight` pixels (as in LOGFONT) at 96 DPI, at `dpi`.
FontDesc DesignFontDesc(std::wstring name, int32_t designHeight, uint8_t charset, int dpi);

LOGFONTW ToLogFont(const FontDesc& desc);
// The description of a LOGFONT; the colour is not part of a LOGFONT and is passed separately.
FontDesc FromLogFont(const LOGFONTW& lf, Color color);

class Font {
  public:
    Font() = default;
    explicit Font(FontDesc desc) : desc_(std::move(desc)) {}
    // Copies take the description; each copy creates its own GDI font when asked for one.
    Font(const Font& other) : desc_(other.desc_) {}
    Font& operator=(const Font& other) {
        if (this != &other) Assign(other.desc_);
        return *this;
    }
    Font(Font&&) noexcept = default;
    Font& operator=(Font&&) noexcept = default;

    const FontDesc& Desc() const { return desc_; }
    void Assign(const FontDesc& desc);

    const std::wstring& Name() const { return desc_.name; }
    int32_t Height() const { return desc_.height; }
    Color GetColor() const { return desc_.color; }
    int32_t Size(int pixelsPerInch = ScreenPixelsPerInch()) const {
        return FontSizeFromHeight(desc_.height, pixelsPerInch);
    }

    void SetName(std::wstring name);
    void SetHeight(int32_t height);
    void SetSize(int32_t points, int pixelsPerInch = ScreenPixelsPerInch()) {
        SetHeight(FontHeightFromSize(points, pixelsPerInch));
    }
    // The colour is drawing state only: the GDI font stays.
    void SetColor(Color color) { desc_.color = color; }
    void SetStyle(bool bold, bool italic, bool underline, bool strikeOut);
    void SetCharset(uint8_t charset);

    // The GDI font for the description, created on first use and owned by this object.
    // Throws std::runtime_error when the system cannot create it.
    HFONT Handle() const;

  private:
    FontDesc desc_;
    mutable common::UniqueFont handle_;
};

}  // namespace ui
