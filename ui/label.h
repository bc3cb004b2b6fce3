#pragma once
// A static text: one line cut with a path ellipsis or wrapped into several lines, left, centred or
// right, at the top, middle or bottom of the control, accelerator characters shown as typed or
// as underlines, on an opaque background, optionally sizing itself to its text.
#include <windows.h>

#include <functional>
#include <string>

#include "ui/color.h"
#include "ui/font.h"
#include "ui/paint.h"
#include "ui/window.h"

namespace ui {

enum class TextAlign { Left, Center, Right };
enum class TextLayout { Top, Center, Bottom };

class Label : public Window {
  public:
    void Create(HWND parent, const RECT& bounds, const std::wstring& caption = {});

    const std::wstring& Caption() const { return caption_; }
    void SetCaption(const std::wstring& caption);

    const Font& GetFont() const { return font_; }
    void SetFont(const Font& font);
    Color GetColor() const { return color_; }
    void SetColor(Color color);

    void SetAlignment(TextAlign alignment);
    void SetLayout(TextLayout layout);
    // A single line too long for the control drops the middle of the path ("C:\...\x.exe").
    void SetPathEllipsis(bool on);
    void SetWordWrap(bool on);
    // False shows "&" as typed; true makes it underline the next character.
    void SetShowAccelChar(bool on);
    // The control takes the size of its text (only the height when it wraps).
    void SetAutoSize(bool on);
    void SetCursor(HCURSOR cursor) { cursor_ = cursor; }

    // The DrawTextW format the label draws with.
    UINT DrawFormat() const;

    std::function<void()> OnClick;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;

  protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    LRESULT OnPaint();
    LRESULT OnPrintClient(HDC dc);
    void Paint(HDC dc, const RECT& client);
    LRESULT OnMouseMove();
    LRESULT OnMouseLeaveMessage();
    LRESULT OnLeftButtonUp(LPARAM lParam);
    LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
    void Changed();
    void AdjustSize();

    std::wstring caption_;
    Font font_;
    Color color_ = kButtonFace;
    TextAlign alignment_ = TextAlign::Left;
    TextLayout layout_ = TextLayout::Top;
    bool pathEllipsis_ = false;
    bool wordWrap_ = false;
    bool showAccelChar_ = true;
    bool autoSize_ = false;
    bool mouseInside_ = false;
    bool pressed_ = false;
    HCURSOR cursor_ = nullptr;
    BackBuffer buffer_;
};

}  // namespace ui
