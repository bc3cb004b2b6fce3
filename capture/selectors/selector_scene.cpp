#include "capture/selectors/selector_scene.h"

#include <unordered_map>

#include "capture/window_facts.h"
#include "common/text.h"
#include "winsys/winsys.h"

namespace capture {
namespace {

winsys::WindowSystem& WS() {
    return winsys::Current();
}

SceneWindow ReadSceneWindow(HWND hwnd) {
    SceneWindow window;
    window.hwnd = hwnd;
    window.className = GetWindowClassName(hwnd);
    window.controlId = static_cast<int32_t>(WS().GetWindowLong(hwnd, GWL_ID));
    return window;
}

}  // namespace

SelectorScene SelectorScene::Read() {
    SelectorScene scene;
    WS().EnumWindows([&scene](HWND hwnd) {
        // The highlight frame of any copy of the tool is never on the desktop for a search.
        if (IsHighlightFrame(hwnd)) return true;
        scene.topIndex_.emplace(hwnd, scene.tops_.size());
        scene.tops_.push_back(TopEntry{ReadSceneWindow(hwnd), false, {}, std::nullopt});
        return true;
    });
    return scene;
}

std::vector<SceneWindow>& SelectorScene::Descendants(size_t top) {
    TopEntry& entry = tops_[top];
    if (entry.read) return entry.descendants;
    entry.read = true;
    std::unordered_map<HWND, int32_t> index;
    const HWND topHwnd = entry.window.hwnd;
    WS().EnumChildWindows(topHwnd, [&](HWND hwnd) {
        SceneWindow window = ReadSceneWindow(hwnd);
        const HWND parent = WS().GetAncestor(hwnd, GA_PARENT);
        const auto found = index.find(parent);
        window.parent = found == index.end() ? -1 : found->second;
        index.emplace(hwnd, static_cast<int32_t>(entry.descendants.size()));
        entry.descendants.push_back(std::move(window));
        return true;
    });
    // Every class's numbers in one pass: the ClassNN of each descendant.
    std::unordered_map<std::wstring, int32_t> counts;
    for (SceneWindow& window : entry.descendants)
        window.classNN = window.className + std::to_wstring(++counts[window.className]);
    return entry.descendants;
}

SceneWindow& SelectorScene::At(ScenePlace place) {
    return place.descendant < 0 ? tops_[place.top].window
                                : Descendants(place.top)[static_cast<size_t>(place.descendant)];
}

std::optional<ScenePlace> SelectorScene::Find(HWND hwnd) {
    if (!hwnd) return std::nullopt;
    if (const auto top = topIndex_.find(hwnd); top != topIndex_.end())
        return ScenePlace{top->second, -1};
    const HWND root = WS().GetAncestor(hwnd, GA_ROOT);
    const auto top = topIndex_.find(root);
    if (top == topIndex_.end()) return std::nullopt;
    const std::vector<SceneWindow>& descendants = Descendants(top->second);
    for (size_t i = 0; i < descendants.size(); ++i) {
        if (descendants[i].hwnd == hwnd) return ScenePlace{top->second, static_cast<int32_t>(i)};
    }
    return std::nullopt;
}

const std::wstring& SelectorScene::RealClass(ScenePlace place) {
    SceneWindow& window = At(place);
    if (!window.realClass) {
        std::wstring real = GetRealWindowClassName(window.hwnd);
        window.realClass = real.empty() ? window.className : real;
    }
    return *window.realClass;
}

bool SelectorScene::Visible(ScenePlace place) {
    SceneWindow& window = At(place);
    if (!window.visible) window.visible = WS().IsWindowVisible(window.hwnd);
    return *window.visible;
}

const std::wstring& SelectorScene::Text(ScenePlace place) {
    SceneWindow& window = At(place);
    if (!window.text) window.text = ReadWindowText(window.hwnd, place.descendant < 0);
    return *window.text;
}

const std::wstring& SelectorScene::ExePath(size_t top) {
    TopEntry& entry = tops_[top];
    if (!entry.exePath) entry.exePath = GetWindowExeName(entry.window.hwnd);
    return *entry.exePath;
}

std::wstring SelectorScene::ExeName(size_t top) {
    const std::wstring& path = ExePath(top);
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

const std::wstring& SelectorScene::ClassNN(ScenePlace place) {
    if (place.descendant < 0) {
        static const std::wstring kNone;
        return kNone;
    }
    return *At(place).classNN;
}

}  // namespace capture
