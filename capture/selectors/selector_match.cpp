// Resolving a parsed selector against the scene.
#include <cwctype>
#include <functional>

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

// The criteria that the list of candidates already guarantees.
struct Implied {
    bool className = false;
    bool classNN = false;
    bool controlId = false;
    bool title = false;
};

bool Matches(const SelectorStep& step, SelectorScene& scene, ScenePlace place, Implied implied) {
    const Criteria& c = step.criteria;
    const bool top = place.descendant < 0;
    // AutoIt's keys: TITLE is a window's, ID and CLASSNN a control's.
    if (step.autoItKeys && top && (c.controlId || c.classNN)) return false;
    if (step.autoItKeys && !top && c.title) return false;
    const SceneWindow& window = scene.At(place);
    if (c.hwnd && window.hwnd != *c.hwnd) return false;
    if (c.className && !implied.className && window.className != *c.className) return false;
    if (c.controlId && !implied.controlId && window.controlId != *c.controlId) return false;
    if (c.classNN && !implied.classNN && scene.ClassNN(place) != *c.classNN) return false;
    if (c.exe) {
        if (!top || (!SameIgnoringCase(scene.ExeName(place.top), *c.exe) &&
                     !SameIgnoringCase(scene.ExePath(place.top), *c.exe)))
            return false;
    }
    if (c.visibleOnly && !scene.Visible(place)) return false;
    if (c.enabledOnly && !winsys::Current().IsWindowEnabled(window.hwnd)) return false;
    if (c.title && !implied.title && !TitleMatches(scene.Text(place), *c.title, c.titleMatch))
        return false;
    return true;
}

// Whether every criterion but the pick is one the candidates' list guarantees.
bool OnlyImplied(const SelectorStep& step, bool tops, Implied implied) {
    const Criteria& c = step.criteria;
    if (step.autoItKeys && (tops ? (c.controlId || c.classNN) : c.title.has_value())) return false;
    return !c.hwnd && (!c.className || implied.className) && (!c.controlId || implied.controlId) &&
           (!c.classNN || implied.classNN) && !c.exe && !c.visibleOnly && !c.enabledOnly &&
           (!c.title || implied.title);
}

// The candidates that match, in order, then the INSTANCE or found_index among them.
void Filter(const SelectorStep& step, SelectorScene& scene, size_t count,
            const std::function<ScenePlace(size_t)>& at, bool tops, Implied implied,
            std::vector<ScenePlace>& found, size_t limit) {
    const Criteria& c = step.criteria;
    const std::optional<int32_t> pick = c.instance     ? std::optional<int32_t>(*c.instance - 1)
                                        : c.foundIndex ? c.foundIndex
                                                       : std::nullopt;
    if (pick && *pick < 0) return;
    if (pick && OnlyImplied(step, tops, implied)) {
        if (static_cast<size_t>(*pick) < count) found.push_back(at(static_cast<size_t>(*pick)));
        return;
    }
    int32_t seen = 0;
    for (size_t i = 0; i < count && found.size() < limit; ++i) {
        const ScenePlace place = at(i);
        if (!Matches(step, scene, place, implied)) continue;
        if (!pick) {
            found.push_back(place);
        } else if (seen++ == *pick) {
            found.push_back(place);
            return;
        }
    }
}

void FilterTops(const SelectorStep& step, SelectorScene& scene, std::vector<ScenePlace>& found,
                size_t limit) {
    const Criteria& c = step.criteria;
    if (c.className) {
        const SelectorScene::Indices& list = scene.TopsOfClass(*c.className);
        Filter(
            step, scene, list.size(),
            [&list](size_t i) {
                return ScenePlace{static_cast<size_t>(list[i]), -1};
            },
            true, {true, false, false}, found, limit);
        return;
    }
    Filter(
        step, scene, scene.TopCount(),
        [](size_t i) {
            return ScenePlace{i, -1};
        },
        true, {}, found, limit);
}

// The descendants of a window, in EnumChildWindows order: of a top-level window through the
// narrowest index the criteria allow; of a descendant, the run after it of those whose chain of
// parents reaches it.
void FilterDescendants(const SelectorStep& step, SelectorScene& scene, ScenePlace of,
                       std::vector<ScenePlace>& found, size_t limit) {
    const Criteria& c = step.criteria;
    const size_t top = of.top;
    const std::vector<SceneWindow>& all = scene.Descendants(top);
    const auto filterList = [&](const SelectorScene::Indices& list, Implied implied) {
        Filter(
            step, scene, list.size(),
            [&list, top](size_t i) {
                return ScenePlace{top, list[i]};
            },
            false, implied, found, limit);
    };
    if (of.descendant < 0 && !c.hwnd) {
        // An exact text is the narrowest index: the windows of one text are few.
        if (c.title && c.titleMatch == TitleMatch::Exact)
            return filterList(scene.DescendantsWithText(top, *c.title),
                              {false, false, false, true});
        if (c.classNN)
            return filterList(scene.DescendantsOfClassNN(top, *c.classNN), {false, true, false});
        if (c.className)
            return filterList(scene.DescendantsOfClass(top, *c.className), {true, false, false});
        if (c.controlId)
            return filterList(scene.DescendantsWithId(top, *c.controlId), {false, false, true});
    }
    const auto within = [&all, &of](size_t i) {
        for (int32_t p = all[i].parent; p >= 0; p = all[static_cast<size_t>(p)].parent) {
            if (p == of.descendant) return true;
        }
        return of.descendant < 0;
    };
    const size_t start = of.descendant < 0 ? 0 : static_cast<size_t>(of.descendant) + 1;
    size_t end = start;
    while (end < all.size() && within(end)) ++end;
    Filter(
        step, scene, end - start,
        [top, start](size_t i) {
            return ScenePlace{top, static_cast<int32_t>(start + i)};
        },
        false, {}, found, limit);
}

std::vector<ScenePlace> ResolvePath(const std::vector<PathLevel>& path, SelectorScene& scene) {
    if (path.empty()) return {};
    int32_t seen = 0;
    std::optional<ScenePlace> at;
    for (size_t i = 0; i < scene.TopCount() && !at; ++i) {
        const ScenePlace place{i, -1};
        if (scene.RealClass(place) == path[0].realClass &&
            (path[0].controlId == 0 || scene.At(place).controlId == path[0].controlId) &&
            seen++ == path[0].index)
            at = place;
    }
    if (!at) return {};
    for (size_t level = 1; level < path.size(); ++level) {
        const int32_t child = scene.ChildAt(at->top, at->descendant, path[level].realClass,
                                            path[level].controlId, path[level].index);
        if (child < 0) return {};
        at = ScenePlace{at->top, child};
    }
    return {*at};
}

}  // namespace

void ScopeSelector(ParsedSelector& selector, StepScope scope) {
    if (!selector.steps.empty()) selector.steps.front().scope = scope;
}

std::vector<ScenePlace> ResolveSelector(const ParsedSelector& selector, SelectorScene& scene,
                                        std::optional<size_t> withinTop, size_t limit) {
    if (selector.syntax == SelectorSyntax::Path) return ResolvePath(selector.path, scene);
    std::vector<ScenePlace> current;
    for (size_t s = 0; s < selector.steps.size(); ++s) {
        const SelectorStep& step = selector.steps[s];
        std::vector<ScenePlace> found;
        // Only the last step's windows are counted against the limit.
        const size_t stepLimit = s + 1 == selector.steps.size() ? limit : SIZE_MAX;
        if (s == 0) {
            if (step.scope != StepScope::Descendants && !withinTop)
                FilterTops(step, scene, found, stepLimit);
            if (step.scope != StepScope::TopLevel) {
                for (size_t top = 0; top < scene.TopCount(); ++top) {
                    // Alone, a control form names a control of a window on the screen: the
                    // visible top-level windows (a script looks in the window it works with).
                    if (withinTop ? top != *withinTop : !scene.Visible({top, -1})) continue;
                    FilterDescendants(step, scene, {top, -1}, found, stepLimit);
                }
            }
        } else {
            for (const ScenePlace& place : current)
                FilterDescendants(step, scene, place, found, stepLimit);
        }
        current = std::move(found);
    }
    return current;
}

}  // namespace capture
