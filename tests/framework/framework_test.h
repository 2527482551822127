// Shared pieces of the framework tests: an application whose main window a
// test supplies, and a journal of what objects did, in order.
#pragma once

#include "framework/application.h"
#include "framework/window.h"
#include "support/headless_test.h"

#include <functional>
#include <string>
#include <vector>

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

class TTestApp : public TApplication {
  public:
    explicit TTestApp(std::function<TWindowsObject*()> makeMain)
        : TApplication("Test App", platform::ProgramInstance(), 0, "ignored", SW_SHOWNORMAL),
          MakeMain(std::move(makeMain)) {}

    void InitMainWindow() override { MainWindow = MakeMain(); }
    void IdleAction() override { ++Idles; }

    std::function<TWindowsObject*()> MakeMain;
    int Idles = 0;
};

class FrameworkTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Journal().clear();
    }
};

// A screen point inside a window's client area.
inline POINT ScreenPoint(HWND hwnd, int x, int y) {
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(hwnd, &p);
    return p;
}

inline void ClickAt(HWND hwnd, int x = 3, int y = 3) {
    POINT p = ScreenPoint(hwnd, x, y);
    platform::headless::Click(p.x, p.y);
}
