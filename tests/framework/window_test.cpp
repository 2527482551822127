// TWindow on its own: its class, painting, and the attributes that follow
// the window's moves and sizes.
#include "framework_test.h"

#include "framework/module.h"

using namespace platform;

namespace {

class TPaintedWindow : public TWindow {
  public:
    explicit TPaintedWindow(TWindowsObject* parent = nullptr) : TWindow(parent, "Painted") {
        Attr.X = 50;
        Attr.Y = 60;
        Attr.W = 120;
        Attr.H = 90;
        Attr.Style |= WS_VISIBLE;
    }
    void Paint(HDC dc, PAINTSTRUCT&) override {
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        RECT r;
        SetRect(&r, 0, 0, 10, 10);
        FillRect(dc, &r, red);
        DeleteObject(red);
    }
};

using Window = FrameworkTest;

TEST_F(Window, RegistersTheFrameworkClassOnceAndPaintsThroughPaint) {
    TModule module("Module", ProgramInstance());
    LiveObjects before = CountLiveObjects();
    auto* first = static_cast<TWindow*>(module.MakeWindow(new TPaintedWindow));
    auto* second = static_cast<TWindow*>(module.MakeWindow(new TPaintedWindow));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    headless::Pump();

    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(ProgramInstance(), "OrvekWindow", &wc));
    EXPECT_EQ(wc.style, CS_HREDRAW | CS_VREDRAW);
    EXPECT_EQ(wc.hCursor, LoadCursor(0, IDC_ARROW));
    EXPECT_EQ(wc.hbrBackground, COLOR_WINDOW + 1);

    EXPECT_EQ(headless::ClientPixel(first->HWindow, 5, 5), RGB(255, 0, 0));
    // Outside what Paint drew, the class background: the window colour.
    EXPECT_EQ(headless::ClientPixel(first->HWindow, 50, 40), GetSysColor(COLOR_WINDOW));
    delete first;
    delete second;
    // The class keeps its icon; everything the windows and Paint made is gone.
    LiveObjects after = CountLiveObjects();
    after.icons = before.icons;
    EXPECT_EQ(after, before);
}

TEST_F(Window, PositionAndSizeFollowTheWindowButNotWhileMinimisedOrMaximised) {
    TModule module("Module", ProgramInstance());
    auto* w = static_cast<TWindow*>(module.MakeWindow(new TPaintedWindow));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Attr.X, 50);
    EXPECT_EQ(w->Attr.W, 120);

    MoveWindow(w->HWindow, -20, 40, 130, 95, TRUE);
    EXPECT_EQ(w->Attr.X, -20);
    EXPECT_EQ(w->Attr.Y, 40);
    EXPECT_EQ(w->Attr.W, 130);
    EXPECT_EQ(w->Attr.H, 95);

    ShowWindow(w->HWindow, SW_MINIMIZE);
    headless::Pump();
    EXPECT_EQ(w->Attr.X, -20);
    EXPECT_EQ(w->Attr.Y, 40);
    EXPECT_EQ(w->Attr.W, 130);
    EXPECT_EQ(w->Attr.H, 95);

    ShowWindow(w->HWindow, SW_RESTORE);
    headless::Pump();
    input::HostMoved(w->HWindow, 70, 80);
    headless::Pump();
    EXPECT_EQ(w->Attr.X, 70);
    EXPECT_EQ(w->Attr.Y, 80);
    delete w;
}

TEST_F(Window, AChildsPositionIsKeptInItsParentsClientPixels) {
    TModule module("Module", ProgramInstance());
    auto* parent = new TPaintedWindow;
    auto* child = new TPaintedWindow(parent);
    child->Attr.Style = WS_CHILD | WS_VISIBLE;
    child->Attr.X = 5;
    child->Attr.Y = 6;
    child->Attr.W = 30;
    child->Attr.H = 20;
    ASSERT_NE(module.MakeWindow(parent), nullptr);
    MoveWindow(child->HWindow, 12, 14, 30, 20, TRUE);
    EXPECT_EQ(child->Attr.X, 12);
    EXPECT_EQ(child->Attr.Y, 14);
    delete parent;
    EXPECT_EQ(CountLiveObjects().windows, 0);
}

} // namespace
