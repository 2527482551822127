// Lines, rectangles and single pixels, with the platform's pixel rules: a
// line stops one pixel short of its end point, and a pen w pixels wide puts a
// w x w square on every point, from p - w/2 to p - w/2 + w - 1.
#include "platform/gdi/gdi_internal.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform {
namespace {

constexpr COLORREF InvalidColor = 0xFFFFFFFF;

struct Stroke {
    bool visible = false;
    int width = 1;
    uint32_t pixel = 0;
    bool insideFrame = false;
};

Stroke StrokeOf(const DCObject& dc) {
    Stroke s;
    auto* pen = HandleAs<PenObject>(dc.pen, Kind::Pen);
    if (!pen || pen->style == PS_NULL) return s;
    s.visible = true;
    s.width = std::max(1, pen->width);
    s.pixel = PixelFromColor(pen->color);
    s.insideFrame = pen->style == PS_INSIDEFRAME;
    return s;
}

// Bresenham from (x0, y0) towards (x1, y1); the end point only when asked.
template <class Plot> void Walk(int x0, int y0, int x1, int y1, bool withEnd, Plot plot) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (x0 == x1 && y0 == y1) {
            if (withEnd) plot(x0, y0);
            return;
        }
        plot(x0, y0);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void DrawSegment(const Canvas& c, const Stroke& s, int x0, int y0, int x1, int y1, bool withEnd) {
    if (!s.visible || c.Empty()) return;
    if (s.width <= 1) {
        Walk(x0, y0, x1, y1, withEnd, [&](int x, int y) { c.Put(x, y, s.pixel); });
        return;
    }
    // Squares along a line cover one unbroken run per row: find each row's
    // outermost points, then fill the runs. Work stays bounded by the clip
    // however wide the pen.
    const int w = s.width, half = w / 2;
    const int rowFirst = c.top - c.oy, rowCount = c.bottom - c.top;
    std::vector<std::pair<int, int>> runs(rowCount, {INT32_MAX, INT32_MIN});
    Walk(x0, y0, x1, y1, withEnd, [&](int x, int y) {
        int from = std::max(y - half, rowFirst),
            to = std::min(y - half + w - 1, rowFirst + rowCount - 1);
        for (int r = from; r <= to; ++r) {
            auto& run = runs[r - rowFirst];
            run.first = std::min(run.first, x);
            run.second = std::max(run.second, x);
        }
    });
    for (int i = 0; i < rowCount; ++i) {
        if (runs[i].first > runs[i].second) continue;
        int sy = rowFirst + i + c.oy;
        int xa = std::max(c.left, runs[i].first - half + c.ox);
        int xb = std::min(c.right - 1, runs[i].second - half + w - 1 + c.ox);
        for (int sx = xa; sx <= xb; ++sx) c.surface->At(sx, sy) = c.Reduce(s.pixel);
    }
}

} // namespace
} // namespace platform

using namespace platform;

DWORD MoveTo(HDC hdc, int x, int y) {
    DCObject* dc = DCOf(hdc);
    if (!dc) return 0;
    DWORD old =
        static_cast<DWORD>(MAKELONG(static_cast<WORD>(dc->posX), static_cast<WORD>(dc->posY)));
    dc->posX = static_cast<int16_t>(x);
    dc->posY = static_cast<int16_t>(y);
    return old;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DCObject* dc = DCOf(hdc);
    if (!dc) return FALSE;
    x = static_cast<int16_t>(x);
    y = static_cast<int16_t>(y);
    DrawSegment(CanvasOf(*dc), StrokeOf(*dc), dc->posX, dc->posY, x, y, false);
    dc->posX = x;
    dc->posY = y;
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DCObject* dc = DCOf(hdc);
    if (!dc) return FALSE;
    // Coordinates are 16-bit on this platform; so is everything we are given.
    left = static_cast<int16_t>(left);
    top = static_cast<int16_t>(top);
    right = static_cast<int16_t>(right);
    bottom = static_cast<int16_t>(bottom);
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    Canvas c = CanvasOf(*dc);
    Stroke s = StrokeOf(*dc);
    BrushPaint paint = PaintOf(*dc, dc->brush);
    if (!s.visible) {
        // Without an outline the figure is one pixel smaller each way.
        FillArea(c, left, top, right - 1, bottom - 1, paint);
        return TRUE;
    }
    if (right - left < 1 || bottom - top < 1) return TRUE;
    FillArea(c, left + 1, top + 1, right - 1, bottom - 1, paint);
    // The outline runs along the figure's last pixels; an inside-frame pen
    // is pulled in so that its squares stay within the rectangle.
    int l = left, t = top, r = right - 1, b = bottom - 1;
    if (s.insideFrame && s.width > 1) {
        int half = s.width / 2;
        l = left + half;
        t = top + half;
        r = right - s.width + half;
        b = bottom - s.width + half;
        if (r < l) l = r = (left + right - 1) / 2;
        if (b < t) t = b = (top + bottom - 1) / 2;
    }
    DrawSegment(c, s, l, t, r, t, false);
    DrawSegment(c, s, r, t, r, b, false);
    DrawSegment(c, s, r, b, l, b, false);
    DrawSegment(c, s, l, b, l, t, l == r && t == b);
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DCObject* dc = DCOf(hdc);
    if (!dc) return InvalidColor;
    x = static_cast<int16_t>(x);
    y = static_cast<int16_t>(y);
    Canvas c = CanvasOf(*dc);
    int sx = x + c.ox, sy = y + c.oy;
    if (c.Empty() || !c.Visible(sx, sy)) return InvalidColor;
    uint32_t px = c.Reduce(PixelFromColor(color));
    c.surface->At(sx, sy) = px;
    return ColorFromPixel(px);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DCObject* dc = DCOf(hdc);
    if (!dc) return InvalidColor;
    x = static_cast<int16_t>(x);
    y = static_cast<int16_t>(y);
    Canvas c = CanvasOf(*dc);
    int sx = x + c.ox, sy = y + c.oy;
    if (c.Empty() || !c.Visible(sx, sy)) return InvalidColor;
    return ColorFromPixel(c.surface->At(sx, sy));
}
