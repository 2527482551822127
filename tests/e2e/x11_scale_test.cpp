// The scale a screen is shown at, from the override and the desktop's dpi.
#include "platform/host/x11/x11_scale.h"

#include <gtest/gtest.h>

using namespace platform::x11;

TEST(X11Scale, DpiAndOverrideGiveAWholeScale) {
    struct Case {
        const char* forced;
        const char* dpi;
        int scale;
    } cases[] = {
        {nullptr, nullptr, 1}, {nullptr, "96", 1},   {nullptr, "120", 1}, {nullptr, "143.9", 1},
        {nullptr, "144", 2},   {nullptr, "192", 2},  {nullptr, "239", 2}, {nullptr, "240", 3},
        {nullptr, "288", 3},   {nullptr, "1e9", 8},  {nullptr, "", 1},    {nullptr, "dense", 1},
        {nullptr, "nan", 1},   {nullptr, "-200", 1}, {"3", "96", 3},      {"1", "192", 1},
        {"0", "192", 2},       {"9", nullptr, 1},    {"2x", nullptr, 1},  {"", "192", 2},
        {"-2", nullptr, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleFromSettings(c.forced, c.dpi), c.scale)
            << (c.forced ? c.forced : "(none)") << " / " << (c.dpi ? c.dpi : "(none)");
}
