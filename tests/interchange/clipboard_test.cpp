// The two transport calls on the clipboard: what NavCopy leaves beside its
// text, and that a busy clipboard or a failed allocation changes nothing.
#include "records_fixture.h"

namespace {

class TransportTest : public RecordsTest {
  protected:
    HBITMAP PutBitmapBeside(bool withText) {
        HBITMAP bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
        EXPECT_TRUE(OpenClipboard(other));
        EmptyClipboard();
        if (withText) PutFormat(CF_TEXT, "Course: 1", 10);
        SetClipboardData(CF_BITMAP, bitmap);
        CloseClipboard();
        return bitmap;
    }
    HANDLE BitmapOnClipboard() {
        EXPECT_TRUE(OpenClipboard(other));
        HANDLE h = GetClipboardData(CF_BITMAP);
        CloseClipboard();
        return h;
    }
};

TEST_F(TransportTest, ACopyPlacesTheTextAndItsTerminator) {
    NavCopy(window, "Course: 123");
    EXPECT_EQ(Text(), "Course: 123");
    ASSERT_TRUE(OpenClipboard(other));
    EXPECT_EQ(GlobalSize(GetClipboardData(CF_TEXT)), 12u);
    CloseClipboard();
    EXPECT_EQ(GetOpenClipboardWindow(), 0);
}

TEST_F(TransportTest, ABitmapAloneStaysBesideTheNewText) {
    HBITMAP bitmap = PutBitmapBeside(false);
    NavCopy(window, "Course: 7");
    EXPECT_EQ(Text(), "Course: 7");
    EXPECT_EQ(BitmapOnClipboard(), bitmap);
    EXPECT_EQ(CountClipboardFormats(), 2);
    DeleteObject(bitmap);
}

TEST_F(TransportTest, TextAndBitmapGiveWayToTheNewTextAlone) {
    HBITMAP bitmap = PutBitmapBeside(true);
    NavCopy(window, "Course: 7");
    EXPECT_EQ(Text(), "Course: 7");
    EXPECT_EQ(BitmapOnClipboard(), 0);
    EXPECT_EQ(CountClipboardFormats(), 1);
    DeleteObject(bitmap);
}

TEST_F(TransportTest, WhileAnotherWindowHoldsTheClipboardNothingChanges) {
    PutText("Course: 45");
    ASSERT_TRUE(OpenClipboard(other));
    int globals = platform::CountLiveObjects().globals;

    NavCopy(window, "Course: 7");
    EXPECT_EQ(NavPaste(window), static_cast<HANDLE>(window));
    int16_t course = 1, direction = 2;
    double a = 3, b = 4, time = 5, speed = 6, distance = 7, number = 8, magnitude = 9;
    PasteCourse(window, &course);
    PastePosition(window, &a, &b);
    PasteTime(window, &time);
    PasteVector(window, &direction, &magnitude);
    PasteSpeed(window, &speed);
    PasteDistance(window, &distance);
    PasteNumber(window, &number);

    EXPECT_EQ(GetOpenClipboardWindow(), other);
    EXPECT_EQ(platform::CountLiveObjects().globals, globals);
    CloseClipboard();
    EXPECT_EQ(Text(), "Course: 45");
    EXPECT_EQ(course, 1);
    EXPECT_EQ(direction, 2);
    EXPECT_EQ((std::vector<double>{a, b, time, speed, distance, number, magnitude}),
              (std::vector<double>{3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(TransportTest, AFailedAllocationLeavesTheClipboardAsItWas) {
    for (bool withBitmap : {false, true}) {
        PutText("Course: 45");
        HBITMAP bitmap = withBitmap ? PutBitmapBeside(true) : 0;
        int globals = platform::CountLiveObjects().globals;
        platform::FailGlobalAllocs(1);
        NavCopy(window, "Course: 7");
        EXPECT_EQ(GetOpenClipboardWindow(), 0);
        EXPECT_EQ(platform::CountLiveObjects().globals, globals);
        EXPECT_EQ(Text(), withBitmap ? "Course: 1" : "Course: 45");
        EXPECT_EQ(BitmapOnClipboard(), bitmap);
        if (bitmap) DeleteObject(bitmap);
    }
    // The next copy goes through again.
    NavCopy(window, "Course: 7");
    EXPECT_EQ(Text(), "Course: 7");
}

TEST_F(TransportTest, PasteGivesTheTextBlockOrTheWindow) {
    EXPECT_EQ(NavPaste(window), static_cast<HANDLE>(window));
    int16_t course = 3;
    PasteCourse(window, &course);
    EXPECT_EQ(course, 3);

    HBITMAP bitmap = PutBitmapBeside(false);
    EXPECT_EQ(NavPaste(window), static_cast<HANDLE>(window));
    DeleteObject(bitmap);

    PutText("Course: 9");
    HANDLE h = NavPaste(window);
    ASSERT_NE(h, static_cast<HANDLE>(window));
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(h)), "Course: 9");
    GlobalUnlock(h);
    EXPECT_EQ(GetOpenClipboardWindow(), 0);
}

// Each copy's block belongs to the clipboard, which frees the one it replaces.
TEST_F(TransportTest, RepeatedCopiesKeepOneBlock) {
    NavCopy(window, "Course: 0");
    int globals = platform::CountLiveObjects().globals;
    for (int i = 0; i < 100; ++i) {
        char buffer[80];
        NavCopy(window, FormatCourse(buffer, static_cast<int16_t>(i)));
        int16_t course = -1;
        PasteCourse(window, &course);
        EXPECT_EQ(course, i);
    }
    EXPECT_EQ(platform::CountLiveObjects().globals, globals);
}

} // namespace
