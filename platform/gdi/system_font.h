// The one font: a 1-bit proportional bold face in a 16-pixel cell, compiled
// in from the table that tools/fontgen renders.
#pragma once

#include <cstdint>

namespace platform {

struct FontGlyph {
    uint8_t advance;
    int8_t left;       // ink's offset from the pen position
    bool present;      // false: the byte has no glyph and shows a box
    uint32_t rows[16]; // bit 31 is the leftmost ink pixel
};

constexpr int FontCellHeight = 16;

// Any byte has a glyph; bytes the font lacks share the box.
const FontGlyph& GlyphOf(uint8_t ch);
int FontAscent();
int TextWidth(const char* text, int count);

} // namespace platform
