#include "platform/host/x11/x11_scale.h"

#include <algorithm>
#include <cstdlib>

namespace platform::x11 {

int ScaleFromSettings(const char* forced, const char* xftDpi) {
    if (forced && *forced) {
        char* end = nullptr;
        long n = strtol(forced, &end, 10);
        if (*end == '\0' && n >= 1 && n <= MaxScale) return static_cast<int>(n);
    }
    if (!xftDpi) return 1;
    double dpi = strtod(xftDpi, nullptr);
    if (!(dpi >= 144)) return 1; // also for text that is no number
    return static_cast<int>(std::min<double>(MaxScale, (dpi + 48) / 96));
}

} // namespace platform::x11
