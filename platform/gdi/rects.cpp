// The rectangle calls: filled, framed, inverted and dotted focus frames.
// Right and bottom are exclusive throughout.
#include "platform/gdi/gdi_internal.h"

#include <algorithm>

using namespace platform;

namespace {

// Calls fn on every pixel of the 1-pixel frame just inside r, once each.
template <class Fn> void ForFrame(const RECT& r, Fn fn) {
    int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
    if (rr < l || b < t) return;
    for (int x = l; x <= rr; ++x) fn(x, t);
    if (b > t)
        for (int x = l; x <= rr; ++x) fn(x, b);
    for (int y = t + 1; y < b; ++y) {
        fn(l, y);
        if (rr > l) fn(rr, y);
    }
}

void Invert(const Canvas& c, int x, int y) {
    int sx = x + c.ox, sy = y + c.oy;
    if (c.Visible(sx, sy)) c.surface->At(sx, sy) = c.Reduce(~c.surface->At(sx, sy));
}

} // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DCObject* dc = DCOf(hdc);
    if (!dc || !rect) return 0;
    BrushPaint paint = PaintOf(*dc, brush);
    if (paint.null) return 0;
    FillArea(CanvasOf(*dc), rect->left, rect->top, rect->right, rect->bottom, paint);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DCObject* dc = DCOf(hdc);
    if (!dc || !rect) return 0;
    BrushPaint paint = PaintOf(*dc, brush);
    if (paint.null) return 0;
    Canvas c = CanvasOf(*dc);
    if (c.Empty()) return 1;
    ForFrame(*rect, [&](int x, int y) { c.Put(x, y, paint.At(x, y)); });
    return 1;
}

void InvertRect(HDC hdc, const RECT* rect) {
    DCObject* dc = DCOf(hdc);
    if (!dc || !rect) return;
    Canvas c = CanvasOf(*dc);
    if (c.Empty()) return;
    c.Intersect(rect->left, rect->top, rect->right, rect->bottom);
    for (int sy = c.top; sy < c.bottom; ++sy)
        for (int sx = c.left; sx < c.right; ++sx)
            c.surface->At(sx, sy) = c.Reduce(~c.surface->At(sx, sy));
}

void DrawFocusRect(HDC hdc, const RECT* rect) {
    DCObject* dc = DCOf(hdc);
    if (!dc || !rect) return;
    Canvas c = CanvasOf(*dc);
    if (c.Empty()) return;
    // Every other pixel, inverted: drawing it again takes it away.
    ForFrame(*rect, [&](int x, int y) {
        if (((x + y) & 1) == 0) Invert(c, x, y);
    });
}
