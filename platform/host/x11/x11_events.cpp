// X events in, platform input out. Keys become the platform's numbers through
// the tables of x11_keys; the pointer is x11_pointer's.
#include "platform/host/x11/x11_internal.h"
#include "platform/host/x11/x11_keys.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <algorithm>

namespace platform::x11 {

namespace {

// A key the table does not know but that types a character still needs a
// virtual key for the core to accept it.
constexpr int VkOtherCharacter = 0xDF;

bool IsKeypad(KeySym sym) {
    return sym >= XK_KP_Space && sym <= XK_KP_Equal;
}

} // namespace

void X11Host::NoteTime(Time t) {
    if (t != CurrentTime) lastTime_ = t;
}

void X11Host::HandleEvent(XEvent& e) {
    switch (e.type) {
    case SelectionRequest:
        HandleSelectionRequest(e.xselectionrequest);
        return;
    case SelectionClear:
        if (e.xselectionclear.window == clipWindow_ &&
            e.xselectionclear.selection == atoms_.clipboard)
            ownClipboard_ = false;
        return;
    case MappingNotify:
        if (e.xmapping.request != MappingPointer) XRefreshKeyboardMapping(&e.xmapping);
        return;
    default:
        break;
    }

    TopWindow* t = Find(e.xany.window);
    if (!t) return;
    switch (e.type) {
    case Expose:
        // One repaint for the whole burst of exposed pieces.
        if (e.xexpose.count == 0) input::HostExposed(t->hwnd);
        break;
    case MapNotify:
        t->viewable = true;
        if (pendingFocus_ == t->hwnd) {
            pendingFocus_ = 0;
            SetFocusTo(*t);
        }
        if (captureTop_ == t->hwnd && !grabWindow_) GrabPointer(*t);
        break;
    case UnmapNotify:
        t->viewable = false;
        if (grabWindow_ == t->xwin) GrabLost();
        break;
    case ConfigureNotify:
        HandleConfigure(*t);
        break;
    case PropertyNotify:
        NoteTime(e.xproperty.time);
        if (e.xproperty.atom == atoms_.wmState) HandleWmState(*t);
        break;
    case ClientMessage:
        HandleClientMessage(*t, e.xclient);
        break;
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
        HandlePointer(*t, e);
        break;
    case EnterNotify:
    case LeaveNotify:
        // The crossing that follows a grab's end, when we did not end it.
        if (e.xcrossing.mode == NotifyUngrab && grabWindow_ && e.xany.serial >= grabSerial_)
            GrabLost();
        break;
    case KeyPress:
    case KeyRelease:
        HandleKey(e.xkey);
        break;
    case FocusIn:
    case FocusOut:
        HandleFocus(e.xfocus);
        break;
    default:
        break;
    }
}

void X11Host::HandleKey(XKeyEvent& e) {
    NoteTime(e.time);
    bool down = e.type == KeyPress;
    char buf[32];
    KeySym sym = NoSymbol;
    // The keysym as typed (Shift, Caps Lock and Num Lock applied) gives the
    // character; the key's unshifted keysym gives the virtual key, as on the
    // platform, where Shift+1 is still the key '1'.
    XLookupString(&e, buf, sizeof buf, &sym, nullptr);
    KeySym base = XLookupKeysym(&e, 0);
    int vk = IsKeypad(sym) ? VkFromKeysym(sym) : VkFromKeysym(base);
    if (!vk) vk = VkFromKeysym(sym);
    if (!vk) vk = VkFromKeysym(XLookupKeysym(&e, 1));
    uint8_t ch = down ? CharFromKeysym(sym) : 0;
    if (!vk && ch) vk = VkOtherCharacter;
    if (!vk) return;

    auto held = std::find(heldKeys_.begin(), heldKeys_.end(), vk);
    if (down && held == heldKeys_.end()) heldKeys_.push_back(vk);
    if (!down && held != heldKeys_.end()) heldKeys_.erase(held);
    input::Key(vk, down, ch);
}

// Keys held when the focus leaves us are released, or the platform would
// think Ctrl still down when it comes back.
void X11Host::ReleaseHeldKeys() {
    std::vector<int> held;
    held.swap(heldKeys_);
    for (int vk : held) input::Key(vk, false, 0);
}

void X11Host::HandleFocus(XFocusChangeEvent& e) {
    // Grabs (a window manager's key binding) do not move the focus for good;
    // pointer-root focus follows the mouse and is not an activation.
    if (e.mode == NotifyGrab || e.mode == NotifyUngrab) return;
    if (e.detail == NotifyPointer || e.detail == NotifyPointerRoot ||
        e.detail == NotifyDetailNone || e.detail == NotifyVirtual ||
        e.detail == NotifyNonlinearVirtual)
        return;
    TopWindow* t = Find(e.window);
    if (!t) return;
    if (e.type == FocusIn) {
        focusedTop_ = t->hwnd;
        if (GetActiveWindow() != t->hwnd) input::Activation(t->hwnd);
        return;
    }
    if (focusedTop_ == t->hwnd) focusedTop_ = 0;
    // Moving between our own windows is not a loss of activation: the
    // FocusIn of the other window will follow.
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    if (Find(focus)) return;
    ReleaseHeldKeys();
    if (GetActiveWindow()) input::Activation(0);
}

void X11Host::HandleConfigure(TopWindow& t) {
    // Under a reparenting window manager the event's position is relative to
    // the frame: ask where the client area is on the root instead.
    int rx = 0, ry = 0;
    ::Window child = 0;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display_, t.xwin, &a)) return;
    if (!XTranslateCoordinates(display_, t.xwin, root_, 0, 0, &rx, &ry, &child)) return;
    t.width = std::max(1, a.width);
    t.height = std::max(1, a.height);
    if (rx == t.x && ry == t.y) return;
    t.x = rx;
    t.y = ry;
    if (IsIconic(t.hwnd)) return;
    Insets in = FrameInsets(static_cast<DWORD>(GetWindowLong(t.hwnd, GWL_STYLE)));
    RECT r;
    GetWindowRect(t.hwnd, &r);
    int ox = rx - in.left, oy = ry - in.top;
    if (ox != r.left || oy != r.top) input::HostMoved(t.hwnd, ox, oy);
}

void X11Host::HandleWmState(TopWindow& t) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, t.xwin, atoms_.wmState, 0, 2, False, atoms_.wmState, &type,
                           &format, &count, &after, &data) != Success)
        return;
    long state = (data && format == 32 && count >= 1) ? reinterpret_cast<long*>(data)[0] : -1;
    if (data) XFree(data);
    if (state != IconicState && state != NormalState) return;
    bool iconic = state == IconicState;
    t.iconic = iconic;
    if (iconic != (IsIconic(t.hwnd) != FALSE)) input::HostMinimized(t.hwnd, iconic);
}

void X11Host::HandleClientMessage(TopWindow& t, XClientMessageEvent& e) {
    if (e.message_type != atoms_.wmProtocols || e.format != 32) return;
    Atom protocol = static_cast<Atom>(e.data.l[0]);
    if (protocol == atoms_.wmDeleteWindow) {
        NoteTime(static_cast<Time>(e.data.l[1]));
        input::CloseRequest(t.hwnd);
    } else if (protocol == atoms_.netWmPing) {
        // Still alive: hand the ping back to the root.
        XEvent reply{};
        reply.xclient = e;
        reply.xclient.window = root_;
        XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &reply);
    }
}

} // namespace platform::x11
