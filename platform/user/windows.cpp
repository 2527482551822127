// Window objects: creation and destruction, the window tree, geometry,
// visibility and the minimised state, texts and window words.
#include "platform/user/state.h"

#include "platform/kernel/handles.h"

#include <algorithm>
#include <cstring>

namespace platform {

std::shared_ptr<WndClass> FindClass(const char* name, HINSTANCE instance);

namespace {

constexpr int DefaultX = 24, DefaultY = 24, DefaultW = 320, DefaultH = 240;
constexpr int IconSize = 36;

RECT MakeRect(int x, int y, int w, int h) {
    RECT r;
    SetRect(&r, x, y, x + w, y + h);
    return r;
}

// WM_MOVE carries the client area's origin: in the parent's client area for a
// child, on the screen for a top-level window.
void SendMove(Wnd& w) {
    POINT p = ClientOriginOnScreen(w);
    if (w.IsChild())
        if (Wnd* parent = W(w.parent)) {
            POINT po = ClientOriginOnScreen(*parent);
            p.x = static_cast<int16_t>(p.x - po.x);
            p.y = static_cast<int16_t>(p.y - po.y);
        }
    SendMessage(w.handle, WM_MOVE, 0, MAKELONG(p.x, p.y));
}

void SendSizeAndMove(Wnd& w) {
    HWND h = w.handle;
    RECT c = ClientRectOf(w);
    WORD kind = w.Minimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
    SendMessage(h, WM_SIZE, kind, MAKELONG(c.right, c.bottom));
    if (!W(h)) return;
    SendMove(w);
}

void ResizeSurface(Wnd& w) {
    if (w.IsChild() || !w.surface || w.Minimized()) return;
    RECT c = ClientRectOf(w);
    if (c.right != w.surface->width || c.bottom != w.surface->height)
        w.surface->Resize(c.right, c.bottom, PixelFromColor(GetSysColor(COLOR_WINDOW)));
}

// Invalidates what a window covered in its parent, so that it is repainted
// once the window has moved, shrunk or gone.
void ExposeUnder(Wnd& w) {
    if (!w.IsChild()) return;
    Wnd* p = W(w.parent);
    if (!p) return;
    InvalidateWindow(*p, &w.rect, true);
}

// Whether h is owned, directly or through its owner, by owner.
bool OwnedBy(HWND h, HWND owner) {
    for (Wnd* w = W(h); w && w->owner; w = W(w->owner))
        if (w->owner == owner) return true;
    return false;
}

void ActivateNext(HWND leaving) {
    State& s = S();
    Wnd* w = W(leaving);
    HWND next = 0;
    if (w && w->owner && W(w->owner) && W(w->owner)->Visible() && !W(w->owner)->destroying)
        next = w->owner;
    if (!next) {
        for (HWND t : s.topOrder) {
            Wnd* c = W(t);
            if (t != leaving && c && c->Visible() && !c->Minimized() && !c->destroying &&
                c->Enabled() && !OwnedBy(t, leaving)) {
                next = t;
                break;
            }
        }
    }
    ActivateInternal(next, WA_ACTIVE, false);
}

void SetVisible(Wnd& w, bool visible) {
    if (w.Visible() == visible) return;
    HWND h = w.handle;
    SendMessage(h, WM_SHOWWINDOW, visible, 0);
    if (!W(h)) return;
    if (visible) {
        w.style |= WS_VISIBLE;
        InvalidateFrame(w);
        InvalidateWindow(w, nullptr, true);
    } else {
        w.style &= ~WS_VISIBLE;
        ExposeUnder(w);
        State& s = S();
        if (s.focus && (s.focus == h || IsDescendant(h, s.focus))) SetFocus(0);
        if (s.capture && (s.capture == h || IsDescendant(h, s.capture))) SetCaptureTo(0);
        if (!w.IsChild() && s.active == h) ActivateNext(h);
    }
    NotifyHost(h);
}

void ShowOwned(HWND owner, bool show) {
    for (HWND t : std::vector<HWND>(S().topOrder)) {
        Wnd* o = W(t);
        if (!o || o->owner != owner) continue;
        if (!show && o->Visible()) {
            o->hiddenWithOwner = true;
            SetVisible(*o, false);
        } else if (show && o->hiddenWithOwner) {
            o->hiddenWithOwner = false;
            SetVisible(*o, true);
        }
    }
}

void Minimize(Wnd& w, bool notifyHost) {
    if (w.IsChild() || w.Minimized()) return;
    HWND h = w.handle;
    w.restoreRect = w.rect;
    w.style |= WS_MINIMIZE | WS_VISIBLE;
    // Like a desktop icon: a small square at the bottom of the screen.
    int sh = S().host->ScreenHeight();
    w.rect = MakeRect(w.restoreRect.left, sh - IconSize - 4, IconSize, IconSize);
    ShowOwned(h, false);
    if (S().active == h) ActivateInternal(0, WA_INACTIVE, false);
    if (!W(h)) return;
    SendSizeAndMove(w);
    if (notifyHost) NotifyHost(h);
}

void Restore(Wnd& w, bool activate, bool notifyHost) {
    if (!w.Minimized()) return;
    HWND h = w.handle;
    w.style &= ~WS_MINIMIZE;
    w.rect = w.restoreRect;
    ResizeSurface(w);
    SendSizeAndMove(w);
    if (!W(h)) return;
    InvalidateWindow(w, nullptr, true);
    ShowOwned(h, true);
    if (notifyHost) NotifyHost(h);
    if (!activate) return;
    if (S().active == h)
        // It was activated while minimised and could give no focus then.
        SendMessage(h, WM_ACTIVATE, WA_ACTIVE, MAKELONG(0, 0));
    else
        ActivateInternal(h, WA_ACTIVE, false);
}

void DestroyTree(HWND h);

} // namespace

// ---------------------------------------------------------------- geometry helpers

HWND TopLevelOf(HWND h) {
    Wnd* w = W(h);
    while (w && w->IsChild()) w = W(w->parent);
    return w ? w->handle : 0;
}

bool IsDescendant(HWND ancestor, HWND h) {
    Wnd* w = W(h);
    while (w && w->IsChild()) {
        if (w->parent == ancestor) return true;
        w = W(w->parent);
    }
    return false;
}

RECT ClientRectOf(const Wnd& w) {
    Insets in = FrameInsets(w.style);
    RECT r;
    SetRect(&r, 0, 0, std::max(0, w.rect.right - w.rect.left - in.left - in.right),
            std::max(0, w.rect.bottom - w.rect.top - in.top - in.bottom));
    return r;
}

POINT ClientOriginOnScreen(const Wnd& w) {
    Insets in = FrameInsets(w.style);
    int x = w.rect.left + in.left, y = w.rect.top + in.top;
    if (w.IsChild())
        if (Wnd* p = W(w.parent)) {
            POINT o = ClientOriginOnScreen(*p);
            x += o.x;
            y += o.y;
        }
    return POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

// The surface is the top-level window's client area.
POINT ClientOriginOnSurface(const Wnd& w) {
    POINT o = ClientOriginOnScreen(w);
    if (Wnd* top = W(TopLevelOf(w.handle))) {
        POINT t = ClientOriginOnScreen(*top);
        o.x = static_cast<int16_t>(o.x - t.x);
        o.y = static_cast<int16_t>(o.y - t.y);
    }
    return o;
}

bool VisibleOnScreen(const Wnd& w) {
    const Wnd* c = &w;
    while (c) {
        if (!c->Visible()) return false;
        if (!c->IsChild()) return !c->Minimized();
        c = W(c->parent);
    }
    return false;
}

RECT VisibleClipOnSurface(const Wnd& w, bool includeFrame) {
    POINT o = ClientOriginOnSurface(w);
    RECT clip = ClientRectOf(w);
    OffsetRect(&clip, o.x, o.y);
    if (includeFrame && w.IsChild()) {
        Insets in = FrameInsets(w.style);
        SetRect(&clip, clip.left - in.left, clip.top - in.top, clip.right + in.right,
                clip.bottom + in.bottom);
    }
    const Wnd* c = &w;
    while (c->IsChild()) {
        Wnd* p = W(c->parent);
        if (!p) break;
        POINT po = ClientOriginOnSurface(*p);
        RECT pc = ClientRectOf(*p);
        OffsetRect(&pc, po.x, po.y);
        IntersectRect(&clip, &clip, &pc);
        c = p;
    }
    return clip;
}

void NotifyHost(HWND h) {
    Wnd* w = W(h);
    if (w && !w->IsChild() && S().host) S().host->TopLevelChanged(h);
}

void BringToFront(HWND top) {
    State& s = S();
    auto& v = s.topOrder;
    auto it = std::find(v.begin(), v.end(), top);
    if (it == v.end()) return;
    v.erase(it);
    v.insert(v.begin(), top);
    // Owned windows stay in front of their owner.
    std::vector<HWND> owned;
    for (HWND t : v)
        if (Wnd* o = W(t); o && o->owner == top) owned.push_back(t);
    for (auto r = owned.rbegin(); r != owned.rend(); ++r) BringToFront(*r);
}

namespace {

void DestroyTree(HWND h) {
    State& s = S();
    Wnd* w = W(h);
    if (!w) return;
    w->destroying = true;

    // Owned windows and children go first, each wholly.
    for (HWND t : std::vector<HWND>(s.topOrder))
        if (Wnd* o = W(t); o && o->owner == h) DestroyWindow(t);
    for (HWND c : std::vector<HWND>(w->children)) DestroyWindow(c);
    if (!W(h)) return;

    SendMessage(h, WM_DESTROY, 0, 0);
    if (!W(h)) return;
    SendMessage(h, WM_NCDESTROY, 0, 0);
    w = W(h);
    if (!w) return;

    if (s.focus == h) s.focus = 0;
    if (s.capture == h) SetCaptureTo(0);
    if (s.active == h) s.active = 0;
    if (s.lastClickWnd == h) s.lastClickWnd = 0;
    ClipboardWindowDestroyed(h);
    WindowDCsDestroyed(h);
    std::erase_if(s.timers, [h](const Timer& t) { return t.hwnd == h; });
    if (w->IsChild()) {
        if (Wnd* p = W(w->parent)) std::erase(p->children, h);
    } else {
        std::erase(s.topOrder, h);
        if (s.host) s.host->TopLevelDestroyed(h);
    }
    FreeHandle(h);
    s.windows.erase(h);
}

} // namespace

} // namespace platform

using namespace platform;

// ---------------------------------------------------------------- creation and destruction

HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
    State& s = S();
    auto cls = FindClass(className, instance);
    if (!cls) return 0;
    bool child = (style & WS_CHILD) != 0;
    Wnd* p = W(parent);
    if (child && !p) return 0;

    auto owned = std::make_unique<Wnd>();
    Wnd& w = *owned;
    w.cls = cls;
    w.proc = cls->proc;
    w.style = style & ~(WS_VISIBLE | WS_MINIMIZE);
    w.text = (title && !IS_INTRESOURCE(title)) ? title : "";
    if (child) {
        w.parent = parent;
        w.id = menuOrId;
    } else {
        w.owner = TopLevelOf(parent);
        if (x == CW_USEDEFAULT) x = DefaultX, y = DefaultY;
        if (width == CW_USEDEFAULT) width = DefaultW, height = DefaultH;
    }
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
    w.rect = MakeRect(x, y, std::max(0, width), std::max(0, height));
    w.restoreRect = w.rect;
    w.handle = AllocHandle(Kind::Window, &w);
    if (!w.handle) return 0;
    HWND h = w.handle;
    s.windows.emplace(h, std::move(owned));
    if (child) {
        p->children.push_back(h);
    } else {
        s.topOrder.insert(s.topOrder.begin(), h);
        w.surface = std::make_unique<Surface>();
        RECT c = ClientRectOf(w);
        w.surface->Resize(c.right, c.bottom, PixelFromColor(GetSysColor(COLOR_WINDOW)));
    }

    if (!SendMessage(h, WM_NCCREATE, 0, 0) || SendMessage(h, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(h);
        return 0;
    }
    if (!W(h)) return 0;
    SendSizeAndMove(w);
    if (!W(h)) return 0;
    if (!child && s.host) s.host->TopLevelCreated(h);
    if (style & WS_MINIMIZE) Minimize(w, true);
    if (style & WS_VISIBLE) ShowWindow(h, (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW);
    return W(h) ? h : 0;
}

BOOL DestroyWindow(HWND hwnd) {
    State& s = S();
    Wnd* w = W(hwnd);
    if (!w || w->destroying) return FALSE;
    w->destroying = true;
    // Leave the screen first: the focus and activation move on while every
    // window is still whole, so a field being left still reports it.
    if (s.focus && (s.focus == hwnd || IsDescendant(hwnd, s.focus))) {
        HWND f = s.focus;
        s.focus = 0;
        SendMessage(f, WM_KILLFOCUS, 0, 0);
    }
    if ((w = W(hwnd)) == nullptr) return TRUE;
    if (w->Visible()) {
        w->style &= ~WS_VISIBLE;
        ExposeUnder(*w);
        NotifyHost(hwnd);
    }
    if (s.capture && (s.capture == hwnd || IsDescendant(hwnd, s.capture))) SetCaptureTo(0);
    if (!w->IsChild() && s.active == hwnd) ActivateNext(hwnd);
    DestroyTree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return IsStarted() && W(hwnd) != nullptr;
}

BOOL IsWindowVisible(HWND hwnd) {
    Wnd* w = W(hwnd);
    while (w) {
        if (!w->Visible()) return FALSE;
        if (!w->IsChild()) return TRUE;
        w = W(w->parent);
    }
    return FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Wnd* w = W(hwnd);
    return w && w->Enabled();
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Wnd* w = W(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = !w->Enabled();
    if (enable == wasDisabled) {
        if (enable) {
            w->style &= ~WS_DISABLED;
        } else {
            w->style |= WS_DISABLED;
            State& s = S();
            if (s.focus == hwnd || IsDescendant(hwnd, s.focus)) SetFocus(0);
            if (s.capture == hwnd) SetCaptureTo(0);
        }
        SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
        if (W(hwnd)) InvalidateWindow(*W(hwnd), nullptr, true);
    }
    return wasDisabled;
}

BOOL ShowWindow(HWND hwnd, int cmd) {
    Wnd* w = W(hwnd);
    if (!w) return FALSE;
    BOOL was = w->Visible();
    bool top = !w->IsChild();
    switch (cmd) {
    case SW_HIDE:
        SetVisible(*w, false);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        if (top) {
            SetVisible(*w, true);
            if (W(hwnd)) Minimize(*w, true);
        }
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWMAXIMIZED:
        SetVisible(*w, true);
        if (top && W(hwnd)) {
            if (w->Minimized())
                Restore(*w, true, true);
            else
                ActivateInternal(hwnd, WA_ACTIVE, false);
        }
        break;
    case SW_SHOW:
        SetVisible(*w, true);
        if (top && W(hwnd) && !w->Minimized()) ActivateInternal(hwnd, WA_ACTIVE, false);
        break;
    default: // SW_SHOWNA, SW_SHOWNOACTIVATE
        SetVisible(*w, true);
        break;
    }
    return was;
}

BOOL IsIconic(HWND hwnd) {
    Wnd* w = W(hwnd);
    return w && w->Minimized();
}

BOOL IsZoomed(HWND) {
    return FALSE;
}

// ---------------------------------------------------------------- geometry

void GetClientRect(HWND hwnd, RECT* rect) {
    if (!rect) return;
    Wnd* w = W(hwnd);
    *rect = w ? ClientRectOf(*w) : RECT{};
}

void GetWindowRect(HWND hwnd, RECT* rect) {
    if (!rect) return;
    Wnd* w = W(hwnd);
    if (!w) {
        *rect = RECT{};
        return;
    }
    RECT r = w->rect;
    if (w->IsChild())
        if (Wnd* p = W(w->parent)) {
            POINT o = ClientOriginOnScreen(*p);
            OffsetRect(&r, o.x, o.y);
        }
    *rect = r;
}

void ClientToScreen(HWND hwnd, POINT* point) {
    Wnd* w = W(hwnd);
    if (!w || !point) return;
    POINT o = ClientOriginOnScreen(*w);
    point->x = static_cast<int16_t>(point->x + o.x);
    point->y = static_cast<int16_t>(point->y + o.y);
}

void ScreenToClient(HWND hwnd, POINT* point) {
    Wnd* w = W(hwnd);
    if (!w || !point) return;
    POINT o = ClientOriginOnScreen(*w);
    point->x = static_cast<int16_t>(point->x - o.x);
    point->y = static_cast<int16_t>(point->y - o.y);
}

namespace platform {
// Moves and sizes a window; fromHost when the desktop did it already.
void PlaceWindow(HWND hwnd, int x, int y, int width, int height, bool move, bool size, bool repaint,
                 bool fromHost) {
    Wnd* w = W(hwnd);
    if (!w) return;
    if (w->Minimized()) {
        // A minimised window keeps its icon; the move is for when it comes back.
        RECT& r = w->restoreRect;
        if (move) OffsetRect(&r, x - r.left, y - r.top);
        if (size)
            r.right = static_cast<int16_t>(r.left + width),
            r.bottom = static_cast<int16_t>(r.top + height);
        return;
    }
    RECT old = w->rect;
    RECT r = old;
    if (move) OffsetRect(&r, x - r.left, y - r.top);
    if (size) {
        r.right = static_cast<int16_t>(r.left + std::max(0, width));
        r.bottom = static_cast<int16_t>(r.top + std::max(0, height));
    }
    if (std::memcmp(&r, &old, sizeof r) == 0) return;
    bool sized = (r.right - r.left) != (old.right - old.left) ||
                 (r.bottom - r.top) != (old.bottom - old.top);
    bool moved = r.left != old.left || r.top != old.top;
    if (repaint) ExposeUnder(*w);
    w->rect = r;
    if (sized) ResizeSurface(*w);
    if (!fromHost) NotifyHost(hwnd);
    if (repaint && (w->IsChild() || sized)) {
        InvalidateFrame(*w);
        InvalidateWindow(*w, nullptr, true);
    }
    if (sized) {
        RECT c = ClientRectOf(*w);
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELONG(c.right, c.bottom));
    }
    if (moved && W(hwnd)) SendMove(*w);
}

void MinimizeFromHost(HWND hwnd, bool minimized) {
    Wnd* w = W(hwnd);
    if (!w || w->IsChild()) return;
    if (minimized)
        Minimize(*w, false);
    else
        Restore(*w, true, false);
}
} // namespace platform

void MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    PlaceWindow(hwnd, x, y, width, height, true, true, repaint != FALSE, false);
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
    Wnd* w = W(hwnd);
    if (!w) return FALSE;
    PlaceWindow(hwnd, x, y, cx, cy, !(flags & SWP_NOMOVE), !(flags & SWP_NOSIZE),
                !(flags & SWP_NOREDRAW), false);
    if (!W(hwnd)) return TRUE;
    if (!(flags & SWP_NOZORDER) && !w->IsChild()) BringToFront(hwnd);
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) {
    HWND top = TopLevelOf(hwnd);
    if (!top) return FALSE;
    BringToFront(top);
    NotifyHost(top);
    return TRUE;
}

namespace platform {
HWND TopLevelAt(int x, int y) {
    for (HWND t : S().topOrder) {
        Wnd* w = W(t);
        if (w && w->Visible() && !w->Minimized() && x >= w->rect.left && x < w->rect.right &&
            y >= w->rect.top && y < w->rect.bottom)
            return t;
    }
    return 0;
}

// The deepest visible, enabled window under a screen point, starting at a
// top-level window; 0 when the point is on its frame or caption.
HWND ChildAt(HWND top, int x, int y) {
    Wnd* w = W(top);
    if (!w) return 0;
    POINT o = ClientOriginOnScreen(*w);
    RECT c = ClientRectOf(*w);
    if (x < o.x || y < o.y || x >= o.x + c.right || y >= o.y + c.bottom) return 0;
    for (;;) {
        POINT wo = ClientOriginOnScreen(*w);
        Wnd* hit = nullptr;
        for (HWND ch : w->children) {
            Wnd* k = W(ch);
            if (!k || !k->Visible() || !k->Enabled()) continue;
            if (x >= wo.x + k->rect.left && x < wo.x + k->rect.right && y >= wo.y + k->rect.top &&
                y < wo.y + k->rect.bottom) {
                hit = k;
                break;
            }
        }
        if (!hit) return w->handle;
        w = hit;
    }
}
} // namespace platform

HWND WindowFromPoint(POINT p) {
    HWND top = TopLevelAt(p.x, p.y);
    if (!top) return 0;
    HWND h = ChildAt(top, p.x, p.y);
    return h ? h : top;
}

HWND ChildWindowFromPoint(HWND parent, POINT p) {
    Wnd* w = W(parent);
    if (!w) return 0;
    RECT c = ClientRectOf(*w);
    if (!PtInRect(&c, p)) return 0;
    for (HWND ch : w->children) {
        Wnd* k = W(ch);
        if (k && PtInRect(&k->rect, p)) return ch;
    }
    return parent;
}

// ---------------------------------------------------------------- texts and words

void SetWindowText(HWND hwnd, const char* text) {
    if (!W(hwnd)) return;
    PtrParam token(text ? text : "");
    SendMessage(hwnd, WM_SETTEXT, 0, token);
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    if (!W(hwnd)) return 0;
    PtrParam token(buffer);
    int n = SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::min(size, 0xFFFF)), token);
    buffer[std::clamp(n, 0, size - 1)] = 0;
    return std::clamp(n, 0, size - 1);
}

int GetWindowTextLength(HWND hwnd) {
    if (!W(hwnd)) return 0;
    return SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0);
}

LONG GetWindowLong(HWND hwnd, int index) {
    Wnd* w = W(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exStyle);
    case GWW_ID:
        return w->id;
    default:
        return 0;
    }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    Wnd* w = W(hwnd);
    if (!w) return 0;
    LONG old = GetWindowLong(hwnd, index);
    switch (index) {
    case GWL_STYLE: {
        DWORD keep = WS_CHILD; // a window does not change between child and top-level
        w->style = (w->style & keep) | (static_cast<DWORD>(value) & ~keep);
        if (!w->IsChild()) ResizeSurface(*w);
        break;
    }
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        break;
    case GWW_ID:
        w->id = value;
        break;
    default:
        break;
    }
    return old;
}

WORD GetWindowWord(HWND hwnd, int index) {
    return static_cast<WORD>(GetWindowLong(hwnd, index));
}

int GetDlgCtrlID(HWND hwnd) {
    Wnd* w = W(hwnd);
    return w && w->IsChild() ? w->id : 0;
}

HWND GetDlgItem(HWND parent, int id) {
    Wnd* p = W(parent);
    if (!p) return 0;
    for (HWND c : p->children)
        if (Wnd* k = W(c); k && k->id == id) return c;
    return 0;
}

LRESULT SendDlgItemMessage(HWND parent, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(parent, id);
    return c ? SendMessage(c, msg, wParam, lParam) : 0;
}

HWND GetParent(HWND hwnd) {
    Wnd* w = W(hwnd);
    if (!w) return 0;
    return w->IsChild() ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Wnd* w = W(hwnd);
    if (!w) return 0;
    if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    if (relation == GW_OWNER) return w->owner;
    const std::vector<HWND>* list = &S().topOrder;
    if (w->IsChild()) {
        Wnd* p = W(w->parent);
        if (!p) return 0;
        list = &p->children;
    }
    if (list->empty()) return 0;
    auto it = std::find(list->begin(), list->end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST:
        return list->front();
    case GW_HWNDLAST:
        return list->back();
    case GW_HWNDNEXT:
        return (it == list->end() || it + 1 == list->end()) ? 0 : *(it + 1);
    case GW_HWNDPREV:
        return (it == list->end() || it == list->begin()) ? 0 : *(it - 1);
    default:
        return 0;
    }
}

void SetWindowPtr(HWND hwnd, void* ptr) {
    if (Wnd* w = W(hwnd)) w->ptr = ptr;
}

void* GetWindowPtr(HWND hwnd) {
    Wnd* w = W(hwnd);
    return w ? w->ptr : nullptr;
}

WNDPROC SubclassWindow(HWND hwnd, WNDPROC proc) {
    Wnd* w = W(hwnd);
    if (!w || !proc) return nullptr;
    WNDPROC old = w->proc;
    w->proc = proc;
    return old;
}

WNDPROC GetWindowProc(HWND hwnd) {
    Wnd* w = W(hwnd);
    return w ? w->proc : nullptr;
}

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
        return S().host->ScreenWidth();
    case SM_CYSCREEN:
        return S().host->ScreenHeight();
    case SM_CYCAPTION:
        return CaptionHeight + 1;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    default:
        return 0;
    }
}
