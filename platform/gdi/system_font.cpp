#include "platform/gdi/system_font.h"

namespace platform {
namespace {
#include "platform/gdi/system_font_data.inc"
constexpr int FirstChar = 0x20;
constexpr int BoxIndex = 0x100 - FirstChar;
} // namespace

const FontGlyph& GlyphOf(uint8_t ch) {
    if (ch < FirstChar) return SystemFontGlyphs[BoxIndex];
    return SystemFontGlyphs[ch - FirstChar];
}

int FontAscent() {
    return SystemFontAscent;
}

int TextWidth(const char* text, int count) {
    int w = 0;
    for (int i = 0; text && i < count; ++i) w += GlyphOf(static_cast<uint8_t>(text[i])).advance;
    return w;
}

} // namespace platform
