#include "gdi_fixture.h"

#include "platform/gdi/surface.h"

namespace {

using GdiRects = GdiTest;

TEST_F(GdiRects, FillRectCoversLeftTopButNotRightBottom) {
    RECT r{2, 1, 5, 3};
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    EXPECT_NE(FillRect(dc, &r, black), 0);
    const std::vector<std::string> expected = {
        ".......", //
        "..###..", //
        "..###..", //
        ".......", //
    };
    EXPECT_EQ(Picture(7, 4), expected);
}

TEST_F(GdiRects, FillRectTakesASystemColourIndexPlusOne) {
    const struct {
        int index;
        COLORREF color;
    } cases[] = {{COLOR_WINDOW, RGB(255, 255, 255)},
                 {COLOR_BTNFACE, RGB(192, 192, 192)},
                 {COLOR_BTNSHADOW, RGB(128, 128, 128)},
                 {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
                 {COLOR_APPWORKSPACE, RGB(255, 255, 232)}};
    for (auto c : cases) {
        PatBlt(dc, 0, 0, W, H, BLACKNESS);
        RECT r{0, 0, 4, 4};
        FillRect(dc, &r, static_cast<HBRUSH>(c.index + 1));
        EXPECT_EQ(Px(3, 3), c.color) << c.index;
        EXPECT_EQ(Px(4, 4), RGB(0, 0, 0)) << c.index;
    }
}

TEST_F(GdiRects, FrameRectDrawsOnePixelJustInside) {
    RECT r{1, 1, 6, 5};
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const std::vector<std::string> expected = {
        ".......", //
        ".#####.", //
        ".#...#.", //
        ".#...#.", //
        ".#####.", //
        ".......", //
    };
    EXPECT_EQ(Picture(7, 6), expected);
}

TEST_F(GdiRects, FocusRectIsDottedAndDrawingItTwiceRestores) {
    RECT r{2, 2, 9, 6};
    const std::vector<std::string> before = Picture();
    DrawFocusRect(dc, &r);
    std::vector<std::string> dotted = Picture(11, 8);
    const std::vector<std::string> expected = {
        "...........", //
        "...........", //
        "..#.#.#.#..", //
        "...........", //
        "..#.....#..", //
        "...#.#.#...", //
        "...........", //
        "...........", //
    };
    EXPECT_EQ(dotted, expected);
    DrawFocusRect(dc, &r);
    EXPECT_EQ(Picture(), before);
}

TEST_F(GdiRects, InvertRectInvertsRightBottomExclusive) {
    RECT r{1, 1, 3, 2};
    InvertRect(dc, &r);
    EXPECT_EQ(Picture(4, 3), (std::vector<std::string>{"....", ".##.", "...."}));
    SetPixel(dc, 1, 1, RGB(255, 0, 0));
    InvertRect(dc, &r);
    EXPECT_EQ(Px(1, 1), RGB(0, 255, 255));
}

class GdiPattern : public HeadlessTest {};

TEST_F(GdiPattern, PatternBrushTilesFromTheDCsOriginOnAWindowSurface) {
    // A 3 x 2 pattern of distinct colours, and a "window" whose client area
    // starts at (5, 4) on its surface.
    const uint32_t pattern[6] = {0x000001, 0x000002, 0x000003, 0x000004, 0x000005, 0x000006};
    HBITMAP bm = platform::CreateBitmapFromPixels(3, 2, pattern, 4);
    HBRUSH brush = CreatePatternBrush(bm);
    DeleteObject(bm); // the brush keeps its own copy
    platform::Surface surface;
    surface.Resize(20, 16, 0xFFFFFF);
    HDC dc = platform::CreateSurfaceDC(&surface, POINT{5, 4}, RECT{0, 0, 20, 16});
    RECT r{-5, -4, 15, 12}; // the whole surface, in client coordinates
    FillRect(dc, &r, brush);
    for (int y = -4; y < 12; ++y)
        for (int x = -5; x < 15; ++x) {
            int px = ((x % 3) + 3) % 3, py = ((y % 2) + 2) % 2;
            ASSERT_EQ(surface.At(x + 5, y + 4), pattern[py * 3 + px]) << x << "," << y;
        }
    platform::DestroySurfaceDC(dc);
    DeleteObject(brush);
}

TEST_F(GdiPattern, WindowDCDrawsOnlyInsideItsClip) {
    platform::Surface surface;
    surface.Resize(20, 10, 0xFFFFFF);
    HDC dc = platform::CreateSurfaceDC(&surface, POINT{4, 2}, RECT{4, 2, 10, 6});
    RECT all{-100, -100, 100, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectObject(dc, GetStockObject(WHITE_PEN));
    MoveTo(dc, -50, 1);
    LineTo(dc, 50, 1);
    TextOut(dc, 7, -2, "WWWW", 4); // wholly right of the clip
    SelectObject(dc, GetStockObject(BLACK_PEN));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            bool inside = x >= 4 && x < 10 && y >= 2 && y < 6;
            bool lineRow = y == 3;
            uint32_t expected = inside ? (lineRow ? 0xFFFFFFu : 0u) : 0xFFFFFFu;
            EXPECT_EQ(surface.At(x, y), expected) << x << "," << y;
        }
    platform::DestroySurfaceDC(dc);
}

} // namespace
