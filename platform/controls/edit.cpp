// EDIT: the single-line entry field.
//
// The state lives in a table of our own keyed by the window handle rather
// than in the window's pointer slot, because the framework puts its own
// object there when it subclasses an edit.
#include "platform/controls/controls.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace platform::controls {
namespace {

constexpr size_t DefaultLimit = 30000;
// Positions travel in 16-bit halves and 0xFFFF means "none", so a text never
// grows past this, whatever is set.
constexpr size_t MaxText = 0xFFFE;
constexpr UINT CaretTimer = 1;
constexpr UINT CaretBlinkMs = 500;
// A caret that has blinked ten seconds without a key or a click comes to
// rest, shown, so that a program left alone costs nothing; input wakes it.
constexpr int BlinksBeforeRest = 20;

struct Edit {
    std::string text;
    size_t limit = DefaultLimit;
    size_t anchor = 0; // the fixed end of the selection
    size_t caret = 0;  // the moving end, where the caret stands
    bool modified = false;
    bool focused = false;
    bool caretOn = false;
    bool dragging = false;
    int blinks = 0; // since the focus came or the last key or click
    int scroll = 0; // pixels of text hidden on the left when it does not fit

    bool haveMetrics = false;
    std::array<int16_t, 256> widths{};
    int lineHeight = 16;

    size_t SelLo() const { return std::min(anchor, caret); }
    size_t SelHi() const { return std::max(anchor, caret); }
};

std::unordered_map<HWND, std::unique_ptr<Edit>>& Edits() {
    static std::unordered_map<HWND, std::unique_ptr<Edit>> edits;
    return edits;
}

Edit* Find(HWND hwnd) {
    auto it = Edits().find(hwnd);
    return it == Edits().end() ? nullptr : it->second.get();
}

// True when the control came through a notification unharmed.
bool Alive(HWND hwnd, const Edit* e) {
    return IsWindow(hwnd) && Find(hwnd) == e;
}

void LoadMetrics(HWND hwnd, Edit& e) {
    if (e.haveMetrics) return;
    HDC dc = GetDC(hwnd);
    bool own = false;
    if (!dc) {
        dc = CreateCompatibleDC(0);
        own = true;
    }
    if (!dc) return;
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    for (int c = 0; c < 256; ++c) {
        char ch = static_cast<char>(c);
        e.widths[c] = static_cast<int16_t>(LOWORD(GetTextExtent(dc, &ch, 1)));
    }
    TEXTMETRIC tm;
    if (GetTextMetrics(dc, &tm) && tm.tmHeight > 0) e.lineHeight = tm.tmHeight;
    if (oldFont) SelectObject(dc, oldFont);
    if (own)
        DeleteDC(dc);
    else
        ReleaseDC(hwnd, dc);
    e.haveMetrics = true;
}

int Width(const Edit& e, size_t from, size_t to) {
    int w = 0;
    for (size_t i = from; i < to; ++i) w += e.widths[static_cast<uint8_t>(e.text[i])];
    return w;
}

int ClientWidth(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return rc.right - rc.left;
}

int Margin(HWND hwnd) {
    return (GetWindowLong(hwnd, GWL_STYLE) & WS_BORDER) ? 1 : 0;
}

// Where character 0 starts, in client x.
int TextOrigin(HWND hwnd, const Edit& e) {
    int cw = ClientWidth(hwnd);
    int margin = Margin(hwnd);
    int avail = cw - 2 * margin;
    int w = Width(e, 0, e.text.size());
    if (w <= avail) {
        // Centred text is shown left-aligned.
        bool right = (GetWindowLong(hwnd, GWL_STYLE) & 0x3) == ES_RIGHT;
        return right ? cw - margin - w : margin;
    }
    return margin - e.scroll;
}

// Scrolls so that the caret stays within the client area; the whole field
// scrolls whether or not it asked for automatic scrolling, so that only the
// text limit ever limits typing.
void KeepCaretVisible(HWND hwnd, Edit& e) {
    LoadMetrics(hwnd, e);
    int avail = ClientWidth(hwnd) - 2 * Margin(hwnd);
    int w = Width(e, 0, e.text.size());
    if (avail <= 0 || w <= avail) {
        e.scroll = 0;
        return;
    }
    int x = Width(e, 0, e.caret);
    if (x - e.scroll < 0) e.scroll = x;
    if (x - e.scroll > avail - 1) e.scroll = x - avail + 1;
    e.scroll = std::clamp(e.scroll, 0, w + 1 - avail);
}

// The character boundary nearest to a client x.
size_t PositionAt(HWND hwnd, Edit& e, int x) {
    LoadMetrics(hwnd, e);
    int left = TextOrigin(hwnd, e);
    for (size_t i = 0; i < e.text.size(); ++i) {
        int w = e.widths[static_cast<uint8_t>(e.text[i])];
        if (x < left + (w + 1) / 2) return i;
        left += w;
    }
    return e.text.size();
}

void Changed(HWND hwnd, Edit& e) {
    KeepCaretVisible(hwnd, e);
    Redraw(hwnd);
}

void SetSelection(HWND hwnd, Edit& e, size_t anchor, size_t caret) {
    e.anchor = std::min(anchor, e.text.size());
    e.caret = std::min(caret, e.text.size());
    e.caretOn = e.focused;
    Changed(hwnd, e);
}

// Replaces the selection with what fits of text; an edit of the user's marks
// the field modified. Sends EN_UPDATE, EN_CHANGE and, when something did not
// fit, EN_MAXTEXT.
void ReplaceSelection(HWND hwnd, Edit* e, std::string_view text, bool byUser) {
    size_t lo = e->SelLo(), hi = e->SelHi();
    size_t kept = e->text.size() - (hi - lo);
    size_t room = e->limit > kept ? e->limit - kept : 0;
    room = std::min(room, MaxText - std::min(kept, MaxText));
    bool tooLong = text.size() > room;
    size_t take = std::min(text.size(), room);
    if (take == 0 && (tooLong || lo == hi)) {
        if (tooLong) Notify(hwnd, EN_MAXTEXT);
        return;
    }
    e->text.replace(lo, hi - lo, text.substr(0, take));
    e->anchor = e->caret = lo + take;
    if (byUser) e->modified = true;
    e->caretOn = e->focused;
    KeepCaretVisible(hwnd, *e);
    if (!Notify(hwnd, EN_UPDATE) || !Alive(hwnd, e)) return;
    Redraw(hwnd);
    if (!Notify(hwnd, EN_CHANGE) || !Alive(hwnd, e)) return;
    if (tooLong) Notify(hwnd, EN_MAXTEXT);
}

bool CopySelection(HWND hwnd, const Edit& e) {
    size_t lo = e.SelLo(), hi = e.SelHi();
    if (lo == hi || !OpenClipboard(hwnd)) return false;
    bool done = false;
    EmptyClipboard();
    size_t n = hi - lo;
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(n + 1));
    if (mem) {
        char* p = static_cast<char*>(GlobalLock(mem));
        if (p) {
            std::memcpy(p, e.text.data() + lo, n);
            p[n] = '\0';
            GlobalUnlock(mem);
            done = SetClipboardData(CF_TEXT, mem) != 0;
        }
        if (!done) GlobalFree(mem);
    }
    CloseClipboard();
    return done;
}

// The clipboard's text up to its first line end, without control characters.
// Whatever the block holds, nothing past its size or its first NUL is read.
std::string ClipboardLine(HWND hwnd) {
    std::string line;
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(hwnd)) return line;
    HANDLE mem = GetClipboardData(CF_TEXT);
    if (mem) {
        DWORD size = GlobalSize(mem);
        const char* p = static_cast<const char*>(GlobalLock(mem));
        if (p) {
            for (DWORD i = 0; i < size && line.size() < MaxText; ++i) {
                auto c = static_cast<uint8_t>(p[i]);
                if (c == 0 || c == '\r' || c == '\n') break;
                if (c >= 0x20 && c != 0x7F) line.push_back(static_cast<char>(c));
            }
            GlobalUnlock(mem);
        }
    }
    CloseClipboard();
    return line;
}

void Cut(HWND hwnd, Edit* e) {
    // Only what reached the clipboard is taken out of the field.
    if (CopySelection(hwnd, *e) && Alive(hwnd, e)) ReplaceSelection(hwnd, e, {}, true);
}

void Paste(HWND hwnd, Edit* e) {
    std::string line = ClipboardLine(hwnd);
    if (!line.empty() && Alive(hwnd, e)) ReplaceSelection(hwnd, e, line, true);
}

void Backspace(HWND hwnd, Edit* e) {
    if (e->anchor == e->caret) {
        if (e->caret == 0) return;
        e->anchor = e->caret - 1;
    }
    ReplaceSelection(hwnd, e, {}, true);
}

void DeleteForward(HWND hwnd, Edit* e) {
    if (e->anchor == e->caret) {
        if (e->caret >= e->text.size()) return;
        e->anchor = e->caret + 1;
    }
    ReplaceSelection(hwnd, e, {}, true);
}

void MoveCaret(HWND hwnd, Edit& e, int vk, bool extend) {
    size_t n = e.text.size();
    size_t to = e.caret;
    bool hasSel = e.anchor != e.caret;
    switch (vk) {
    case VK_LEFT:
        if (!extend && hasSel)
            to = e.SelLo();
        else if (to > 0)
            --to;
        break;
    case VK_RIGHT:
        if (!extend && hasSel)
            to = e.SelHi();
        else if (to < n)
            ++to;
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = n;
        break;
    }
    SetSelection(hwnd, e, extend ? e.anchor : to, to);
}

void KeyDown(HWND hwnd, Edit* e, int vk) {
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
        MoveCaret(hwnd, *e, vk, shift);
        break;
    case VK_DELETE:
        if (shift)
            Cut(hwnd, e);
        else
            DeleteForward(hwnd, e);
        break;
    case VK_INSERT:
        if (ctrl)
            CopySelection(hwnd, *e);
        else if (shift)
            Paste(hwnd, e);
        break;
    }
}

void Char(HWND hwnd, Edit* e, uint8_t c) {
    switch (c) {
    case 0x03:
        CopySelection(hwnd, *e);
        return;
    case 0x16:
        Paste(hwnd, e);
        return;
    case 0x18:
        Cut(hwnd, e);
        return;
    case 0x08:
        Backspace(hwnd, e);
        return;
    }
    if (c < 0x20 || c == 0x7F) return; // Tab, Enter, Escape and the rest
    char ch = static_cast<char>(c);
    ReplaceSelection(hwnd, e, std::string_view(&ch, 1), true);
}

// Where the caret stands: one pixel wide, a line high, in client coordinates.
RECT CaretRect(HWND hwnd, const Edit& e) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    int height = rc.bottom - rc.top;
    int y = e.lineHeight <= height ? (height - e.lineHeight) / 2 : 0;
    int cx = TextOrigin(hwnd, e) + Width(e, 0, e.caret);
    cx = std::clamp(cx, 0, std::max(0, rc.right - 1));
    RECT caret;
    SetRect(&caret, cx, y, cx + 1, std::min<int>(y + e.lineHeight, rc.bottom));
    return caret;
}

void Paint(HWND hwnd, Edit& e) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) {
        EndPaint(hwnd, &ps);
        return;
    }
    LoadMetrics(hwnd, e);
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillSysColor(dc, rc, COLOR_WINDOW);

    int height = rc.bottom - rc.top;
    int y = e.lineHeight <= height ? (height - e.lineHeight) / 2 : 0;
    int x = TextOrigin(hwnd, e);
    bool enabled = IsWindowEnabled(hwnd);
    COLORREF normalText = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    COLORREF normalBack = GetSysColor(COLOR_WINDOW);

    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    COLORREF oldText = GetTextColor(dc);
    COLORREF oldBack = GetBkColor(dc);
    int oldMode = SetBkMode(dc, OPAQUE);

    // Draws text[from, to) starting at x, only what can be seen.
    auto run = [&](size_t from, size_t to, COLORREF fg, COLORREF bg) {
        while (from < to && x + e.widths[static_cast<uint8_t>(e.text[from])] <= 0) {
            x += e.widths[static_cast<uint8_t>(e.text[from])];
            ++from;
        }
        size_t end = from;
        int right = x;
        while (end < to && right < rc.right) right += e.widths[static_cast<uint8_t>(e.text[end++])];
        if (end > from) {
            SetTextColor(dc, fg);
            SetBkColor(dc, bg);
            TextOut(dc, x, y, e.text.data() + from, static_cast<int>(end - from));
        }
        x = right + Width(e, end, to);
    };
    // The selection shows only while the field has the focus.
    size_t lo = e.focused ? e.SelLo() : 0, hi = e.focused ? e.SelHi() : 0;
    run(0, lo, normalText, normalBack);
    run(lo, hi, GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT));
    run(hi, e.text.size(), normalText, normalBack);

    if (e.focused && e.caretOn) FillSysColor(dc, CaretRect(hwnd, e), COLOR_WINDOWTEXT);

    SetBkMode(dc, oldMode);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    if (oldFont) SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

void SetText(HWND hwnd, Edit* e, const char* text) {
    e->text.assign(text ? text : "", text ? strnlen(text, MaxText) : 0);
    e->anchor = e->caret = e->text.size();
    e->scroll = 0;
    KeepCaretVisible(hwnd, *e);
    if (!Notify(hwnd, EN_UPDATE) || !Alive(hwnd, e)) return;
    Redraw(hwnd);
    Notify(hwnd, EN_CHANGE);
}

LRESULT SetSel(HWND hwnd, Edit& e, LPARAM lParam) {
    WORD start = LOWORD(lParam), end = HIWORD(lParam);
    if (start == 0xFFFF) {
        SetSelection(hwnd, e, e.caret, e.caret);
        return TRUE;
    }
    size_t a = std::min<size_t>(start, e.text.size());
    size_t b = std::min<size_t>(end, e.text.size());
    SetSelection(hwnd, e, std::min(a, b), std::max(a, b));
    return TRUE;
}

void StopDragging(HWND hwnd, Edit& e) {
    if (!e.dragging) return;
    e.dragging = false;
    if (GetCapture() == hwnd) ReleaseCapture();
}

void ButtonDown(HWND hwnd, Edit* e, WPARAM keys, LPARAM lParam) {
    if (GetFocus() != hwnd) {
        SetFocus(hwnd);
        // The field being left may have answered with anything.
        if (!Alive(hwnd, e) || GetFocus() != hwnd) return;
    }
    size_t at = PositionAt(hwnd, *e, MouseX(lParam));
    SetSelection(hwnd, *e, (keys & MK_SHIFT) ? e->anchor : at, at);
    e->dragging = true;
    SetCapture(hwnd);
}

void WakeCaret(HWND hwnd, Edit& e) {
    if (!e.focused) return;
    if (e.blinks >= BlinksBeforeRest) SetTimer(hwnd, CaretTimer, CaretBlinkMs, nullptr);
    e.blinks = 0;
}

} // namespace

void ForgetEdits() {
    Edits().clear();
}

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        auto e = std::make_unique<Edit>();
        e->text = StoredText(hwnd);
        e->anchor = e->caret = 0;
        Edits()[hwnd] = std::move(e);
        return r;
    }
    if (msg == WM_NCDESTROY) {
        KillTimer(hwnd, CaretTimer);
        Edits().erase(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    Edit* e = Find(hwnd);
    if (!e) {
        // A window that missed its creation message still gets a field.
        auto made = std::make_unique<Edit>();
        made->text = StoredText(hwnd);
        e = made.get();
        Edits()[hwnd] = std::move(made);
    }

    switch (msg) {
    case WM_PAINT:
        Paint(hwnd, *e);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers everything
    case WM_SIZE:
        KeepCaretVisible(hwnd, *e);
        return 0;
    case WM_SETTEXT:
        SetText(hwnd, e, static_cast<const char*>(PtrFromParam(lParam)));
        return TRUE;
    case WM_GETTEXT: {
        char* buffer = static_cast<char*>(PtrFromParam(lParam));
        if (!buffer || wParam == 0) return 0;
        size_t n = std::min<size_t>(e->text.size(), wParam - 1u);
        std::memcpy(buffer, e->text.data(), n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(e->text.size());
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case EM_SETSEL:
        return SetSel(hwnd, *e, lParam);
    case EM_GETSEL:
        return MAKELONG(static_cast<WORD>(e->SelLo()), static_cast<WORD>(e->SelHi()));
    case EM_LIMITTEXT:
        e->limit = wParam ? wParam : DefaultLimit;
        return 0;
    case EM_GETMODIFY:
        return e->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        e->modified = wParam != 0;
        return 0;
    case WM_SETFOCUS:
        e->focused = true;
        e->caretOn = true;
        e->blinks = 0;
        SetTimer(hwnd, CaretTimer, CaretBlinkMs, nullptr);
        Redraw(hwnd);
        Notify(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        e->focused = false;
        e->caretOn = false;
        KillTimer(hwnd, CaretTimer);
        StopDragging(hwnd, *e);
        Redraw(hwnd);
        Notify(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_TIMER:
        if (wParam == CaretTimer) {
            if (e->focused) {
                if (++e->blinks >= BlinksBeforeRest && e->caretOn) {
                    KillTimer(hwnd, CaretTimer);
                    return 0;
                }
                // A blink repaints the caret's column, not the field.
                e->caretOn = !e->caretOn;
                LoadMetrics(hwnd, *e);
                RECT caret = CaretRect(hwnd, *e);
                InvalidateRect(hwnd, &caret, FALSE);
                UpdateWindow(hwnd);
            } else {
                KillTimer(hwnd, CaretTimer);
            }
        }
        return 0;
    case WM_ENABLE:
        Redraw(hwnd);
        return 0;
    case WM_DESTROY:
        KillTimer(hwnd, CaretTimer);
        return 0;
    case WM_CHAR:
        WakeCaret(hwnd, *e);
        // Characters are single bytes; anything wider is not ours to type.
        if (wParam <= 0xFF) Char(hwnd, e, static_cast<uint8_t>(wParam));
        return 0;
    case WM_KEYDOWN:
        WakeCaret(hwnd, *e);
        KeyDown(hwnd, e, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        WakeCaret(hwnd, *e);
        ButtonDown(hwnd, e, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        if (e->dragging && GetCapture() == hwnd) {
            size_t at = PositionAt(hwnd, *e, MouseX(lParam));
            if (at != e->caret) SetSelection(hwnd, *e, e->anchor, at);
        }
        return 0;
    case WM_LBUTTONUP:
        StopDragging(hwnd, *e);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace platform::controls
