#pragma once
// The main window of the program.
#include "ui/window.h"

namespace app {

inline constexpr const wchar_t* kAppTitle = L"ウィンドウ情報";

class MainWindow final : public ui::Window {
public:
    void CreateAndShow(int showCommand);

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnPaint();
    LRESULT OnDestroy();
};

}  // namespace app
