#include "gdi_fixture.h"

namespace {

using GdiBlit = GdiTest;

struct RopCase {
    const char* name;
    DWORD rop;
    COLORREF expected;
};

TEST_F(GdiBlit, EveryRasterOperationCombinesPatternSourceAndDestination) {
    // Destination, source and pattern bits chosen so that every combination occurs.
    const COLORREF d = RGB(0xF0, 0x0F, 0xAA), s = RGB(0xCC, 0xCC, 0x0F), p = RGB(0xAA, 0x55, 0xF0);
    auto rgb = [](uint32_t v) { return RGB(v >> 16, v >> 8, v); };
    const uint32_t D = 0xF00FAA, S = 0xCCCC0F, P = 0xAA55F0, M = 0xFFFFFF;
    const RopCase cases[] = {
        {"SRCCOPY", SRCCOPY, rgb(S)},
        {"SRCAND", SRCAND, rgb(S & D)},
        {"SRCPAINT", SRCPAINT, rgb(S | D)},
        {"SRCINVERT", SRCINVERT, rgb(S ^ D)},
        {"SRCERASE", SRCERASE, rgb(S & (~D & M))},
        {"NOTSRCCOPY", NOTSRCCOPY, rgb(~S & M)},
        {"NOTSRCERASE", NOTSRCERASE, rgb(~(S | D) & M)},
        {"DSTINVERT", DSTINVERT, rgb(~D & M)},
        {"PATCOPY", PATCOPY, rgb(P)},
        {"PATINVERT", PATINVERT, rgb(P ^ D)},
        {"BLACKNESS", BLACKNESS, RGB(0, 0, 0)},
        {"WHITENESS", WHITENESS, RGB(255, 255, 255)},
    };
    HDC src = CreateCompatibleDC(dc);
    HBITMAP sb = CreateCompatibleBitmap(src, 1, 1);
    HGDIOBJ oldSrc = SelectObject(src, sb);
    SetPixel(src, 0, 0, s);
    HBRUSH brush = CreateSolidBrush(p);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    for (const RopCase& c : cases) {
        SetPixel(dc, 5, 5, d);
        EXPECT_TRUE(BitBlt(dc, 5, 5, 1, 1, src, 0, 0, c.rop)) << c.name;
        EXPECT_EQ(Px(5, 5), c.expected) << c.name;
    }
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    SelectObject(src, oldSrc);
    DeleteObject(sb);
    DeleteDC(src);
}

TEST_F(GdiBlit, MaskThenImageGivesTheClassicTransparentResult) {
    // Mask: white where transparent. Image: black where transparent.
    const uint32_t mask[4] = {0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF};
    const uint32_t image[4] = {0x000000, 0xFF0000, 0x00FF00, 0x000000};
    HBITMAP mb = platform::CreateBitmapFromPixels(2, 2, mask, 32);
    HBITMAP ib = platform::CreateBitmapFromPixels(2, 2, image, 32);
    HDC mem = CreateCompatibleDC(dc);
    PatBlt(dc, 0, 0, 2, 2, BLACKNESS);
    SetPixel(dc, 0, 0, RGB(1, 2, 3));
    SetPixel(dc, 1, 1, RGB(7, 8, 9));
    HGDIOBJ old = SelectObject(mem, mb);
    BitBlt(dc, 0, 0, 2, 2, mem, 0, 0, SRCAND);
    SelectObject(mem, ib);
    BitBlt(dc, 0, 0, 2, 2, mem, 0, 0, SRCINVERT);
    SelectObject(mem, old);
    EXPECT_EQ(Px(0, 0), RGB(1, 2, 3)); // background shows through
    EXPECT_EQ(Px(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(Px(0, 1), RGB(0, 255, 0));
    EXPECT_EQ(Px(1, 1), RGB(7, 8, 9));
    DeleteDC(mem);
    DeleteObject(mb);
    DeleteObject(ib);
}

TEST_F(GdiBlit, SrcCopyOntoAWindowSurfaceIsOffsetAndClipped) {
    uint32_t pixels[16];
    for (int i = 0; i < 16; ++i) pixels[i] = 0x010101u * (i + 1);
    HBITMAP pic = platform::CreateBitmapFromPixels(4, 4, pixels, 4);
    HDC mem = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(mem, pic);
    platform::Surface surface;
    surface.Resize(10, 10, 0xFFFFFF);
    // Client origin (2, 2); the DC may touch only surface x < 5.
    HDC win = platform::CreateSurfaceDC(&surface, POINT{2, 2}, RECT{0, 0, 5, 10});
    BitBlt(win, 1, 1, 4, 4, mem, 0, 0, SRCCOPY);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            int i = x - 3, j = y - 3;
            bool copied = i >= 0 && i < 4 && j >= 0 && j < 4 && x < 5;
            EXPECT_EQ(surface.At(x, y), copied ? pixels[j * 4 + i] : 0xFFFFFFu) << x << "," << y;
        }
    platform::DestroySurfaceDC(win);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(pic);
}

TEST_F(GdiBlit, OverlappingCopyWithinOneBitmapReadsTheSourceFirst) {
    for (int x = 0; x < 4; ++x) SetPixel(dc, x, 0, RGB(0, 0, x + 1));
    BitBlt(dc, 1, 0, 4, 1, dc, 0, 0, SRCCOPY);
    for (int x = 1; x < 5; ++x) EXPECT_EQ(Px(x, 0), RGB(0, 0, x)) << x;
}

TEST_F(GdiBlit, SourceOutsideItsBitmapLeavesTheDestinationAlone) {
    HDC mem = CreateCompatibleDC(dc); // holds only its 1 x 1 start-up bitmap
    EXPECT_TRUE(BitBlt(dc, 0, 0, 3, 3, mem, -1, -1, SRCCOPY));
    EXPECT_EQ(Picture(3, 3), (std::vector<std::string>{"...", ".#.", "..."}));
    EXPECT_FALSE(BitBlt(dc, 0, 0, 3, 3, 0, 0, 0, SRCCOPY)); // no source DC
    DeleteDC(mem);
}

TEST_F(GdiBlit, DrawIconLeavesTransparentPixelsUntouched) {
    const uint32_t color[4] = {0xFF0000, 0x123456, 0x123456, 0x0000FF};
    const bool transparent[4] = {false, true, true, false};
    HICON icon = platform::CreateIconFromPixels(2, 2, color, transparent);
    SetPixel(dc, 4, 3, RGB(0, 255, 0));
    EXPECT_TRUE(DrawIcon(dc, 3, 3, icon));
    EXPECT_EQ(Px(3, 3), RGB(255, 0, 0));
    EXPECT_EQ(Px(4, 3), RGB(0, 255, 0));
    EXPECT_EQ(Px(3, 4), RGB(255, 255, 255));
    EXPECT_EQ(Px(4, 4), RGB(0, 0, 255));
    EXPECT_FALSE(DeleteObject(icon)); // icons go with their own call
    platform::DestroyIconObject(icon);
    EXPECT_FALSE(DrawIcon(dc, 0, 0, icon));
}

} // namespace
