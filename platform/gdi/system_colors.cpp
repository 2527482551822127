// The system colours: the classic default scheme, which a program (or a test)
// may change for the rest of the run with SetSysColors.
#include "platform/gdi/gdi_internal.h"

#include <array>

namespace platform {
namespace {

constexpr std::array<COLORREF, 21> DefaultScheme = {
    RGB(192, 192, 192), // scrollbar
    RGB(192, 192, 192), // background
    RGB(0, 0, 128),     // active caption
    RGB(255, 255, 255), // inactive caption
    RGB(255, 255, 255), // menu
    RGB(255, 255, 255), // window
    RGB(0, 0, 0),       // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(255, 255, 255), // caption text
    RGB(192, 192, 192), // active border
    RGB(192, 192, 192), // inactive border
    RGB(255, 255, 232), // app workspace
    RGB(0, 0, 128),     // highlight
    RGB(255, 255, 255), // highlight text
    RGB(192, 192, 192), // button face
    RGB(128, 128, 128), // button shadow
    RGB(128, 128, 128), // grey text
    RGB(0, 0, 0),       // button text
    RGB(0, 0, 0),       // inactive caption text
    RGB(255, 255, 255), // button highlight
};
constexpr int SchemeSize = static_cast<int>(DefaultScheme.size());

std::array<COLORREF, SchemeSize> g_scheme = DefaultScheme;

} // namespace

void ResetSysColors() {
    g_scheme = DefaultScheme;
}

} // namespace platform

using namespace platform;

COLORREF GetSysColor(int index) {
    if (index < 0 || index >= SchemeSize) return 0;
    return g_scheme[index];
}

void SetSysColors(int count, const int* indices, const COLORREF* colors) {
    if (count <= 0 || !indices || !colors) return;
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        if (indices[i] < 0 || indices[i] >= SchemeSize) continue;
        g_scheme[indices[i]] = colors[i] & 0x00FFFFFF;
        changed = true;
    }
    if (changed) SysColorsChanged();
}
