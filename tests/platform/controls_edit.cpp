// The single-line edit: selection, limit, modify flag, editing keys, the
// clipboard, the mouse and the notifications it sends.
#include "controls_fixture.h"

#include <algorithm>
#include <cstring>

namespace hl = platform::headless;

namespace {

constexpr int EditId = 100;

class EditTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        edit = Make("EDIT", "", WS_BORDER | WS_TABSTOP, 10, 10, 120, 20, EditId);
    }
    // The text given, focused, with the selection given, and nothing noted.
    void Prepare(const char* text, int start, int end) {
        SetText(edit, text);
        SetFocus(edit);
        SetSel(edit, start, end);
        hl::Pump();
        notes.clear();
    }
    HWND edit = 0;
};

TEST_F(EditTest, SetSelClampsOrdersAndRemoves) {
    struct Case {
        int start, end;
        std::pair<int, int> sel;
    } cases[] = {
        {1, 3, {1, 3}}, {0, 6, {0, 5}}, {0, 0xFFFF, {0, 5}}, {4, 1, {1, 4}},
        {7, 9, {5, 5}}, {2, 2, {2, 2}}, {0xFFFF, 3, {4, 4}}, // caret stays where it was
    };
    for (const Case& c : cases) {
        SetText(edit, "Hello");
        SetSel(edit, 0, 4);
        SetSel(edit, c.start, c.end);
        EXPECT_EQ(Sel(edit), c.sel) << c.start << ".." << c.end;
    }
    // The caret goes to the end: Shift+Left shrinks the selection from there.
    Prepare("Hello", 4, 1);
    hl::Chord(VK_SHIFT, VK_LEFT);
    hl::Pump();
    EXPECT_EQ(Sel(edit), std::make_pair(1, 3));
}

TEST_F(EditTest, SetTextPutsTheCaretAtTheEndAndNotifies) {
    SetText(edit, "abc");
    EXPECT_EQ(Text(edit), "abc");
    EXPECT_EQ(Sel(edit), std::make_pair(3, 3));
    EXPECT_EQ(Codes(edit), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
    EXPECT_EQ(notes[0], (Note{EditId, edit, EN_UPDATE}));
    EXPECT_EQ(GetWindowTextLength(edit), 3);
    // A text longer than the limit is kept whole.
    SendMessage(edit, EM_LIMITTEXT, 2, 0);
    SetText(edit, "abcdef");
    EXPECT_EQ(Text(edit), "abcdef");
}

TEST_F(EditTest, GetTextNeverWritesPastTheBuffer) {
    SetText(edit, "abcdef");
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    {
        PtrParam token(buffer);
        EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 3, token), 2);
    }
    EXPECT_EQ(std::string(buffer, 4), std::string("ab\0#", 4));
    std::memset(buffer, '#', sizeof buffer);
    {
        PtrParam token(buffer);
        EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 0, token), 0);
    }
    EXPECT_EQ(buffer[0], '#');
    // No buffer, or a token that is not live: nothing happens.
    EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 8, 0), 0);
    SendMessage(edit, WM_SETTEXT, 0, 0);
    EXPECT_EQ(Text(edit), "");
}

TEST_F(EditTest, TypingStopsAtTheLimitWithMaxText) {
    SendMessage(edit, EM_LIMITTEXT, 5, 0);
    Prepare("", 0, 0);
    hl::Type("1234567");
    hl::Pump();
    EXPECT_EQ(Text(edit), "12345");
    auto codes = Codes(edit);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), 5);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 2);
    // Typing over a selection still fits.
    SetSel(edit, 1, 3);
    hl::Type("x");
    hl::Pump();
    EXPECT_EQ(Text(edit), "1x45");
    // A paste inserts what fits.
    PutClipboard("abcdef");
    notes.clear();
    hl::Chord(VK_CONTROL, 'V');
    hl::Pump();
    EXPECT_EQ(Text(edit), "1xa45");
    EXPECT_EQ(Codes(edit), (std::vector<WORD>{EN_UPDATE, EN_CHANGE, EN_MAXTEXT}));
    // 0 is the default limit, far beyond a field's needs.
    SendMessage(edit, EM_LIMITTEXT, 0, 0);
    hl::Type("bcd");
    hl::Pump();
    EXPECT_EQ(Text(edit), "1xabcd45");
}

TEST_F(EditTest, ModifyFlagFollowsOnlyTheUser) {
    Prepare("000", 0, 3);
    EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    hl::Type("4");
    hl::Pump();
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    SendMessage(edit, EM_SETMODIFY, FALSE, 0);
    EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    SetText(edit, "123");
    EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    // Keys that change nothing leave it alone.
    SetSel(edit, 0, 0);
    hl::Key(VK_BACK, 8);
    hl::Key(VK_END);
    hl::Key(VK_DELETE);
    hl::Pump();
    EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    hl::Key(VK_BACK, 8);
    hl::Pump();
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    SendMessage(edit, EM_SETMODIFY, TRUE, 0);
    SetText(edit, "9");
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, EditingKeys) {
    enum Step { Back, Del, Left, Right, Home, End, SLeft, SRight, SHome, SEnd, TypeX };
    struct Case {
        const char* text;
        int start, end;
        std::vector<Step> steps;
        const char* result;
        std::pair<int, int> sel;
    } cases[] = {
        {"abc", 3, 3, {Back}, "ab", {2, 2}},
        {"abc", 0, 3, {Back}, "", {0, 0}},
        {"abc", 0, 0, {Back}, "abc", {0, 0}},
        {"abc", 0, 0, {Del}, "bc", {0, 0}},
        {"abc", 3, 3, {Del}, "abc", {3, 3}},
        {"abcd", 1, 3, {Del}, "ad", {1, 1}},
        {"abc", 3, 3, {Left, Left, TypeX}, "axbc", {2, 2}},
        {"abc", 3, 3, {Home, TypeX}, "xabc", {1, 1}},
        {"abc", 0, 0, {End, TypeX}, "abcx", {4, 4}},
        {"abc", 0, 0, {Left, Right, Right, Right, Right}, "abc", {3, 3}},
        {"abcd", 4, 4, {SLeft, SLeft}, "abcd", {2, 4}},
        {"abcd", 4, 4, {SLeft, SLeft, TypeX}, "abx", {3, 3}},
        {"abcd", 0, 0, {SRight, SRight}, "abcd", {0, 2}},
        {"abcd", 1, 1, {SEnd}, "abcd", {1, 4}},
        {"abcd", 3, 3, {SHome}, "abcd", {0, 3}},
        {"abcd", 2, 2, {SRight, SRight, SLeft, SLeft, SLeft}, "abcd", {1, 2}},
        {"abcd", 1, 3, {Left}, "abcd", {1, 1}},
        {"abcd", 1, 3, {Right}, "abcd", {3, 3}},
        {"000\xB0", 0, 4, {TypeX}, "x", {1, 1}},
    };
    for (const Case& c : cases) {
        Prepare(c.text, c.start, c.end);
        for (Step s : c.steps) {
            switch (s) {
            case Back:
                hl::Key(VK_BACK, 8);
                break;
            case Del:
                hl::Key(VK_DELETE);
                break;
            case Left:
                hl::Key(VK_LEFT);
                break;
            case Right:
                hl::Key(VK_RIGHT);
                break;
            case Home:
                hl::Key(VK_HOME);
                break;
            case End:
                hl::Key(VK_END);
                break;
            case SLeft:
                hl::Chord(VK_SHIFT, VK_LEFT);
                break;
            case SRight:
                hl::Chord(VK_SHIFT, VK_RIGHT);
                break;
            case SHome:
                hl::Chord(VK_SHIFT, VK_HOME);
                break;
            case SEnd:
                hl::Chord(VK_SHIFT, VK_END);
                break;
            case TypeX:
                hl::Type("x");
                break;
            }
            hl::Pump();
        }
        EXPECT_EQ(Text(edit), c.result) << c.text << " " << c.start << ".." << c.end;
        EXPECT_EQ(Sel(edit), c.sel) << c.text << " " << c.start << ".." << c.end;
    }
}

TEST_F(EditTest, CharactersTakenAndRefused) {
    Prepare("", 0, 0);
    // Windows-1252 letters and signs above 0x7F go in; control codes do not.
    for (int c : {int{'A'}, 0xB0, 0xE9, 0xA0, 0xFF, 0x09, 0x0D, 0x1B, 0x7F, 0x01, 0x1A, 0x141})
        SendMessage(edit, WM_CHAR, static_cast<WPARAM>(c), 0);
    EXPECT_EQ(Text(edit), "A\xB0\xE9\xA0\xFF");
}

TEST_F(EditTest, ClipboardKeys) {
    enum How { CtrlC, CtrlX, CtrlV, CtrlIns, ShiftDel, ShiftIns };
    struct Case {
        How how;
        const char* before;
        const char* text;
        std::pair<int, int> sel;
        const char* clipboard;
    } cases[] = {
        {CtrlC, "old", "abcd", {1, 3}, "bc"},
        {CtrlIns, "old", "abcd", {1, 3}, "bc"},
        {CtrlX, "old", "ad", {1, 1}, "bc"},
        {ShiftDel, "old", "ad", {1, 1}, "bc"},
        {CtrlV, "XY", "aXYd", {3, 3}, "XY"},
        {ShiftIns, "XY", "aXYd", {3, 3}, "XY"},
        {CtrlV, "1\r\n2", "a1d", {2, 2}, "1\r\n2"}, // the first line only
        {CtrlV, "\tp\x01q\nr", "apqd", {3, 3}, "\tp\x01q\nr"},
    };
    for (const Case& c : cases) {
        PutClipboard(c.before);
        Prepare("abcd", 1, 3);
        switch (c.how) {
        case CtrlC:
            hl::Chord(VK_CONTROL, 'C');
            break;
        case CtrlX:
            hl::Chord(VK_CONTROL, 'X');
            break;
        case CtrlV:
            hl::Chord(VK_CONTROL, 'V');
            break;
        case CtrlIns:
            hl::Chord(VK_CONTROL, VK_INSERT);
            break;
        case ShiftDel:
            hl::Chord(VK_SHIFT, VK_DELETE);
            break;
        case ShiftIns:
            hl::Chord(VK_SHIFT, VK_INSERT);
            break;
        }
        hl::Pump();
        EXPECT_EQ(Text(edit), c.text) << c.how;
        EXPECT_EQ(Sel(edit), c.sel) << c.how;
        EXPECT_EQ(ClipboardText(), c.clipboard) << c.how;
        EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0) != 0, c.how != CtrlC && c.how != CtrlIns)
            << c.how;
    }
}

TEST_F(EditTest, PasteReadsNoFurtherThanTheBlock) {
    // A block with no terminating NUL at all, and one with bytes after its NUL.
    const char bare[] = {'7', '8', '9'};
    PutClipboard(bare, sizeof bare);
    Prepare("", 0, 0);
    hl::Chord(VK_CONTROL, 'V');
    hl::Pump();
    EXPECT_EQ(Text(edit), "789");
    const char inner[] = {'1', '\0', '2', '3'};
    PutClipboard(inner, sizeof inner);
    Prepare("", 0, 0);
    hl::Chord(VK_CONTROL, 'V');
    hl::Pump();
    EXPECT_EQ(Text(edit), "1");
    // An empty clipboard, or one that is open elsewhere, changes nothing.
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    CloseClipboard();
    Prepare("ab", 0, 2);
    hl::Chord(VK_CONTROL, 'V');
    hl::Pump();
    EXPECT_EQ(Text(edit), "ab");
    EXPECT_TRUE(notes.empty());
}

TEST_F(EditTest, CutKeepsTheTextWhenTheClipboardIsBusy) {
    Prepare("abcd", 1, 3);
    HWND other = Make("STATIC", "", 0, 200, 10, 10, 10, 7);
    ASSERT_TRUE(OpenClipboard(other));
    hl::Chord(VK_CONTROL, 'X');
    hl::Pump();
    CloseClipboard();
    EXPECT_EQ(Text(edit), "abcd");
    EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, ClickPlacesTheCaretAndDragSelects) {
    SetText(edit, "abcdef");
    HWND other = Make("EDIT", "", 0, 10, 40, 120, 20, 101);
    SetFocus(other);
    hl::Pump();
    notes.clear();
    int origin = 1; // inside the border, left-aligned
    int two = origin + TextWidth(edit, "ab");
    ClickAt(edit, two + 1, 5);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Sel(edit), std::make_pair(2, 2));
    EXPECT_EQ(Codes(other), std::vector<WORD>{EN_KILLFOCUS});
    EXPECT_EQ(Codes(edit), std::vector<WORD>{EN_SETFOCUS});
    // Nearest boundary: just short of the middle of "c" stays before it.
    ClickAt(edit, two + 2, 5);
    EXPECT_EQ(Sel(edit), std::make_pair(2, 2));
    ClickAt(edit, origin + TextWidth(edit, "abc") - 1, 5);
    EXPECT_EQ(Sel(edit), std::make_pair(3, 3));

    // Press after "a", drag to after "d" and on past the end.
    POINT from = Screen(edit, origin + TextWidth(edit, "a"), 5);
    hl::MouseMove(from.x, from.y);
    hl::MouseDown();
    hl::Pump();
    EXPECT_EQ(GetCapture(), edit);
    MoveTo(edit, origin + TextWidth(edit, "abcd"), 5);
    EXPECT_EQ(Sel(edit), std::make_pair(1, 4));
    MoveTo(edit, 200, 5);
    EXPECT_EQ(Sel(edit), std::make_pair(1, 6));
    MoveTo(edit, -30, 5);
    EXPECT_EQ(Sel(edit), std::make_pair(0, 1));
    hl::MouseUp();
    hl::Pump();
    EXPECT_EQ(GetCapture(), 0);
    MoveTo(edit, 100, 5);
    EXPECT_EQ(Sel(edit), std::make_pair(0, 1));
    EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, FocusNotificationsInOrder) {
    HWND other = Make("EDIT", "", 0, 10, 40, 120, 20, 101);
    SetFocus(edit);
    SetFocus(other);
    SetFocus(0);
    EXPECT_EQ(notes, (std::vector<Note>{{EditId, edit, EN_SETFOCUS},
                                        {EditId, edit, EN_KILLFOCUS},
                                        {101, other, EN_SETFOCUS},
                                        {101, other, EN_KILLFOCUS}}));
}

TEST_F(EditTest, TypingNotifiesUpdateThenChange) {
    Prepare("", 0, 0);
    hl::Type("ab");
    hl::Pump();
    EXPECT_EQ(notes, (std::vector<Note>{{EditId, edit, EN_UPDATE},
                                        {EditId, edit, EN_CHANGE},
                                        {EditId, edit, EN_UPDATE},
                                        {EditId, edit, EN_CHANGE}}));
}

TEST_F(EditTest, NarrowFieldAcceptsItsWholeLimit) {
    // The calculator's heading field: 30 pixels, right-aligned, no border.
    HWND field = Make("EDIT", "", ES_RIGHT | WS_TABSTOP, 10, 70, 30, 17, 102);
    SendMessage(field, EM_LIMITTEXT, 5, 0);
    SetText(field, "000\xB0");
    SetFocus(field);
    SetSel(field, 0, 6);
    hl::Type("12345");
    hl::Pump();
    EXPECT_EQ(Text(field), "12345");
    EXPECT_EQ(Sel(field), std::make_pair(5, 5));
    // Scrolled so that the last digit stands just before the caret in the
    // last column: it looks as a lone "5" does at the left of a like field.
    HWND five = Make("EDIT", "5", 0, 150, 70, 30, 17, 103);
    UpdateWindow(parent);
    int w = TextWidth(field, "5");
    int at = 30 - 1 - w;
    int differ = 0, ink = 0;
    for (int y = 0; y < 17; ++y) {
        for (int x = 0; x < w; ++x) {
            differ += Pixel(field, at + x, y) != Pixel(five, x, y);
            ink += Pixel(five, x, y) == GetSysColor(COLOR_WINDOWTEXT);
        }
    }
    EXPECT_GT(ink, 5);
    EXPECT_EQ(differ, 0);
}

TEST_F(EditTest, SelectionColoursOnlyWithTheFocus) {
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    SetText(edit, "WWWW");
    SetSel(edit, 0, 4);
    UpdateWindow(parent);
    EXPECT_EQ(CountColor(edit, highlight), 0);
    Prepare("WWWW", 0, 4);
    UpdateWindow(parent);
    int w = TextWidth(edit, "WWWW");
    COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_GT(CountColor(edit, highlight), w * 4);
    EXPECT_LE(CountColor(edit, ink), 18); // the caret and nothing else
    SetFocus(0);
    EXPECT_EQ(CountColor(edit, highlight), 0);
    EXPECT_GT(CountColor(edit, ink), 18);
}

TEST_F(EditTest, DisabledTextIsGrey) {
    SetText(edit, "WWW");
    UpdateWindow(parent);
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT), grey = GetSysColor(COLOR_GRAYTEXT);
    int shown = CountColor(edit, ink);
    EnableWindow(edit, FALSE);
    EXPECT_EQ(CountColor(edit, ink), 0);
    EXPECT_EQ(CountColor(edit, grey), shown);
}

TEST_F(EditTest, CaretBlinksWhileFocused) {
    COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    SetFocus(edit);
    hl::Pump();
    int on = CountColor(edit, ink);
    EXPECT_GT(on, 8); // one column the height of a line
    hl::AdvanceTime(600);
    hl::Pump();
    EXPECT_EQ(CountColor(edit, ink), 0);
    hl::AdvanceTime(600);
    hl::Pump();
    EXPECT_EQ(CountColor(edit, ink), on);
    SetFocus(0);
    hl::AdvanceTime(600);
    hl::Pump();
    EXPECT_EQ(CountColor(edit, ink), 0);
}

TEST_F(EditTest, TheCaretRestsShownAfterTenSecondsWithoutInput) {
    COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    SetFocus(edit);
    hl::Pump();
    int on = CountColor(edit, ink);
    auto halfSecond = [] {
        hl::AdvanceTime(500);
        hl::Pump();
    };
    for (int i = 0; i < 21; ++i) halfSecond();
    // At rest: shown, and nothing more goes to the screen however long it waits.
    EXPECT_EQ(CountColor(edit, ink), on);
    hl::TakePresented(parent);
    for (int i = 0; i < 4; ++i) halfSecond();
    RECT none = hl::TakePresented(parent);
    EXPECT_TRUE(IsRectEmpty(&none));
    EXPECT_EQ(CountColor(edit, ink), on);
    // A key wakes it: it blinks again.
    hl::Key(VK_END);
    hl::Pump();
    halfSecond();
    EXPECT_EQ(CountColor(edit, ink), 0);
    halfSecond();
    EXPECT_EQ(CountColor(edit, ink), on);
}

TEST_F(EditTest, ABlinkHandsTheCaretColumnAloneToTheScreen) {
    SetText(edit, "123");
    SetFocus(edit);
    hl::Pump();
    hl::TakePresented(parent);
    COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    int withCaret = CountColor(edit, ink);
    RECT field;
    GetWindowRect(edit, &field);
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    OffsetRect(&field, -origin.x, -origin.y);
    for (int blink = 0; blink < 2; ++blink) {
        hl::AdvanceTime(600);
        hl::Pump();
        RECT r = hl::TakePresented(parent);
        EXPECT_EQ(r.right - r.left, 1) << "blink " << blink;
        EXPECT_EQ(r.bottom - r.top, 16) << "blink " << blink;
        EXPECT_TRUE(r.left >= field.left && r.right <= field.right && r.top >= field.top &&
                    r.bottom <= field.bottom);
    }
    EXPECT_EQ(CountColor(edit, ink), withCaret); // the digits untouched, the caret back
}

TEST_F(EditTest, ParentMayDestroyTheFieldInsideANotification) {
    Prepare("abc", 0, 3);
    onCommand = [&](const Note& n) {
        if (n.code == EN_UPDATE) DestroyWindow(edit);
    };
    hl::Type("xy");
    hl::Chord(VK_CONTROL, 'V');
    hl::Pump();
    EXPECT_FALSE(IsWindow(edit));
    // A new field on a handle the old one may have had starts clean.
    onCommand = nullptr;
    HWND fresh = Make("EDIT", "new", 0, 10, 10, 120, 20, EditId);
    EXPECT_EQ(Text(fresh), "new");
    EXPECT_FALSE(SendMessage(fresh, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(Sel(fresh), std::make_pair(0, 0));
}

} // namespace
