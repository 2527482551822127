// Writes the program's icon as a PNG for the desktop's icon theme, scaled up
// by a whole factor pixel for pixel (the artwork is 32 x 32 pixel art, so it
// stays sharp), with its transparent pixels transparent.
//   orvek_icon_png <size> <out.png>     size: 32, 64, 128, ...
#include "platform.h"
#include "platform/host/headless/headless.h"
#include "resources/program_resources.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool WritePng(const char* path, int size, const std::vector<uint32_t>& argb) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint32_t p = argb[static_cast<size_t>(y) * size + x];
            png_byte* out = &row[static_cast<size_t>(x) * 4];
            out[0] = (p >> 16) & 0xFF;
            out[1] = (p >> 8) & 0xFF;
            out[2] = p & 0xFF;
            out[3] = p >> 24;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <size> <out.png>\n", argv[0]);
        return 2;
    }
    int size = std::atoi(argv[1]);
    platform::headless::Start();
    RegisterProgramResources();
    int w = 0, h = 0;
    std::vector<uint32_t> icon;
    if (!platform::IconPixels(LoadIcon(platform::ProgramInstance(), "ORVEK"), w, h, icon) ||
        w <= 0 || w != h || size < w || size % w != 0) {
        std::fprintf(stderr, "%s: no %d-pixel picture of the ORVEK icon\n", argv[0], size);
        return 1;
    }
    int k = size / w;
    std::vector<uint32_t> scaled(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            scaled[static_cast<size_t>(y) * size + x] =
                icon[static_cast<size_t>(y / k) * w + x / k];
    platform::Shutdown();
    if (!WritePng(argv[2], size, scaled)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
