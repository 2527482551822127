// What the drawing calls share: the objects behind GDI handles, their
// ownership, and a canvas that maps a DC's coordinates onto pixels.
#pragma once

#include "platform/gdi/surface.h"
#include "platform/kernel/handles.h"

#include <cstdint>
#include <vector>

namespace platform {

// Every GDI object; selected counts the DCs holding it, which keeps
// DeleteObject from pulling an object out from under a DC.
struct GdiObject {
    virtual ~GdiObject() = default;
    int selected = 0;
    bool stock = false;
};

struct PenObject : GdiObject {
    int style = PS_SOLID;
    int width = 1; // as created, for GetObject
    COLORREF color = 0;
};

struct BrushObject : GdiObject {
    enum class Type { Solid, Pattern, Null } type = Type::Solid;
    COLORREF color = 0;
    Surface pattern; // a copy: the bitmap may be deleted while the brush lives
    bool monoPattern = false;
};

struct BitmapObject : GdiObject {
    Surface surface;
    int bitsPerPixel = 32;
};

struct FontObject : GdiObject {};

struct IconObject : GdiObject {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> color;
    std::vector<bool> transparent;
};

struct DCObject : GdiObject {
    bool memory = false;
    Surface* target = nullptr; // window DCs
    HBITMAP bitmap = 0;        // memory DCs
    POINT origin;              // window DCs: client origin on the surface
    RECT clip;                 // window DCs: surface coordinates
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    int posX = 0, posY = 0;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
};

// Takes ownership of a new object and gives it a handle (0 when the table is
// full). The table keeps the derived pointer, which HandleAs casts back.
HANDLE RegisterGdiObjectAs(Kind kind, GdiObject* owned, void* derived);
template <class T> HANDLE RegisterGdiObject(Kind kind, T* object) {
    return RegisterGdiObjectAs(kind, object, object);
}
// Frees the handle and the object.
void ReleaseGdiObject(HANDLE h);

DCObject* DCOf(HDC hdc);
// The 1x1 monochrome bitmap every memory DC starts with.
HBITMAP StockBitmap();

// Limits on what outside input can make us allocate.
constexpr int MaxBitmapSide = 0x7FFF;
constexpr long MaxBitmapPixels = 16L * 1024 * 1024;
bool BitmapSizeOk(int width, int height);

// The pixels a DC draws into, with its clip, in surface coordinates.
struct Canvas {
    Surface* surface = nullptr;
    int ox = 0, oy = 0;                           // logical + o = surface
    int left = 0, top = 0, right = 0, bottom = 0; // clip, right/bottom exclusive
    bool mono = false;

    bool Empty() const { return !surface || left >= right || top >= bottom; }
    // Narrows the clip to a logical rectangle (right/bottom exclusive).
    void Intersect(int l, int t, int r, int b);
    bool Visible(int sx, int sy) const {
        return sx >= left && sx < right && sy >= top && sy < bottom;
    }
    uint32_t Reduce(uint32_t px) const;
    void Put(int lx, int ly, uint32_t px) const {
        int sx = lx + ox, sy = ly + oy;
        if (Visible(sx, sy)) surface->At(sx, sy) = Reduce(px);
    }
};
Canvas CanvasOf(const DCObject& dc);

// Monochrome surfaces hold only black and white.
uint32_t MonoPixel(uint32_t px);

// A brush's colour at a logical point; patterns tile from the DC's origin.
struct BrushPaint {
    bool null = true;
    uint32_t solid = 0;
    const Surface* pattern = nullptr;
    bool monoPattern = false;
    uint32_t text = 0, bk = 0xFFFFFF;

    uint32_t At(int x, int y) const {
        if (!pattern) return solid;
        int w = pattern->width, h = pattern->height;
        int px = ((x % w) + w) % w, py = ((y % h) + h) % h;
        uint32_t p = pattern->At(px, py);
        if (monoPattern) return (p & 0xFFFFFF) == 0xFFFFFF ? bk : text;
        return p;
    }
};
// A brush handle or a system colour index + 1, as FillRect takes it.
BrushPaint PaintOf(const DCObject& dc, HBRUSH brush);

// Fills a logical rectangle (right/bottom exclusive) with a brush, clipped.
void FillArea(const Canvas& canvas, int l, int t, int r, int b, const BrushPaint& paint);

} // namespace platform
