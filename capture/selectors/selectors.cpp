// Composing each syntax's selector of one window, checked against the scene.
#include "capture/selectors/selectors.h"

#include <functional>

#include "common/text.h"
#include "winsys/winsys.h"

namespace capture {
namespace {

constexpr const wchar_t* kNotInScene = L"デスクトップに見つかりません";
constexpr const wchar_t* kHidden =
    L"非表示のウィンドウです (AutoHotkey は DetectHiddenWindows が Off の間は見つけません)";

// Whether the text, read back with its syntax's rules, finds the target alone. `scope` forces
// where a lone step looks (the window forms at the top-level windows, the control forms at the
// controls of the target's top-level window).
bool FindsAlone(const std::wstring& text, SelectorSyntax syntax, SelectorScene& scene,
                ScenePlace target, std::optional<StepScope> scope = std::nullopt) {
    auto parsed = ParseSelector(text, syntax);
    auto* selector = std::get_if<ParsedSelector>(&parsed);
    if (!selector) return false;
    if (scope) ScopeSelector(*selector, *scope);
    const bool control = scope == StepScope::Descendants;
    const std::vector<ScenePlace> found = ResolveSelector(
        *selector, scene, control ? std::optional<size_t>(target.top) : std::nullopt, 2);
    return found.size() == 1 && found.front() == target;
}

// The windows among `among` that `keep` keeps: where the target stands among them and how many.
struct Standing {
    int32_t index = -1;
    size_t count = 0;
};
Standing StandingAmong(size_t amongCount, const std::function<ScenePlace(size_t)>& at,
                       const std::function<bool(ScenePlace)>& keep, ScenePlace target) {
    Standing standing;
    for (size_t i = 0; i < amongCount; ++i) {
        const ScenePlace place = at(i);
        if (!keep(place)) continue;
        if (place == target) standing.index = static_cast<int32_t>(standing.count);
        ++standing.count;
    }
    return standing;
}

std::wstring NotAlone(const std::wstring& text, size_t count) {
    return common::FormatW(L"一意な形がありません (%ls は %zu 個のウィンドウに一致します)",
                           text.c_str(), count);
}

// The title as AutoHotkey's WinTitle can carry it: one line, before any " ahk_" criterion, no
// blanks around.
std::wstring AhkTitle(const std::wstring& title) {
    std::wstring_view view = TitleOnOneLine(title);
    if (const size_t key = view.find(L"ahk_"); key != std::wstring_view::npos)
        view = view.substr(0, key);
    while (!view.empty() && (view.front() == L' ' || view.front() == L'\t')) view.remove_prefix(1);
    while (!view.empty() && (view.back() == L' ' || view.back() == L'\t')) view.remove_suffix(1);
    return std::wstring(view);
}

class Composer {
  public:
    Composer(SelectorScene& scene, ScenePlace target)
        : scene_(scene), target_(target), top_{target.top, -1} {}

    Selector AutoItWindow() {
        const SceneWindow& top = scene_.At(top_);
        Criteria c;
        c.className = top.className;
        if (auto text = Try(AutoItText(c), SelectorSyntax::AutoIt, top_, StepScope::TopLevel))
            return *text;
        if (const std::wstring title(TitleOnOneLine(scene_.Text(top_))); !title.empty()) {
            Criteria titled = c;
            titled.title = title;
            if (auto text =
                    Try(AutoItText(titled), SelectorSyntax::AutoIt, top_, StepScope::TopLevel))
                return *text;
        }
        const Standing standing = StandingAmongTops(
            [&](ScenePlace p) { return scene_.At(p).className == top.className; });
        c.instance = standing.index + 1;
        return Finish(SelectorKind::AutoItWindow, AutoItText(c), top_, StepScope::TopLevel);
    }

    Selector AutoItControl() {
        const SceneWindow& window = scene_.At(target_);
        if (window.controlId != 0) {
            Criteria c;
            c.controlId = window.controlId;
            if (auto text =
                    Try(AutoItText(c), SelectorSyntax::AutoIt, target_, StepScope::Descendants))
                return *text;
        }
        Criteria c;
        c.className = window.className;
        c.instance = window.instance;  // its number among the top's descendants of its class
        return Finish(SelectorKind::AutoItControl, AutoItText(c), target_, StepScope::Descendants);
    }

    Selector AhkWinTitle() {
        if (!scene_.Visible(top_)) return {SelectorKind::AhkWinTitle, L"", kHidden};
        Criteria c;
        c.className = scene_.At(top_).className;
        if (std::wstring exe = scene_.ExeName(top_.top); !exe.empty()) c.exe = exe;
        if (auto text =
                Try(capture::AhkWinTitle(c), SelectorSyntax::Ahk, top_, StepScope::TopLevel))
            return *text;
        if (const std::wstring title = AhkTitle(scene_.Text(top_)); !title.empty()) {
            Criteria titled = c;
            titled.title = title;
            if (auto text = Try(capture::AhkWinTitle(titled), SelectorSyntax::Ahk, top_,
                                StepScope::TopLevel))
                return *text;
        }
        c.hwnd = scene_.At(top_).hwnd;
        return Finish(SelectorKind::AhkWinTitle, capture::AhkWinTitle(c), top_,
                      StepScope::TopLevel);
    }

    Selector AhkClassNN() {
        return Finish(SelectorKind::AhkClassNN, scene_.ClassNN(target_), target_,
                      StepScope::Descendants);
    }

    Selector Pywinauto() {
        const SceneWindow& top = scene_.At(top_);
        Criteria window;
        window.className = top.className;
        window.visibleOnly = scene_.Visible(top_);
        const auto keepTop = [&](ScenePlace p) {
            return scene_.At(p).className == top.className &&
                   (!window.visibleOnly || scene_.Visible(p));
        };
        if (StandingAmongTops(keepTop).count != 1) {
            if (const std::wstring& title = scene_.Text(top_); !title.empty()) {
                window.title = title;
            }
            if (!window.title || !FindsAlone(PywinautoText(window, nullptr),
                                             SelectorSyntax::Pywinauto, scene_, top_)) {
                window.title.reset();
                window.foundIndex = StandingAmongTops(keepTop).index;
            }
        }
        if (target_.descendant < 0)
            return Finish(SelectorKind::Pywinauto, PywinautoText(window, nullptr), target_);

        const SceneWindow& control = scene_.At(target_);
        Criteria c;
        c.className = control.className;
        c.visibleOnly = scene_.Visible(target_);
        const auto alone = [&]() -> std::optional<Selector> {
            std::wstring text = PywinautoText(window, &c);
            if (!FindsAlone(text, SelectorSyntax::Pywinauto, scene_, target_)) return std::nullopt;
            return Selector{SelectorKind::Pywinauto, std::move(text), L""};
        };
        if (auto found = alone()) return *found;
        if (control.controlId != 0) {
            c.controlId = control.controlId;
            if (auto found = alone()) return *found;
        }
        if (const std::wstring& title = scene_.Text(target_); !title.empty()) {
            c.title = title;
            if (auto found = alone()) return *found;
            c.title.reset();
        }
        const SelectorScene::Indices& sameClass =
            scene_.DescendantsOfClass(target_.top, control.className);
        c.foundIndex = StandingAmong(
                           sameClass.size(),
                           [&](size_t i) {
                               return ScenePlace{target_.top, sameClass[i]};
                           },
                           [&](ScenePlace p) {
                               return (!c.controlId || scene_.At(p).controlId == *c.controlId) &&
                                      (!c.visibleOnly || scene_.Visible(p));
                           },
                           target_)
                           .index;
        return Finish(SelectorKind::Pywinauto, PywinautoText(window, &c), target_);
    }

    Selector Path() {
        std::vector<PathLevel> levels;
        std::vector<ScenePlace> chain;
        for (int32_t d = target_.descendant; d >= 0;
             d = scene_.Descendants(target_.top)[static_cast<size_t>(d)].parent)
            chain.insert(chain.begin(), ScenePlace{target_.top, d});
        const std::wstring& topClass = scene_.RealClass(top_);
        levels.push_back({topClass, 0, StandingAmongTops([&](ScenePlace p) {
                                           return scene_.RealClass(p) == topClass;
                                       }).index});
        for (const ScenePlace& place : chain) {
            levels.push_back(
                {scene_.RealClass(place), scene_.At(place).controlId, scene_.SiblingIndex(place)});
        }
        return Finish(SelectorKind::Path, PathText(levels), target_);
    }

  private:
    std::optional<Selector> Try(const std::wstring& text, SelectorSyntax syntax, ScenePlace target,
                                StepScope scope) {
        if (!FindsAlone(text, syntax, scene_, target, scope)) return std::nullopt;
        return Selector{KindFor(syntax, scope), text, L""};
    }

    static SelectorKind KindFor(SelectorSyntax syntax, StepScope scope) {
        const bool control = scope == StepScope::Descendants;
        return syntax == SelectorSyntax::AutoIt
                   ? (control ? SelectorKind::AutoItControl : SelectorKind::AutoItWindow)
                   : (control ? SelectorKind::AhkClassNN : SelectorKind::AhkWinTitle);
    }

    // The last form: kept when it finds the window alone, else said to be no selector.
    Selector Finish(SelectorKind kind, const std::wstring& text, ScenePlace target,
                    std::optional<StepScope> scope = std::nullopt) {
        if (FindsAlone(text, SyntaxOf(kind), scene_, target, scope)) return {kind, text, L""};
        auto parsed = ParseSelector(text, SyntaxOf(kind));
        size_t count = 0;
        if (auto* selector = std::get_if<ParsedSelector>(&parsed)) {
            if (scope) ScopeSelector(*selector, *scope);
            count =
                ResolveSelector(*selector, scene_,
                                scope == StepScope::Descendants ? std::optional<size_t>(target.top)
                                                                : std::nullopt)
                    .size();
        }
        return {kind, L"", NotAlone(text, count)};
    }

    Standing StandingAmongTops(const std::function<bool(ScenePlace)>& keep) {
        return StandingAmong(
            scene_.TopCount(),
            [](size_t i) {
                return ScenePlace{i, -1};
            },
            keep, top_);
    }
    SelectorScene& scene_;
    ScenePlace target_;
    ScenePlace top_;
};

}  // namespace

const wchar_t* SelectorKindKey(SelectorKind kind) {
    switch (kind) {
        case SelectorKind::AutoItWindow:
            return L"autoitWindow";
        case SelectorKind::AutoItControl:
            return L"autoitControl";
        case SelectorKind::AhkWinTitle:
            return L"ahkWinTitle";
        case SelectorKind::AhkClassNN:
            return L"ahkClassNN";
        case SelectorKind::Pywinauto:
            return L"pywinauto";
        case SelectorKind::Path:
            break;
    }
    return L"path";
}

const wchar_t* SelectorKindName(SelectorKind kind) {
    switch (kind) {
        case SelectorKind::AutoItWindow:
            return L"AutoIt window";
        case SelectorKind::AutoItControl:
            return L"AutoIt control";
        case SelectorKind::AhkWinTitle:
            return L"AutoHotkey WinTitle";
        case SelectorKind::AhkClassNN:
            return L"AutoHotkey ClassNN";
        case SelectorKind::Pywinauto:
            return L"pywinauto";
        case SelectorKind::Path:
            break;
    }
    return L"Path";
}

SelectorSyntax SyntaxOf(SelectorKind kind) {
    switch (kind) {
        case SelectorKind::AutoItWindow:
        case SelectorKind::AutoItControl:
            return SelectorSyntax::AutoIt;
        case SelectorKind::AhkWinTitle:
        case SelectorKind::AhkClassNN:
            return SelectorSyntax::Ahk;
        case SelectorKind::Pywinauto:
            return SelectorSyntax::Pywinauto;
        case SelectorKind::Path:
            break;
    }
    return SelectorSyntax::Path;
}

PropertySection SelectorSection(std::wstring name, const std::vector<Selector>& selectors) {
    PropertySection section{std::move(name), {}};
    for (const Selector& selector : selectors) {
        section.lines.push_back({SelectorKindName(selector.kind),
                                 selector.text.empty() ? selector.problem : selector.text});
    }
    return section;
}

std::wstring PathOf(SelectorScene& scene, ScenePlace place) {
    return Composer(scene, place).Path().text;
}

std::vector<Selector> ComposeSelectors(HWND hwnd, SelectorScene& scene) {
    std::vector<Selector> selectors;
    const std::optional<ScenePlace> place = scene.Find(hwnd);
    const bool control =
        place ? place->descendant >= 0 : winsys::Current().GetAncestor(hwnd, GA_ROOT) != hwnd;
    for (SelectorKind kind : kSelectorKinds) {
        const bool controlForm =
            kind == SelectorKind::AutoItControl || kind == SelectorKind::AhkClassNN;
        if (controlForm && !control) continue;
        if (!place) {
            selectors.push_back({kind, L"", kNotInScene});
            continue;
        }
        Composer composer(scene, *place);
        switch (kind) {
            case SelectorKind::AutoItWindow:
                selectors.push_back(composer.AutoItWindow());
                break;
            case SelectorKind::AutoItControl:
                selectors.push_back(composer.AutoItControl());
                break;
            case SelectorKind::AhkWinTitle:
                selectors.push_back(composer.AhkWinTitle());
                break;
            case SelectorKind::AhkClassNN:
                selectors.push_back(composer.AhkClassNN());
                break;
            case SelectorKind::Pywinauto:
                selectors.push_back(composer.Pywinauto());
                break;
            case SelectorKind::Path:
                selectors.push_back(composer.Path());
                break;
        }
    }
    return selectors;
}

}  // namespace capture
