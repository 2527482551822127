// The pointer: X buttons and motions become the platform's, in its own screen
// coordinates, and the platform's capture becomes an active pointer grab so
// that a capturing window hears of the pointer anywhere on the screen.
#include "platform/host/x11/x11_internal.h"

namespace platform::x11 {

namespace {

// X buttons 1 left, 2 middle, 3 right; the platform's 1 left, 2 right,
// 3 middle. Wheel and side buttons have no platform meaning.
int PlatformButton(unsigned xButton) {
    switch (xButton) {
    case Button1:
        return 1;
    case Button2:
        return 3;
    case Button3:
        return 2;
    default:
        return 0;
    }
}

int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

constexpr unsigned GrabEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

} // namespace

// Positions come relative to the window the event is for (the grab window
// while grabbed, wherever the pointer is), and go to the platform from that
// window's client origin as the platform knows it, divided by the scale.
void X11Host::HandlePointer(TopWindow& t, XEvent& e) {
    // A pointer event for another window while we think we hold the grab
    // means someone ended it.
    if (grabWindow_ && e.xany.window != grabWindow_ && e.xany.serial >= grabSerial_) GrabLost();
    // A grab refused at the time (another client held the pointer for a
    // moment) is tried again while the capture lasts.
    if (captureTop_ && !grabWindow_)
        if (TopWindow* c = Find(captureTop_)) GrabPointer(*c);
    POINT origin{0, 0};
    ClientToScreen(t.hwnd, &origin);
    if (e.type == MotionNotify) {
        // Only the latest of a run of motions matters.
        XEvent next;
        while (XEventsQueued(display_, QueuedAlready) > 0) {
            XPeekEvent(display_, &next);
            if (next.type != MotionNotify || next.xmotion.window != e.xmotion.window) break;
            XNextEvent(display_, &e);
        }
        NoteTime(e.xmotion.time);
        input::MouseMove(origin.x + FloorDiv(e.xmotion.x, scale_),
                         origin.y + FloorDiv(e.xmotion.y, scale_));
        return;
    }
    NoteTime(e.xbutton.time);
    int b = PlatformButton(e.xbutton.button);
    if (b)
        input::MouseButton(b, e.type == ButtonPress, origin.x + FloorDiv(e.xbutton.x, scale_),
                           origin.y + FloorDiv(e.xbutton.y, scale_));
}

void X11Host::CaptureChanged(HWND top) {
    captureTop_ = top;
    TopWindow* t = Find(top);
    if (grabWindow_ && (!t || t->xwin != grabWindow_)) {
        grabWindow_ = 0;
        XUngrabPointer(display_, CurrentTime);
        XFlush(display_);
    }
    if (t && !grabWindow_) GrabPointer(*t);
}

// Not owner events: every pointer event reports to the grab window, so the
// capturing window gets them all in its own coordinates. An unviewable window
// cannot be grabbed for; its MapNotify tries again.
void X11Host::GrabPointer(TopWindow& t) {
    if (!t.viewable) return;
    grabSerial_ = NextRequest(display_);
    int r = XGrabPointer(display_, t.xwin, False, GrabEvents, GrabModeAsync, GrabModeAsync, 0, 0,
                         CurrentTime);
    if (r == GrabSuccess) grabWindow_ = t.xwin;
}

// The server ended our grab (the window became unviewable, was iconified or
// hidden by the window manager): the platform's capture ends with it.
void X11Host::GrabLost() {
    TopWindow* t = Find(grabWindow_);
    grabWindow_ = 0;
    if (t && captureTop_ == t->hwnd) {
        captureTop_ = 0;
        input::CaptureLost(t->hwnd);
    }
}

} // namespace platform::x11
