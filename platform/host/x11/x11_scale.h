// How many screen pixels each platform pixel takes, each way. Pure, no X11
// types: the host hands in what it read from the environment and the
// desktop's Xft.dpi resource.
#pragma once

namespace platform::x11 {

constexpr int MaxScale = 8;

// forced is ORVEK_SCALE (a whole number 1..MaxScale wins; anything else is
// ignored), xftDpi the Xft.dpi resource's text; either may be null. 96 dpi
// is one; from half way to the next multiple it is the next (144 is two).
int ScaleFromSettings(const char* forced, const char* xftDpi);

} // namespace platform::x11
