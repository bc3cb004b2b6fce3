#pragma once
// The program's two windows as the tests open them: the main window created as at start (with
// the API-test window it creates), its settings file beside the test executable removed before
// and after each test, and real input sent through the system's queue.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/api_test_window/api_test_window.h"
#include "app/main_window/main_window.h"
#include "app/properties_window/properties_window.h"
#include "app/storage_link.h"
#include "storage/app_link.h"
#include "tests/support/test_windows.h"
#include "ui/application.h"

namespace app_testing {

inline std::wstring IniPath() {
    std::wstring path = storage::GetOwnExePath();
    return path.substr(0, path.rfind(L'.')) + L".ini";
}

inline std::string ReadBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteIni(const std::string& text) {
    std::ofstream out(std::filesystem::path(IniPath()), std::ios::binary | std::ios::trunc);
    out << text;
}

// Processes messages for about `ms` milliseconds the way the program's loop does: keys meet the
// forms' actions first. A WM_QUIT from a closed main window is dropped: the test goes on.
inline void Pump(DWORD ms = 0) {
    ui::Application& app = ui::Application::Instance();
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            if (!app.PreTranslate(msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        if (ms) Sleep(5);
    } while (GetTickCount() - start < ms);
}

// Presses the keys in order, lets the program handle them while they are held (a command may
// ask whether Shift is down), then releases them in reverse order.
inline void SendKeys(std::initializer_list<WORD> keys) {
    auto send = [](WORD key, DWORD flags) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = key;
        i.ki.dwFlags = flags;
        SendInput(1, &i, sizeof(INPUT));
    };
    for (WORD k : keys) send(k, 0);
    Pump(150);
    for (auto it = keys.end(); it != keys.begin();) send(*--it, KEYEVENTF_KEYUP);
    Pump(100);
}

// Holds keys down through the real input queue for one scope. The program asks the keys' state
// as the system has it (GetAsyncKeyState), which can follow the input a little late on a busy
// machine: each change waits until the system reports it, within generous bounds.
class HeldKeys {
  public:
    explicit HeldKeys(std::initializer_list<WORD> keys) : keys_(keys) { Send(0); }
    ~HeldKeys() { Send(KEYEVENTF_KEYUP); }

  private:
    void Send(DWORD flags) {
        for (WORD k : keys_) {
            INPUT i{};
            i.type = INPUT_KEYBOARD;
            i.ki.wVk = k;
            i.ki.dwFlags = flags;
            SendInput(1, &i, sizeof(INPUT));
        }
        const bool down = flags == 0;
        const DWORD start = GetTickCount();
        do {
            Pump(20);
        } while (GetTickCount() - start < 3000 && !Reported(down));
        Pump(50);
    }
    bool Reported(bool down) const {
        for (WORD k : keys_) {
            if (((GetAsyncKeyState(k) & 0x8000) != 0) != down) return false;
        }
        return true;
    }
    std::vector<WORD> keys_;
};

class AppFixture : public testing::Test {
  protected:
    void SetUp() override {
        ui::Application::Instance().SetTitle(app::kAppTitle);
        // As the program links it: the settings file's loops let messages in, its errors show.
        app::LinkStorage(ui::Application::Instance().OwnerWindow());
        DeleteFileW(IniPath().c_str());
    }
    void TearDown() override {
        Close();
        DeleteFileW(IniPath().c_str());
    }
    // `pump` false: no message is handled yet, so not even the capture timer's first tick.
    app::MainWindow& Open(bool pump = true) {
        window_ = std::make_unique<app::MainWindow>(tools_);
        window_->Initialize();
        window_->Show();
        // As the program's message loop makes it: closing the main form ends the program.
        ui::Application::Instance().SetMainForm(window_.get());
        if (pump) Pump();
        return *window_;
    }
    // Closes the windows as the program ends, which saves their settings.
    void Close() {
        if (!window_) return;
        if (window_->Hwnd()) window_->ActionOf(app::MainAction::Exit).Execute();
        Pump();
        ui::Application::Instance().SetMainForm(nullptr);
        window_.reset();
        tools_.FreeAll();
    }
    ui::Action& Action(app::MainAction id) { return window_->ActionOf(id); }
    bool Checked(app::MainAction id) { return Action(id).Checked(); }
    ui::StringGrid& grid() { return window_->Grid(); }
    // The text a grid cell shows (the header row's, or the row's record's).
    std::wstring ShownCell(int col, int row) { return window_->CellText(col, row); }
    // The marks of a grid row as one number: the record's indent times 65536, plus 1 for the
    // frontmost window, 2 outside the cursor, 4 invisible.
    int64_t MarksCode(int row) {
        const app::ViewRow view = window_->Changes().RowAt(row);
        return (int64_t{view.marks.indent} << 16) | (view.marks.frontmost ? 1 : 0) |
               (view.marks.outsideCursor ? 2 : 0) | (view.marks.invisible ? 4 : 0);
    }

    app::ToolWindows tools_;  // declared first: it outlives the main window, as in the program
    std::unique_ptr<app::MainWindow> window_;
};

}  // namespace app_testing
