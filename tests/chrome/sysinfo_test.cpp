// The system information the About window shows: flags and free memory.
#include "platform/kernel/sysinfo.h"

#include <gtest/gtest.h>

namespace {

TEST(SysInfoTest, FlagsAreProtectedEnhancedAndA486OnlyOnX86) {
    EXPECT_EQ(platform::WinFlagsFor(true), WF_PMODE | WF_ENHANCED | WF_CPU486);
    EXPECT_EQ(platform::WinFlagsFor(false), WF_PMODE | WF_ENHANCED);
    DWORD cpuFlags = WF_CPU086 | WF_CPU186 | WF_CPU286 | WF_CPU386 | WF_CPU486;
    EXPECT_EQ(platform::WinFlagsFor(false) & cpuFlags, 0u);
    DWORD here = GetWinFlags();
    EXPECT_EQ(here & (WF_PMODE | WF_ENHANCED), WF_PMODE | WF_ENHANCED);
}

TEST(SysInfoTest, MemAvailableIsReadDefensively) {
    struct Case {
        const char* text;
        std::optional<uint64_t> bytes;
    } cases[] = {
        {"MemTotal:       16000000 kB\nMemFree: 1 kB\nMemAvailable:    1024 kB\n", 1024 * 1024},
        {"MemAvailable:\t0 kB", 0},
        {"MemAvailable: 8000000 kB", 8000000ull * 1024}, // more than 4 GiB is kept here
        {"MemTotal: 5 kB\n", std::nullopt},
        {"XMemAvailable: 5 kB\n", std::nullopt},
        {"MemAvailable: kB\n", std::nullopt},
        {"MemAvailable: 12\n", std::nullopt},
        {"MemAvailable: -4 kB\n", std::nullopt},
        {"MemAvailable: 99999999999999999999999 kB\n", std::nullopt}, // would wrap round
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::MemAvailableFromMeminfo(c.text), c.bytes) << c.text;
}

TEST(SysInfoTest, MoreThanFitsInThirtyTwoBitsGivesTheLargestValue) {
    struct Case {
        uint64_t bytes;
        DWORD result;
    } cases[] = {{0, 0},
                 {1048575, 1048575},
                 {0xFFFFFFFFull, 0xFFFFFFFF},
                 {0x100000000ull, 0xFFFFFFFF}, // would wrap to 0
                 {0x140000000ull, 0xFFFFFFFF}, // 5 GiB would wrap to 1 GiB
                 {~0ull, 0xFFFFFFFF}};
    for (const Case& c : cases) EXPECT_EQ(platform::ClampToDword(c.bytes), c.result) << c.bytes;
    EXPECT_GT(GetFreeSpace(0), 0u);
}

} // namespace
