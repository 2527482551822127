#include "gdi_fixture.h"

#include "platform.h"
#include "platform/kernel/handles.h"

namespace {

using GdiObjects = GdiTest;

TEST_F(GdiObjects, SelectObjectReturnsWhatWasSelectedBeforeOfThatKind) {
    HDC mem = CreateCompatibleDC(0);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    HBITMAP bm = CreateCompatibleBitmap(mem, 4, 4);

    // A new DC holds the black pen, the white brush and the system font.
    EXPECT_EQ(SelectObject(mem, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(mem, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(mem, GetStockObject(SYSTEM_FONT)), GetStockObject(SYSTEM_FONT));
    HGDIOBJ startBitmap = SelectObject(mem, bm);
    EXPECT_NE(startBitmap, 0);
    BITMAP info;
    ASSERT_EQ(GetObject(startBitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);

    EXPECT_EQ(SelectObject(mem, GetStockObject(NULL_PEN)), pen);
    EXPECT_EQ(SelectObject(mem, GetStockObject(BLACK_BRUSH)), brush);
    EXPECT_EQ(SelectObject(mem, startBitmap), bm);
    EXPECT_EQ(SelectObject(mem, 0xBEEF), 0); // not a handle
    EXPECT_EQ(SelectObject(0xBEEF, pen), 0);

    DeleteDC(mem);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(bm));
}

TEST_F(GdiObjects, DrawingSequenceLeavesTheLiveCountsWhereTheyStarted) {
    const platform::LiveObjects start = platform::CountLiveObjects();
    // A bevelled box as the chrome draws it, then a bitmap copy through a
    // memory DC as the picture button does.
    HPEN a = CreatePen(PS_INSIDEFRAME, 1, RGB(0, 0, 0));
    HPEN b = CreatePen(PS_INSIDEFRAME, 1, RGB(255, 255, 255));
    HBRUSH fill = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    HGDIOBJ oldBrush = SelectObject(dc, fill);
    RECT r{2, 2, 12, 8};
    FillRect(dc, &r, fill);
    SelectObject(dc, oldBrush);
    DeleteObject(fill);
    HGDIOBJ oldPen = SelectObject(dc, a);
    MoveTo(dc, 12, 2);
    LineTo(dc, 2, 2);
    SelectObject(dc, b);
    LineTo(dc, 2, 8);
    SelectObject(dc, oldPen);
    DeleteObject(b);
    DeleteObject(a);

    const uint32_t pixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0};
    HBITMAP pic = platform::CreateBitmapFromPixels(2, 2, pixels, 4);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, pic);
    BitBlt(dc, 20, 20, 2, 2, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(pic);

    EXPECT_EQ(platform::CountLiveObjects(), start);
    EXPECT_EQ(Px(21, 20), RGB(0, 255, 0));
}

TEST_F(GdiObjects, DeleteObjectRefusesStockAndSelectedObjects) {
    for (int stock : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,
                      WHITE_PEN, BLACK_PEN, NULL_PEN, SYSTEM_FONT}) {
        HGDIOBJ h = GetStockObject(stock);
        ASSERT_NE(h, 0) << stock;
        EXPECT_FALSE(DeleteObject(h)) << stock;
        EXPECT_EQ(GetStockObject(stock), h);
    }
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    EXPECT_FALSE(DeleteObject(pen));
    // Still there and still drawing.
    MoveTo(dc, 0, 0);
    LineTo(dc, 2, 0);
    EXPECT_EQ(Px(1, 0), RGB(255, 0, 0));
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(0));
    EXPECT_FALSE(DeleteObject(dc)); // a DC goes with DeleteDC
}

TEST_F(GdiObjects, ABitmapGoesIntoOneMemoryDCAtATime) {
    HDC other = CreateCompatibleDC(0);
    EXPECT_EQ(SelectObject(other, bitmap), 0);
    EXPECT_EQ(SelectObject(other, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_FALSE(DeleteDC(other));
}

TEST_F(GdiObjects, GetObjectDescribesBitmapsAndPens) {
    HBITMAP mono = CreateBitmap(17, 3, 1, 1, nullptr);
    BITMAP bm;
    EXPECT_EQ(GetObject(mono, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 17);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmWidthBytes, 4); // word-aligned rows
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteObject(mono);

    HPEN pen = CreatePen(PS_INSIDEFRAME, 2, RGB(9, 8, 7));
    LOGPEN lp;
    EXPECT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, PS_INSIDEFRAME);
    EXPECT_EQ(lp.lopnWidth.x, 2);
    EXPECT_EQ(lp.lopnColor, RGB(9, 8, 7));
    DeleteObject(pen);

    EXPECT_EQ(GetObject(pen, sizeof lp, &lp), 0); // gone
    EXPECT_EQ(GetObject(0x1234, sizeof lp, &lp), 0);
    // A short buffer gets only what fits.
    char two[2] = {};
    EXPECT_EQ(GetObject(bitmap, 2, two), 2);
}

TEST_F(GdiObjects, OutlandishSizesAreRefused) {
    EXPECT_EQ(CreateCompatibleBitmap(dc, 0, 10), 0);
    EXPECT_EQ(CreateCompatibleBitmap(dc, -4, 10), 0);
    EXPECT_EQ(CreateCompatibleBitmap(dc, 30000, 30000), 0);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 3, nullptr), 0);
    EXPECT_EQ(CreatePen(99, 1, 0), 0);
    EXPECT_EQ(CreatePatternBrush(0), 0);
}

TEST_F(GdiObjects, MonochromeBitmapBitsAndColourConversion) {
    // Two rows of 0b10100000 (word-aligned): set bits are white.
    const uint8_t bits[] = {0xA0, 0x00, 0x40, 0x00};
    HBITMAP mono = CreateBitmap(3, 2, 1, 1, bits);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, mono);
    // Monochrome into colour: white takes the background colour, black the text colour.
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(0, 0, 255));
    BitBlt(dc, 0, 0, 3, 2, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(Px(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(Px(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(Px(1, 1), RGB(0, 0, 255));
    // Colours drawn into a monochrome bitmap become black or white.
    EXPECT_EQ(SetPixel(mem, 0, 0, RGB(200, 200, 200)), RGB(255, 255, 255));
    EXPECT_EQ(SetPixel(mem, 0, 0, RGB(0, 0, 128)), RGB(0, 0, 0));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(mono);
}

TEST(GdiLifetime, ShutdownFreesEverythingAndStartupMakesTheStockAgain) {
    platform::headless::Start();
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HDC mem = CreateCompatibleDC(0);
    SelectObject(mem, pen);
    (void)mem;
    platform::Shutdown();
    EXPECT_EQ(platform::CountHandles(platform::Kind::Pen), 0);
    EXPECT_EQ(platform::CountHandles(platform::Kind::DC), 0);
    platform::headless::Start();
    EXPECT_NE(GetStockObject(BLACK_PEN), 0);
    EXPECT_EQ(platform::CountHandles(platform::Kind::DC), 0);
    platform::Shutdown();
}

} // namespace
