// Bit-block transfers with the ternary raster operations: every ROP code
// names its result for each combination of pattern, source and destination
// bit, so one rule covers them all.
#include "platform/gdi/gdi_internal.h"

#include <algorithm>
#include <vector>

using namespace platform;

namespace {

uint8_t Rop3(DWORD rop) {
    return static_cast<uint8_t>(rop >> 16);
}
bool UsesSource(uint8_t r) {
    return ((r >> 2) & 0x33) != (r & 0x33);
}
bool UsesPattern(uint8_t r) {
    return ((r >> 4) & 0x0F) != (r & 0x0F);
}

uint32_t Apply(uint8_t r, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t out = 0;
    for (int i = 0; i < 8; ++i) {
        if (!((r >> i) & 1)) continue;
        out |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return out & 0xFFFFFF;
}

// The part of a logical rectangle that the canvas can touch, in logical
// coordinates; false when nothing is left.
bool ClipTo(const Canvas& c, int& x0, int& y0, int& x1, int& y1) {
    x0 = std::max(x0, c.left - c.ox);
    y0 = std::max(y0, c.top - c.oy);
    x1 = std::min(x1, c.right - c.ox);
    y1 = std::min(y1, c.bottom - c.oy);
    return x0 < x1 && y0 < y1;
}

} // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DCObject* dc = DCOf(hdc);
    uint8_t r = Rop3(rop);
    if (!dc || UsesSource(r)) return FALSE;
    x = static_cast<int16_t>(x), y = static_cast<int16_t>(y);
    width = static_cast<int16_t>(width), height = static_cast<int16_t>(height);
    if (width < 0) x += width, width = -width;
    if (height < 0) y += height, height = -height;
    Canvas c = CanvasOf(*dc);
    BrushPaint paint = PaintOf(*dc, dc->brush);
    if (c.Empty() || (UsesPattern(r) && paint.null)) return TRUE;
    int x0 = x, y0 = y, x1 = x + width, y1 = y + height;
    if (!ClipTo(c, x0, y0, x1, y1)) return TRUE;
    for (int ly = y0; ly < y1; ++ly)
        for (int lx = x0; lx < x1; ++lx) {
            uint32_t& d = c.surface->At(lx + c.ox, ly + c.oy);
            d = c.Reduce(Apply(r, paint.At(lx, ly), 0, d));
        }
    return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    DCObject* dd = DCOf(dest);
    uint8_t r = Rop3(rop);
    if (!dd) return FALSE;
    if (!UsesSource(r)) return PatBlt(dest, x, y, width, height, rop);
    DCObject* sd = DCOf(src);
    if (!sd) return FALSE;
    x = static_cast<int16_t>(x), y = static_cast<int16_t>(y);
    width = static_cast<int16_t>(width), height = static_cast<int16_t>(height);
    srcX = static_cast<int16_t>(srcX), srcY = static_cast<int16_t>(srcY);
    if (width <= 0 || height <= 0) return TRUE;

    Canvas dc = CanvasOf(*dd);
    Canvas sc = CanvasOf(*sd);
    BrushPaint paint = PaintOf(*dd, dd->brush);
    if (dc.Empty() || !sc.surface || (UsesPattern(r) && paint.null)) return TRUE;
    int x0 = x, y0 = y, x1 = x + width, y1 = y + height;
    if (!ClipTo(dc, x0, y0, x1, y1)) return TRUE;

    // The source is read whole before anything is written, so a copy within
    // one surface is not fed its own output.
    const Surface& ss = *sc.surface;
    const int w = x1 - x0, h = y1 - y0;
    std::vector<uint32_t> source(static_cast<size_t>(w) * h);
    std::vector<bool> present(source.size());
    const uint32_t srcBk = PixelFromColor(sd->bkColor);
    const uint32_t destText = PixelFromColor(dd->textColor), destBk = PixelFromColor(dd->bkColor);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int sx = srcX + (x0 - x) + i + sc.ox, sy = srcY + (y0 - y) + j + sc.oy;
            if (!ss.Contains(sx, sy)) continue;
            uint32_t s = ss.At(sx, sy) & 0xFFFFFF;
            // Monochrome meets colour through the DCs' text and background
            // colours, as on the platform.
            if (sc.mono && !dc.mono) s = s == 0xFFFFFF ? destBk : destText;
            if (!sc.mono && dc.mono) s = s == srcBk ? 0xFFFFFF : 0x000000;
            source[static_cast<size_t>(j) * w + i] = s;
            present[static_cast<size_t>(j) * w + i] = true;
        }
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            size_t k = static_cast<size_t>(j) * w + i;
            if (!present[k]) continue;
            int lx = x0 + i, ly = y0 + j;
            uint32_t& d = dc.surface->At(lx + dc.ox, ly + dc.oy);
            d = dc.Reduce(Apply(r, paint.At(lx, ly), source[k], d));
        }
    return TRUE;
}
