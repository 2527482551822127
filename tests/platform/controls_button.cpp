// The push button: focus before the click, release off the button, Space,
// the pressed state and the look.
#include "controls_fixture.h"

#include <algorithm>

namespace hl = platform::headless;

namespace {

constexpr int ButtonId = 61;
constexpr LRESULT Pushed = 0x0004;

class ButtonTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        button = Make("BUTTON", "COPY", BS_PUSHBUTTON | WS_TABSTOP, 10, 100, 65, 20, ButtonId);
        edit = Make("EDIT", "", WS_TABSTOP, 10, 10, 60, 20, 100);
        SetFocus(edit);
        hl::Pump();
        notes.clear();
    }
    bool IsPushed() const { return (SendMessage(button, BM_GETSTATE, 0, 0) & Pushed) != 0; }
    HWND button = 0, edit = 0;
};

TEST_F(ButtonTest, PressTakesTheFocusBeforeTheClick) {
    bool pushedWhenClicked = true;
    onCommand = [&](const Note& n) {
        if (n.from == button) pushedWhenClicked = IsPushed();
    };
    ClickAt(button, 30, 10);
    EXPECT_EQ(notes,
              (std::vector<Note>{{100, edit, EN_KILLFOCUS}, {ButtonId, button, BN_CLICKED}}));
    EXPECT_EQ(GetFocus(), button);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_FALSE(pushedWhenClicked); // drawn released first
}

TEST_F(ButtonTest, ReleaseOffTheButtonSendsNothing) {
    POINT on = Screen(button, 30, 10);
    hl::MouseMove(on.x, on.y);
    hl::MouseDown();
    hl::Pump();
    EXPECT_TRUE(IsPushed());
    EXPECT_EQ(GetCapture(), button);
    MoveTo(button, 100, 10);
    EXPECT_FALSE(IsPushed());
    MoveTo(button, 64, 19); // the last pixel is still the button
    EXPECT_TRUE(IsPushed());
    MoveTo(button, 30, -1);
    hl::MouseUp();
    hl::Pump();
    EXPECT_FALSE(IsPushed());
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(Codes(button), std::vector<WORD>{});
    EXPECT_EQ(GetFocus(), button);
}

TEST_F(ButtonTest, SpaceClicksAndEnterDoesNot) {
    SetFocus(button);
    notes.clear();
    hl::KeyDown(VK_RETURN, 13);
    hl::KeyUp(VK_RETURN);
    hl::Pump();
    EXPECT_TRUE(notes.empty());
    hl::KeyDown(VK_SPACE, ' ');
    hl::Pump();
    EXPECT_TRUE(IsPushed());
    EXPECT_TRUE(notes.empty());
    hl::KeyUp(VK_SPACE);
    hl::Pump();
    EXPECT_FALSE(IsPushed());
    EXPECT_EQ(notes, (std::vector<Note>{{ButtonId, button, BN_CLICKED}}));
    // Space let go after the focus moved on clicks nothing.
    notes.clear();
    hl::KeyDown(VK_SPACE, ' ');
    hl::Pump();
    SetFocus(edit);
    hl::KeyUp(VK_SPACE);
    hl::Pump();
    EXPECT_FALSE(IsPushed());
    EXPECT_EQ(Codes(button), std::vector<WORD>{});
}

TEST_F(ButtonTest, StateAndStyleMessages) {
    SendMessage(button, BM_SETSTATE, TRUE, 0);
    EXPECT_TRUE(IsPushed());
    SendMessage(button, BM_SETSTATE, FALSE, 0);
    EXPECT_FALSE(IsPushed());
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(Pixel(button, 1, 1), RGB(0, 0, 0));
    SendMessage(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    EXPECT_EQ(Pixel(button, 1, 1), RGB(255, 255, 255));
}

TEST_F(ButtonTest, Look) {
    HWND ok = Make("BUTTON", "Ok", BS_DEFPUSHBUTTON, 100, 100, 64, 40, 50);
    UpdateWindow(parent);
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    const COLORREF window = GetSysColor(COLOR_WINDOW), face = GetSysColor(COLOR_BTNFACE),
                   shadow = GetSysColor(COLOR_BTNSHADOW);
    struct Case {
        HWND hwnd;
        bool pressed;
        int x, y;
        COLORREF color;
        const char* what;
    };
    const int w = 65, h = 20, W = 64, H = 40;
    const Case cases[] = {
        {button, false, 0, 0, window, "corner"},
        {button, false, w - 1, h - 1, window, "corner"},
        {button, false, 1, 0, black, "frame"},
        {button, false, 0, h - 2, black, "frame"},
        {button, false, 1, 1, white, "bevel"},
        {button, false, 2, 2, white, "bevel"},
        {button, false, 3, 3, face, "face"},
        {button, false, w - 2, h - 2, shadow, "shadow"},
        {button, false, w - 3, h - 3, shadow, "shadow"},
        {button, true, 1, 1, shadow, "pressed line"},
        {button, true, 2, 2, face, "pressed face"},
        {button, true, w - 2, h - 2, face, "pressed face"},
        {ok, false, 0, 0, window, "corner"},
        {ok, false, 1, 1, black, "default frame"},
        {ok, false, W - 2, H - 2, black, "default frame"},
        {ok, false, 2, 2, white, "bevel"},
        {ok, false, W - 3, H - 3, shadow, "shadow"},
        {ok, false, 5, H / 2, face, "face"},
    };
    for (const Case& c : cases) {
        SendMessage(c.hwnd, BM_SETSTATE, c.pressed, 0);
        EXPECT_EQ(Pixel(c.hwnd, c.x, c.y), c.color)
            << c.what << " at " << c.x << "," << c.y << (c.pressed ? " pressed" : "");
    }
    SendMessage(button, BM_SETSTATE, FALSE, 0);
    SendMessage(ok, BM_SETSTATE, FALSE, 0);

    // The text is centred and moves when pressed.
    auto inkBox = [&](HWND hwnd, int ww, int hh) {
        RECT box{};
        box.left = box.top = 1000;
        for (int y = 3; y < hh - 3; ++y)
            for (int x = 3; x < ww - 3; ++x)
                if (Pixel(hwnd, x, y) == GetSysColor(COLOR_BTNTEXT)) {
                    box.left = std::min<int16_t>(box.left, x);
                    box.top = std::min<int16_t>(box.top, y);
                    box.right = std::max<int16_t>(box.right, x + 1);
                    box.bottom = std::max<int16_t>(box.bottom, y + 1);
                }
        return box;
    };
    RECT up = inkBox(ok, W, H);
    ASSERT_LT(up.left, up.right);
    EXPECT_NEAR(up.left + up.right, W, 3);
    EXPECT_NEAR(up.top + up.bottom, H, 6);
    SendMessage(ok, BM_SETSTATE, TRUE, 0);
    RECT down = inkBox(ok, W, H);
    EXPECT_EQ(down.left, up.left + 1);
    EXPECT_EQ(down.top, up.top + 1);
}

TEST_F(ButtonTest, FocusRectangleOnlyWithTheFocus) {
    // The dotted rectangle leaves inverted face pixels around the text.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    auto nonFace = [&] {
        int n = 0;
        for (int x = 3; x < 62; ++x)
            for (int y = 3; y < 17; ++y) n += Pixel(button, x, y) != face;
        return n;
    };
    int without = nonFace();
    SetFocus(button);
    int with = nonFace();
    EXPECT_GT(with, without + 10);
    SetFocus(edit);
    EXPECT_EQ(nonFace(), without);
}

TEST_F(ButtonTest, DisabledTextIsGrey) {
    const COLORREF text = GetSysColor(COLOR_BTNTEXT), grey = GetSysColor(COLOR_GRAYTEXT);
    int greyBefore = CountColor(button, grey);
    EnableWindow(button, FALSE);
    // Black is left only in the frame: two rows and two columns without corners.
    EXPECT_EQ(CountColor(button, text), 2 * (65 - 2) + 2 * (20 - 2));
    EXPECT_GT(CountColor(button, grey), greyBefore);
}

} // namespace
