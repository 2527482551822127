// BUTTON: the push button and the default push button.
//
// As with the edit, the state is kept in our own table: the window's pointer
// slot belongs to whoever subclasses the button.
#include "platform/controls/controls.h"

#include <memory>
#include <unordered_map>

namespace platform::controls {
namespace {

constexpr LRESULT StatePushed = 0x0004;
constexpr LRESULT StateFocus = 0x0008;
constexpr DWORD TypeMask = 0x000F;
// How far the text moves while the button is held down.
constexpr int PressShift = 1;

struct Button {
    bool pushed = false;   // drawn pressed
    bool tracking = false; // the left button went down on us and is held
    bool spaceDown = false;
    bool focused = false;
};

std::unordered_map<HWND, std::unique_ptr<Button>>& Buttons() {
    static std::unordered_map<HWND, std::unique_ptr<Button>> buttons;
    return buttons;
}

Button* Find(HWND hwnd) {
    auto it = Buttons().find(hwnd);
    return it == Buttons().end() ? nullptr : it->second.get();
}

bool IsDefault(HWND hwnd) {
    return (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & TypeMask) == BS_DEFPUSHBUTTON;
}

void SetPushed(HWND hwnd, Button& b, bool pushed) {
    if (b.pushed == pushed) return;
    b.pushed = pushed;
    Redraw(hwnd);
}

bool Over(HWND hwnd, LPARAM lParam) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    POINT p;
    p.x = MouseX(lParam);
    p.y = MouseY(lParam);
    return PtInRect(&rc, p) != FALSE;
}

void Fill(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
    RECT r;
    SetRect(&r, left, top, right, bottom);
    if (!IsRectEmpty(&r)) FillRect(dc, &r, brush);
}

void Paint(HWND hwnd, const Button& b) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) {
        EndPaint(hwnd, &ps);
        return;
    }
    RECT rc;
    GetClientRect(hwnd, &rc);
    int w = rc.right, h = rc.bottom;
    FillSysColor(dc, rc, COLOR_BTNFACE);

    auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));

    // The frame leaves its corners to the background, which rounds them.
    COLORREF corner = GetSysColor(COLOR_WINDOW);
    SetPixel(dc, 0, 0, corner);
    SetPixel(dc, w - 1, 0, corner);
    SetPixel(dc, 0, h - 1, corner);
    SetPixel(dc, w - 1, h - 1, corner);
    Fill(dc, 1, 0, w - 1, 1, black);
    Fill(dc, 1, h - 1, w - 1, h, black);
    Fill(dc, 0, 1, 1, h - 1, black);
    Fill(dc, w - 1, 1, w, h - 1, black);
    int edge = 1;
    if (IsDefault(hwnd)) {
        RECT inner;
        SetRect(&inner, 1, 1, w - 1, h - 1);
        if (!IsRectEmpty(&inner)) FrameRect(dc, &inner, black);
        edge = 2;
    }

    // The face inside the frame.
    int l = edge, t = edge, r = w - edge, bt = h - edge;
    if (b.pushed) {
        Fill(dc, l, t, r, t + 1, shadow);
        Fill(dc, l, t, l + 1, bt, shadow);
    } else {
        Fill(dc, l, bt - 1, r, bt, shadow);
        Fill(dc, l + 1, bt - 2, r, bt - 1, shadow);
        Fill(dc, r - 1, t, r, bt, shadow);
        Fill(dc, r - 2, t + 1, r - 1, bt, shadow);
        Fill(dc, l, t, r - 1, t + 1, white);
        Fill(dc, l, t + 1, r - 2, t + 2, white);
        Fill(dc, l, t, l + 1, bt - 1, white);
        Fill(dc, l + 1, t, l + 2, bt - 2, white);
    }
    DeleteObject(white);
    DeleteObject(shadow);

    std::string text = StoredText(hwnd);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DWORD extent = text.empty() ? 0 : GetTextExtent(dc, text.data(), static_cast<int>(text.size()));
    TEXTMETRIC tm;
    int th = GetTextMetrics(dc, &tm) ? tm.tmHeight : HIWORD(extent);
    int tw = LOWORD(extent);
    int shift = b.pushed ? PressShift : 0;
    int tx = l + (r - l - tw) / 2 + shift;
    int ty = t + (bt - t - th) / 2 + shift;
    if (!text.empty()) {
        int oldMode = SetBkMode(dc, TRANSPARENT);
        COLORREF oldColor =
            SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        TextOut(dc, tx, ty, text.data(), static_cast<int>(text.size()));
        SetTextColor(dc, oldColor);
        SetBkMode(dc, oldMode);
    }
    if (oldFont) SelectObject(dc, oldFont);

    if (b.focused) {
        // Around the text, kept inside the bevel.
        RECT focus, face, shown;
        SetRect(&focus, tx - 2, ty, tx + tw + 2, ty + th);
        SetRect(&face, l + 2, t + 2, r - 2, bt - 2);
        if (IntersectRect(&shown, &focus, &face)) DrawFocusRect(dc, &shown);
    }
    EndPaint(hwnd, &ps);
}

void Click(HWND hwnd) {
    Notify(hwnd, BN_CLICKED);
}

} // namespace

void ForgetButtons() {
    Buttons().clear();
}

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCDESTROY) {
        Buttons().erase(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    Button* b = Find(hwnd);
    if (msg == WM_NCCREATE || !b) {
        // A fresh state also for a handle that an earlier button once had.
        auto made = std::make_unique<Button>();
        b = made.get();
        Buttons()[hwnd] = std::move(made);
    }

    switch (msg) {
    case WM_PAINT:
        Paint(hwnd, *b);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers everything
    case WM_GETDLGCODE:
        return DLGC_BUTTON | (IsDefault(hwnd) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        Redraw(hwnd);
        return r;
    }
    case WM_ENABLE:
        Redraw(hwnd);
        return 0;
    case WM_SETFOCUS:
        b->focused = true;
        Redraw(hwnd);
        return 0;
    case WM_KILLFOCUS:
        // A press in progress ends without a click.
        b->focused = false;
        b->spaceDown = false;
        if (b->tracking) {
            b->tracking = false;
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        b->pushed = false;
        Redraw(hwnd);
        return 0;
    case BM_GETSTATE:
        return (b->pushed ? StatePushed : 0) | (b->focused ? StateFocus : 0);
    case BM_SETSTATE:
        SetPushed(hwnd, *b, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        SetWindowLong(hwnd, GWL_STYLE,
                      static_cast<LONG>((style & ~TypeMask) | (wParam & TypeMask)));
        Redraw(hwnd);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // The focus first, so that a field being left reports before the click.
        if (GetFocus() != hwnd) {
            SetFocus(hwnd);
            b = Find(hwnd);
            if (!IsWindow(hwnd) || !b) return 0;
        }
        b->tracking = true;
        SetCapture(hwnd);
        SetPushed(hwnd, *b, true);
        return 0;
    case WM_MOUSEMOVE:
        if (b->tracking) SetPushed(hwnd, *b, Over(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP: {
        if (!b->tracking) return 0;
        b->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
        bool over = Over(hwnd, lParam);
        SetPushed(hwnd, *b, b->spaceDown);
        if (over && !b->spaceDown) Click(hwnd);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && !b->tracking) {
            b->spaceDown = true;
            SetPushed(hwnd, *b, true);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && b->spaceDown) {
            b->spaceDown = false;
            SetPushed(hwnd, *b, false);
            Click(hwnd);
        }
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace platform::controls
