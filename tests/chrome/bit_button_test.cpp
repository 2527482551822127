// The picture button: its pictures, its command and its indifference to
// capture and focus, driven with real mouse input.
#include "chrome/bit_button.h"
#include "chrome_test.h"
#include "framework/edit.h"
#include "image_bytes.h"

using namespace platform;

namespace {

class BitButtonTest : public ChromeTest {
  protected:
    void SetUp() override {
        ChromeTest::SetUp();
        host = new THostWindow;
        button = new TBitButton(host, 60, "QUILLOBMP0", "QUILLOBMP1", 6, 132);
        ASSERT_NE(app->MakeWindow(host), nullptr);
        headless::Pump();
    }
    void TearDown() override {
        delete host;
        ChromeTest::TearDown();
    }
    // Somewhere on the host's background, away from the button.
    void MoveOff() { PointerTo(host->HWindow, 200, 40); }
    void MoveOn() { PointerTo(button->HWindow, 30, 20); }
    void Down() {
        headless::MouseDown(1);
        headless::Pump();
    }
    void Up() {
        headless::MouseUp(1);
        headless::Pump();
    }
    using Commands = std::vector<std::pair<WPARAM, LPARAM>>;

    THostWindow* host = nullptr;
    TBitButton* button = nullptr;
};

TEST_F(BitButtonTest, PressAndReleaseShowBothPicturesAndSendOneCommand) {
    EXPECT_EQ(DiffersFromPicture(button->HWindow, "QUILLOBMP0"), 0);
    MoveOn();
    Down();
    EXPECT_EQ(button->Pressed, 1);
    EXPECT_EQ(DiffersFromPicture(button->HWindow, "QUILLOBMP1"), 0);
    EXPECT_TRUE(host->Commands.empty());
    EXPECT_EQ(GetCapture(), 0);
    Up();
    EXPECT_EQ(host->Commands, (Commands{{60, 0}}));
    EXPECT_EQ(button->Pressed, 0);
    EXPECT_EQ(DiffersFromPicture(button->HWindow, "QUILLOBMP0"), 0);

    // No double clicks for this class: a quick second click is one more command.
    POINT p = OnScreen(button->HWindow, 30, 20);
    headless::Click(p.x, p.y);
    headless::Click(p.x, p.y);
    headless::Pump();
    EXPECT_EQ(host->Commands.size(), 3u);
}

TEST_F(BitButtonTest, ReleaseElsewhereLeavesItPressedUntilTheNextReleaseOverIt) {
    MoveOn();
    Down();
    MoveOff();
    Up();
    EXPECT_TRUE(host->Commands.empty());
    EXPECT_EQ(button->Pressed, 1);
    EXPECT_EQ(DiffersFromPicture(button->HWindow, "QUILLOBMP1"), 0);

    Down(); // on the background
    MoveOn();
    Up();
    EXPECT_EQ(host->Commands, (Commands{{60, 0}}));
    EXPECT_EQ(DiffersFromPicture(button->HWindow, "QUILLOBMP0"), 0);
}

TEST_F(BitButtonTest, PressElsewhereAndReleaseOverItSendsOneCommand) {
    MoveOff();
    Down();
    MoveOn();
    Up();
    EXPECT_EQ(host->Commands, (Commands{{60, 0}}));
    EXPECT_EQ(button->Pressed, 0);
}

TEST_F(BitButtonTest, TheFocusStaysWhereItWas) {
    auto* edit = new TEdit(host, 100, "000", 100, 10, 60, 20, 5, false);
    ASSERT_TRUE(edit->Create());
    SetFocus(edit->HWindow);
    MoveOn();
    Down();
    EXPECT_EQ(GetFocus(), edit->HWindow);
    Up();
    EXPECT_EQ(GetFocus(), edit->HWindow);
}

TEST_F(BitButtonTest, SizeIsTheReleasedPicturesAndPicturesAreFreedWithIt) {
    RECT r;
    GetClientRect(button->HWindow, &r);
    EXPECT_EQ(r.right, 64);
    EXPECT_EQ(r.bottom, 40);
    char name[32] = {};
    GetClassName(button->HWindow, name, sizeof name);
    EXPECT_STREQ(name, "BITBUTTON");

    // A smaller pressed picture: the button keeps the released size and the
    // pressed picture is drawn at its own size from the corner.
    std::vector<uint32_t> px(20 * 10, 0xFF0000);
    std::vector<uint8_t> small = testimg::Bmp(20, 10, 24, px);
    RegisterResource(ResourceBitmap, "SMALLDOWN", small.data(), small.size());
    LiveObjects before = CountLiveObjects();
    auto* other = new TBitButton(host, 61, "QUILLOBMP0", "SMALLDOWN", 100, 132);
    ASSERT_TRUE(other->Create());
    headless::Pump();
    GetClientRect(other->HWindow, &r);
    EXPECT_EQ(r.right, 64);
    EXPECT_EQ(r.bottom, 40);
    PointerTo(other->HWindow, 5, 5);
    Down();
    EXPECT_EQ(DiffersFromPicture(other->HWindow, "SMALLDOWN"), 0);
    EXPECT_EQ(headless::ClientPixel(other->HWindow, 40, 30),
              ColorFromPixel(BitmapSurface(other->UpBmp)->At(40, 30)));
    Up();
    delete other;
    EXPECT_EQ(CountLiveObjects(), before);
}

TEST_F(BitButtonTest, AMissingPictureLeavesAnInertButtonWithoutACrash) {
    auto* blind = new TBitButton(host, 62, "NOPE", "NOPE", 100, 132);
    ASSERT_TRUE(blind->Create());
    headless::Pump();
    RECT r;
    GetClientRect(blind->HWindow, &r);
    EXPECT_TRUE(IsRectEmpty(&r));
}

} // namespace
