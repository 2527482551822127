// Shared pieces of the chrome tests: the program's resources, an application
// object for the windows to find, and a host window that records commands.
#pragma once

#include "framework/application.h"
#include "framework/window.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/resources.h"
#include "resources/program_resources.h"
#include "support/headless_test.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ChromeTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        RegisterProgramResources();
        app = std::make_unique<TApplication>("O.R.V.E.K.", platform::ProgramInstance(), 0, "",
                                             SW_SHOWNORMAL);
    }
    void TearDown() override {
        app.reset();
        platform::ResetResources();
        HeadlessTest::TearDown();
    }
    std::unique_ptr<TApplication> app;
};

// A plain top-level window that keeps every WM_COMMAND it receives and hands
// it to OnCommand when a test wants more.
class THostWindow : public TWindow {
  public:
    THostWindow() : TWindow(nullptr, "Host") {
        Attr.Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
        Attr.X = 20;
        Attr.Y = 30;
        Attr.W = 300;
        Attr.H = 220;
    }
    void WMCommand(TMessage& msg) override {
        Commands.emplace_back(msg.WParam, msg.LParam);
        if (OnCommand) OnCommand(msg);
    }
    std::vector<std::pair<WPARAM, LPARAM>> Commands;
    std::function<void(TMessage&)> OnCommand;
};

// A point of a window's client area on the screen.
inline POINT OnScreen(HWND hwnd, int x, int y) {
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(hwnd, &p);
    return p;
}
inline void PointerTo(HWND hwnd, int x, int y) {
    POINT p = OnScreen(hwnd, x, y);
    platform::headless::MouseMove(p.x, p.y);
}

// How many pixels of the window's client area, from its top-left corner,
// differ from the named picture.
inline int DiffersFromPicture(HWND hwnd, const char* name, int ox = 0, int oy = 0) {
    HBITMAP b = LoadBitmap(platform::ProgramInstance(), name);
    const platform::Surface* s = platform::BitmapSurface(b);
    if (!s) return -1;
    int differ = 0;
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x)
            if (platform::headless::ClientPixel(hwnd, ox + x, oy + y) !=
                platform::ColorFromPixel(s->At(x, y)))
                ++differ;
    DeleteObject(b);
    return differ;
}
