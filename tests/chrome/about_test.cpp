// The About window: its texts, size, class, children and picture, and every
// way it closes.
#include "chrome/about_text.h"
#include "chrome/bit_button.h"
#include "chrome/bitmap_window.h"
#include "chrome_test.h"

#include <cstring>
#include <regex>
#include <string>

using namespace platform;

namespace {

TEST(AboutTextTest, FlagsAndFreeMemoryMakeTheTwoLines) {
    struct Case {
        DWORD flags, bytes;
        const char* system;
        const char* memory;
    } cases[] = {
        {WF_PMODE | WF_CPU386 | WF_ENHANCED, 3u << 20, " 386 Enhanced mode", " 3072k bytes"},
        {WF_PMODE | WF_ENHANCED, 1048575, "Unknown CPU Enhanced mode", " 1023k bytes"},
        {WF_PMODE | WF_CPU486 | WF_ENHANCED | WF_STANDARD, 0, " 486 Enhanced mode", " 0k bytes"},
        {WF_PMODE | WF_CPU286 | WF_STANDARD, 1023, " 286 Standard mode", " 0k bytes"},
        {WF_CPU086, 640u << 10, " 8086 Real mode", " 640k bytes"},
        {WF_CPU186 | WF_PMODE, 1024, " 186 Unknown mode", " 1k bytes"},
        // The oldest processor flag wins when several are set.
        {WF_CPU086 | WF_CPU486 | WF_PMODE | WF_ENHANCED, 0, " 8086 Enhanced mode", " 0k bytes"},
        {WF_CPU386, 0, " 386 Real mode", " 0k bytes"},
        {WF_STANDARD, 0, "Unknown CPU Standard mode", " 0k bytes"},
        {0xFFFFFFFF, 0xFFFFFFFF, " 8086 Enhanced mode", " 4194303k bytes"},
    };
    for (const Case& c : cases) {
        AboutTexts t = MakeAboutTexts(c.flags, c.bytes);
        EXPECT_EQ(t.System, c.system) << std::hex << c.flags;
        EXPECT_EQ(t.Memory, c.memory) << c.bytes;
    }
}

std::string TextOf(HWND h) {
    char buffer[100] = {};
    GetWindowText(h, buffer, sizeof buffer);
    return buffer;
}

RECT ChildRect(HWND parent, HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(parent, &a);
    ScreenToClient(parent, &b);
    SetRect(&r, a.x, a.y, b.x, b.y);
    return r;
}

class AboutTest : public ChromeTest {
  protected:
    void SetUp() override {
        ChromeTest::SetUp();
        host = static_cast<THostWindow*>(app->MakeWindow(new THostWindow));
        ASSERT_NE(host, nullptr);
        headless::Pump();
    }
    void TearDown() override {
        delete host; // and with it every About window it owns
        ChromeTest::TearDown();
    }
    TBitmapWindow* Open() {
        auto* w = static_cast<TBitmapWindow*>(
            app->MakeWindow(new TBitmapWindow(host, "About ORVEK...", "ABOUT", 140, 80)));
        headless::Pump();
        return w;
    }

  public:
    THostWindow* host = nullptr;
};

TEST_F(AboutTest, OpensAt140By80Measuring386By322WithAFixedFrame) {
    TBitmapWindow* about = Open();
    ASSERT_NE(about, nullptr);
    HWND h = about->HWindow;
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 140);
    EXPECT_EQ(r.top, 80);
    EXPECT_EQ(r.right - r.left, 386);
    EXPECT_EQ(r.bottom - r.top, 322);
    GetClientRect(h, &r);
    EXPECT_EQ(r.right, 384);
    EXPECT_EQ(r.bottom, 302);
    DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    EXPECT_EQ(style & (WS_VISIBLE | WS_CAPTION | WS_SYSMENU), WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(style & (WS_CHILD | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
    EXPECT_EQ(GetWindow(h, GW_OWNER), host->HWindow);
    EXPECT_EQ(TextOf(h), "About ORVEK...");

    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(ProgramInstance(), "AboutWindow", &wc));
    EXPECT_EQ(wc.hIcon, 0); // "ICON_PAGE" is not among the resources
    EXPECT_EQ(wc.hCursor, LoadCursor(0, IDC_ARROW));
}

TEST_F(AboutTest, ButtonAndTextsSitInsideTheFrameOverThePicture) {
    TBitmapWindow* about = Open();
    ASSERT_NE(about, nullptr);
    HWND h = about->HWindow;
    struct Child {
        int id;
        RECT rect;
    } children[] = {{50, {260, 85, 324, 125}}, {51, {50, 85, 200, 105}}, {52, {50, 105, 200, 125}}};
    for (const Child& c : children) {
        HWND child = GetDlgItem(h, c.id);
        ASSERT_NE(child, 0) << c.id;
        RECT r = ChildRect(h, child);
        EXPECT_EQ(r.left, c.rect.left) << c.id;
        EXPECT_EQ(r.top, c.rect.top) << c.id;
        EXPECT_EQ(r.right, c.rect.right) << c.id;
        EXPECT_EQ(r.bottom, c.rect.bottom) << c.id;
    }
    EXPECT_EQ(TextOf(GetDlgItem(h, 50)), "Ok");
    EXPECT_EQ(SendMessage(GetDlgItem(h, 50), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON,
              DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(TextOf(GetDlgItem(h, 51)), MakeAboutTexts(GetWinFlags(), 0).System);
    EXPECT_STREQ(about->SysText, MakeAboutTexts(GetWinFlags(), 0).System.c_str());
    EXPECT_EQ(TextOf(GetDlgItem(h, 52)), about->MemText);
    EXPECT_TRUE(std::regex_match(about->MemText, std::regex(" [0-9]+k bytes")));

    // The picture shows above the controls; the frame is black one pixel
    // outside the texts' band.
    for (int y = 0; y < 78; ++y)
        for (int x = 0; x < 384; x += 7)
            ASSERT_EQ(headless::ClientPixel(h, x, y),
                      ColorFromPixel(BitmapSurface(about->Bitmap)->At(x, y)))
                << x << "," << y;
    for (int x = 49; x <= 200; ++x) {
        EXPECT_EQ(headless::ClientPixel(h, x, 84), RGB(0, 0, 0)) << x;
        EXPECT_EQ(headless::ClientPixel(h, x, 125), RGB(0, 0, 0)) << x;
    }
    for (int y = 84; y <= 125; ++y) {
        EXPECT_EQ(headless::ClientPixel(h, 49, y), RGB(0, 0, 0)) << y;
        EXPECT_EQ(headless::ClientPixel(h, 200, y), RGB(0, 0, 0)) << y;
    }
}

TEST_F(AboutTest, EveryWayOfClosingFreesWhatItMade) {
    // The class is registered by the first window; count from the second.
    TBitmapWindow* first = Open();
    ASSERT_NE(first, nullptr);
    SendMessage(first->HWindow, WM_CLOSE, 0, 0);
    headless::Pump();

    struct Way {
        const char* name;
        void (*close)(AboutTest&, TBitmapWindow*);
    } ways[] = {
        {"Ok button",
         [](AboutTest&, TBitmapWindow* w) {
             POINT p = OnScreen(GetDlgItem(w->HWindow, 50), 30, 20);
             headless::Click(p.x, p.y);
         }},
        {"system menu close",
         [](AboutTest&, TBitmapWindow* w) { SendMessage(w->HWindow, WM_CLOSE, 0, 0); }},
        {"owner closed",
         [](AboutTest& t, TBitmapWindow*) {
             SendMessage(t.host->HWindow, WM_CLOSE, 0, 0);
             t.host = nullptr;
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        if (!host) host = static_cast<THostWindow*>(app->MakeWindow(new THostWindow));
        headless::Pump();
        LiveObjects before = CountLiveObjects();
        TBitmapWindow* about = Open();
        ASSERT_NE(about, nullptr);
        HWND h = about->HWindow;
        way.close(*this, about);
        headless::Pump();
        EXPECT_FALSE(IsWindow(h));
        if (host) {
            EXPECT_TRUE(IsWindow(host->HWindow));
        }
        LiveObjects after = CountLiveObjects();
        if (!host) after.windows += 1; // the owner went too
        EXPECT_EQ(after, before);
    }
}

TEST_F(AboutTest, EachButtonPressOpensAnotherWindowAtTheSamePlace) {
    auto* button = new TBitButton(host, 60, "QUILLOBMP0", "QUILLOBMP1", 6, 132);
    ASSERT_TRUE(button->Create());
    host->OnCommand = [this](TMessage& msg) {
        if (msg.WParam == 60)
            app->MakeWindow(new TBitmapWindow(host, "About ORVEK...", "ABOUT", 140, 80));
    };
    headless::Pump();
    std::vector<HWND> abouts;
    for (int press = 0; press < 2; ++press) {
        POINT p = OnScreen(button->HWindow, 30, 20);
        headless::Click(p.x, p.y);
        headless::Pump();
        for (TWindowsObject* child : host->ChildList())
            if (auto* w = dynamic_cast<TBitmapWindow*>(child))
                if (std::find(abouts.begin(), abouts.end(), w->HWindow) == abouts.end())
                    abouts.push_back(w->HWindow);
    }
    ASSERT_EQ(abouts.size(), 2u);
    for (HWND h : abouts) {
        RECT r;
        GetWindowRect(h, &r);
        EXPECT_EQ(r.left, 140);
        EXPECT_EQ(r.top, 80);
    }
    // Ok on the one in front closes it alone.
    POINT ok = OnScreen(GetDlgItem(abouts[1], 50), 30, 20);
    headless::Click(ok.x, ok.y);
    headless::Pump();
    EXPECT_EQ(IsWindow(abouts[0]) + IsWindow(abouts[1]), 1);
    EXPECT_TRUE(IsWindow(host->HWindow));
}

TEST_F(AboutTest, ASizeMessageChangesNothing) {
    TBitmapWindow* about = Open();
    ASSERT_NE(about, nullptr);
    MoveWindow(about->HWindow, 140, 80, 200, 150, TRUE);
    SendMessage(about->HWindow, WM_SIZE, SIZE_RESTORED, MAKELONG(10, 10));
    EXPECT_EQ(about->Attr.W, 386);
    EXPECT_EQ(about->Attr.H, 322);
}

TEST_F(AboutTest, WithoutItsPictureTheWindowStillHoldsItsButtonAndTexts) {
    auto* about = static_cast<TBitmapWindow*>(
        app->MakeWindow(new TBitmapWindow(host, "About ORVEK...", "NOPE", 140, 80)));
    ASSERT_NE(about, nullptr);
    headless::Pump();
    HWND h = about->HWindow;
    RECT client;
    GetClientRect(h, &client);
    RECT ok = ChildRect(h, GetDlgItem(h, 50));
    EXPECT_GE(client.right, ok.right);
    EXPECT_GE(client.bottom, ok.bottom);
    POINT p = OnScreen(GetDlgItem(h, 50), 30, 20);
    headless::Click(p.x, p.y);
    headless::Pump();
    EXPECT_FALSE(IsWindow(h));
}

} // namespace
