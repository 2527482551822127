// GDI objects: creation, stock objects, deletion and GetObject.
#include "platform/gdi/gdi_internal.h"

#include <cstring>
#include <memory>
#include <unordered_map>

namespace platform {
namespace {

struct Entry {
    Kind kind = Kind::Free;
    void* derived = nullptr;
    std::unique_ptr<GdiObject> owned;
};

struct Registry {
    std::unordered_map<HANDLE, Entry> objects;
    HGDIOBJ stock[17] = {};
    HBITMAP stockBitmap = 0;
};

Registry& R() {
    static Registry* r = new Registry;
    return *r;
}

GdiObject* ObjectOf(HGDIOBJ h) {
    auto it = R().objects.find(h);
    if (it == R().objects.end()) return nullptr;
    // The handle table may have been reset under us: trust only a live match.
    if (HandleObject(h, it->second.kind) != it->second.derived) return nullptr;
    return it->second.owned.get();
}

template <class T> HGDIOBJ MakeStock(Kind kind, T* o) {
    o->stock = true;
    return RegisterGdiObject(kind, o);
}

HGDIOBJ StockBrush(COLORREF c, bool null) {
    auto* b = new BrushObject;
    b->type = null ? BrushObject::Type::Null : BrushObject::Type::Solid;
    b->color = c;
    return MakeStock(Kind::Brush, b);
}

HGDIOBJ StockPen(int style, COLORREF c) {
    auto* p = new PenObject;
    p->style = style;
    p->color = c;
    return MakeStock(Kind::Pen, p);
}

HBITMAP NewBitmap(int width, int height, int bitsPerPixel, uint32_t fill) {
    if (!BitmapSizeOk(width, height)) return 0;
    auto* b = new BitmapObject;
    b->surface.Resize(width, height, fill);
    b->bitsPerPixel = bitsPerPixel;
    return RegisterGdiObject(Kind::Bitmap, b);
}

int WidthBytes(int width, int bitsPerPixel) {
    return ((width * bitsPerPixel + 15) / 16) * 2;
}

} // namespace

bool BitmapSizeOk(int width, int height) {
    return width > 0 && height > 0 && width <= MaxBitmapSide && height <= MaxBitmapSide &&
           static_cast<long>(width) * height <= MaxBitmapPixels;
}

HANDLE RegisterGdiObjectAs(Kind kind, GdiObject* owned, void* derived) {
    std::unique_ptr<GdiObject> keep(owned);
    HANDLE h = AllocHandle(kind, derived);
    if (!h) return 0;
    // A stale entry under a recycled value (after a table reset) goes now.
    R().objects[h] = Entry{kind, derived, std::move(keep)};
    return h;
}

void ReleaseGdiObject(HANDLE h) {
    auto it = R().objects.find(h);
    if (it == R().objects.end()) return;
    if (HandleObject(h, it->second.kind) == it->second.derived) FreeHandle(h);
    R().objects.erase(it);
}

HBITMAP StockBitmap() {
    return R().stockBitmap;
}

void InitGdi() {
    ShutdownGdi();
    ResetSysColors();
    Registry& r = R();
    r.stock[WHITE_BRUSH] = StockBrush(RGB(255, 255, 255), false);
    r.stock[LTGRAY_BRUSH] = StockBrush(RGB(192, 192, 192), false);
    r.stock[GRAY_BRUSH] = StockBrush(RGB(128, 128, 128), false);
    r.stock[DKGRAY_BRUSH] = StockBrush(RGB(64, 64, 64), false);
    r.stock[BLACK_BRUSH] = StockBrush(RGB(0, 0, 0), false);
    r.stock[NULL_BRUSH] = StockBrush(0, true);
    r.stock[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    r.stock[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    r.stock[NULL_PEN] = StockPen(PS_NULL, 0);
    r.stock[SYSTEM_FONT] = MakeStock(Kind::Font, new FontObject);
    auto* bm = new BitmapObject;
    bm->surface.Resize(1, 1, 0x000000);
    bm->bitsPerPixel = 1;
    r.stockBitmap = MakeStock(Kind::Bitmap, bm);
}

void ShutdownGdi() {
    Registry& r = R();
    while (!r.objects.empty()) ReleaseGdiObject(r.objects.begin()->first);
    for (auto& s : r.stock) s = 0;
    r.stockBitmap = 0;
}

} // namespace platform

using namespace platform;

HGDIOBJ GetStockObject(int index) {
    // One font stands in for every stock font.
    switch (index) {
    case 10:
    case 11:
    case 12:
    case 14:
    case 16:
        index = SYSTEM_FONT;
        break;
    default:
        break;
    }
    if (index < 0 || index >= 17) return 0;
    return R().stock[index];
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME) return 0;
    auto* p = new PenObject;
    p->style = style;
    p->width = width < 0 ? 0 : (width > 0x7FFF ? 0x7FFF : width);
    p->color = color & 0xFFFFFF;
    return RegisterGdiObject(Kind::Pen, p);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto* b = new BrushObject;
    b->color = color & 0xFFFFFF;
    return RegisterGdiObject(Kind::Brush, b);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    auto* src = HandleAs<BitmapObject>(bitmap, Kind::Bitmap);
    if (!src) return 0;
    auto* b = new BrushObject;
    b->type = BrushObject::Type::Pattern;
    b->pattern = src->surface;
    b->monoPattern = src->bitsPerPixel == 1;
    return RegisterGdiObject(Kind::Brush, b);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    int bpp = static_cast<int>(planes) * static_cast<int>(bitsPerPixel);
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return 0;
    HBITMAP h = NewBitmap(width, height, bpp, 0x000000);
    if (!h || !bits) return h;
    // Rows are word-aligned as the platform lays them out. Only the
    // device-independent depths have a meaning here: 1 (set = white), 24
    // (blue, green, red) and 32 (0x00RRGGBB).
    Surface& s = HandleAs<BitmapObject>(h, Kind::Bitmap)->surface;
    const auto* p = static_cast<const uint8_t*>(bits);
    const int stride = WidthBytes(width, bpp);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = p + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            if (bpp == 1) {
                s.At(x, y) = (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0x000000;
            } else if (bpp == 24) {
                const uint8_t* q = row + x * 3;
                s.At(x, y) = (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0];
            } else if (bpp == 32) {
                uint32_t v;
                std::memcpy(&v, row + x * 4, 4);
                s.At(x, y) = v & 0xFFFFFF;
            }
        }
    }
    return h;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    // Always a colour bitmap, also for a memory DC that still holds its
    // monochrome start-up bitmap: a monochrome result there only ever
    // surprises the caller.
    return NewBitmap(width, height, 32, 0x000000);
}

BOOL DeleteObject(HGDIOBJ object) {
    Kind kind = KindOf(object);
    if (kind != Kind::Pen && kind != Kind::Brush && kind != Kind::Bitmap && kind != Kind::Font)
        return FALSE;
    GdiObject* o = ObjectOf(object);
    if (!o || o->stock || o->selected > 0) return FALSE;
    ReleaseGdiObject(object);
    return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* out) {
    if (size < 0) return 0;
    if (auto* b = HandleAs<BitmapObject>(object, Kind::Bitmap)) {
        BITMAP bm;
        bm.bmWidth = static_cast<int16_t>(b->surface.width);
        bm.bmHeight = static_cast<int16_t>(b->surface.height);
        bm.bmWidthBytes = static_cast<int16_t>(WidthBytes(b->surface.width, b->bitsPerPixel));
        bm.bmPlanes = 1;
        bm.bmBitsPixel = static_cast<BYTE>(b->bitsPerPixel);
        if (!out) return sizeof bm;
        int n = size < static_cast<int>(sizeof bm) ? size : static_cast<int>(sizeof bm);
        std::memcpy(out, &bm, n);
        return n;
    }
    if (auto* p = HandleAs<PenObject>(object, Kind::Pen)) {
        LOGPEN lp;
        lp.lopnStyle = static_cast<UINT>(p->style);
        lp.lopnWidth.x = static_cast<int16_t>(p->width);
        lp.lopnColor = p->color;
        if (!out) return sizeof lp;
        int n = size < static_cast<int>(sizeof lp) ? size : static_cast<int>(sizeof lp);
        std::memcpy(out, &lp, n);
        return n;
    }
    return 0;
}

namespace platform {

Surface* BitmapSurface(HBITMAP bitmap) {
    auto* b = HandleAs<BitmapObject>(bitmap, Kind::Bitmap);
    return b ? &b->surface : nullptr;
}

HBITMAP CreateBitmapFromPixels(int width, int height, const uint32_t* pixels, int bitsPerPixel) {
    if (bitsPerPixel < 1 || bitsPerPixel > 32) return 0;
    HBITMAP h = NewBitmap(width, height, bitsPerPixel, 0x000000);
    if (!h || !pixels) return h;
    Surface& s = HandleAs<BitmapObject>(h, Kind::Bitmap)->surface;
    for (size_t i = 0; i < s.pixels.size(); ++i)
        s.pixels[i] = bitsPerPixel == 1 ? MonoPixel(pixels[i]) : (pixels[i] & 0xFFFFFF);
    return h;
}

} // namespace platform
