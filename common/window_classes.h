#pragma once
// The window classes the program registers, by name: data that keeps its spelling (other copies
// of the tool, the command line and the tests find the program's windows by them).
namespace common {

// The program's windows.
inline constexpr const wchar_t* kMainWindowClass = L"TApp_TOOLKelvo";
inline constexpr const wchar_t* kApiTestWindowClass = L"TApp_TOOL_APITest";
inline constexpr const wchar_t* kPropertiesWindowClass = L"TApp_TOOL_Properties";
inline constexpr const wchar_t* kMessagesWindowClass = L"TApp_TOOL_Messages";
inline constexpr const wchar_t* kWindowListWindowClass = L"TApp_TOOL_WindowList";
inline constexpr const wchar_t* kMessageDialogClass = L"TMessageForm";
inline constexpr const wchar_t* kVersionDialogClass = L"THelp_VersionInfo";
// The highlight frame's edges, which every capture passes over.
inline constexpr const wchar_t* kHighlightFrameClass = L"KelvoHighlightFrame";

// The user-interface layer's own windows.
inline constexpr const wchar_t* kApplicationClass = L"KelvoApplication";
inline constexpr const wchar_t* kFormClass = L"KelvoForm";
inline constexpr const wchar_t* kLabelClass = L"KelvoLabel";
inline constexpr const wchar_t* kPanelClass = L"KelvoPanel";
inline constexpr const wchar_t* kSplitterClass = L"KelvoSplitter";
inline constexpr const wchar_t* kShapeClass = L"KelvoShape";
inline constexpr const wchar_t* kImageClass = L"KelvoImage";
inline constexpr const wchar_t* kStringGridClass = L"KelvoStringGrid";
inline constexpr const wchar_t* kTimerClass = L"KelvoTimer";

}  // namespace common
