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
    std::wstring classNN;  // descendants: the class name and `instance`
    int32_t instance = 0;  // descendants: 1-based among the top's descendants of the class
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

    // Indices, each in EnumChildWindows (or Z) order, so that a check looks only at the windows
    // that can match: a top's descendants of one class, of one ClassNN, of one control ID, the
    // children of one of them (-1: of the top itself); the top-level windows of one class.
    using Indices = std::vector<int32_t>;
    const Indices& DescendantsOfClass(size_t top, const std::wstring& className);
    const Indices& DescendantsOfClassNN(size_t top, const std::wstring& classNN);
    const Indices& DescendantsWithId(size_t top, int32_t controlId);
    const Indices& ChildrenOf(size_t top, int32_t parent);
    const Indices& TopsOfClass(const std::wstring& className);
    // The tool's path: a descendant's index among its parent's children of its real class and
    // control ID; and the child of `parent` (-1: of the top itself) by those three, -1 for none.
    int32_t SiblingIndex(ScenePlace place);
    int32_t ChildAt(size_t top, int32_t parent, const std::wstring& realClass, int32_t controlId,
                    int32_t index);
    // A top's descendants whose text is exactly this; reads every descendant's text once.
    const Indices& DescendantsWithText(size_t top, const std::wstring& text);

  private:
    struct TopEntry {
        SceneWindow window;
        bool read = false;
        std::vector<SceneWindow> descendants;
        std::optional<std::wstring> exePath;
        std::unordered_map<std::wstring, Indices> byClass, byClassNN;
        std::unordered_map<int32_t, Indices> byId;
        std::vector<Indices> children;  // [parent + 1]
        std::unordered_map<HWND, int32_t> byHandle;
        std::optional<std::unordered_map<std::wstring, Indices>> byText;
        std::optional<std::unordered_map<std::wstring, int32_t>> byPathKey;
        std::vector<int32_t> siblingIndex;
    };
    void ReadPathKeys(size_t top);
    static const Indices& Lookup(const auto& map, const auto& key) {
        static const Indices kNone;
        const auto found = map.find(key);
        return found == map.end() ? kNone : found->second;
    }
    std::vector<TopEntry> tops_;
    std::unordered_map<HWND, size_t> topIndex_;
    std::unordered_map<std::wstring, Indices> topsByClass_;
};

}  // namespace capture
