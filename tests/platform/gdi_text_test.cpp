#include "gdi_fixture.h"

#include <algorithm>
#include <cstring>

namespace {

using GdiText = GdiTest;

int Width(HDC dc, const char* s) {
    return LOWORD(GetTextExtent(dc, s, static_cast<int>(std::strlen(s))));
}

TEST_F(GdiText, RowCaptionsFitTheirLabelsAndComeOutRightAligned) {
    const char* captions[] = {
        "        True:", " Variation:", " Magnetic:", "Deviation:", "Compass:"};
    int narrowest = 1000, widest = 0;
    for (const char* c : captions) {
        int w = Width(dc, c);
        EXPECT_LE(w, 70) << c;
        narrowest = std::min(narrowest, w);
        widest = std::max(widest, w);
    }
    EXPECT_LE(widest - narrowest, 5);
    EXPECT_EQ(HIWORD(GetTextExtent(dc, "True:", 5)), 16);
}

TEST_F(GdiText, DegreeSignHasAGlyphAndAHeadingFitsItsField) {
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 0, 0, "\xB0", 1);
    int ink = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 10; ++x) ink += Px(x, y) == RGB(0, 0, 0);
    EXPECT_GT(ink, 4);
    // The box that stands in for missing glyphs is not what we drew.
    PatBlt(dc, 0, 0, W, H, WHITENESS);
    TextOut(dc, 0, 0, "\x01", 1);
    std::vector<std::string> box = Picture(10, 16);
    PatBlt(dc, 0, 0, W, H, WHITENESS);
    TextOut(dc, 0, 0, "\xB0", 1);
    EXPECT_NE(Picture(10, 16), box);
    EXPECT_LE(Width(dc, "000\xB0"), 30);
}

TEST_F(GdiText, OpaqueTextFillsItsCellTransparentTextOnlyInks) {
    PatBlt(dc, 0, 0, W, H, BLACKNESS);
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    TextOut(dc, 2, 3, "H", 1);
    int w = Width(dc, "H");
    int red = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            bool inCell = x >= 2 && x < 2 + w && y >= 3 && y < 3 + 16;
            COLORREF c = Px(x, y);
            if (!inCell)
                EXPECT_EQ(c, RGB(0, 0, 0)) << x << "," << y;
            else
                EXPECT_TRUE(c == RGB(255, 0, 0) || c == RGB(255, 255, 255)) << x << "," << y;
            red += c == RGB(255, 0, 0);
        }
    EXPECT_GT(red, 10);

    PatBlt(dc, 0, 0, W, H, BLACKNESS);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    TextOut(dc, 2, 3, "H", 1);
    int white = 0, red2 = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            white += Px(x, y) == RGB(255, 255, 255);
            red2 += Px(x, y) == RGB(255, 0, 0);
        }
    EXPECT_EQ(white, 0);
    EXPECT_EQ(red2, red);
}

// The columns and rows that hold ink, as a box; right/bottom exclusive.
RECT InkBox(GdiTest& t, std::vector<std::string> p) {
    RECT r{1000, 1000, -1, -1};
    for (int y = 0; y < static_cast<int>(p.size()); ++y)
        for (int x = 0; x < static_cast<int>(p[y].size()); ++x)
            if (p[y][x] == '#') {
                r.left = std::min<int16_t>(r.left, x);
                r.top = std::min<int16_t>(r.top, y);
                r.right = std::max<int16_t>(r.right, x + 1);
                r.bottom = std::max<int16_t>(r.bottom, y + 1);
            }
    return r;
}

TEST_F(GdiText, DrawTextAlignsWithinItsRectangle) {
    const int w = Width(dc, "Ok");
    struct Case {
        UINT format;
        int left; // where the text's cell starts
        int top;
    } cases[] = {
        {DT_LEFT | DT_SINGLELINE, 0, 0},
        {DT_CENTER | DT_SINGLELINE, (W - w) / 2, 0},
        {DT_RIGHT | DT_SINGLELINE, W - w, 0},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, (W - w) / 2, (H - 16) / 2},
        {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, W - w, H - 16},
    };
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 0, 0, "Ok", 2);
    const RECT reference = InkBox(*this, Picture());
    for (const Case& c : cases) {
        PatBlt(dc, 0, 0, W, H, WHITENESS);
        RECT r{0, 0, W, H};
        DrawText(dc, "Ok", -1, &r, c.format);
        RECT ink = InkBox(*this, Picture());
        EXPECT_EQ(ink.left - reference.left, c.left) << c.format;
        EXPECT_EQ(ink.top - reference.top, c.top) << c.format;
    }
}

TEST_F(GdiText, DrawTextCalcRectMeasuresWithoutDrawing) {
    RECT r{5, 5, 6, 6};
    EXPECT_EQ(DrawText(dc, "Ab\nLonger line", -1, &r, DT_CALCRECT | DT_LEFT), 32);
    EXPECT_EQ(r.right - r.left, Width(dc, "Longer line"));
    EXPECT_EQ(r.bottom - r.top, 32);
    RECT one{0, 0, 0, 0};
    DrawText(dc, "&Copy", -1, &one, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(one.right, Width(dc, "Copy")); // the prefix takes no room
    EXPECT_EQ(Picture(), std::vector<std::string>(H, std::string(W, '.')));
}

TEST_F(GdiText, AmpersandUnderlinesTheNextCharacterUnlessNoPrefix) {
    auto underlineRow = [&](const char* text, UINT format) {
        PatBlt(dc, 0, 0, W, H, WHITENESS);
        SetBkMode(dc, TRANSPARENT);
        RECT r{0, 0, W, H};
        DrawText(dc, text, -1, &r, format | DT_SINGLELINE);
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        return Picture()[tm.tmAscent + 1];
    };
    const int wx = Width(dc, "x");
    const std::string blank(W, '.');
    std::string under = underlineRow("&xx", DT_LEFT);
    EXPECT_EQ(under.substr(0, wx), std::string(wx, '#'));
    EXPECT_EQ(under.substr(wx), std::string(W - wx, '.'));
    EXPECT_EQ(underlineRow("&&x", DT_LEFT), blank); // a plain '&'
    EXPECT_EQ(underlineRow("&xx", DT_NOPREFIX), blank);
}

TEST_F(GdiText, DrawTextIsClippedToItsRectangle) {
    RECT r{4, 4, 12, 10};
    DrawText(dc, "WWWWWWWW", -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    std::vector<std::string> p = Picture();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (x < 4 || x >= 12 || y < 4 || y >= 10) {
                EXPECT_EQ(p[y][x], '.') << x << "," << y;
            }
}

TEST_F(GdiText, MetricsDescribeTheSixteenPixelCell) {
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, 16);
    EXPECT_GT(tm.tmAveCharWidth, 3);
    EXPECT_GE(tm.tmMaxCharWidth, Width(dc, "W"));
    EXPECT_FALSE(GetTextMetrics(0, &tm));
}

} // namespace
