// Text in the system font: TextOut, extents, metrics and DrawText.
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/system_font.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace platform;

namespace {

struct Ink {
    uint32_t text = 0;
    uint32_t bk = 0xFFFFFF;
    bool opaque = true;
};

Ink InkOf(const DCObject& dc) {
    return {PixelFromColor(dc.textColor), PixelFromColor(dc.bkColor), dc.bkMode == OPAQUE};
}

// Draws a run of text with its cell's top-left at (x, y); underline marks the
// characters to underline. Returns the run's width.
int DrawRun(const Canvas& c, int x, int y, const char* text, int count, const Ink& ink,
            const std::vector<bool>* underline = nullptr) {
    const int width = TextWidth(text, count);
    if (c.Empty()) return width;
    if (ink.opaque) FillArea(c, x, y, x + width, y + FontCellHeight, BrushPaint{false, ink.bk});
    const int clipRight = c.right - c.ox, clipLeft = c.left - c.ox;
    int pen = x;
    for (int i = 0; i < count && pen < clipRight; ++i) {
        const FontGlyph& g = GlyphOf(static_cast<uint8_t>(text[i]));
        if (pen + g.advance + 32 >= clipLeft) {
            for (int row = 0; row < FontCellHeight; ++row) {
                uint32_t bits = g.rows[row];
                for (int col = 0; bits; ++col, bits <<= 1)
                    if (bits & 0x80000000u) c.Put(pen + g.left + col, y + row, ink.text);
            }
            if (underline && (*underline)[i])
                for (int col = 0; col < g.advance; ++col)
                    c.Put(pen + col, y + FontAscent() + 1, ink.text);
        }
        pen += g.advance;
    }
    return width;
}

struct Line {
    std::string text;
    std::vector<bool> underline;
};

// Splits DrawText's input into lines and takes out the '&' prefixes: "&x"
// underlines x, "&&" is a plain '&'.
std::vector<Line> Layout(const char* text, int count, UINT format) {
    std::vector<Line> lines(1);
    const bool single = format & DT_SINGLELINE;
    const bool prefix = !(format & DT_NOPREFIX);
    bool underlineNext = false;
    for (int i = 0; i < count; ++i) {
        char ch = text[i];
        if (!single && (ch == '\r' || ch == '\n')) {
            if (ch == '\r' && i + 1 < count && text[i + 1] == '\n') ++i;
            lines.emplace_back();
            underlineNext = false;
            continue;
        }
        if (prefix && ch == '&' && !underlineNext) {
            underlineNext = true;
            continue;
        }
        lines.back().text.push_back(ch);
        lines.back().underline.push_back(underlineNext && ch != '&');
        underlineNext = false;
    }
    return lines;
}

int Count(const char* text, int count) {
    if (!text) return 0;
    return count < 0 ? static_cast<int>(std::strlen(text)) : count;
}

} // namespace

BOOL TextOut(HDC hdc, int x, int y, const char* text, int count) {
    DCObject* dc = DCOf(hdc);
    if (!dc || !text) return FALSE;
    if (count <= 0) return TRUE;
    DrawRun(CanvasOf(*dc), static_cast<int16_t>(x), static_cast<int16_t>(y), text, count,
            InkOf(*dc));
    return TRUE;
}

DWORD GetTextExtent(HDC hdc, const char* text, int count) {
    if (!DCOf(hdc) || !text || count <= 0) return static_cast<DWORD>(MAKELONG(0, FontCellHeight));
    int w = std::min(TextWidth(text, std::min(count, 0x7FFF)), 0x7FFF);
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(w), FontCellHeight));
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    if (!DCOf(hdc) || !tm) return FALSE;
    int widest = 0, lower = 0;
    for (int ch = 0x20; ch <= 0xFF; ++ch) {
        const FontGlyph& g = GlyphOf(static_cast<uint8_t>(ch));
        if (g.present) widest = std::max(widest, static_cast<int>(g.advance));
    }
    for (int ch = 'a'; ch <= 'z'; ++ch) lower += GlyphOf(static_cast<uint8_t>(ch)).advance;
    tm->tmHeight = FontCellHeight;
    tm->tmAscent = static_cast<int16_t>(FontAscent());
    tm->tmDescent = static_cast<int16_t>(FontCellHeight - FontAscent());
    tm->tmInternalLeading = static_cast<int16_t>(FontAscent() - 9); // above the capitals
    tm->tmExternalLeading = 0;
    tm->tmAveCharWidth = static_cast<int16_t>((lower + 13) / 26);
    tm->tmMaxCharWidth = static_cast<int16_t>(widest);
    return TRUE;
}

int DrawText(HDC hdc, const char* text, int count, RECT* rect, UINT format) {
    DCObject* dc = DCOf(hdc);
    if (!dc || !text || !rect) return 0;
    std::vector<Line> lines = Layout(text, Count(text, count), format);
    const int height = static_cast<int>(lines.size()) * FontCellHeight;

    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : lines)
            widest = std::max(widest, TextWidth(l.text.data(), static_cast<int>(l.text.size())));
        rect->right = static_cast<int16_t>(std::min(rect->left + widest, 0x7FFF));
        rect->bottom = static_cast<int16_t>(std::min(rect->top + height, 0x7FFF));
        return height;
    }

    int top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - FontCellHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - FontCellHeight;
    }
    Canvas c = CanvasOf(*dc);
    c.Intersect(rect->left, rect->top, rect->right, rect->bottom);
    const Ink ink = InkOf(*dc);
    int y = top;
    for (const Line& l : lines) {
        const int n = static_cast<int>(l.text.size());
        const int w = TextWidth(l.text.data(), n);
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (rect->right - rect->left - w) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - w;
        DrawRun(c, x, y, l.text.data(), n, ink, &l.underline);
        y += FontCellHeight;
        if (y + c.oy >= c.bottom) break; // nothing below is visible
    }
    return top - rect->top + height;
}
