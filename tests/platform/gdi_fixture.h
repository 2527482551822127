// Drawing tests: a fresh platform per test and a memory DC with a white
// colour bitmap to draw on, read back pixel by pixel.
#pragma once

#include "platform/gdi/surface.h"
#include "support/headless_test.h"
#include "win16.h"

#include <string>
#include <vector>

class GdiTest : public HeadlessTest {
  protected:
    static constexpr int W = 32, H = 24;

    void SetUp() override {
        HeadlessTest::SetUp();
        dc = CreateCompatibleDC(0);
        bitmap = CreateCompatibleBitmap(dc, W, H);
        oldBitmap = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, W, H, WHITENESS);
    }
    void TearDown() override {
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
        HeadlessTest::TearDown();
    }

    COLORREF Px(int x, int y) { return GetPixel(dc, x, y); }

    // The bitmap as rows of characters: '.' white, '#' black, 'r' red, '?' other.
    std::vector<std::string> Picture(int w = W, int h = H) {
        std::vector<std::string> rows;
        for (int y = 0; y < h; ++y) {
            std::string row;
            for (int x = 0; x < w; ++x) {
                COLORREF c = Px(x, y);
                row += c == RGB(255, 255, 255) ? '.'
                       : c == RGB(0, 0, 0)     ? '#'
                       : c == RGB(255, 0, 0)   ? 'r'
                                               : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    HDC dc = 0;
    HBITMAP bitmap = 0;
    HGDIOBJ oldBitmap = 0;
};
