// Dialog keyboard handling: Tab among the tab stops, Enter as the default
// command, Escape as cancel. Everything else for the dialog's windows is
// translated and dispatched here, as the message loop would.
#include "platform/user/state.h"

#include <vector>

namespace platform {
namespace {

bool Usable(HWND h) {
    Wnd* w = W(h);
    return w && w->Visible() && w->Enabled();
}

std::vector<HWND> TabStops(HWND dialog) {
    std::vector<HWND> stops;
    if (Wnd* d = W(dialog))
        for (HWND c : d->children)
            if (Usable(c) && (W(c)->style & WS_TABSTOP)) stops.push_back(c);
    return stops;
}

// The dialog's child that holds h, or 0.
HWND ChildOf(HWND dialog, HWND h) {
    Wnd* w = W(h);
    while (w && w->IsChild()) {
        if (w->parent == dialog) return w->handle;
        w = W(w->parent);
    }
    return 0;
}

HWND FindDefaultButton(HWND dialog) {
    Wnd* d = W(dialog);
    if (!d) return 0;
    for (HWND c : std::vector<HWND>(d->children)) {
        if (!Usable(c)) continue;
        if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return c;
    }
    return 0;
}

} // namespace
} // namespace platform

using namespace platform;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> stops = TabStops(dialog);
    if (stops.empty()) return 0;
    HWND from = ChildOf(dialog, control);
    Wnd* d = W(dialog);
    // Position among all children, so that a control without a tab stop still
    // has a place in the order.
    long pos = -1;
    for (size_t i = 0; i < d->children.size(); ++i)
        if (d->children[i] == from) pos = static_cast<long>(i);
    auto indexOf = [&](HWND h) {
        for (size_t i = 0; i < d->children.size(); ++i)
            if (d->children[i] == h) return static_cast<long>(i);
        return -1L;
    };
    if (pos < 0) return previous ? stops.back() : stops.front();
    if (!previous) {
        for (HWND s : stops)
            if (indexOf(s) > pos) return s;
        return stops.front();
    }
    for (auto it = stops.rbegin(); it != stops.rend(); ++it)
        if (indexOf(*it) < pos) return *it;
    return stops.back();
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!msg || !W(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsDescendant(dialog, msg->hwnd)) return FALSE;
    if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) {
        int key = msg->wParam;
        bool isKeyDown = msg->message == WM_KEYDOWN;
        LRESULT code = msg->hwnd != dialog ? SendMessage(msg->hwnd, WM_GETDLGCODE, 0, 0) : 0;
        bool wantsAll = (code & DLGC_WANTALLKEYS) != 0;
        if (isKeyDown && key == VK_TAB && !wantsAll && !(code & DLGC_WANTTAB)) {
            bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
            HWND next = GetNextDlgTabItem(dialog, GetFocus(), back);
            if (next) {
                SetFocus(next);
                if (IsWindow(next) && (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
                    SendMessage(next, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
            }
            return TRUE;
        }
        if (isKeyDown && key == VK_RETURN && !wantsAll) {
            HWND def = FindDefaultButton(dialog);
            if (def)
                SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(def)),
                            MAKELONG(def, BN_CLICKED));
            else
                SendMessage(dialog, WM_COMMAND, IDOK, 0);
            return TRUE;
        }
        if (isKeyDown && key == VK_ESCAPE && !wantsAll) {
            SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(dialog, IDCANCEL), 0));
            return TRUE;
        }
        // The characters of keys handled above never reach a control.
        if (!isKeyDown && !wantsAll && (key == 9 || key == 13 || key == 27)) return TRUE;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
