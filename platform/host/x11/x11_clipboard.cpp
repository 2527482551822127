// The desktop clipboard (the CLIPBOARD selection). We own it while our
// clipboard holds text and serve it to other programs; we read another
// program's text on demand, briefly, and never trust its size or encoding.
#include "platform/host/x11/x11_internal.h"
#include "platform/host/x11/x11_text.h"

#include <X11/Xatom.h>

#include <poll.h>

namespace platform::x11 {

namespace {

// What we take from another program, at most (after conversion too).
constexpr size_t ExternalTextCap = 64 * 1024;
// How long another program has to answer.
constexpr uint32_t ExternalTextWaitMs = 300;
// How long a clipboard manager may take to save our text when we exit.
constexpr uint32_t HandOverWaitMs = 2000;

struct SelectionWanted {
    ::Window requestor;
    Atom selection;
};

Bool IsOurSelectionNotify(Display*, XEvent* e, XPointer arg) {
    auto* w = reinterpret_cast<SelectionWanted*>(arg);
    return e->type == SelectionNotify && e->xselection.requestor == w->requestor &&
           e->xselection.selection == w->selection;
}

struct PropertyWanted {
    ::Window window;
    Atom atom;
};

Bool IsPropertyNotify(Display*, XEvent* e, XPointer arg) {
    auto* w = reinterpret_cast<PropertyWanted*>(arg);
    return e->type == PropertyNotify && e->xproperty.window == w->window &&
           e->xproperty.atom == w->atom;
}

} // namespace

bool X11Host::WaitForEvent(Bool (*match)(Display*, XEvent*, XPointer), XPointer arg,
                           uint32_t deadline, XEvent& out) {
    for (;;) {
        XFlush(display_);
        // Another program may ask us for something while we wait for it.
        XEvent e;
        while (XCheckTypedEvent(display_, SelectionRequest, &e)) HandleEvent(e);
        while (XCheckTypedEvent(display_, SelectionClear, &e)) HandleEvent(e);
        if (XCheckIfEvent(display_, &out, match, arg)) return true;
        uint32_t now = NowMs();
        if (static_cast<int32_t>(deadline - now) <= 0) return false;
        pollfd p{ConnectionNumber(display_), POLLIN, 0};
        poll(&p, 1, static_cast<int>(deadline - now));
        XEventsQueued(display_, QueuedAfterReading);
    }
}

// A server timestamp for taking the selection: the last event's, or one
// fetched by touching a property of our own window.
Time X11Host::ServerTime() {
    if (lastTime_ != CurrentTime) return lastTime_;
    XChangeProperty(display_, clipWindow_, atoms_.timeProbe, XA_STRING, 8, PropModeAppend, nullptr,
                    0);
    PropertyWanted wanted{clipWindow_, atoms_.timeProbe};
    XEvent e;
    if (WaitForEvent(IsPropertyNotify, reinterpret_cast<XPointer>(&wanted), NowMs() + 1000, e))
        lastTime_ = e.xproperty.time;
    return lastTime_;
}

void X11Host::ClipboardChanged(const std::string* text) {
    if (text) {
        clipText_ = *text;
        ownTime_ = ServerTime();
        XSetSelectionOwner(display_, atoms_.clipboard, clipWindow_, ownTime_);
        ownClipboard_ = XGetSelectionOwner(display_, atoms_.clipboard) == clipWindow_;
        return;
    }
    clipText_.clear();
    if (ownClipboard_) {
        XSetSelectionOwner(display_, atoms_.clipboard, 0, ServerTime());
        ownClipboard_ = false;
    }
}

// A selection dies with its owner: a heading copied just before closing
// would be gone. A clipboard manager, where one runs, takes it over first.
void X11Host::HandOverClipboard() {
    if (!ownClipboard_ || !XGetSelectionOwner(display_, atoms_.clipboardManager)) return;
    XConvertSelection(display_, atoms_.clipboardManager, atoms_.saveTargets, 0, clipWindow_,
                      ServerTime());
    SelectionWanted wanted{clipWindow_, atoms_.clipboardManager};
    XEvent e;
    WaitForEvent(IsOurSelectionNotify, reinterpret_cast<XPointer>(&wanted),
                 NowMs() + HandOverWaitMs, e);
}

bool X11Host::ReplyTarget(XSelectionRequestEvent& e, Atom property) {
    if (e.target == atoms_.targets) {
        Atom targets[] = {atoms_.targets, atoms_.timestamp, atoms_.utf8String, XA_STRING,
                          atoms_.text};
        XChangeProperty(display_, e.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(targets), 5);
        return true;
    }
    if (e.target == atoms_.timestamp) {
        long t = static_cast<long>(ownTime_);
        XChangeProperty(display_, e.requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&t), 1);
        return true;
    }
    std::string data;
    Atom type;
    if (e.target == atoms_.utf8String || e.target == atoms_.text) {
        data = Utf8FromCp1252(clipText_);
        type = atoms_.utf8String;
    } else if (e.target == XA_STRING) {
        data = Latin1FromCp1252(clipText_);
        type = XA_STRING;
    } else {
        return false;
    }
    // We do not send in pieces (INCR): a text too big for one request is refused.
    long maxRequest = XExtendedMaxRequestSize(display_);
    if (maxRequest == 0) maxRequest = XMaxRequestSize(display_);
    if (static_cast<long>(data.size()) > maxRequest * 4 - 1024) return false;
    XChangeProperty(display_, e.requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<int>(data.size()));
    return true;
}

void X11Host::HandleSelectionRequest(XSelectionRequestEvent& e) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = e.display;
    reply.xselection.requestor = e.requestor;
    reply.xselection.selection = e.selection;
    reply.xselection.target = e.target;
    reply.xselection.time = e.time;
    reply.xselection.property = 0;
    // Old clients name no property: the target stands in for it.
    Atom property = e.property ? e.property : e.target;
    bool current = e.time == CurrentTime || ownTime_ == CurrentTime || e.time >= ownTime_;
    if (e.owner == clipWindow_ && e.selection == atoms_.clipboard && ownClipboard_ && current &&
        ReplyTarget(e, property))
        reply.xselection.property = property;
    XSendEvent(display_, e.requestor, False, NoEventMask, &reply);
}

bool X11Host::AwaitSelection(Atom target, uint32_t deadline, std::string& bytes, Atom& type) {
    // An answer that came too late for an earlier request must not pass for this one.
    SelectionWanted wanted{clipWindow_, atoms_.clipboard};
    XEvent stale;
    while (
        XCheckIfEvent(display_, &stale, IsOurSelectionNotify, reinterpret_cast<XPointer>(&wanted)))
        ;
    XDeleteProperty(display_, clipWindow_, atoms_.selection);
    XConvertSelection(display_, atoms_.clipboard, target, atoms_.selection, clipWindow_, lastTime_);
    XEvent e;
    for (;;) {
        if (!WaitForEvent(IsOurSelectionNotify, reinterpret_cast<XPointer>(&wanted), deadline, e))
            return false;
        if (e.xselection.target == target) break;
    }
    if (e.xselection.property == 0) return false;

    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, clipWindow_, atoms_.selection, 0,
                           static_cast<long>(ExternalTextCap / 4 + 1), False, AnyPropertyType,
                           &type, &format, &count, &after, &data) != Success)
        return false;
    XDeleteProperty(display_, clipWindow_, atoms_.selection);
    bool ok = data && format == 8 && type != atoms_.incr;
    if (ok) bytes.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return ok;
}

bool X11Host::ExternalText(std::string& out) {
    if (ownClipboard_) return false;
    ::Window owner = XGetSelectionOwner(display_, atoms_.clipboard);
    if (!owner || owner == clipWindow_) return false;
    uint32_t deadline = NowMs() + ExternalTextWaitMs;
    std::string bytes;
    Atom type = 0;
    // UTF-8 first; a client that only speaks Latin-1 refuses it and gets asked again.
    if (!AwaitSelection(atoms_.utf8String, deadline, bytes, type) &&
        !AwaitSelection(XA_STRING, deadline, bytes, type))
        return false;
    out = type == XA_STRING ? Cp1252FromLatin1(bytes, ExternalTextCap)
                            : Cp1252FromUtf8(bytes, ExternalTextCap);
    return true;
}

} // namespace platform::x11
