#include "chrome/box.h"

namespace {
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);
} // namespace

void MakeBox(RECT* rect, int x, int y, int width, int height) {
    if (!rect) return;
    if (width < 2) width = 2;
    if (height < 2) height = 2;
    SetRect(rect, x, y, x + width, y + height);
}

void DrawBox(HDC dc, const RECT* rect, int sunken) {
    if (!rect) return;
    // Pen A lights or shades the top and left edges, pen B the other two.
    HPEN penA = CreatePen(PS_INSIDEFRAME, 1, sunken ? Black : White);
    HPEN penB = CreatePen(PS_INSIDEFRAME, 1, sunken ? White : Black);

    HBRUSH fill = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    HGDIOBJ oldBrush = SelectObject(dc, fill);
    FillRect(dc, rect, fill);
    SelectObject(dc, oldBrush);
    DeleteObject(fill);

    // LineTo stops short of its end point, so every outline pixel is drawn
    // once and the far corners go to the pen that reaches them first.
    HGDIOBJ oldPen = SelectObject(dc, penA);
    MoveTo(dc, rect->right, rect->top);
    LineTo(dc, rect->left, rect->top);
    LineTo(dc, rect->left, rect->bottom);

    SelectObject(dc, penB);
    MoveTo(dc, rect->left, rect->bottom);
    LineTo(dc, rect->right, rect->bottom);
    LineTo(dc, rect->right, rect->top);

    SelectObject(dc, oldPen);
    DeleteObject(penB);
    DeleteObject(penA);
}

void DrawHighlight(HDC dc, const RECT* rect, COLORREF first, COLORREF second) {
    if (!rect) return;
    HPEN pen = CreatePen(PS_INSIDEFRAME, 1, first);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    MoveTo(dc, rect->right, rect->top);
    LineTo(dc, rect->left, rect->top);
    SelectObject(dc, oldPen);
    DeleteObject(pen);

    pen = CreatePen(PS_SOLID, 1, second);
    SelectObject(dc, pen);
    MoveTo(dc, rect->right, rect->top + 1);
    LineTo(dc, rect->left, rect->top + 1);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}
