// The bevelled drawing primitives, pixel by pixel, on a memory device context.
#include "chrome/box.h"
#include "platform/gdi/surface.h"
#include "support/headless_test.h"

#include <vector>

namespace {

constexpr uint32_t Marker = 0x123456; // what the canvas holds before drawing
constexpr int CanvasW = 160, CanvasH = 40;

class BoxTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        std::vector<uint32_t> fill(CanvasW * CanvasH, Marker);
        bitmap_ = platform::CreateBitmapFromPixels(CanvasW, CanvasH, fill.data(), 24);
        dc_ = CreateCompatibleDC(0);
        oldBitmap_ = SelectObject(dc_, bitmap_);
    }
    void TearDown() override {
        SelectObject(dc_, oldBitmap_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
        HeadlessTest::TearDown();
    }
    uint32_t Px(int x, int y) const { return platform::BitmapSurface(bitmap_)->At(x, y); }
    // Checks x0..x1 of row y against one colour.
    void ExpectRow(int y, int x0, int x1, uint32_t colour) const {
        for (int x = x0; x <= x1; ++x)
            ASSERT_EQ(Px(x, y), colour) << "at (" << x << ", " << y << ")";
    }

    HBITMAP bitmap_ = 0;
    HDC dc_ = 0;
    HGDIOBJ oldBitmap_ = 0;
};

TEST(MakeBoxTest, ExtentBelowTwoBecomesTwo) {
    struct Case {
        int extent, expected;
    } cases[] = {{0, 2}, {1, 2}, {-5, 2}, {2, 2}, {3, 3}, {126, 126}};
    for (const Case& c : cases) {
        RECT r;
        MakeBox(&r, 8, 26, c.extent, 5);
        EXPECT_EQ(r.left, 8);
        EXPECT_EQ(r.right, 8 + c.expected) << "width " << c.extent;
        EXPECT_EQ(r.top, 26);
        EXPECT_EQ(r.bottom, 31);
        MakeBox(&r, 8, 26, 5, c.extent);
        EXPECT_EQ(r.right, 13);
        EXPECT_EQ(r.bottom, 26 + c.expected) << "height " << c.extent;
    }
}

TEST_F(BoxTest, RowLineComesOutAsThreeRows) {
    const uint32_t black = 0x000000, white = 0xFFFFFF;
    const uint32_t window = platform::PixelFromColor(GetSysColor(COLOR_WINDOW));
    ASSERT_NE(window, Marker);
    for (int sunken : {0, 1}) {
        SCOPED_TRACE(sunken ? "sunken" : "raised");
        std::vector<uint32_t> fill(CanvasW * CanvasH, Marker);
        platform::BitmapSurface(bitmap_)->pixels = fill;
        uint32_t a = sunken ? black : white, b = sunken ? white : black;
        RECT r;
        MakeBox(&r, 8, 26, 126, 2); // (8, 26) to (134, 28)
        DrawBox(dc_, &r, sunken);

        ExpectRow(26, 8, 134, a);
        EXPECT_EQ(Px(8, 27), a);
        ExpectRow(27, 9, 133, window);
        EXPECT_EQ(Px(134, 27), b);
        ExpectRow(28, 8, 134, b);
        // Nothing outside (8..134, 26..28).
        ExpectRow(25, 0, CanvasW - 1, Marker);
        ExpectRow(29, 0, CanvasW - 1, Marker);
        for (int y = 26; y <= 28; ++y) {
            EXPECT_EQ(Px(7, y), Marker);
            EXPECT_EQ(Px(135, y), Marker);
        }
    }
}

TEST_F(BoxTest, TallBoxCornersBelongToThePenThatReachesThemFirst) {
    RECT r;
    MakeBox(&r, 10, 5, 20, 10); // (10, 5) to (30, 15)
    DrawBox(dc_, &r, 0);
    EXPECT_EQ(Px(30, 5), 0xFFFFFFu);  // top right: the top edge's white
    EXPECT_EQ(Px(10, 15), 0x000000u); // bottom left: the bottom edge's black
    EXPECT_EQ(Px(10, 14), 0xFFFFFFu);
    EXPECT_EQ(Px(30, 6), 0x000000u);
    EXPECT_EQ(Px(20, 10), platform::PixelFromColor(GetSysColor(COLOR_WINDOW)));
}

TEST_F(BoxTest, HighlightTouchesTwoRowsFromLeftPlusOne) {
    RECT r;
    MakeBox(&r, 8, 26, 126, 2);
    DrawHighlight(dc_, &r, RGB(255, 0, 0), RGB(0, 0, 255));
    ExpectRow(26, 9, 134, 0xFF0000);
    ExpectRow(27, 9, 134, 0x0000FF);
    for (int y : {26, 27}) {
        EXPECT_EQ(Px(8, y), Marker);
        EXPECT_EQ(Px(135, y), Marker);
    }
    ExpectRow(25, 0, CanvasW - 1, Marker);
    ExpectRow(28, 0, CanvasW - 1, Marker);
}

TEST_F(BoxTest, EveryCallLeavesTheContextAndObjectCountAsItFoundThem) {
    HPEN myPen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH myBrush = CreateSolidBrush(RGB(4, 5, 6));
    HGDIOBJ stockPen = SelectObject(dc_, myPen);
    HGDIOBJ stockBrush = SelectObject(dc_, myBrush);
    RECT r;
    MakeBox(&r, 8, 26, 126, 2);
    struct Call {
        const char* name;
        void (*draw)(HDC, const RECT*);
    } calls[] = {
        {"raised", [](HDC dc, const RECT* r) { DrawBox(dc, r, 0); }},
        {"sunken", [](HDC dc, const RECT* r) { DrawBox(dc, r, 1); }},
        {"highlight", [](HDC dc, const RECT* r) { DrawHighlight(dc, r, RGB(255, 0, 0), 0); }},
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        platform::LiveObjects before = platform::CountLiveObjects();
        c.draw(dc_, &r);
        EXPECT_EQ(platform::CountLiveObjects(), before);
        // Swapping the stock objects back in hands out what was selected.
        EXPECT_EQ(SelectObject(dc_, stockPen), myPen);
        EXPECT_EQ(SelectObject(dc_, stockBrush), myBrush);
        SelectObject(dc_, myPen);
        SelectObject(dc_, myBrush);
    }
    SelectObject(dc_, stockPen);
    SelectObject(dc_, stockBrush);
    DeleteObject(myPen);
    DeleteObject(myBrush);
}

} // namespace
