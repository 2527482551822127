// The clipboard on a desktop shared with other programs: our data lasts only
// while the clipboard is ours, another program's text is asked for once per
// open and only when wanted, and whatever it sends arrives NUL-terminated.
#include "controls_fixture.h"

#include <optional>

namespace hl = platform::headless;

namespace {

class DesktopClipboardTest : public ControlsTest {
  protected:
    static void PutText(const std::string& text) { PutClipboard(text); }

    // The block GetClipboardData gives, as bytes including its terminator.
    static std::optional<std::string> Block() {
        std::optional<std::string> out;
        if (!OpenClipboard(0)) return out;
        if (HANDLE mem = GetClipboardData(CF_TEXT)) {
            const char* p = static_cast<const char*>(GlobalLock(mem));
            out.emplace(p, GlobalSize(mem));
            GlobalUnlock(mem);
        }
        CloseClipboard();
        return out;
    }
};

TEST_F(DesktopClipboardTest, AnotherProgramsTextIsFetchedOncePerOpenAndOnlyWhenWanted) {
    std::string theirs = "Course: 45";
    hl::OtherProgramTakesClipboard(&theirs);
    // Asking whether there is text, before or after opening, asks that program nothing.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    ASSERT_TRUE(OpenClipboard(parent));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(hl::ClipboardTextRequests(), 0);
    HANDLE first = GetClipboardData(CF_TEXT);
    EXPECT_EQ(GetClipboardData(CF_TEXT), first);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(first)), "Course: 45");
    GlobalUnlock(first);
    EXPECT_EQ(hl::ClipboardTextRequests(), 1);
    CloseClipboard();
    // Each open asks again: the program may have changed its text meanwhile.
    theirs = "Course: 46";
    hl::OtherProgramTakesClipboard(&theirs);
    EXPECT_EQ(Block(), std::string("Course: 46", 11));
    EXPECT_EQ(hl::ClipboardTextRequests(), 2);
}

TEST_F(DesktopClipboardTest, ACopyAsksTheOtherProgramNothing) {
    std::string theirs = "theirs";
    hl::OtherProgramTakesClipboard(&theirs);
    HWND edit = Make("EDIT", "mine", WS_BORDER, 10, 10, 100, 20, 100);
    SetFocus(edit);
    SetSel(edit, 0, -1);
    hl::Chord(VK_CONTROL, 'C');
    hl::Pump();
    EXPECT_EQ(hl::ClipboardTextRequests(), 0);
    // The copy took the clipboard back: our text is there, asked of nobody.
    EXPECT_EQ(ClipboardText(), "mine");
    EXPECT_EQ(hl::ClipboardTextRequests(), 0);
}

// "OLD" copied, then another program takes the clipboard without offering
// text: a paste must not bring "OLD" back.
TEST_F(DesktopClipboardTest, LosingTheClipboardLosesOurText) {
    struct Case {
        const char* how;
        bool exits; // the owner leaves no owner behind; else it offers no text
    } cases[] = {{"refuses or never answers", false}, {"exits", true}};
    for (const Case& c : cases) {
        HWND edit = Make("EDIT", "OLD", WS_BORDER, 10, 10, 100, 20, 100);
        SetFocus(edit);
        SetSel(edit, 0, -1);
        hl::Chord(VK_CONTROL, 'C');
        hl::Pump();
        ASSERT_EQ(ClipboardText(), "OLD") << c.how;
        if (c.exits)
            hl::ClipboardOwnerExits();
        else
            hl::OtherProgramTakesClipboard(nullptr);
        SetSel(edit, 3, 3);
        hl::Chord(VK_CONTROL, 'V');
        hl::Pump();
        EXPECT_EQ(Text(edit), "OLD") << c.how;
        ASSERT_TRUE(OpenClipboard(parent));
        EXPECT_EQ(GetClipboardData(CF_TEXT), 0) << c.how;
        EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT)) << c.how;
        EXPECT_EQ(CountClipboardFormats(), 0) << c.how;
        CloseClipboard();
        DestroyWindow(edit);
    }
}

TEST_F(DesktopClipboardTest, OurClipboardStaysOursWithoutText) {
    // A bitmap alone is still our clipboard; nothing else drops it.
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    ASSERT_TRUE(OpenClipboard(parent));
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, bitmap);
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    ASSERT_TRUE(OpenClipboard(parent));
    EXPECT_EQ(GetClipboardData(CF_BITMAP), bitmap);
    CloseClipboard();
    EXPECT_EQ(hl::ClipboardTextRequests(), 0);
}

TEST_F(DesktopClipboardTest, OutsideTextArrivesNulTerminatedWhateverWasSent) {
    std::string binary;
    for (int b = 1; b < 256; ++b) binary += static_cast<char>(b);
    struct Case {
        const char* how;
        std::string sent;
        std::string block; // what the block holds, terminator included
    } cases[] = {
        {"no terminator", "Course: 45", std::string("Course: 45", 11)},
        {"embedded NUL",
         std::string("Course: 4\0"
                     "5",
                     11),
         std::string("Course: 4", 10)},
        {"a NUL first", std::string("\0abc", 4), std::string(1, '\0')},
        {"empty", "", std::string(1, '\0')},
        {"binary bytes", binary, binary + '\0'},
        {"a first word of 100,000 characters", std::string(100000, 'x') + " 1",
         std::string(100000, 'x') + " 1" + '\0'},
    };
    for (const Case& c : cases) {
        hl::OtherProgramTakesClipboard(&c.sent);
        EXPECT_EQ(Block(), c.block) << c.how;
    }
}

} // namespace
