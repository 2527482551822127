// Reading another program's clipboard text. It is asked for once, only when
// the program wants it, and waited for a bounded time while our windows keep
// their pictures. Whatever arrives is untrusted: its size is capped (a big
// incremental transfer is still read to its end, so the sender finishes, but
// the excess is dropped) and its encoding is checked on conversion.
#include "platform/host/x11/x11_event_match.h"
#include "platform/host/x11/x11_internal.h"
#include "platform/host/x11/x11_text.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <poll.h>

namespace platform::x11 {

namespace {

// What we keep of another program's text, at most (after conversion too).
constexpr size_t ExternalTextCap = 4u << 20;
// How long the owner has to answer, and to send each further piece of an
// incremental transfer; and how long a whole transfer may take.
constexpr uint32_t AnswerWaitMs = 300;
constexpr uint32_t IncrTotalMs = 2000;

// Incremental sends of ours: the requestors' property notices.
struct IncrLookup {
    const std::vector<::Window>* requestors;
};

Bool IsIncrNotice(Display*, XEvent* e, XPointer arg) {
    auto* l = reinterpret_cast<IncrLookup*>(arg);
    return e->type == PropertyNotify && std::find(l->requestors->begin(), l->requestors->end(),
                                                  e->xproperty.window) != l->requestors->end();
}

struct TopLookup {
    const std::vector<::Window>* windows;
};

Bool IsTopExpose(Display*, XEvent* e, XPointer arg) {
    auto* l = reinterpret_cast<TopLookup*>(arg);
    return e->type == Expose && std::find(l->windows->begin(), l->windows->end(),
                                          e->xexpose.window) != l->windows->end();
}

// Drops a partial UTF-8 character at the end of a text cut short.
void TrimPartialUtf8(std::string& bytes) {
    size_t i = bytes.size(), back = 0;
    while (i > 0 && back < 4 && (static_cast<uint8_t>(bytes[i - 1]) & 0xC0) == 0x80) --i, ++back;
    if (i == 0) return;
    auto lead = static_cast<uint8_t>(bytes[i - 1]);
    size_t need = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (need > back) bytes.resize(i - 1);
}

} // namespace

void X11Host::ServeWhileWaiting(bool repaint) {
    XEvent e;
    while (XCheckTypedEvent(display_, SelectionRequest, &e))
        HandleSelectionRequest(e.xselectionrequest);
    while (XCheckTypedEvent(display_, SelectionClear, &e)) HandleSelectionClear(e.xselectionclear);
    if (!incrSends_.empty()) {
        std::vector<::Window> requestors;
        for (const auto& s : incrSends_) requestors.push_back(s.requestor);
        IncrLookup lookup{&requestors};
        while (XCheckIfEvent(display_, &e, IsIncrNotice, reinterpret_cast<XPointer>(&lookup)))
            ServeIncr(e.xproperty);
    }
    if (!repaint) return;
    // Handled as the loop would (the core repaints properly afterwards), and
    // shown at once from the pixels the window already has.
    std::vector<::Window> windows, exposed;
    for (const auto& t : tops_) windows.push_back(t->xwin);
    TopLookup lookup{&windows};
    while (XCheckIfEvent(display_, &e, IsTopExpose, reinterpret_cast<XPointer>(&lookup))) {
        if (std::find(exposed.begin(), exposed.end(), e.xexpose.window) == exposed.end())
            exposed.push_back(e.xexpose.window);
        HandleEvent(e);
    }
    for (::Window w : exposed)
        if (TopWindow* t = Find(w)) input::HostExposedNow(t->hwnd);
}

bool X11Host::WaitForEvent(Bool (*match)(Display*, XEvent*, XPointer), XPointer arg,
                           uint32_t deadline, XEvent& out, bool repaint) {
    for (;;) {
        XFlush(display_);
        // Others may ask us for something, and our windows may need their
        // pictures back, while we wait.
        ServeWhileWaiting(repaint);
        if (XCheckIfEvent(display_, &out, match, arg)) return true;
        uint32_t now = NowMs();
        if (static_cast<int32_t>(deadline - now) <= 0) return false;
        XFlush(display_);
        pollfd p{ConnectionNumber(display_), POLLIN, 0};
        poll(&p, 1, static_cast<int>(deadline - now));
        XEventsQueued(display_, QueuedAfterReading);
    }
}

// Asks the owner for the text as target. refused: it answered that it has none.
bool X11Host::AwaitSelection(Atom target, uint32_t deadline, std::string& bytes, Atom& type,
                             bool& refused) {
    refused = false;
    // An answer or a piece that came too late for an earlier request must
    // not pass for this one.
    SelectionWanted wanted{clipWindow_, atoms_.clipboard};
    PropertyWanted ours{clipWindow_, atoms_.selection};
    XEvent stale;
    while (
        XCheckIfEvent(display_, &stale, IsSelectionNotifyFor, reinterpret_cast<XPointer>(&wanted)))
        ;
    XDeleteProperty(display_, clipWindow_, atoms_.selection);
    XConvertSelection(display_, atoms_.clipboard, target, atoms_.selection, clipWindow_, lastTime_);
    XEvent e;
    for (;;) {
        if (!WaitForEvent(IsSelectionNotifyFor, reinterpret_cast<XPointer>(&wanted), deadline, e))
            return false;
        if (e.xselection.target == target) break;
    }
    if (e.xselection.property == 0) {
        refused = true;
        return false;
    }

    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, clipWindow_, atoms_.selection, 0,
                           static_cast<long>(ExternalTextCap / 4 + 1), False, AnyPropertyType,
                           &type, &format, &count, &after, &data) != Success)
        return false;
    bool incr = type == atoms_.incr;
    bool ok = !incr && data && format == 8;
    if (ok) bytes.assign(reinterpret_cast<char*>(data), std::min<size_t>(count, ExternalTextCap));
    if (data) XFree(data);
    if (incr) {
        // Notices of the announcement itself are not pieces: gone before the
        // delete below starts the transfer.
        while (XCheckIfEvent(display_, &stale, IsPropertyNotify, reinterpret_cast<XPointer>(&ours)))
            ;
        XDeleteProperty(display_, clipWindow_, atoms_.selection);
        return ReceiveIncr(bytes, type);
    }
    XDeleteProperty(display_, clipWindow_, atoms_.selection);
    return ok;
}

// Reads the pieces of an incremental transfer until its empty last one,
// keeping at most the cap. Each piece read is deleted, which asks for the
// next, so the sender always gets to its end even when we keep nothing.
bool X11Host::ReceiveIncr(std::string& bytes, Atom& type) {
    bytes.clear();
    type = 0;
    PropertyWanted piece{clipWindow_, atoms_.selection};
    uint32_t end = NowMs() + IncrTotalMs;
    for (;;) {
        uint32_t now = NowMs();
        uint32_t deadline =
            static_cast<int32_t>(end - (now + AnswerWaitMs)) < 0 ? end : now + AnswerWaitMs;
        XEvent e;
        if (!WaitForEvent(IsNewValue, reinterpret_cast<XPointer>(&piece), deadline, e))
            return false; // abandoned by the sender, or too slow: nothing half-read is kept
        size_t room = ExternalTextCap - bytes.size();
        Atom pieceType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, clipWindow_, atoms_.selection, 0,
                               static_cast<long>((room + 3) / 4), False, AnyPropertyType,
                               &pieceType, &format, &count, &after, &data) != Success)
            return false;
        if (data && format == 8)
            bytes.append(reinterpret_cast<char*>(data), std::min<size_t>(count, room));
        if (data) XFree(data);
        // A notice for a property already gone is not a piece.
        if (pieceType == 0) continue;
        XDeleteProperty(display_, clipWindow_, atoms_.selection);
        if (!type) type = pieceType;
        if (count == 0 && after == 0) break;
    }
    return true;
}

bool X11Host::ExternalText(std::string& out) {
    if (ClipboardOwner() != ClipboardHolder::OtherProgram) return false;
    uint32_t deadline = NowMs() + AnswerWaitMs;
    std::string bytes;
    Atom type = 0;
    bool refused = false;
    // UTF-8 first; a client that only speaks Latin-1 refuses it and gets
    // asked again. One that does not answer is not asked twice.
    if (!AwaitSelection(atoms_.utf8String, deadline, bytes, type, refused)) {
        if (!refused || !AwaitSelection(XA_STRING, NowMs() + AnswerWaitMs, bytes, type, refused))
            return false;
    }
    if (bytes.size() >= ExternalTextCap && type != XA_STRING) TrimPartialUtf8(bytes);
    out = type == XA_STRING ? Cp1252FromLatin1(bytes, ExternalTextCap)
                            : Cp1252FromUtf8(bytes, ExternalTextCap);
    return true;
}

} // namespace platform::x11
