// The label, what all three controls answer to the dialog keyboard handling,
// and the objects they leave behind.
#include "controls_fixture.h"

namespace hl = platform::headless;

namespace {

// The label starts empty, so no pixel has the text colour; once "True:" is set more than 10 do,
// and a click on the label must leave the focus on the edit.
TEST_F(ControlsTest, StaticShowsItsTextAndNeverTakesTheFocus) {
    HWND label = Make("STATIC", "", SS_LEFT, 8, 9, 70, 17, 55);
    // Paints first, since CountColor reads only what is already on the parent's surface.
    UpdateWindow(parent);
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_EQ(CountColor(label, ink), 0);
    SetText(label, "True:");
    EXPECT_EQ(Text(label), "True:");
    int shown = CountColor(label, ink);
    EXPECT_GT(shown, 10);
    // Left-aligned at the top: nothing beyond the text's width and height.
    int w = TextWidth(label, "True:");
    // Every pixel to the right of the text's width, over all 17 rows, must be free of ink; ASSERT
    // stops at the first offender and prints its x,y.
    for (int y = 0; y < 17; ++y)
        for (int x = w + 1; x < 70; ++x) ASSERT_NE(Pixel(label, x, y), ink) << x << "," << y;
    // The label's bottom-left pixel shows the window background, not ink.
    EXPECT_EQ(Pixel(label, 0, 16), GetSysColor(COLOR_WINDOW));

    HWND edit = Make("EDIT", "", 0, 100, 9, 40, 17, 100);
    SetFocus(edit);
    ClickAt(label, 5, 5);
    EXPECT_EQ(GetFocus(), edit);
}

// Each case is created, asked for its dialog code and destroyed before the next, so all can share
// one place and id 1.
TEST_F(ControlsTest, DialogCodes) {
    struct Case {
        const char* cls;
        DWORD style;
        LRESULT code;
    } cases[] = {
        {"EDIT", ES_LEFT, DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS},
        {"EDIT", ES_RIGHT | WS_BORDER, DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS},
        {"STATIC", SS_LEFT, DLGC_STATIC},
        {"BUTTON", BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {"BUTTON", BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
    };
    for (const Case& c : cases) {
        HWND h = Make(c.cls, "x", c.style, 0, 0, 40, 20, 1);
        EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0), c.code) << c.cls << " " << c.style;
        DestroyWindow(h);
    }
}

TEST_F(ControlsTest, TabBringsTheWholeTextAndEnterTheDefaultButton) {
    HWND first = Make("EDIT", "abc", WS_TABSTOP, 10, 10, 60, 20, 100);
    HWND second = Make("EDIT", "defg", WS_TABSTOP, 10, 40, 60, 20, 101);
    HWND ok = Make("BUTTON", "Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 70, 60, 20, 50);
    // Focus and pumping come before notes are cleared, so the focus change made during setup
    // leaves no notes behind.
    SetFocus(first);
    hl::Pump(parent);
    notes.clear();
    hl::Key(VK_TAB, 9);
    hl::Pump(parent);
    EXPECT_EQ(GetFocus(), second);
    // Tab selects the whole text of the edit it lands on: "defg" runs from 0 to 4.
    EXPECT_EQ(Sel(second), std::make_pair(0, 4));
    EXPECT_EQ(Text(first), "abc");
    hl::Key(VK_RETURN, 13);
    hl::Pump(parent);
    // Enter must leave both edits' text as it was and reach the default button as exactly one
    // BN_CLICKED.
    EXPECT_EQ(Text(second), "defg");
    EXPECT_EQ(Codes(ok), std::vector<WORD>{BN_CLICKED});
}

TEST_F(ControlsTest, PaintingAndInputLeaveNoObjectsBehind) {
    HWND label = Make("STATIC", "Label", SS_LEFT, 8, 9, 70, 17, 55);
    HWND edit = Make("EDIT", "000", WS_BORDER | WS_TABSTOP, 78, 9, 60, 17, 100);
    HWND button = Make("BUTTON", "PASTE", BS_DEFPUSHBUTTON, 8, 40, 65, 20, 62);
    // The snapshot follows the controls' creation, so only what painting and input leave alive is
    // compared.
    const platform::LiveObjects before = platform::CountLiveObjects();
    UpdateWindow(parent);
    SetFocus(edit);
    hl::Type("12");
    // Shift+Home selects back to the start, Ctrl+C copies that selection and Ctrl+V pastes it back
    // over itself.
    hl::Chord(VK_SHIFT, VK_HOME);
    hl::Chord(VK_CONTROL, 'C');
    hl::Chord(VK_CONTROL, 'V');
    hl::Pump();
    ClickAt(button, 20, 10);
    ClickAt(edit, 10, 5);
    // Moves virtual time on so that timers falling due within 1200 ms fire before the second
    // count.
    hl::AdvanceTime(1200);
    hl::Pump();
    SetText(label, "Other");
    EnableWindow(button, FALSE);
    InvalidateRect(parent, nullptr, TRUE);
    UpdateWindow(parent);
    platform::LiveObjects after = platform::CountLiveObjects();
    after.globals = before.globals; // the clipboard keeps the copied text
    EXPECT_EQ(after, before);
    // Only the one click landed on the button.
    EXPECT_EQ(Codes(button), std::vector<WORD>{BN_CLICKED});
}

} // namespace
