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
        const auto index = static_cast<int32_t>(scene.tops_.size());
        scene.topIndex_.emplace(hwnd, scene.tops_.size());
        scene.tops_.emplace_back().window = ReadSceneWindow(hwnd);
        scene.topsByClass_[scene.tops_.back().window.className].push_back(index);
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
    // Every class's numbers and the indices, in one pass.
    entry.children.resize(entry.descendants.size() + 1);
    for (size_t i = 0; i < entry.descendants.size(); ++i) {
        SceneWindow& window = entry.descendants[i];
        const auto at = static_cast<int32_t>(i);
        Indices& sameClass = entry.byClass[window.className];
        sameClass.push_back(at);
        window.instance = static_cast<int32_t>(sameClass.size());
        window.classNN = window.className + std::to_wstring(window.instance);
        entry.byClassNN[window.classNN].push_back(at);
        entry.byId[window.controlId].push_back(at);
        entry.children[static_cast<size_t>(window.parent + 1)].push_back(at);
        entry.byHandle.emplace(window.hwnd, at);
    }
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
    Descendants(top->second);
    const auto& byHandle = tops_[top->second].byHandle;
    const auto found = byHandle.find(hwnd);
    if (found == byHandle.end()) return std::nullopt;
    return ScenePlace{top->second, found->second};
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
    return At(place).classNN;
}

const SelectorScene::Indices& SelectorScene::DescendantsOfClass(size_t top,
                                                                const std::wstring& className) {
    Descendants(top);
    return Lookup(tops_[top].byClass, className);
}

const SelectorScene::Indices& SelectorScene::DescendantsOfClassNN(size_t top,
                                                                  const std::wstring& classNN) {
    Descendants(top);
    return Lookup(tops_[top].byClassNN, classNN);
}

const SelectorScene::Indices& SelectorScene::DescendantsWithId(size_t top, int32_t controlId) {
    Descendants(top);
    return Lookup(tops_[top].byId, controlId);
}

const SelectorScene::Indices& SelectorScene::ChildrenOf(size_t top, int32_t parent) {
    Descendants(top);
    static const Indices kNone;
    const std::vector<Indices>& children = tops_[top].children;
    const auto slot = static_cast<size_t>(parent + 1);
    return slot < children.size() ? children[slot] : kNone;
}

const SelectorScene::Indices& SelectorScene::DescendantsWithText(size_t top,
                                                                 const std::wstring& text) {
    const size_t count = Descendants(top).size();
    TopEntry& entry = tops_[top];
    if (!entry.byText) {
        entry.byText.emplace();
        for (size_t i = 0; i < count; ++i) {
            const auto at = static_cast<int32_t>(i);
            (*entry.byText)[Text({top, at})].push_back(at);
        }
    }
    return Lookup(*entry.byText, text);
}

namespace {

std::wstring PathKey(int32_t parent, const std::wstring& realClass, int32_t controlId,
                     int32_t index) {
    return std::to_wstring(parent) + L'\n' + std::to_wstring(controlId) + L'\n' +
           std::to_wstring(index) + L'\n' + realClass;
}

}  // namespace

void SelectorScene::ReadPathKeys(size_t top) {
    const size_t count = Descendants(top).size();
    TopEntry& entry = tops_[top];
    if (entry.byPathKey) return;
    entry.byPathKey.emplace();
    entry.siblingIndex.resize(count);
    std::unordered_map<std::wstring, int32_t> seen;  // the key with index 0: how many so far
    for (size_t i = 0; i < count; ++i) {
        const auto at = static_cast<int32_t>(i);
        const SceneWindow& window = entry.descendants[i];
        const std::wstring& real = RealClass({top, at});
        const int32_t index = seen[PathKey(window.parent, real, window.controlId, 0)]++;
        entry.siblingIndex[i] = index;
        entry.byPathKey->emplace(PathKey(window.parent, real, window.controlId, index), at);
    }
}

int32_t SelectorScene::SiblingIndex(ScenePlace place) {
    if (place.descendant < 0) return 0;
    ReadPathKeys(place.top);
    return tops_[place.top].siblingIndex[static_cast<size_t>(place.descendant)];
}

int32_t SelectorScene::ChildAt(size_t top, int32_t parent, const std::wstring& realClass,
                               int32_t controlId, int32_t index) {
    ReadPathKeys(top);
    const auto& keys = *tops_[top].byPathKey;
    const auto found = keys.find(PathKey(parent, realClass, controlId, index));
    return found == keys.end() ? -1 : found->second;
}

const SelectorScene::Indices& SelectorScene::TopsOfClass(const std::wstring& className) {
    return Lookup(topsByClass_, className);
}

}  // namespace capture
