// Focus, activation and mouse capture.
#include "platform/user/state.h"

namespace platform {

void ActivateInternal(HWND top, WORD how, bool fromHost) {
    State& s = S();
    if (top && !W(top)) return;
    if (top == s.active) {
        if (top) BringToFront(top);
        return;
    }
    HWND old = s.active;
    // A window hears of its deactivation once, also when a handler of it
    // starts another activation (a field that closes its window on leaving).
    HWND wasLeaving = s.leaving;
    if (old && W(old) && old != s.leaving) {
        s.leaving = old;
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELONG(top, IsIconic(old) ? 1 : 0));
    }
    // The focus leaves with the activation; a field being left reports it now.
    if (s.focus && (!old || s.focus == old || IsDescendant(old, s.focus))) {
        HWND f = s.focus;
        s.focus = 0;
        if (W(f)) SendMessage(f, WM_KILLFOCUS, 0, 0);
    }
    s.leaving = wasLeaving;
    // A handler of the steps above may have settled the activation itself.
    if (s.active != old) return;
    if (top && !W(top)) top = 0;
    s.active = top;
    if (!top) return;
    BringToFront(top);
    if (!fromHost && s.host) s.host->Activate(top);
    SendMessage(top, WM_ACTIVATE, how, MAKELONG(old, IsIconic(top) ? 1 : 0));
}

// Every change of the capture goes through here, so that the host grabs the
// pointer for as long as a window holds it, and lets go whenever it ends.
void SetCaptureTo(HWND h) {
    State& s = S();
    HWND before = s.capture ? TopLevelOf(s.capture) : 0;
    s.capture = h;
    HWND after = h ? TopLevelOf(h) : 0;
    if (after != before && s.host) s.host->CaptureChanged(after);
}

} // namespace platform

using namespace platform;

HWND SetFocus(HWND hwnd) {
    State& s = S();
    HWND old = s.focus;
    if (hwnd && !W(hwnd)) return old;
    if (hwnd == old) return old;
    if (hwnd) {
        HWND top = TopLevelOf(hwnd);
        if (top != s.active) {
            ActivateInternal(top, WA_ACTIVE, false);
            if (!W(hwnd)) return old;
            old = s.focus;
            if (hwnd == old) return old;
        }
    }
    // While the old window hears of its loss nobody has the focus; if its
    // handler (or its parent's) moves the focus itself, that choice stands.
    s.focus = 0;
    if (old && W(old)) SendMessage(old, WM_KILLFOCUS, hwnd, 0);
    if (s.focus != 0) return old;
    if (hwnd && W(hwnd)) {
        s.focus = hwnd;
        SendMessage(hwnd, WM_SETFOCUS, old, 0);
    }
    return old;
}

HWND GetFocus() {
    return IsStarted() ? S().focus : 0;
}

HWND SetActiveWindow(HWND hwnd) {
    HWND old = S().active;
    HWND top = TopLevelOf(hwnd);
    if (top) ActivateInternal(top, WA_ACTIVE, false);
    return old;
}

HWND GetActiveWindow() {
    return IsStarted() ? S().active : 0;
}

HWND SetCapture(HWND hwnd) {
    State& s = S();
    HWND old = s.capture;
    if (W(hwnd)) SetCaptureTo(hwnd);
    return old;
}

void ReleaseCapture() {
    if (IsStarted()) SetCaptureTo(0);
}

HWND GetCapture() {
    return IsStarted() ? S().capture : 0;
}
