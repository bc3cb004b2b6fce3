#include "app/properties_window/properties_window.h"

#include <algorithm>
#include <memory>
#include <span>
#include <utility>

#include "app/settings/settings_file.h"
#include "app/window_change/change_menu.h"
#include "app/window_change/window_changer.h"
#include "capture/input.h"
#include "capture/properties/window_properties.h"
#include "capture/selectors/selectors.h"
#include "common/handles.h"
#include "storage/ini_file.h"
#include "ui/application.h"
#include "ui/window.h"
#include "ui/clipboard.h"
#include "ui/dpi.h"
#include "ui/palette.h"
#include "common/window_classes.h"
#include "capture/properties/style_names.h"

namespace app {
namespace {

constexpr const wchar_t* kFormName = L"App_TOOL_Properties";
constexpr const wchar_t* kCaption = L"プロパティ";

// The design, at 96 DPI.
constexpr int kClientWidth = 480;
constexpr int kClientHeight = 520;
constexpr int kRowHeight = 17;
constexpr int kNameWidth = 150;
constexpr int kFontHeight = -12;

ui::Font GridFont(int dpi) {
    return ui::Font(ui::DesignFontDesc(L"ＭＳ ゴシック", kFontHeight, SHIFTJIS_CHARSET, dpi));
}

}  // namespace

PropertiesWindow::PropertiesWindow(std::function<void()> hidden, WindowChanger* changer)
    : hidden_(std::move(hidden)), changer_(changer) {}

// The window goes while this object is whole, so that its destruction still saves the settings.
PropertiesWindow::~PropertiesWindow() {
    if (Hwnd()) ::DestroyWindow(Hwnd());
}

void PropertiesWindow::Initialize() {
    ui::FormParams params;
    params.className = common::kPropertiesWindowClass;
    params.caption = kCaption;
    params.style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    params.exStyle = WS_EX_CONTROLPARENT | WS_EX_TOOLWINDOW;
    // Left of the main window's default place (737, 546), below where a window at the top left
    // of the screen usually ends.
    params.x = 20;
    params.y = 440;
    params.clientWidth = kClientWidth;
    params.clientHeight = kClientHeight;
    params.dpi = ui::DpiAtPoint({params.x, params.y});
    CreateForm(params);

    grid_.Create(Hwnd(), {0, 0, ClientWidth(), ClientHeight()});
    Layout().Set(grid_.Hwnd(), ui::Align::Client);
    grid_.SetColCount(3);
    grid_.SetColWidth(0, 0);
    grid_.SetCell(1, 0, L"名前");
    grid_.SetCell(2, 0, L"値");
    grid_.OnDrawCell = [this](HDC dc, int col, int row, const RECT& rect, ui::GridDrawState state) {
        DrawCell(dc, col, row, rect, state);
    };
    Arrange();

    actions_.Add().SetCaption(L"コピー(&C)").SetShortCut({'C', ui::ShortCut::kCtrl}).OnExecute =
        [this](ui::Action&) { CopySelectedLine(); };
    actions_.Add().SetCaption(L"全体をコピー(&A)").SetShortCut({VK_F2, 0}).OnExecute =
        [this](ui::Action&) { CopyAll(); };
    CreateMenus();
    AddActionList(actions_);
    LoadSettings();
    Fill();
}

// The style toggle (Space), the undo (Ctrl+Z) and the menu of the right button.
void PropertiesWindow::CreateMenus() {
    grid_.OnDblClick = [this] { ui::RunReported([this] { ToggleSelectedStyle(); }); };
    if (!changer_) return;
    ui::Action& toggle = actions_.Add()
                             .SetCaption(L"スタイルを切り替え(&T)")
                             .SetHint(L"選択したスタイルの行をオンまたはオフにします")
                             .SetShortCut({VK_SPACE, 0});
    toggle.OnExecute = [this](ui::Action&) { ToggleSelectedStyle(); };
    ui::Action& undo = actions_.Add()
                           .SetCaption(L"元に戻す(&U)")
                           .SetHint(L"ウィンドウへの最後の変更を元に戻します")
                           .SetShortCut({'Z', ui::ShortCut::kCtrl});
    undo.OnExecute = [this](ui::Action&) { changer_->Undo(); };
    BuildChangeMenu(
        changeMenu_, [this] { return shown_; }, [this] { return Hwnd(); }, *changer_);
    contextMenu_.AddSubmenu(kChangeMenuCaption, changeMenu_);
    contextMenu_.Add(toggle);
    contextMenu_.Add(undo);
    grid_.OnMouseUp = [this](ui::MouseButton button, ui::ShiftState, int x, int y) {
        if (button != ui::MouseButton::Right) return;
        const ui::GridCoord cell = grid_.MouseToCell(x, y);
        if (cell.row > 0) grid_.SetSelection(std::max(cell.col, 1), cell.row);
        POINT screen{x, y};
        ::ClientToScreen(grid_.Hwnd(), &screen);
        contextMenu_.Popup(Hwnd(), screen.x, screen.y);
    };
}

std::optional<StyleLine> PropertiesWindow::StyleLineAt(int row) const {
    if (row < 0 || static_cast<size_t>(row) >= styleRows_.size()) return std::nullopt;
    return styleRows_[static_cast<size_t>(row)];
}

void PropertiesWindow::ToggleSelectedStyle() {
    const std::optional<StyleLine> line = StyleLineAt(grid_.Row());
    if (!line || !changer_ || !shown_) return;
    if (line->whole) {
        changer_->AskStyleValue(Hwnd(), shown_, line->kind);
        return;
    }
    if (const std::optional<capture::WindowChange> change = ToggleChange(*line))
        changer_->Apply(shown_, *change);
}

// Fonts, row height and the name column from the design at the window's DPI; the value column
// takes the rest of the width.
void PropertiesWindow::Arrange() {
    grid_.SetDpi(Dpi());
    grid_.SetFont(GridFont(Dpi()));
    grid_.SetDefaultRowHeight(Scale(kRowHeight));
    grid_.SetColWidth(1, Scale(kNameWidth));
    grid_.SetColWidth(2, std::max(Scale(kNameWidth), Scale(kClientWidth - kNameWidth)));
    Realign();
}

void PropertiesWindow::ApplyDpi(int, int) {
    Arrange();
}

// The read sends messages to other programs with a time-out, which lets sent messages in: the
// list, the grid and the window stay as they are until it has ended. A read asked for meanwhile
// (the selection moved by a message from another program) runs after it, and so does a close.
void PropertiesWindow::ShowProperties(HWND hwnd) {
    if (reading_) {
        readPending_ = true;
        pendingTarget_ = hwnd;
        return;
    }
    reading_ = true;
    try {
        for (;;) {
            capture::PropertyList read =
                hwnd ? capture::ReadWindowProperties(hwnd) : capture::PropertyList{};
            if (hwnd) {
                capture::SelectorScene scene = capture::SelectorScene::Read();
                read.push_back(capture::SelectorSection(L"セレクター",
                                                        capture::ComposeSelectors(hwnd, scene)));
            }
            if (!readPending_) {
                shown_ = hwnd;
                list_ = std::move(read);
                break;
            }
            readPending_ = false;
            hwnd = pendingTarget_;
        }
    } catch (...) {
        reading_ = false;
        throw;
    }
    reading_ = false;
    if (closePending_) {
        closePending_ = false;
        Close();  // the user's close, held back until now
    }
    if (!Hwnd()) return;
    SetCaption(shown_ ? std::wstring(kCaption) + L" - " + capture::WindowTitleText(shown_)
                      : std::wstring(kCaption));
    Fill();
}

// One row per heading and per line, and in the Styles section one row per named style bit after
// the line of its value; the selection stays on its row where the list keeps it.
void PropertiesWindow::Fill() {
    struct Row {
        std::wstring name, value;
        bool heading = false;
        std::optional<StyleLine> style;
    };
    std::vector<Row> rows;
    const ShownStyles shown = ReadShownStyles(list_);
    const auto addNamed = [&](capture::ChangeKind kind, std::optional<DWORD> value) {
        if (!value) return;
        for (StyleLine& line : NamedStyleLines(kind, *value, shown.realClass)) {
            rows.push_back({L"  " + line.name, line.on ? kStyleOn : kStyleOff, false, line});
        }
    };
    const auto whole = [](capture::ChangeKind kind) {
        StyleLine line;
        line.kind = kind;
        line.whole = true;
        return line;
    };
    for (const capture::PropertySection& section : list_) {
        const bool styles = section.name == L"Styles";
        rows.push_back({section.name, L"", true, std::nullopt});
        for (const capture::PropertyLine& line : section.lines) {
            rows.push_back({line.name, line.value, false, std::nullopt});
            if (!styles) continue;
            if (line.name == L"GWL_STYLE" && shown.style) {
                rows.back().style = whole(capture::ChangeKind::Style);
                addNamed(capture::ChangeKind::Style, shown.style);
            } else if (line.name == L"GWL_EXSTYLE" && shown.exStyle) {
                rows.back().style = whole(capture::ChangeKind::ExStyle);
                addNamed(capture::ChangeKind::ExStyle, shown.exStyle);
            }
        }
        if (styles && shown.classStyle) {
            rows.push_back({L"GCL_STYLE", capture::Hex8(*shown.classStyle), false,
                            whole(capture::ChangeKind::ClassStyle)});
            addNamed(capture::ChangeKind::ClassStyle, shown.classStyle);
        }
    }
    grid_.BeginUpdate();
    grid_.SetRowCount(static_cast<int>(rows.size()) + 1);
    headingRows_.assign(rows.size() + 1, false);
    styleRows_.assign(rows.size() + 1, std::nullopt);
    int row = 1;
    for (Row& r : rows) {
        headingRows_[static_cast<size_t>(row)] = r.heading;
        styleRows_[static_cast<size_t>(row)] = std::move(r.style);
        grid_.EditRow(row++, [&](std::span<std::wstring> cells) {
            cells[1] = r.name;
            cells[2] = r.value;
        });
    }
    grid_.EndUpdate();
}

void PropertiesWindow::DrawCell(HDC dc, int col, int row, const RECT& rect,
                                ui::GridDrawState state) {
    const bool heading = row > 0 && static_cast<size_t>(row) < headingRows_.size() &&
                         headingRows_[static_cast<size_t>(row)];
    if (heading && !(state & ui::kCellSelected)) {
        ::SetBkColor(dc, ui::CurrentSystemColor(COLOR_BTNFACE));
        ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    } else if (state & (ui::kCellSelected | ui::kCellFixed)) {
        ::SetBkColor(dc, ui::CurrentSystemColor((state & ui::kCellSelected) ? COLOR_HIGHLIGHT
                                                                            : COLOR_BTNFACE));
        ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
        if (state & ui::kCellSelected)
            ::SetTextColor(dc, ui::CurrentSystemColor(COLOR_HIGHLIGHTTEXT));
    } else {
        ::SetBkColor(dc, ui::CurrentSystemColor(COLOR_WINDOW));
        ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    }
    RECT text = rect;
    text.left += Scale(2);
    if (heading && col == 1) {
        LOGFONTW lf{};
        ::GetObjectW(::GetCurrentObject(dc, OBJ_FONT), sizeof lf, &lf);
        lf.lfWeight = FW_BOLD;
        common::UniqueFont bold(::CreateFontIndirectW(&lf));
        const HGDIOBJ old = ::SelectObject(dc, bold.get());
        ::DrawTextW(dc, grid_.Cell(col, row).c_str(), -1, &text,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        ::SelectObject(dc, old);
        return;
    }
    ::DrawTextW(dc, grid_.Cell(col, row).c_str(), -1, &text,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void PropertiesWindow::CopySelectedLine() {
    const int row = grid_.Row();
    if (row < 1 || row >= grid_.RowCount()) return;
    const bool heading =
        static_cast<size_t>(row) < headingRows_.size() && headingRows_[static_cast<size_t>(row)];
    const std::wstring text = heading ? L"[" + grid_.Cell(1, row) + L"]"
                                      : grid_.Cell(1, row) + L"\t" + grid_.Cell(2, row);
    try {
        ui::SetClipboardText(text, Hwnd());
    } catch (...) {
        ::MessageBeep(MB_ICONWARNING);  // the clipboard is held by another program
    }
}

void PropertiesWindow::CopyAll() {
    try {
        ui::SetClipboardText(capture::PropertiesText(list_), Hwnd());
    } catch (...) {
        ::MessageBeep(MB_ICONWARNING);
    }
}

// The end of a session saves the bounds at once, as the main window saves its own.
LRESULT PropertiesWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_QUERYENDSESSION) {
        SaveSettings();
        return TRUE;
    }
    return Form::HandleMessage(msg, wParam, lParam);
}

// The user's close during a read waits for its end; a close from outside goes on to the main
// window, which waits for the end of its own busy work.
bool PropertiesWindow::CloseQuery() {
    if (!reading_ || CloseFromOutside()) return true;
    closePending_ = true;
    return false;
}

// The user's close hides the window, and the main window's command follows. Any other WM_CLOSE
// comes from outside the program (taskkill, a session manager), which sends one to each of its
// windows: it ends the program as closing the main window does, so that the option keeps what
// the user chose, whichever window hears it first.
void PropertiesWindow::OnClose(ui::CloseAction& action) {
    if (PassOutsideCloseToMainForm(action)) return;
    action = ui::CloseAction::Hide;
    if (hidden_) hidden_();
}

void PropertiesWindow::OnDestroyForm() {
    SaveSettings();
}

void PropertiesWindow::LoadSettings() {
    if (SkipSettings()) return;
    const std::unique_ptr<SettingsIniFile> file = OpenSettings();
    if (!file) return;
    SettingsIniFile& ini = *file;
    // The caption and a few rows.
    LoadFormBounds(ini, *this, kFormName, {Scale(kNameWidth), Scale(kRowHeight) * 4});
}

void PropertiesWindow::SaveSettings() {
    if (SkipSettings()) return;
    storage::IniFile ini;
    SaveFormBounds(ini, *this, kFormName);
}

}  // namespace app
