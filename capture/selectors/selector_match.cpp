// Resolving a parsed selector against the scene.
#include <cwctype>

#include "capture/selectors/selectors.h"
#include "winsys/winsys.h"

namespace capture {
namespace {

bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    }
    return true;
}

bool TitleMatches(const std::wstring& title, const std::wstring& wanted, TitleMatch match) {
    switch (match) {
        case TitleMatch::Prefix:
            return title.compare(0, wanted.size(), wanted) == 0;
        case TitleMatch::Contains:
            return title.find(wanted) != std::wstring::npos;
        case TitleMatch::Exact:
            break;
    }
    return title == wanted;
}

bool Matches(const SelectorStep& step, SelectorScene& scene, ScenePlace place) {
    const Criteria& c = step.criteria;
    const bool top = place.descendant < 0;
    // AutoIt's keys: TITLE is a window's, ID and CLASSNN a control's.
    if (step.autoItKeys && top && (c.controlId || c.classNN)) return false;
    if (step.autoItKeys && !top && c.title) return false;
    const SceneWindow& window = scene.At(place);
    if (c.hwnd && window.hwnd != *c.hwnd) return false;
    if (c.className && window.className != *c.className) return false;
    if (c.controlId && window.controlId != *c.controlId) return false;
    if (c.classNN && scene.ClassNN(place) != *c.classNN) return false;
    if (c.exe) {
        if (!top || (!SameIgnoringCase(scene.ExeName(place.top), *c.exe) &&
                     !SameIgnoringCase(scene.ExePath(place.top), *c.exe)))
            return false;
    }
    if (c.visibleOnly && !scene.Visible(place)) return false;
    if (c.enabledOnly && !winsys::Current().IsWindowEnabled(window.hwnd)) return false;
    if (c.title && !TitleMatches(scene.Text(place), *c.title, c.titleMatch)) return false;
    return true;
}

// The candidates that match, then the INSTANCE or found_index among them.
void Filter(const SelectorStep& step, SelectorScene& scene, const std::vector<ScenePlace>& among,
            std::vector<ScenePlace>& found) {
    std::vector<ScenePlace> matching;
    for (const ScenePlace& place : among) {
        if (Matches(step, scene, place)) matching.push_back(place);
    }
    const Criteria& c = step.criteria;
    const std::optional<int32_t> pick = c.instance     ? std::optional<int32_t>(*c.instance - 1)
                                        : c.foundIndex ? c.foundIndex
                                                       : std::nullopt;
    if (pick) {
        if (*pick >= 0 && static_cast<size_t>(*pick) < matching.size())
            found.push_back(matching[static_cast<size_t>(*pick)]);
        return;
    }
    found.insert(found.end(), matching.begin(), matching.end());
}

std::vector<ScenePlace> Tops(SelectorScene& scene) {
    std::vector<ScenePlace> tops;
    for (size_t i = 0; i < scene.TopCount(); ++i) tops.push_back({i, -1});
    return tops;
}

// The descendants of a window, in EnumChildWindows order: the whole tree of a top-level window,
// the run after a descendant of those whose chain of parents reaches it.
std::vector<ScenePlace> DescendantsOf(SelectorScene& scene, ScenePlace place) {
    std::vector<ScenePlace> places;
    const std::vector<SceneWindow>& all = scene.Descendants(place.top);
    const auto within = [&all, &place](size_t i) {
        for (int32_t p = all[i].parent; p >= 0; p = all[static_cast<size_t>(p)].parent) {
            if (p == place.descendant) return true;
        }
        return place.descendant < 0;
    };
    const size_t start = place.descendant < 0 ? 0 : static_cast<size_t>(place.descendant) + 1;
    for (size_t i = start; i < all.size() && within(i); ++i)
        places.push_back({place.top, static_cast<int32_t>(i)});
    return places;
}

std::vector<ScenePlace> ResolvePath(const std::vector<PathLevel>& path, SelectorScene& scene) {
    if (path.empty()) return {};
    std::vector<ScenePlace> same;
    for (size_t i = 0; i < scene.TopCount(); ++i) {
        const ScenePlace place{i, -1};
        if (scene.RealClass(place) == path[0].realClass &&
            (path[0].controlId == 0 || scene.At(place).controlId == path[0].controlId))
            same.push_back(place);
    }
    if (static_cast<size_t>(path[0].index) >= same.size()) return {};
    ScenePlace at = same[static_cast<size_t>(path[0].index)];
    for (size_t level = 1; level < path.size(); ++level) {
        const std::vector<SceneWindow>& all = scene.Descendants(at.top);
        int32_t seen = 0;
        bool found = false;
        for (size_t i = 0; i < all.size() && !found; ++i) {
            const ScenePlace child{at.top, static_cast<int32_t>(i)};
            if (all[i].parent != at.descendant || all[i].controlId != path[level].controlId ||
                scene.RealClass(child) != path[level].realClass)
                continue;
            if (seen++ == path[level].index) {
                at = child;
                found = true;
            }
        }
        if (!found) return {};
    }
    return {at};
}

}  // namespace

void ScopeSelector(ParsedSelector& selector, StepScope scope) {
    if (!selector.steps.empty()) selector.steps.front().scope = scope;
}

std::vector<ScenePlace> ResolveSelector(const ParsedSelector& selector, SelectorScene& scene,
                                        std::optional<size_t> withinTop) {
    if (selector.syntax == SelectorSyntax::Path) return ResolvePath(selector.path, scene);
    std::vector<ScenePlace> current;
    for (size_t s = 0; s < selector.steps.size(); ++s) {
        const SelectorStep& step = selector.steps[s];
        std::vector<ScenePlace> found;
        if (s == 0) {
            if (step.scope != StepScope::Descendants && !withinTop)
                Filter(step, scene, Tops(scene), found);
            if (step.scope != StepScope::TopLevel) {
                for (size_t top = 0; top < scene.TopCount(); ++top) {
                    // Alone, a control form names a control of a window on the screen: the
                    // visible top-level windows (a script looks in the window it works with).
                    if (withinTop ? top != *withinTop : !scene.Visible({top, -1})) continue;
                    Filter(step, scene, DescendantsOf(scene, {top, -1}), found);
                }
            }
        } else {
            for (const ScenePlace& place : current)
                Filter(step, scene, DescendantsOf(scene, place), found);
        }
        current = std::move(found);
    }
    return current;
}

}  // namespace capture
