#include "gdi_fixture.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

using Points = std::set<std::pair<int, int>>;

class GdiLines : public GdiTest {
  protected:
    Points Drawn() {
        Points p;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (Px(x, y) != RGB(255, 255, 255)) p.insert({x, y});
        return p;
    }
};

struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
    Points expected;
};

TEST_F(GdiLines, LineToStopsOnePixelShortOfItsEndInEveryDirection) {
    const LineCase cases[] = {
        {"right", 2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {"left", 6, 3, 2, 3, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
        {"down", 4, 1, 4, 5, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
        {"up", 4, 5, 4, 1, {{4, 5}, {4, 4}, {4, 3}, {4, 2}}},
        {"diagonal", 1, 1, 5, 5, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"diagonal up-left", 5, 5, 1, 1, {{5, 5}, {4, 4}, {3, 3}, {2, 2}}},
        {"to itself", 3, 3, 3, 3, {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        PatBlt(dc, 0, 0, W, H, WHITENESS);
        MoveTo(dc, c.x0, c.y0);
        LineTo(dc, c.x1, c.y1);
        EXPECT_EQ(Drawn(), c.expected);
        // The position moves to the end point: the next line starts there.
        EXPECT_EQ(MoveTo(dc, 0, 0), static_cast<DWORD>(MAKELONG(c.x1, c.y1)));
    }
}

TEST_F(GdiLines, ShallowLineStaysConnectedAndShort) {
    MoveTo(dc, 0, 0);
    LineTo(dc, 10, 3);
    Points p = Drawn();
    EXPECT_EQ(p.size(), 10u); // one pixel per column, the end column left out
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(std::count_if(p.begin(), p.end(), [&](auto q) { return q.first == x; }), 1);
    EXPECT_FALSE(p.count({10, 3}));
}

TEST_F(GdiLines, WidePenPutsASquareOnEveryPoint) {
    // A w-pixel pen spans p - w/2 .. p - w/2 + w - 1 across the line.
    const struct {
        int width;
        int firstRow, lastRow;
    } cases[] = {{2, 9, 10}, {3, 9, 11}, {4, 8, 11}};
    for (auto c : cases) {
        SCOPED_TRACE(c.width);
        PatBlt(dc, 0, 0, W, H, WHITENESS);
        HPEN pen = CreatePen(PS_SOLID, c.width, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveTo(dc, 10, 10);
        LineTo(dc, 20, 10);
        SelectObject(dc, old);
        DeleteObject(pen);
        Points p = Drawn();
        int half = c.width / 2;
        Points expected;
        for (int x = 10 - half; x <= 19 - half + c.width - 1; ++x)
            for (int y = c.firstRow; y <= c.lastRow; ++y) expected.insert({x, y});
        EXPECT_EQ(p, expected);
    }
}

TEST_F(GdiLines, ClientBorderWithATwoPixelPenCoversTopRowAndLeftColumn) {
    // The calculator's border: a 2-pixel white pen from the top right round
    // to the bottom left, on a black client.
    PatBlt(dc, 0, 0, W, H, BLACKNESS);
    HPEN white = CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(dc, white);
    MoveTo(dc, W, 0);
    LineTo(dc, 0, 0);
    LineTo(dc, 0, H);
    SelectObject(dc, old);
    DeleteObject(white);
    for (int x = 0; x < W; ++x) EXPECT_EQ(Px(x, 0), RGB(255, 255, 255)) << x;
    for (int y = 0; y < H; ++y) EXPECT_EQ(Px(0, y), RGB(255, 255, 255)) << y;
    EXPECT_EQ(Px(1, 1), RGB(0, 0, 0));
}

TEST_F(GdiLines, OnePixelInsideFramePenDrawsExactlyWhatASolidPenDraws) {
    // A bevelled box's outline, drawn once with each pen style.
    auto draw = [&](int style) {
        PatBlt(dc, 0, 0, W, H, WHITENESS);
        HPEN pen = CreatePen(style, 1, RGB(255, 0, 0));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveTo(dc, 20, 3);
        LineTo(dc, 3, 3);
        LineTo(dc, 3, 10);
        MoveTo(dc, 3, 10);
        LineTo(dc, 20, 10);
        LineTo(dc, 20, 3);
        MoveTo(dc, 2, 20);
        LineTo(dc, 17, 14);
        Rectangle(dc, 24, 12, 30, 20);
        SelectObject(dc, old);
        DeleteObject(pen);
        return Picture();
    };
    std::vector<std::string> solid = draw(PS_SOLID);
    EXPECT_EQ(draw(PS_INSIDEFRAME), solid);
    EXPECT_EQ(solid[3].substr(3, 18), std::string(18, 'r'));
}

TEST_F(GdiLines, NullPenDrawsNothing) {
    SelectObject(dc, GetStockObject(NULL_PEN));
    MoveTo(dc, 0, 0);
    LineTo(dc, 20, 20);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(MoveTo(dc, 0, 0), static_cast<DWORD>(MAKELONG(20, 20)));
}

TEST_F(GdiLines, RectangleOutlinesWithThePenAndFillsWithTheBrushRightBottomExclusive) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, red);
    Rectangle(dc, 1, 1, 6, 5);
    SelectObject(dc, oldBrush);
    DeleteObject(red);
    std::vector<std::string> p = Picture(8, 7);
    const std::vector<std::string> expected = {
        "........", //
        ".#####..", //
        ".#rrr#..", //
        ".#rrr#..", //
        ".#####..", //
        "........", //
        "........", //
    };
    EXPECT_EQ(p, expected);
}

TEST_F(GdiLines, WideInsideFramePenStaysInsideTheRectangle) {
    HPEN pen = CreatePen(PS_INSIDEFRAME, 3, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 2, 2, 12, 10);
    SelectObject(dc, old);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    Points p = Drawn();
    for (auto [x, y] : p) {
        EXPECT_TRUE(x >= 2 && x < 12 && y >= 2 && y < 10) << x << "," << y;
    }
    EXPECT_TRUE(p.count({2, 2}) && p.count({11, 9}) && p.count({4, 4}));
    EXPECT_FALSE(p.count({5, 5}));
}

TEST_F(GdiLines, HugePenAndFarCoordinatesFinishAndStayInTheBitmap) {
    HPEN pen = CreatePen(PS_SOLID, 30000, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveTo(dc, -32768, -32768);
    LineTo(dc, 32767, 32767);
    SelectObject(dc, old);
    DeleteObject(pen);
    EXPECT_EQ(Drawn().size(), static_cast<size_t>(W * H));
}

} // namespace
