#include "app/messages_window/messages_window.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/dpi.h"
#include "ui/paint.h"
#include "common/window_classes.h"

namespace app {
namespace {

// The design, at 96 DPI; the window starts below the place where a window the user looks at
// usually is, left of the main window's default place.
constexpr POINT kDesignPosition{40, 440};
constexpr int kClientWidth = 680;
constexpr int kClientHeight = 300;
constexpr int kStatusHeight = 18;
constexpr int kFindHeight = 22;
constexpr int kRowHeight = 17;
constexpr int kIndentWidth = 12;  // per nesting level of the message column
constexpr int kGridFontHeight = -12;
constexpr int kFontHeight = -13;
// The columns' widths at 96 DPI, in MessageColumn order.
constexpr std::array<int, kMessageColumnCount> kDesignWidths = {60,  80, 72, 110, 100,
                                                                180, 70, 80, 320, 70};
constexpr UINT kDrainMs = 30;

ui::Font FormFont(int dpi) {
    return ui::Font(ui::DesignFontDesc(L"ＭＳ ゴシック", kFontHeight, SHIFTJIS_CHARSET, dpi));
}

ui::Font GridFont(int dpi) {
    return ui::Font(ui::DesignFontDesc(L"ＭＳ ゴシック", kGridFontHeight, SHIFTJIS_CHARSET, dpi));
}

}  // namespace

MessagesWindow::MessagesWindow() = default;

// The window goes while this object is whole, so that its destruction still stops the log and
// saves the settings.
MessagesWindow::~MessagesWindow() {
    if (Hwnd()) ::DestroyWindow(Hwnd());
}

void MessagesWindow::Initialize() {
    ui::FormParams params;
    params.className = common::kMessagesWindowClass;
    params.caption = L"メッセージ";
    params.style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    params.x = kDesignPosition.x;
    params.y = kDesignPosition.y;
    params.clientWidth = kClientWidth;
    params.clientHeight = kClientHeight;
    params.dpi = ui::DpiAtPoint({params.x, params.y});
    SetFont(FormFont(params.dpi));
    CreateForm(params);
    CreateControls();
    CreateActions();
    CreateMenu();
    drainTimer_.SetInterval(kDrainMs);
    drainTimer_.OnTimer = [this](ui::Timer&) { DrainNow(); };
    LoadSettings();
    UpdateCaption();
}

void MessagesWindow::CreateControls() {
    const RECT none{0, 0, 0, 0};
    statusLabel_.Create(Hwnd(), none);
    statusLabel_.SetShowAccelChar(false);
    statusLabel_.SetLayout(ui::TextLayout::Center);
    statusLabel_.SetColor(ui::kButtonFace);
    Layout().Set(statusLabel_.Hwnd(), ui::Align::Top);

    findEdit_ =
        ::CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", L"", WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, 0,
                          0, 0, 0, Hwnd(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (findEdit_) Layout().Set(findEdit_, ui::Align::Bottom);

    grid_.Create(Hwnd(), none);
    grid_.SetColCount(kMessageColumnCount + 1);
    grid_.SetRowCount(1);
    for (int c = 0; c < kMessageColumnCount; ++c) grid_.SetCell(c + 1, 0, kMessageHeaders[c]);
    grid_.OnDrawCell = [this](HDC dc, int col, int row, const RECT& rect, ui::GridDrawState s) {
        DrawCell(dc, col, row, rect, s);
    };
    grid_.OnSelectionChange = [this](ui::GridCoord previous) { OnGridSelectionChange(previous); };
    grid_.OnColumnSized = [this](int col) {
        if (col >= 1 && col <= kMessageColumnCount)
            columnWidths_[static_cast<size_t>(col - 1)] = grid_.ColWidth(col);
    };
    grid_.OnMouseUp = [this](ui::MouseButton button, ui::ShiftState, int x, int y) {
        if (button != ui::MouseButton::Right) return;
        POINT screen{x, y};
        ::ClientToScreen(grid_.Hwnd(), &screen);
        menu_.Popup(Hwnd(), screen.x, screen.y);
    };
    OnMenuKey = [this](POINT screen) { menu_.Popup(Hwnd(), screen.x, screen.y); };
    grid_.SetMessageHook([this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        return GridHook(msg, wParam, lParam, result);
    });
    Layout().Set(grid_.Hwnd(), ui::Align::Client);
    SetDefaultColumnWidths();
    ArrangeControls();
}

void MessagesWindow::SetDefaultColumnWidths() {
    for (size_t i = 0; i < kDesignWidths.size(); ++i) columnWidths_[i] = Scale(kDesignWidths[i]);
}

// Fonts, heights and widths from the design at the window's DPI.
void MessagesWindow::ArrangeControls() {
    SetFont(FormFont(Dpi()));
    statusLabel_.SetFont(FormFont(Dpi()));
    ::SetWindowPos(statusLabel_.Hwnd(), nullptr, 0, 0, ClientWidth(), Scale(kStatusHeight),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (findEdit_) {
        ::SendMessageW(findEdit_, WM_SETFONT, reinterpret_cast<WPARAM>(GetFont().Handle()), TRUE);
        ::SetWindowPos(findEdit_, nullptr, 0, 0, ClientWidth(), Scale(kFindHeight),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    grid_.SetDpi(Dpi());
    grid_.SetFont(GridFont(Dpi()));
    grid_.SetDefaultRowHeight(Scale(kRowHeight));
    grid_.SetColWidth(0, 0);
    for (int c = 0; c < kMessageColumnCount; ++c)
        grid_.SetColWidth(c + 1, columnWidths_[static_cast<size_t>(c)]);
    Realign();
}

void MessagesWindow::ApplyDpi(int oldDpi, int newDpi) {
    for (int& width : columnWidths_) width = ui::ScaleBetween(width, oldDpi, newDpi);
    ArrangeControls();
}

ui::Action* MessagesWindow::FindAction(const std::wstring& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

void MessagesWindow::UpdateCaption() {
    MessageCaptionState state;
    state.targetClass = targetClass_;
    state.targetHwnd = reinterpret_cast<UINT_PTR>(target_);
    state.state = state_;
    state.lines = lines_.Added();
    state.dropped = droppedBefore_ + (session_ ? session_->Counters().dropped : 0);
    state.droppedByLimit = lines_.DroppedByLimit();
    const std::wstring caption = highlight_.WithNotice(MessageCaption(state));
    if (caption != Caption()) SetCaption(caption);
}

void MessagesWindow::SetStatus(const std::wstring& text) {
    status_ = text;
    statusLabel_.SetCaption(text);
}

// ---- the grid ----

std::vector<size_t> MessagesWindow::SelectedLines() const {
    std::vector<size_t> indices;
    if (lines_.Empty() || !userSelected_) return indices;
    const size_t current = static_cast<size_t>(std::max(grid_.Row() - 1, 0));
    size_t first = current, last = current;
    if (rangeSelected_) {
        first = std::min(anchor_, current);
        last = std::max(anchor_, current);
    }
    last = std::min(last, lines_.Size() - 1);
    for (size_t i = first; i <= last; ++i) indices.push_back(i);
    return indices;
}

void MessagesWindow::SelectAll() {
    if (lines_.Empty()) return;
    anchor_ = 0;
    SelectRow(grid_.RowCount() - 1);
    rangeSelected_ = true;
    userSelected_ = true;
    grid_.Repaint();
}

void MessagesWindow::SelectRow(int row) {
    if (row < 1 || row >= grid_.RowCount()) return;
    selecting_ = true;
    grid_.SetSelection(std::clamp(grid_.Col(), 1, kMessageColumnCount), row);
    selecting_ = false;
}

// A selection the user moves is shown; with Shift it reaches from the line selected before.
void MessagesWindow::OnGridSelectionChange(ui::GridCoord previous) {
    if (selecting_) return;
    const bool extend = ::GetKeyState(VK_SHIFT) < 0;
    if (!extend || !userSelected_) {
        anchor_ = static_cast<size_t>(std::max(extend ? previous.row - 1 : grid_.Row() - 1, 0));
        rangeSelected_ = extend;
    } else {
        rangeSelected_ = true;
    }
    userSelected_ = true;
    grid_.Repaint();
}

// A click on a row counts as a selection also when it selects the cell that was selected.
bool MessagesWindow::GridHook(UINT msg, WPARAM, LPARAM lParam, LRESULT&) {
    if (msg == WM_LBUTTONDOWN) {
        const ui::GridCoord cell = grid_.MouseToCell(static_cast<short>(LOWORD(lParam)),
                                                     static_cast<short>(HIWORD(lParam)));
        if (cell.row >= 1 && cell.row == grid_.Row() && !userSelected_) {
            userSelected_ = true;
            anchor_ = static_cast<size_t>(cell.row - 1);
            grid_.Repaint();
        }
    }
    return false;
}

// After a drain: the rows follow the lines; the view follows the newest line while the user
// neither scrolled up nor selected a line other than the last, and the selection stays on its
// line when old lines go.
void MessagesWindow::SyncGrid(size_t dropped) {
    const int oldRows = grid_.RowCount();
    const bool atBottom = grid_.TopRow() + grid_.VisibleRowCount() >= oldRows - 1;
    const bool selectionAtEnd = grid_.Row() >= oldRows - 1;
    const bool follow = atBottom && (!userSelected_ || selectionAtEnd);
    const int shift = static_cast<int>(std::min<size_t>(dropped, INT_MAX));
    grid_.BeginUpdate();
    const int keptRow = std::max(grid_.Row() - shift, 1);
    const int keptTop = std::max(grid_.TopRow() - shift, 1);
    anchor_ = anchor_ >= dropped ? anchor_ - dropped : 0;
    grid_.SetRowCount(static_cast<int>(lines_.Size()) + 1);
    const int rows = grid_.RowCount();
    if (follow) {
        if (userSelected_) {
            SelectRow(rows - 1);
        } else if (shift) {
            SelectRow(std::min(keptRow, rows - 1));
        }
        grid_.SetTopRow(rows - grid_.VisibleRowCount());
    } else if (shift) {
        SelectRow(std::min(keptRow, rows - 1));
        grid_.SetTopRow(keptTop);
    }
    grid_.Repaint();
    grid_.EndUpdate();
}

void MessagesWindow::DrawCell(HDC dc, int col, int row, const RECT& rect, ui::GridDrawState) {
    RECT textRect = rect;
    textRect.left += Scale(2);
    constexpr UINT kFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (row == 0) {
        ui::FillSolidRect(dc, rect, ui::ColorToRGB(ui::kButtonFace));
        ::SetTextColor(dc, ui::ColorToRGB(ui::kButtonText));
        const std::wstring& text = grid_.Cell(col, 0);
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, kFormat);
        return;
    }
    const size_t index = static_cast<size_t>(row - 1);
    bool selected = false;
    if (userSelected_) {
        const size_t current = static_cast<size_t>(std::max(grid_.Row() - 1, 0));
        selected = rangeSelected_
                       ? index >= std::min(anchor_, current) && index <= std::max(anchor_, current)
                       : index == current;
    }
    ui::FillSolidRect(dc, rect, ui::ColorToRGB(selected ? ui::kHighlightColor : grid_.GetColor()));
    if (selected) ::SetTextColor(dc, ui::ColorToRGB(ui::kHighlightTextColor));
    if (col < 1 || index >= lines_.Size()) return;
    const MessageRow& line = lines_.At(index);
    const auto column = static_cast<MessageColumn>(col - 1);
    if (column == MessageColumn::Message) textRect.left += Scale(kIndentWidth) * line.indent;
    const std::wstring text = line.Cell(column);
    ::DrawTextW(dc, text.data(), static_cast<int>(text.size()), &textRect, kFormat);
}

// ---- life ----

LRESULT MessagesWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_QUERYENDSESSION) {
        StopLog();
        SaveSettings();
        return TRUE;
    }
    if (msg == kMsgSaveDone) {
        OnSaveDone();
        return 0;
    }
    return Form::HandleMessage(msg, wParam, lParam);
}

// Closing hides the window and ends the log: no hook stays in another program unseen.
void MessagesWindow::OnClose(ui::CloseAction& action) {
    action = ui::CloseAction::Hide;
    if (Logging()) StopLog();
    highlight_.Stop();
}

void MessagesWindow::OnDestroyForm() {
    drainTimer_.SetEnabled(false);
    save_.reset();  // a save that has begun ends first
    if (session_) {
        session_->Stop();
        session_.reset();
    }
    highlight_.Stop();
    SaveSettings();
}

}  // namespace app
