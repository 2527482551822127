// Device contexts: window and memory DCs, selection and drawing state.
#include "platform/gdi/gdi_internal.h"

#include <algorithm>

namespace platform {
namespace {

// Only pens, brushes, bitmaps and fonts map to a GdiObject; any other kind gives null, and Select
// and Deselect then do nothing.
GdiObject* AsGdiObject(HGDIOBJ h) {
    switch (KindOf(h)) {
    case Kind::Pen:
        return HandleAs<PenObject>(h, Kind::Pen);
    case Kind::Brush:
        return HandleAs<BrushObject>(h, Kind::Brush);
    case Kind::Bitmap:
        return HandleAs<BitmapObject>(h, Kind::Bitmap);
    case Kind::Font:
        return HandleAs<FontObject>(h, Kind::Font);
    default:
        return nullptr;
    }
}

void Deselect(HGDIOBJ h) {
    if (GdiObject* o = AsGdiObject(h)) --o->selected;
}

void Select(HGDIOBJ h) {
    if (GdiObject* o = AsGdiObject(h)) ++o->selected;
}

// Selection keeps count so that DeleteObject refuses an object in use.
HGDIOBJ Swap(HGDIOBJ& slot, HGDIOBJ next) {
    // Counting the new object up before the old one down means reselecting the object already in
    // the slot leaves its count as it was.
    HGDIOBJ old = slot;
    Select(next);
    Deselect(old);
    slot = next;
    return old;
}

// Every DC starts holding the stock black pen, white brush and system font, each counted as
// selected. ReleaseSelections undoes these counts.
DCObject* NewDC() {
    auto* dc = new DCObject;
    dc->pen = GetStockObject(BLACK_PEN);
    dc->brush = GetStockObject(WHITE_BRUSH);
    dc->font = GetStockObject(SYSTEM_FONT);
    Select(dc->pen);
    Select(dc->brush);
    Select(dc->font);
    return dc;
}

// The slots are zeroed after deselecting, so the DC holds no objects afterwards.
void ReleaseSelections(DCObject& dc) {
    Deselect(dc.pen);
    Deselect(dc.brush);
    Deselect(dc.font);
    Deselect(dc.bitmap);
    dc.pen = dc.brush = dc.font = dc.bitmap = 0;
}

} // namespace

DCObject* DCOf(HDC hdc) {
    return HandleAs<DCObject>(hdc, Kind::DC);
}

// A window DC draws onto a surface it does not own: origin places the client area on that surface,
// and clip is in surface coordinates. Registration gives 0 when the handle table is full.
HDC CreateSurfaceDC(Surface* target, POINT origin, RECT clip) {
    DCObject* dc = NewDC();
    dc->target = target;
    dc->origin = origin;
    dc->clip = clip;
    HDC h = RegisterGdiObject(Kind::DC, dc);
    return h;
}

// Window DCs end here and memory DCs end in DeleteDC; each refuses the other kind.
void DestroySurfaceDC(HDC hdc) {
    DCObject* dc = DCOf(hdc);
    if (!dc || dc->memory) return;
    ReleaseSelections(*dc);
    ReleaseGdiObject(hdc);
}

void DetachSurfaceDC(HDC hdc) {
    DCObject* dc = DCOf(hdc);
    // With no target, CanvasOf returns an empty canvas, so later drawing through the still-valid
    // handle does nothing.
    if (dc && !dc->memory) dc->target = nullptr;
}

uint32_t MonoPixel(uint32_t px) {
    int sum = ((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF);
    // The threshold is half of the largest sum, 765. For example, 0x808080 sums to 384 and becomes
    // white, while 0x7F7F7F sums to 381 and becomes black.
    return sum >= 384 ? 0xFFFFFF : 0x000000;
}

uint32_t Canvas::Reduce(uint32_t px) const {
    return mono ? MonoPixel(px) : (px & 0xFFFFFF);
}

void Canvas::Intersect(int l, int t, int r, int b) {
    // The logical rectangle is moved into surface coordinates and can only narrow the clip. For
    // example, with ox 10 a logical left of 5 becomes 15.
    left = std::max(left, l + ox);
    top = std::max(top, t + oy);
    right = std::min(right, r + ox);
    bottom = std::min(bottom, b + oy);
}

Canvas CanvasOf(const DCObject& dc) {
    Canvas c;
    // A memory DC's canvas is its whole bitmap with origin (0,0). If no bitmap is found, the
    // default canvas has no surface and counts as Empty.
    if (dc.memory) {
        auto* bm = HandleAs<BitmapObject>(dc.bitmap, Kind::Bitmap);
        if (!bm) return c;
        c.surface = &bm->surface;
        c.mono = bm->bitsPerPixel == 1;
        c.right = bm->surface.width;
        c.bottom = bm->surface.height;
        return c;
    }
    if (!dc.target) return c;
    c.surface = dc.target;
    c.ox = dc.origin.x;
    c.oy = dc.origin.y;
    // The surface may have shrunk since the DC was made.
    c.left = std::max(0, static_cast<int>(dc.clip.left));
    c.top = std::max(0, static_cast<int>(dc.clip.top));
    c.right = std::min(dc.target->width, static_cast<int>(dc.clip.right));
    c.bottom = std::min(dc.target->height, static_cast<int>(dc.clip.bottom));
    return c;
}

BrushPaint PaintOf(const DCObject& dc, HBRUSH brush) {
    BrushPaint p;
    p.text = PixelFromColor(dc.textColor);
    p.bk = PixelFromColor(dc.bkColor);
    // Values from 1 to COLOR_BTNHIGHLIGHT + 1 are system colour indexes plus one. For example,
    // brush 6 paints GetSysColor(5).
    if (brush > 0 && brush <= COLOR_BTNHIGHLIGHT + 1) {
        p.null = false;
        p.solid = PixelFromColor(GetSysColor(brush - 1));
        return p;
    }
    auto* b = HandleAs<BrushObject>(brush, Kind::Brush);
    // A null brush or an unknown handle leaves null set, so fills skip it.
    if (!b || b->type == BrushObject::Type::Null) return p;
    p.null = false;
    if (b->type == BrushObject::Type::Pattern && b->pattern.width > 0 && b->pattern.height > 0) {
        p.pattern = &b->pattern;
        p.monoPattern = b->monoPattern;
    } else {
        p.solid = PixelFromColor(b->color);
    }
    return p;
}

void FillArea(const Canvas& c, int l, int t, int r, int b, const BrushPaint& paint) {
    if (paint.null || c.Empty()) return;
    int x0 = std::max(c.left, l + c.ox), x1 = std::min(c.right, r + c.ox);
    int y0 = std::max(c.top, t + c.oy), y1 = std::min(c.bottom, b + c.oy);
    // An empty row range needs no check here because the loop below simply does not run.
    if (x0 >= x1) return;
    // Row by row, stepping through the pattern instead of dividing per pixel:
    // the calculator tiles its whole background on every paint.
    for (int sy = y0; sy < y1; ++sy) {
        uint32_t* row = &c.surface->At(x0, sy);
        if (!paint.pattern) {
            std::fill(row, row + (x1 - x0), c.Reduce(paint.solid));
            continue;
        }
        const Surface& pat = *paint.pattern;
        int w = pat.width, h = pat.height;
        // Taking the remainder twice keeps the index non-negative, and the pattern tiles from
        // logical (0,0). For example, sy - oy = -3 with h = 8 gives (-3 + 8) % 8 = 5.
        int py = ((sy - c.oy) % h + h) % h;
        int px = ((x0 - c.ox) % w + w) % w;
        for (int sx = x0; sx < x1; ++sx) {
            uint32_t v = pat.At(px, py);
            // In a monochrome pattern, white pixels take the DC's background colour and all others
            // take its text colour.
            if (paint.monoPattern) v = (v & 0xFFFFFF) == 0xFFFFFF ? paint.bk : paint.text;
            *row++ = c.Reduce(v);
            if (++px == w) px = 0;
        }
    }
}

} // namespace platform

using namespace platform;

HDC CreateCompatibleDC(HDC hdc) {
    // Accepts 0 or a valid DC and refuses any other handle. The new DC starts with the 1x1
    // monochrome stock bitmap.
    if (hdc && !DCOf(hdc)) return 0;
    DCObject* dc = NewDC();
    dc->memory = true;
    dc->bitmap = StockBitmap();
    Select(dc->bitmap);
    return RegisterGdiObject(Kind::DC, dc);
}

BOOL DeleteDC(HDC hdc) {
    DCObject* dc = DCOf(hdc);
    // Only memory DCs can be deleted here.
    if (!dc || !dc->memory) return FALSE;
    ReleaseSelections(*dc);
    ReleaseGdiObject(hdc);
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    DCObject* dc = DCOf(hdc);
    GdiObject* o = AsGdiObject(object);
    // Returns the object the slot held before, or 0 when nothing was selected.
    if (!dc || !o) return 0;
    HGDIOBJ* slot = nullptr;
    switch (KindOf(object)) {
    case Kind::Pen:
        slot = &dc->pen;
        break;
    case Kind::Brush:
        slot = &dc->brush;
        break;
    case Kind::Font:
        slot = &dc->font;
        break;
    case Kind::Bitmap:
        // A bitmap goes into one memory DC at a time; the shared start-up
        // bitmap is the exception.
        if (!dc->memory) return 0;
        // A non-stock bitmap already counted as selected is refused unless it is this DC's own
        // current bitmap.
        if (o->selected > 0 && !o->stock && dc->bitmap != object) return 0;
        slot = &dc->bitmap;
        break;
    default:
        return 0;
    }
    return Swap(*slot, object);
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DCObject* dc = DCOf(hdc);
    if (!dc) return 0;
    COLORREF old = dc->textColor;
    // Only the low 24 bits are kept; the previous colour is returned.
    dc->textColor = color & 0xFFFFFF;
    return old;
}

COLORREF GetTextColor(HDC hdc) {
    DCObject* dc = DCOf(hdc);
    return dc ? dc->textColor : 0;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DCObject* dc = DCOf(hdc);
    if (!dc) return 0;
    COLORREF old = dc->bkColor;
    dc->bkColor = color & 0xFFFFFF;
    return old;
}

COLORREF GetBkColor(HDC hdc) {
    DCObject* dc = DCOf(hdc);
    return dc ? dc->bkColor : 0;
}

int SetBkMode(HDC hdc, int mode) {
    DCObject* dc = DCOf(hdc);
    // Any mode other than OPAQUE or TRANSPARENT returns 0 and leaves the mode unchanged.
    if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    int old = dc->bkMode;
    dc->bkMode = mode;
    return old;
}

int GetBkMode(HDC hdc) {
    DCObject* dc = DCOf(hdc);
    return dc ? dc->bkMode : 0;
}
