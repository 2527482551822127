// Small BMP and ICO files made in memory, for the decoder and button tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace testimg {

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A colour table for bpp <= 8 from the distinct colours of px.
inline std::vector<uint32_t> PaletteOf(const std::vector<uint32_t>& px) {
    std::vector<uint32_t> pal;
    for (uint32_t p : px)
        if (std::find(pal.begin(), pal.end(), p) == pal.end()) pal.push_back(p);
    return pal;
}

// Info header, colour table and pixel rows (bottom-up unless topDown).
// storedHeight is what the header says (icons store twice the height).
inline std::vector<uint8_t> Dib(int w, int h, int bpp, const std::vector<uint32_t>& px,
                                bool topDown, int storedHeight) {
    std::vector<uint8_t> b;
    std::vector<uint32_t> pal = bpp <= 8 ? PaletteOf(px) : std::vector<uint32_t>{};
    size_t stride = ((w * bpp + 31) / 32) * 4;
    Put32(b, 40);
    Put32(b, w);
    Put32(b, static_cast<uint32_t>(topDown ? -storedHeight : storedHeight));
    Put16(b, 1);
    Put16(b, bpp);
    Put32(b, 0);
    Put32(b, static_cast<uint32_t>(stride * h));
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, static_cast<uint32_t>(pal.size()));
    Put32(b, 0);
    for (uint32_t c : pal) Put32(b, c); // B, G, R, 0 in memory
    for (int row = 0; row < h; ++row) {
        int y = topDown ? row : h - 1 - row;
        std::vector<uint8_t> line(stride, 0);
        for (int x = 0; x < w; ++x) {
            uint32_t p = px[static_cast<size_t>(y) * w + x];
            uint32_t index =
                bpp <= 8 ? static_cast<uint32_t>(std::find(pal.begin(), pal.end(), p) - pal.begin())
                         : 0;
            switch (bpp) {
            case 1:
                line[x / 8] |= index << (7 - x % 8);
                break;
            case 4:
                line[x / 2] |= x % 2 == 0 ? index << 4 : index;
                break;
            case 8:
                line[x] = index;
                break;
            case 24:
            case 32:
                line[x * (bpp / 8) + 0] = p & 0xFF;
                line[x * (bpp / 8) + 1] = (p >> 8) & 0xFF;
                line[x * (bpp / 8) + 2] = (p >> 16) & 0xFF;
                if (bpp == 32) line[x * 4 + 3] = p >> 24; // alpha rides in the top byte
                break;
            }
        }
        b.insert(b.end(), line.begin(), line.end());
    }
    return b;
}

inline std::vector<uint8_t> Bmp(int w, int h, int bpp, const std::vector<uint32_t>& px,
                                bool topDown = false) {
    std::vector<uint8_t> dib = Dib(w, h, bpp, px, topDown, h);
    size_t palette = bpp <= 8 ? PaletteOf(px).size() * 4 : 0;
    std::vector<uint8_t> b{'B', 'M'};
    Put32(b, static_cast<uint32_t>(14 + dib.size()));
    Put32(b, 0);
    Put32(b, static_cast<uint32_t>(14 + 40 + palette));
    b.insert(b.end(), dib.begin(), dib.end());
    return b;
}

// One image; clear marks the see-through pixels (the AND mask). For 32 bits
// the alpha byte of px is written as given.
inline std::vector<uint8_t> Ico(int w, int h, int bpp, const std::vector<uint32_t>& px,
                                const std::vector<bool>& clear, bool withMask = true) {
    std::vector<uint8_t> image = Dib(w, h, bpp, px, false, h * 2);
    if (withMask) {
        size_t stride = ((w + 31) / 32) * 4;
        for (int row = 0; row < h; ++row) {
            int y = h - 1 - row;
            std::vector<uint8_t> line(stride, 0);
            for (int x = 0; x < w; ++x)
                if (clear[static_cast<size_t>(y) * w + x]) line[x / 8] |= 0x80 >> (x % 8);
            image.insert(image.end(), line.begin(), line.end());
        }
    }
    std::vector<uint8_t> b;
    Put16(b, 0);
    Put16(b, 1);
    Put16(b, 1);
    b.push_back(static_cast<uint8_t>(w));
    b.push_back(static_cast<uint8_t>(h));
    b.push_back(bpp <= 4 ? 16 : 0);
    b.push_back(0);
    Put16(b, 1);
    Put16(b, bpp);
    Put32(b, static_cast<uint32_t>(image.size()));
    Put32(b, 6 + 16);
    b.insert(b.end(), image.begin(), image.end());
    return b;
}

} // namespace testimg
