// The handle table: values go round the whole 16-bit space before one is
// reused, a freed handle means nothing, and the table stays whole when pages
// of it are let go and made again.
#include "platform/kernel/handles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform;

TEST(Handles, GoRoundTheTableAndKeepTheirObjects) {
    ResetHandles();
    int a = 1, b = 2;
    HANDLE keep = AllocHandle(Kind::Pen, &a);
    EXPECT_EQ(keep, FirstHandle);
    // A long run of short-lived handles: each value is new until the space
    // wraps, and the one long-lived handle is skipped when it does.
    HANDLE last = keep;
    for (int i = 0; i < 3 * 0x10000; ++i) {
        HANDLE h = AllocHandle(Kind::DC, &b);
        ASSERT_NE(h, 0);
        ASSERT_NE(h, keep);
        if (h > last) {
            EXPECT_EQ(h, last + 1);
        }
        EXPECT_EQ(HandleObject(h, Kind::DC), &b);
        EXPECT_EQ(HandleObject(h, Kind::Pen), nullptr);
        FreeHandle(h);
        EXPECT_EQ(KindOf(h), Kind::Free);
        EXPECT_EQ(HandleObject(h, Kind::DC), nullptr);
        last = h;
    }
    EXPECT_EQ(HandleObject(keep, Kind::Pen), &a);
    EXPECT_EQ(CountHandles(Kind::DC), 0);
    EXPECT_EQ(CountHandles(Kind::Pen), 1);
    FreeHandle(keep);
    FreeHandle(keep); // twice changes nothing
    EXPECT_EQ(CountHandles(Kind::Pen), 0);
    EXPECT_EQ(KindOf(0), Kind::Free);
    EXPECT_EQ(HandleObject(0xFFFF, Kind::Pen), nullptr);
}

TEST(Handles, AFullTableGivesNone) {
    ResetHandles();
    int x = 0;
    std::vector<HANDLE> all;
    for (HANDLE h; (h = AllocHandle(Kind::Brush, &x)) != 0;) all.push_back(h);
    EXPECT_EQ(all.size(), 0x10000u - FirstHandle);
    FreeHandle(all[300]);
    EXPECT_EQ(AllocHandle(Kind::Bitmap, &x), all[300]);
    EXPECT_EQ(KindOf(all[300]), Kind::Bitmap);
    ResetHandles();
    EXPECT_EQ(CountHandles(Kind::Brush), 0);
    EXPECT_EQ(KindOf(all[5]), Kind::Free);
}

} // namespace
