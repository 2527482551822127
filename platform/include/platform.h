// The platform's own services beside the classic API: start-up and shutdown
// with a chosen host, object accounting for tests, and the hooks that hosts
// use to feed input in.
#pragma once

#include "win16.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Host;

// Starts the platform on a host. Every window, class, object, timer and
// clipboard entry belongs to this run and goes with Shutdown.
void Startup(std::unique_ptr<Host> host);
void Shutdown();
bool IsStarted();
Host& CurrentHost();

// The instance handle the program is started with; resources are looked up
// under it (instance 0 holds the system's own icons and cursors).
HINSTANCE ProgramInstance();

// Non-client metrics: how far the client area sits inside the outer window.
// A top-level window with a caption has a 1-pixel border and an 18-pixel
// caption bar; a child with WS_BORDER has a 1-pixel border.
struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
};
Insets FrameInsets(DWORD style);
constexpr int CaptionHeight = 18;

// Live objects, counted so that a test can prove drawing code leaves nothing
// behind. Stock objects are made at start-up and stay.
struct LiveObjects {
    int pens = 0;
    int brushes = 0;
    int bitmaps = 0;
    int dcs = 0;
    int fonts = 0;
    int icons = 0;
    int globals = 0;
    int windows = 0;
    bool operator==(const LiveObjects&) const = default;
};
LiveObjects CountLiveObjects();

// An icon's pixels as 0xAARRGGBB, row by row, transparent ones with alpha 0;
// false for anything but an icon. WindowIconPixels gives a window's class
// icon, for a desktop that shows it beside the window.
bool IconPixels(HICON icon, int& width, int& height, std::vector<uint32_t>& argb);
bool WindowIconPixels(HWND hwnd, int& width, int& height, std::vector<uint32_t>& argb);

// Test hook: the next count calls of GlobalAlloc fail, as when memory runs
// out. A new run starts with none.
void FailGlobalAllocs(int count);

// The last message box asked for, whether shown or answered by the host.
struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT type = 0;
    int count = 0;
};
const MessageBoxRecord& LastMessageBox();

namespace input {
// What a host reports; the core turns it into queued messages. Coordinates are
// screen pixels. ch is the Windows-1252 character the key types, 0 for none.
void MouseMove(int screenX, int screenY);
void MouseButton(int button, bool down, int screenX, int screenY); // 1 left, 2 right, 3 middle
void Key(int vk, bool down, uint8_t ch = 0);
// The desktop gave our top-level window the activation, or took it away to
// another program (top 0).
void Activation(HWND top);
void CloseRequest(HWND top);
void HostMoved(HWND top, int outerX, int outerY);
void HostMinimized(HWND top, bool minimized);
void HostExposed(HWND top);
// The same, while the core is inside a call that waits on the desktop (the
// clipboard): the window is shown again at once from the pixels it has,
// without a message to anyone.
void HostExposedNow(HWND top);
// The desktop took the pointer away from a capture held by a window of top.
void CaptureLost(HWND top);
} // namespace input

} // namespace platform
