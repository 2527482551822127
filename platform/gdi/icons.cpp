// Icons: colour pixels with a mask of transparent ones.
#include "platform/gdi/gdi_internal.h"

namespace platform {

HICON CreateIconFromPixels(int width, int height, const uint32_t* color, const bool* transparent) {
    // color must hold width x height entries. A null transparent mask makes every pixel opaque.
    if (!BitmapSizeOk(width, height) || !color) return 0;
    auto* icon = new IconObject;
    size_t n = static_cast<size_t>(width) * height;
    icon->width = width;
    icon->height = height;
    icon->color.assign(color, color + n);
    icon->transparent.assign(n, false);
    if (transparent)
        for (size_t i = 0; i < n; ++i) icon->transparent[i] = transparent[i];
    return RegisterGdiObject(Kind::Icon, icon);
}

void DestroyIconObject(HICON icon) {
    // Only icon handles are released; any other handle is ignored.
    if (HandleAs<IconObject>(icon, Kind::Icon)) ReleaseGdiObject(icon);
}

bool IconPixels(HICON icon, int& width, int& height, std::vector<uint32_t>& argb) {
    auto* ic = HandleAs<IconObject>(icon, Kind::Icon);
    if (!ic) return false;
    width = ic->width;
    height = ic->height;
    argb.resize(ic->color.size());
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = ic->transparent[i] ? 0 : 0xFF000000u | (ic->color[i] & 0xFFFFFF);
    return true;
}

} // namespace platform

using namespace platform;

// Draws the icon with its top-left at logical (x,y). Transparent pixels leave the destination
// untouched, and Put clips each pixel and reduces it on monochrome canvases.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    DCObject* dc = DCOf(hdc);
    auto* ic = HandleAs<IconObject>(icon, Kind::Icon);
    if (!dc || !ic) return FALSE;
    Canvas c = CanvasOf(*dc);
    if (c.Empty()) return TRUE;
    x = static_cast<int16_t>(x);
    y = static_cast<int16_t>(y);
    for (int j = 0; j < ic->height; ++j)
        for (int i = 0; i < ic->width; ++i) {
            size_t k = static_cast<size_t>(j) * ic->width + i;
            if (!ic->transparent[k]) c.Put(x + i, y + j, ic->color[k]);
        }
    return TRUE;
}
