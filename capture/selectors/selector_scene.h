#pragma once
// What the selectors read of the desktop: the top-level windows in Z order (EnumWindows, hidden
// ones included) and, for each top-level window asked about, its descendants in the order one
// EnumChildWindows walk gives them. Each top-level window's walk is made once and shared by
// every check and every row; the facts a check needs only sometimes (the real class, the
// visibility, the text, the executable) are read once, when first asked. Everything goes through
// the window-system layer (winsys::Current()), so the fake of the tests can stand in. Calls that
// send messages (a control's text) are bounded like every message of the tool.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace capture {

// One window of the scene: a top-level window, or a descendant of one.
struct SceneWindow {
    HWND hwnd = nullptr;
    std::wstring className;
    int32_t controlId = 0;
    int32_t parent = -1;  // descendants: index of the parent among the top's descendants, -1 top
    // Read when first asked.
    std::optional<std::wstring> realClass;
    std::optional<bool> visible;
    std::optional<std::wstring> text;
    std::optional<std::wstring> classNN;  // descendants: class name and 1-based instance
};

// A window's place in the scene: its top-level window and, for a descendant, its index among
// that window's descendants (-1 for the top-level window itself).
struct ScenePlace {
    size_t top = 0;
    int32_t descendant = -1;
    bool operator==(const ScenePlace&) const = default;
};

class SelectorScene {
  public:
    // Reads the top-level windows now; their descendants when first asked.
    static SelectorScene Read();

    [[nodiscard]] size_t TopCount() const { return tops_.size(); }
    SceneWindow& Top(size_t top) { return tops_[top].window; }
    // The descendants of a top-level window in EnumChildWindows order, read by the first call.
    std::vector<SceneWindow>& Descendants(size_t top);
    SceneWindow& At(ScenePlace place);

    // The place of a window: its top-level window found among the scene's, then the window
    // among that one's descendants. None when the window is not in the scene.
    std::optional<ScenePlace> Find(HWND hwnd);

    const std::wstring& RealClass(ScenePlace place);
    bool Visible(ScenePlace place);  // IsWindowVisible: the window and all its ancestors
    // The title of a top-level window (its plain text); of a control, its text as
    // WM_GETTEXT answers it (bounded).
    const std::wstring& Text(ScenePlace place);
    // A top-level window's executable: its full path, and its file name; empty when unknown.
    const std::wstring& ExePath(size_t top);
    std::wstring ExeName(size_t top);
    // A descendant's ClassNN: its class name followed by its 1-based number among the top's
    // descendants of that class, in EnumChildWindows order.
    const std::wstring& ClassNN(ScenePlace place);

  private:
    struct TopEntry {
        SceneWindow window;
        bool read = false;
        std::vector<SceneWindow> descendants;
        std::optional<std::wstring> exePath;
    };
    std::vector<TopEntry> tops_;
    std::unordered_map<HWND, size_t> topIndex_;
};

}  // namespace capture
