#pragma once
// The main window's actions by id: the one table (main_actions.cpp) gives each its name, caption,
// hint, shortcut, state and command, and the menus are built from it.
#include <cstddef>

namespace app {

enum class MainAction : size_t {
    Copy,
    CopyHandleHex,
    CopyHandleDecimal,
    CopyTree,
    Highlight,
    Properties,
    Messages,
    AllWindows,
    UnderMouse,
    VisibleUnderMouse,
    SimpleView,
    StayOnTop,
    FastText,
    ChooseFont,
    ApiTestWindow,
    SizeToFit,
    Pause,
    Version,
    Exit,
    EnumChildren,
    ChangeMarks,
    SaveSnapshot,
    CompareSnapshot,
    ThemeSystem,
    ThemeLight,
    ThemeDark,
    CopySelector,
    FitColumns,
    WindowList,
    UndoChange,
};

inline constexpr size_t kMainActionCount = static_cast<size_t>(MainAction::UndoChange) + 1;

}  // namespace app
