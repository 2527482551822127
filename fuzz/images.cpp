// The BMP and ICO loaders on arbitrary bytes: the decoders alone, then the
// same bytes as the program's bitmap and icon resources, loaded and drawn.
// A picture either decodes to a consistent image or is refused; loading and
// drawing leave no pen, brush, bitmap or device context behind.
#include "fuzz/support/fuzz_check.h"
#include "platform.h"
#include "platform/host/headless/headless.h"
#include "platform/kernel/resources.h"
#include "win16.h"

#include <cstdint>

namespace {

void CheckImage(const platform::DecodedImage& img, bool icon) {
    FUZZ_CHECK(img.width > 0 && img.width <= platform::MaxImageSide);
    FUZZ_CHECK(img.height > 0 && img.height <= platform::MaxImageSide);
    size_t area = static_cast<size_t>(img.width) * static_cast<size_t>(img.height);
    FUZZ_CHECK(img.pixels.size() == area);
    if (icon) FUZZ_CHECK(img.transparent.size() == area);
    for (uint32_t p : img.pixels) FUZZ_CHECK(p <= 0xFFFFFF);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = (platform::headless::Start(), true);
    (void)started;

    platform::DecodedImage img;
    bool isBmp = platform::DecodeBmp(data, size, &img);
    if (isBmp) CheckImage(img, false);
    platform::DecodedImage ico;
    if (platform::DecodeIco(data, size, &ico)) CheckImage(ico, true);

    platform::LiveObjects start = platform::CountLiveObjects();
    platform::RegisterResource(platform::ResourceBitmap, "FUZZ", data, size);
    platform::RegisterResource(platform::ResourceIcon, "FUZZ", data, size);
    HINSTANCE instance = platform::ProgramInstance();

    HDC dc = CreateCompatibleDC(0);
    HBITMAP target = CreateCompatibleBitmap(dc, 48, 48);
    HGDIOBJ oldTarget = SelectObject(dc, target);

    HBITMAP bmp = LoadBitmap(instance, "FUZZ");
    FUZZ_CHECK((bmp != 0) == isBmp);
    if (bmp) {
        BITMAP info;
        FUZZ_CHECK(GetObject(bmp, sizeof info, &info) == sizeof info);
        FUZZ_CHECK(info.bmWidth == img.width && info.bmHeight == img.height);
        HDC src = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(src, bmp);
        BitBlt(dc, -3, -3, info.bmWidth, info.bmHeight, src, 0, 0, SRCCOPY);
        SelectObject(src, old);
        DeleteDC(src);
        DeleteObject(bmp);
    }
    if (HICON icon = LoadIcon(instance, "FUZZ")) {
        DrawIcon(dc, 8, 8, icon);
        FUZZ_CHECK(LoadIcon(instance, "FUZZ") == icon); // one handle per name
    }

    SelectObject(dc, oldTarget);
    DeleteObject(target);
    DeleteDC(dc);

    // The icon stays cached under its name until its resource is replaced.
    platform::LiveObjects end = platform::CountLiveObjects();
    end.icons = start.icons;
    FUZZ_CHECK(end == start);
    return 0;
}
