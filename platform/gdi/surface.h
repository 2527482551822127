// Pixels: every top-level window's client area and every bitmap is a surface
// of 32-bit 0x00RRGGBB pixels that GDI draws into.
#pragma once

#include "win16.h"

#include <cstdint>
#include <vector>

namespace platform {

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    void Resize(int w, int h, uint32_t fill = 0xFFFFFF) {
        width = w < 0 ? 0 : w;
        height = h < 0 ? 0 : h;
        pixels.assign(static_cast<size_t>(width) * height, fill);
    }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

constexpr uint32_t PixelFromColor(COLORREF c) {
    return (static_cast<uint32_t>(GetRValue(c)) << 16) |
           (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr COLORREF ColorFromPixel(uint32_t p) {
    return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

// A device context on a window: USER makes one for GetDC and BeginPaint.
// origin is the window's client origin on the surface, clip the part of the
// surface it may touch (surface coordinates).
HDC CreateSurfaceDC(Surface* target, POINT origin, RECT clip);
// Frees a DC made by CreateSurfaceDC; the objects selected into it stay.
void DestroySurfaceDC(HDC hdc);
// The window behind a DC is gone: the DC stays valid but draws nowhere.
void DetachSurfaceDC(HDC hdc);

// The surface behind a bitmap, or null.
Surface* BitmapSurface(HBITMAP bitmap);
// A bitmap made from pixels (resources, tests). bitsPerPixel is what GetObject reports.
HBITMAP CreateBitmapFromPixels(int width, int height, const uint32_t* pixels, int bitsPerPixel);
// An icon: colour pixels and an AND mask (true = transparent), width * height each.
HICON CreateIconFromPixels(int width, int height, const uint32_t* color, const bool* transparent);
void DestroyIconObject(HICON icon);

// Makes the stock objects; called at start-up, after the handle table is reset.
void InitGdi();
void ShutdownGdi();
// Every run starts from the classic colour scheme.
void ResetSysColors();
// The window core's part of a colour change: tell the top-level windows and
// repaint everything (user/paint.cpp).
void SysColorsChanged();

} // namespace platform
