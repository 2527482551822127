// STATIC: a label showing its window text, left-aligned at the top.
#include "platform/controls/controls.h"

namespace platform::controls {
namespace {

// Clears the whole client area to the window colour, then draws the stored text at (0,0) in the
// stock system font with a transparent background, grey when the window is disabled. The font,
// mode and colour are put back before EndPaint, which runs even when BeginPaint gives no DC.
void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillSysColor(dc, rc, COLOR_WINDOW);
        std::string text = StoredText(hwnd);
        HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        int oldMode = SetBkMode(dc, TRANSPARENT);
        COLORREF oldColor = SetTextColor(
            dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        if (!text.empty()) TextOut(dc, 0, 0, text.data(), static_cast<int>(text.size()));
        SetTextColor(dc, oldColor);
        SetBkMode(dc, oldMode);
        if (oldFont) SelectObject(dc, oldFont);
    }
    EndPaint(hwnd, &ps);
}

} // namespace

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers everything
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_SETTEXT: {
        // The default handler stores the new text first, so the repaint that Redraw asks for reads
        // the updated StoredText.
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        Redraw(hwnd);
        return r;
    }
    // The text colour depends on the enabled state, so a change must repaint.
    case WM_ENABLE:
        Redraw(hwnd);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace platform::controls
