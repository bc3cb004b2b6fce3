#include "app/properties_window/properties_window.h"

#include <algorithm>
#include <memory>
#include <span>
#include <utility>

#include "app/settings/settings_file.h"
#include "capture/input.h"
#include "capture/properties/window_properties.h"
#include "capture/selectors/selectors.h"
#include "common/handles.h"
#include "storage/ini_file.h"
#include "ui/application.h"
#include "ui/clipboard.h"
#include "ui/dpi.h"
#include "ui/palette.h"
#include "common/window_classes.h"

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

PropertiesWindow::PropertiesWindow(std::function<void()> hidden) : hidden_(std::move(hidden)) {}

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
    AddActionList(actions_);
    LoadSettings();
    Fill();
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

// One row per heading and per line; the selection stays on its row where the list keeps it.
void PropertiesWindow::Fill() {
    size_t rows = 0;
    for (const capture::PropertySection& section : list_) rows += 1 + section.lines.size();
    grid_.BeginUpdate();
    grid_.SetRowCount(static_cast<int>(rows) + 1);
    headingRows_.assign(rows + 1, false);
    int row = 1;
    for (const capture::PropertySection& section : list_) {
        headingRows_[static_cast<size_t>(row)] = true;
        grid_.EditRow(row++, [&](std::span<std::wstring> cells) {
            cells[1] = section.name;
            cells[2].clear();
        });
        for (const capture::PropertyLine& line : section.lines) {
            grid_.EditRow(row++, [&](std::span<std::wstring> cells) {
                cells[1] = line.name;
                cells[2] = line.value;
            });
        }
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
