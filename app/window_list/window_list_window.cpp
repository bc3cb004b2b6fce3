#include "app/window_list/window_list_window.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <variant>

#include "app/main_window/font_metrics.h"
#include "app/main_window/main_window.h"
#include "capture/window_facts.h"
#include "common/text.h"
#include "common/window_classes.h"
#include "ui/dpi.h"
#include "winsys/winsys.h"

namespace app {
namespace {

// The design, at 96 DPI.
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;
constexpr int kMargin = 2;
constexpr UINT kRefreshMs = 2000;
constexpr UINT kMarksTickMs = 200;

// The main window's fonts: the window's for the box, the label and the columns' default widths,
// the grid's for the rows.
ui::FontDesc WindowFontDesc(int dpi) {
    return ui::DesignFontDesc(L"ＭＳ ゴシック", -13, SHIFTJIS_CHARSET, dpi);
}
ui::Font GridFont(int dpi) {
    return ui::Font(
        ui::DesignFontDesc(L"ＭＳ ゴシック", MainWindow::kGridFontHeight, SHIFTJIS_CHARSET, dpi));
}

DWORD Now() {
    return winsys::Current().GetTickCount();
}

}  // namespace

WindowListWindow::WindowListWindow(Links links)
    : links_(std::move(links)), windowFont_(WindowFontDesc(ui::kDesignDpi)) {}

// The worker stops first; the window goes while this object is whole, which saves the settings.
WindowListWindow::~WindowListWindow() {
    worker_.reset();
    if (Hwnd()) ::DestroyWindow(Hwnd());
}

void WindowListWindow::Initialize() {
    ui::FormParams params;
    params.className = common::kWindowListWindowClass;
    params.caption = kWindowListTitle;
    params.style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    params.exStyle = WS_EX_CONTROLPARENT | WS_EX_TOOLWINDOW;
    params.x = 60;
    params.y = 60;
    params.clientWidth = kClientWidth;
    params.clientHeight = kClientHeight;
    params.dpi = ui::DpiAtPoint({params.x, params.y});
    windowFont_ = ui::Font(WindowFontDesc(params.dpi));
    SetFont(windowFont_);
    CreateForm(params);
    CreateControls();
    CreateActions();
    CreateMenu();
    Arrange(Dpi(), Dpi());
    worker_ = std::make_unique<ListWorker>(Hwnd(), kMsgResult);
    LoadSettings();
}

void WindowListWindow::CreateControls() {
    const int width = ClientWidth();
    const int margin = Scale(kMargin);
    searchBox_.Create(Hwnd(), {margin, margin, width - margin, margin + Scale(kSearchHeight)});
    searchBox_.SetCueBanner(L"検索 (例: class:Edit text:\"OK\" -exe:explorer.exe)");
    searchBox_.OnChange = [this](ui::EditBox&) { QueryChanged(); };
    // Up and Down in the box move the selection in the list.
    searchBox_.OnNavigationKey = [this](ui::EditBox&, UINT key) {
        ::SendMessageW(grid_.Hwnd(), WM_KEYDOWN, key, 0);
        return true;
    };
    Layout().Set(searchBox_.Hwnd(), ui::Align::Top, {margin, margin, margin, margin});

    errorLabel_.Create(Hwnd(), {margin, 0, width - margin, Scale(kErrorHeight)});
    errorLabel_.SetShowAccelChar(false);
    errorLabel_.SetLayout(ui::TextLayout::Center);
    errorLabel_.SetColor(ui::kButtonFace);
    ::ShowWindow(errorLabel_.Hwnd(), SW_HIDE);
    Layout().Set(errorLabel_.Hwnd(), ui::Align::Top, {margin, 0, margin, 0});

    grid_.Create(Hwnd(), {0, 0, width, ClientHeight()});
    grid_.SetColCount(static_cast<int>(kColumnCount) + 1);
    grid_.SetRowCount(1);
    grid_.SetColWidth(0, 0);
    for (size_t i = 0; i < kColumnCount; ++i)
        grid_.SetCell(static_cast<int>(i) + 1, 0, kKinds[i].header);
    grid_.OnDrawCell = [this](HDC dc, int col, int row, const RECT& rect, ui::GridDrawState state) {
        DrawCell(dc, col, row, rect, state);
    };
    grid_.OnDblClick = [this] { ActionOf(ListAction::ShowInMain).Execute(); };
    grid_.OnColumnSized = [this](int col) {
        if (col >= 1 && static_cast<size_t>(col) <= kColumnCount)
            columnWidths_[static_cast<size_t>(col) - 1] = grid_.ColWidth(col);
    };
    grid_.OnMouseUp = [this](ui::MouseButton b, ui::ShiftState, int x, int y) {
        OnGridMouseUp(b, x, y);
    };
    // Space in the list (not in the search box, where it types a blank) opens or closes a tree.
    grid_.SetMessageHook([this](UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
        if ((msg != WM_KEYDOWN && msg != WM_CHAR) || wParam != (msg == WM_CHAR ? L' ' : VK_SPACE))
            return false;
        if (msg == WM_KEYDOWN) ActionOf(ListAction::Expand).Execute();
        result = 0;
        return true;
    });
    Layout().Set(grid_.Hwnd(), ui::Align::Client);

    refreshTimer_.SetInterval(kRefreshMs);
    refreshTimer_.OnTimer = [this](ui::Timer&) {
        if (worker_ && worker_->Idle()) SendRequest(true);
    };
    marksTimer_.SetInterval(kMarksTickMs);
    marksTimer_.OnTimer = [this](ui::Timer&) { MarksTick(); };
}

void WindowListWindow::SetDefaultColumnWidths() {
    for (size_t i = 0; i < kColumnCount; ++i)
        columnWidths_[i] = GetFontTextWidth(windowFont_, kKinds[i].widthSample) + Scale(4);
}

// Every size from its design at the window's DPI, as the main window's: the fonts, the box, the
// rows (from the grid font), the columns (the widths the user gave keep their proportion).
void WindowListWindow::Arrange(int oldDpi, int newDpi) {
    windowFont_ = ui::Font(WindowFontDesc(newDpi));
    SetFont(windowFont_);
    searchBox_.SetFont(windowFont_);
    errorLabel_.SetFont(windowFont_);
    blankWidth_ = -1;
    const int margin = Scale(kMargin);
    RECT box{};
    ::GetClientRect(searchBox_.Hwnd(), &box);
    ::SetWindowPos(searchBox_.Hwnd(), nullptr, 0, 0, box.right, Scale(kSearchHeight),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Layout().Set(searchBox_.Hwnd(), ui::Align::Top, {margin, margin, margin, margin});
    ::SetWindowPos(errorLabel_.Hwnd(), nullptr, 0, 0, box.right, Scale(kErrorHeight),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Layout().Set(errorLabel_.Hwnd(), ui::Align::Top, {margin, 0, margin, 0});

    const ui::Font gridFont = GridFont(newDpi);
    grid_.SetFont(gridFont);
    grid_.SetDpi(newDpi);
    grid_.SetDefaultRowHeight(GetFontTextHeight(gridFont, L"A", 0) + Scale(4));
    if (oldDpi == newDpi) {
        SetDefaultColumnWidths();
    } else {
        for (int& width : columnWidths_) width = ui::ScaleBetween(width, oldDpi, newDpi);
    }
    for (size_t i = 0; i < kColumnCount; ++i)
        grid_.SetColWidth(static_cast<int>(i) + 1, columnWidths_[i]);
    Realign();
}

void WindowListWindow::ApplyDpi(int oldDpi, int newDpi) {
    styledFonts_.clear();
    Arrange(oldDpi, newDpi);
}

void WindowListWindow::Open() {
    Show();
    ::SetForegroundWindow(Hwnd());
    ::SetFocus(searchBox_.Hwnd());
    refreshTimer_.SetEnabled(true);
    marksTimer_.SetEnabled(true);
    SendRequest(true);
}

void WindowListWindow::Refresh() {
    SendRequest(true);
}

void WindowListWindow::SetQuery(const std::wstring& text) {
    searchBox_.SetText(text);  // EN_CHANGE searches
    QueryChanged();
}

// A query that does not parse says why under the box; the list keeps the last good result.
void WindowListWindow::QueryChanged() {
    const std::wstring text = searchBox_.Text();
    if (text == queryText_ && queryError_.empty()) return;
    std::variant<capture::WindowQuery, capture::QueryError> parsed =
        capture::WindowQuery::Parse(text);
    if (const auto* error = std::get_if<capture::QueryError>(&parsed)) {
        queryError_ =
            common::FormatW(L"%zu 文字目: %ls", error->position + 1, error->message.c_str());
        errorLabel_.SetCaption(queryError_);
        ::ShowWindow(errorLabel_.Hwnd(), SW_SHOWNA);
        Realign();
        return;
    }
    if (!queryError_.empty()) {
        queryError_.clear();
        ::ShowWindow(errorLabel_.Hwnd(), SW_HIDE);
        Realign();
    }
    queryText_ = text;
    auto& query = std::get<capture::WindowQuery>(parsed);
    query_ =
        query.empty() ? nullptr : std::make_shared<const capture::WindowQuery>(std::move(query));
    SendRequest(false);
}

// The parameters of the rows: another key is another picture, whose rows are not compared with
// the last one's (a new search marks nothing as gone).
int64_t WindowListWindow::ViewKey() const {
    size_t key = std::hash<std::wstring>{}(query_ ? queryText_ : std::wstring());
    key = key * 31 + (ActionOf(ListAction::Grouped).Checked() ? 1 : 0);
    key = key * 31 + (ActionOf(ListAction::HideInvisible).Checked() ? 1 : 0);
    for (HWND hwnd : expanded_) key = key * 31 + reinterpret_cast<uintptr_t>(hwnd);
    return static_cast<int64_t>(key);
}

void WindowListWindow::SendRequest(bool reread) {
    if (!worker_) return;
    ListRequest request;
    request.generation = ++generation_;
    request.query = query_;
    request.options.grouped = ActionOf(ListAction::Grouped).Checked();
    request.options.hideInvisible = ActionOf(ListAction::HideInvisible).Checked();
    request.options.expanded = expanded_;
    request.options.unmatched = searchBox_.Hwnd();
    request.reread = reread;
    request.fastText = capture::Options().fastText;
    request.key = ViewKey();
    worker_->Request(std::move(request));
}

bool WindowListWindow::Settled() const {
    return !worker_ || (worker_->Idle() && shownGeneration_ == generation_);
}

void WindowListWindow::TakeResult() {
    std::optional<ListResult> result = worker_ ? worker_->Take() : std::nullopt;
    if (!result || result->generation < shownGeneration_) return;
    shownGeneration_ = result->generation;
    if (!result->error.empty()) {
        SetCaption(std::wstring(kWindowListTitle) + L" - " + result->error);
        return;
    }
    if (!result->view.picture) return;
    const bool newSearch = result->key != viewKey_ && result->view.searching;
    viewKey_ = result->key;
    ShowView(std::move(result->view));
    // Another query selects its first match, so that Enter acts on it.
    if (newSearch) {
        for (int row = 1; row < grid_.RowCount(); ++row) {
            if (changeMarks_.RowAt(row).marks.frontmost) {
                grid_.SetSelection(std::clamp(grid_.Col(), 1, grid_.ColCount() - 1), row);
                break;
            }
        }
    }
}

// The new rows with their marks; the selected row and the top row stay on their windows.
void WindowListWindow::ShowView(ListView view) {
    auto handleAt = [this](int row) -> HWND {
        if (row < 1 || row >= grid_.RowCount()) return nullptr;
        const ViewRow shown = changeMarks_.RowAt(row);
        return shown.record ? shown.record->hwnd : nullptr;
    };
    const HWND selected = handleAt(grid_.Row());
    const HWND top = handleAt(grid_.TopRow());
    const int offset = grid_.Row() - grid_.TopRow();
    const int col = grid_.Col();

    view_ = std::move(view);
    const int32_t rows =
        view_.rows.size() == view_.picture->size()
            ? changeMarks_.Plan(view_.picture, std::move(view_.rows), Now(), viewKey_)
            : changeMarks_.Plan(view_.picture, Now(), viewKey_);
    view_.rows.clear();
    auto rowOf = [this, rows](HWND hwnd) {
        if (!hwnd) return -1;
        for (int32_t r = 1; r < rows; ++r) {
            const ViewRow shown = changeMarks_.RowAt(r);
            if (shown.record && shown.record->hwnd == hwnd && !shown.vanished) return r;
        }
        return -1;
    };
    grid_.BeginUpdate();
    grid_.SetRowCount(std::max<int32_t>(rows, 1));
    if (const int r = rowOf(selected); r > 0) {
        grid_.SetSelection(std::clamp(col, 1, grid_.ColCount() - 1), r);
        grid_.SetTopRow(r - offset);
    } else if (const int t = rowOf(top); t > 0) {
        grid_.SetTopRow(t);
    }
    grid_.Repaint();
    grid_.EndUpdate();
    SetCaption(highlight_.WithNotice(ListCaption(view_)));
}

// A vanished row whose 2 s are over goes with a new layout of the same rows; a colour whose time
// is over with a repaint.
void WindowListWindow::MarksTick() {
    const DWORD now = Now();
    if (changeMarks_.VanishedRowExpired(now)) {
        ShowView(view_);
    } else if (changeMarks_.ColourExpired(now)) {
        grid_.Repaint();
    }
}

LRESULT WindowListWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case kMsgResult:
            TakeResult();
            return 0;
        case WM_QUERYENDSESSION:
            SaveSettings();
            return TRUE;
        default:
            return Form::HandleMessage(msg, wParam, lParam);
    }
}

// The user's close hides the window and stops its timers; a close from outside the program ends
// it as closing the main window does.
void WindowListWindow::OnClose(ui::CloseAction& action) {
    if (PassOutsideCloseToMainForm(action)) return;
    action = ui::CloseAction::Hide;
    refreshTimer_.SetEnabled(false);
    marksTimer_.SetEnabled(false);
    highlight_.Stop();
    if (links_.hidden) links_.hidden();
}

void WindowListWindow::OnDestroyForm() {
    refreshTimer_.SetEnabled(false);
    marksTimer_.SetEnabled(false);
    highlight_.Stop();
    SaveSettings();
}

}  // namespace app
