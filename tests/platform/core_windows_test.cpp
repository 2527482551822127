// The window core: message order around focus changes, capture, activation,
// destruction, painting, timers and the running loop on the headless screen.
#include "support/headless_test.h"

#include "platform/host/host.h"
#include "win16.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace platform::headless;

// Every message of interest, as a line, in the order it arrived.
std::vector<std::string> g_log;

// Declared ahead because RecordingProc logs names, while the g_names table it reads is defined
// further down.
std::string Name(HWND h);

// A command reads "command <id> <code>" plus the sender's name, or "lp0" when lParam's low word is
// 0, as for Enter and Escape; EN_KILLFOCUS (0x200) from edit 100 named a reads "command 100 512
// from a". Destroy messages, commands and moves return 0 here, while activation and paint lines
// fall through to DefWindowProc so its default handling still runs.
LRESULT RecordingProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_COMMAND:
        g_log.push_back("command " + std::to_string(wp) + " " + std::to_string(HIWORD(lp)) +
                        (LOWORD(lp) ? " from " + Name(LOWORD(lp)) : " lp0"));
        return 0;
    case WM_DESTROY:
        g_log.push_back("destroy " + Name(h));
        return 0;
    case WM_NCDESTROY:
        g_log.push_back("ncdestroy " + Name(h));
        return 0;
    case WM_ACTIVATE:
        g_log.push_back(std::string(LOWORD(wp) ? "activate " : "deactivate ") + Name(h));
        break;
    case WM_MOUSEMOVE:
        // Client coordinates as unsigned 16-bit words, so points left of or above the client area
        // show as large numbers.
        g_log.push_back("move " + std::to_string(LOWORD(lp)) + "," + std::to_string(HIWORD(lp)));
        return 0;
    case WM_PAINT:
        g_log.push_back("paint " + Name(h));
        break;
    default:
        break;
    }
    return DefWindowProc(h, m, wp, lp);
}

// The EDIT procedure returned by the latest SubclassWindow in Child; every spied edit forwards to
// it.
WNDPROC g_editProc = nullptr;

// Logs focus and destruction messages of a spied edit, then always forwards to the saved procedure
// so the edit behaves as it would unspied.
LRESULT EditSpy(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_KILLFOCUS) g_log.push_back("killfocus " + Name(h));
    if (m == WM_SETFOCUS) g_log.push_back("setfocus " + Name(h));
    if (m == WM_DESTROY) g_log.push_back("destroy " + Name(h));
    if (m == WM_NCDESTROY) g_log.push_back("ncdestroy " + Name(h));
    return CallWindowProc(g_editProc, h, m, wp, lp);
}

std::vector<std::pair<HWND, std::string>> g_names;

std::string Name(HWND h) {
    for (auto& [w, n] : g_names)
        if (w == h) return n;
    return "?";
}

class CoreTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_log.clear();
        g_names.clear();
        WNDCLASS wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = platform::ProgramInstance();
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "Recorder";
        ASSERT_TRUE(RegisterClass(&wc));
    }

    HWND Top(const char* name, int x = 100, int y = 100, int w = 200, int h = 150, HWND owner = 0) {
        // Created hidden, registered under its name and then shown with SW_SHOWNORMAL; a nonzero
        // owner makes the window owned, and GetParent on it then returns the owner.
        HWND t = CreateWindow("Recorder", name, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, x, y, w, h,
                              owner, 0, platform::ProgramInstance(), nullptr);
        g_names.push_back({t, name});
        ShowWindow(t, SW_SHOWNORMAL);
        return t;
    }

    HWND Child(HWND parent, const char* cls, const char* name, int id, int x, int y,
               DWORD style = WS_TABSTOP) {
        // Each child is 60 by 20 with empty text; style defaults to WS_TABSTOP, and passing 0
        // leaves the control out of the Tab order.
        HWND c = CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, x, y, 60, 20, parent,
                              static_cast<HMENU>(id), platform::ProgramInstance(), nullptr);
        g_names.push_back({c, name});
        // Only edits get the spy, so only they log focus and destruction.
        if (std::string(cls) == "EDIT") g_editProc = SubclassWindow(c, EditSpy);
        return c;
    }
};

// The host grabs the pointer exactly while a capture lasts, whichever way it ends.
TEST_F(CoreTest, TheHostHoldsThePointerForAsLongAsTheCaptureLasts) {
    HWND top = Top("top", 100, 100);
    HWND other = Top("other", 400, 100);
    HWND edit = Child(top, "EDIT", "edit", 100, 10, 10);
    Pump();
    // Capture by a child grabs the pointer for its top-level window.
    SetCapture(edit);
    EXPECT_EQ(GrabbedTop(), top);
    SetCapture(top); // same top-level: the grab stays
    EXPECT_EQ(GrabbedTop(), top);
    SetCapture(other);
    EXPECT_EQ(GrabbedTop(), other);
    ReleaseCapture();
    EXPECT_EQ(GrabbedTop(), 0);

    SetCapture(edit);
    DestroyWindow(edit);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(GrabbedTop(), 0);

    SetCapture(top);
    // Hiding the capturing window ends the grab, so a fresh SetCapture is needed after showing it
    // again.
    ShowWindow(top, SW_HIDE);
    EXPECT_EQ(GrabbedTop(), 0);
    ShowWindow(top, SW_SHOW);
    SetCapture(top);
    DestroyWindow(top);
    EXPECT_EQ(GrabbedTop(), 0);
}

TEST_F(CoreTest, ALostGrabEndsOnlyTheCaptureOfItsWindow) {
    HWND top = Top("top", 100, 100);
    HWND other = Top("other", 400, 100);
    Pump();
    SetCapture(top);
    // A lost grab reported for a window that does not hold the capture changes nothing.
    platform::input::CaptureLost(other);
    EXPECT_EQ(GetCapture(), top);
    platform::input::CaptureLost(top);
    EXPECT_EQ(GetCapture(), 0);
    // Moves far away reach nobody now; over the window they reach it as usual.
    g_log.clear();
    MouseMove(5, 5);
    POINT origin{};
    ClientToScreen(top, &origin);
    MouseMove(origin.x + 2, origin.y + 3);
    Pump();
    EXPECT_EQ(g_log, std::vector<std::string>{"move 2,3"});
}

TEST_F(CoreTest, KillFocusReachesTheParentBeforeTheNewWindowHearsOfIt) {
    HWND top = Top("top");
    HWND a = Child(top, "EDIT", "a", 100, 10, 10);
    HWND b = Child(top, "EDIT", "b", 101, 10, 40);
    SetFocus(a);
    g_log.clear();

    // In the lines below, 512 is EN_KILLFOCUS and 256 is EN_SETFOCUS, each reported by the edit
    // that lost or gained the focus.
    SetFocus(b);
    // The parent's EN_KILLFOCUS handler has run to its end before SetFocus returned.
    std::vector<std::string> expected = {"killfocus a", "command 100 512 from a", "setfocus b",
                                         "command 101 256 from b"};
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(GetFocus(), b);
}

// A parent that moves the focus from inside its kill-focus handling.
HWND g_redirectTo = 0;
// On an EN_KILLFOCUS it moves the focus to g_redirectTo itself; every other message goes on to
// RecordingProc.
LRESULT RedirectingProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND && HIWORD(lp) == EN_KILLFOCUS && g_redirectTo) {
        g_log.push_back("parent redirects");
        HWND to = g_redirectTo;
        // Cleared before SetFocus, so the nested change, which kills the focus again, is not
        // redirected a second time.
        g_redirectTo = 0;
        SetFocus(to);
        g_log.push_back("parent done");
        return 0;
    }
    return RecordingProc(h, m, wp, lp);
}

TEST_F(CoreTest, AFocusMoveInsideTheKillFocusHandlerStands) {
    HWND top = Top("top");
    SubclassWindow(top, RedirectingProc);
    HWND a = Child(top, "EDIT", "a", 100, 10, 10);
    HWND b = Child(top, "EDIT", "b", 101, 10, 40);
    HWND c = Child(top, "EDIT", "c", 102, 10, 70);
    SetFocus(a);
    g_log.clear();
    g_redirectTo = c;

    SetFocus(b);
    // b never hears of the focus: the nested move to c wins and finishes before the parent's
    // handler returns.
    std::vector<std::string> expected = {"killfocus a", "parent redirects", "setfocus c",
                                         "command 102 256 from c", "parent done"};
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(GetFocus(), c);
}

TEST_F(CoreTest, CaptureDeliversPointsAboveTheClientAreaAsLargeUnsignedY) {
    HWND top = Top("top", 100, 100);
    Pump();
    SetCapture(top);
    POINT origin{};
    ClientToScreen(top, &origin);
    for (int n : {1, 5, 40}) {
        g_log.clear();
        // n points above the client area: n = 5 arrives as 65536 - 5 = 65531.
        MouseMove(origin.x + 3, origin.y - n);
        Pump();
        ASSERT_EQ(g_log.size(), 1u);
        EXPECT_EQ(g_log[0], "move 3," + std::to_string(65536 - n));
    }
    // Far outside the window, to the left, still reaches it.
    g_log.clear();
    MouseMove(0, origin.y + 30);
    Pump();
    // Screen x 0 is origin.x pixels left of the client area, so it arrives as 65536 - origin.x.
    EXPECT_EQ(g_log, std::vector<std::string>{"move " + std::to_string(65536 - origin.x) + ",30"});
    ReleaseCapture();
    g_log.clear();
    MouseMove(0, 0);
    Pump();
    // After ReleaseCapture the same far point reaches nobody.
    EXPECT_TRUE(g_log.empty());
}

TEST_F(CoreTest, TabMovesAmongTabStopsAndEnterBecomesTheDefaultCommand) {
    HWND top = Top("top");
    HWND a = Child(top, "EDIT", "a", 100, 10, 10);
    HWND label = Child(top, "STATIC", "label", 55, 80, 10, 0);
    HWND hidden = Child(top, "EDIT", "hidden", 101, 10, 40);
    ShowWindow(hidden, SW_HIDE);
    HWND off = Child(top, "EDIT", "off", 102, 10, 70);
    EnableWindow(off, FALSE);
    HWND b = Child(top, "EDIT", "b", 103, 10, 100);
    HWND btn = Child(top, "BUTTON", "btn", 61, 80, 100);
    (void)label;
    SetWindowText(b, "hello");
    SetFocus(a);
    Pump(top);

    std::vector<HWND> seen;
    // From a, Tab skips the label (no WS_TABSTOP), the hidden edit and the disabled one, so it
    // goes to b, then btn, then wraps to a and b again.
    for (int i = 0; i < 4; ++i) {
        Key(VK_TAB);
        Pump(top);
        seen.push_back(GetFocus());
    }
    EXPECT_EQ(seen, (std::vector<HWND>{b, btn, a, b}));
    // Tab selected the whole text of the edit it came to.
    EXPECT_EQ(SendMessage(b, EM_GETSEL, 0, 0), MAKELONG(0, 5));

    KeyDown(VK_SHIFT);
    // Shift held around Tab walks back from b to a.
    Key(VK_TAB);
    KeyUp(VK_SHIFT);
    Pump(top);
    EXPECT_EQ(GetFocus(), a);

    // Enter with no default button is IDOK with no control, also on a push button.
    for (HWND f : {a, btn}) {
        SetFocus(f);
        Pump(top);
        g_log.clear();
        Key(VK_RETURN);
        Pump(top);
        // IDOK is 1, and lParam 0 makes the line read "lp0".
        EXPECT_EQ(g_log, std::vector<std::string>{"command 1 0 lp0"});
    }
    g_log.clear();
    Key(VK_ESCAPE);
    Pump(top);
    // Escape gives IDCANCEL, 2, with no control.
    EXPECT_EQ(g_log, std::vector<std::string>{"command 2 0 lp0"});
}

TEST_F(CoreTest, EnterGoesToTheDefaultPushButton) {
    HWND top = Top("top");
    HWND a = Child(top, "EDIT", "a", 100, 10, 10);
    Child(top, "BUTTON", "ok", 50, 80, 10, WS_TABSTOP | BS_DEFPUSHBUTTON);
    SetFocus(a);
    Pump(top);
    g_log.clear();
    Key(VK_RETURN);
    Pump(top);
    // The default button's id, 50, with code 0 (BN_CLICKED) and the button as the sender.
    EXPECT_EQ(g_log, std::vector<std::string>{"command 50 0 from ok"});
}

TEST_F(CoreTest, APressActivatesAndLosingTheApplicationTakesTheFocus) {
    HWND one = Top("one", 10, 10);
    HWND a = Child(one, "EDIT", "a", 100, 10, 10);
    HWND two = Top("two", 300, 200);
    Pump();
    EXPECT_EQ(GetActiveWindow(), two);
    SetFocus(a); // activates its window first
    EXPECT_EQ(GetActiveWindow(), one);
    EXPECT_EQ(GetFocus(), a);

    Pump();
    g_log.clear();
    // (310, 230) lies on two, which spans x 300 to 500 and y 200 to 350.
    Click(310, 230);
    Pump();
    EXPECT_EQ(GetActiveWindow(), two);
    // Mouse moves are dropped; the first four lines must show the deactivation before the focus
    // leaves the edit.
    std::erase_if(g_log, [](const std::string& l) { return l.rfind("move", 0) == 0; });
    std::vector<std::string> expected = {"deactivate one", "killfocus a", "command 100 512 from a",
                                         "activate two"};
    EXPECT_EQ(std::vector<std::string>(g_log.begin(), g_log.begin() + 4), expected);

    SetFocus(a);
    g_log.clear();
    Activate(0); // another program takes over
    // With no window of ours active the focus is dropped too, and the edit still reports its
    // EN_KILLFOCUS to the parent.
    EXPECT_EQ(g_log, (std::vector<std::string>{"deactivate one", "killfocus a",
                                               "command 100 512 from a"}));
    EXPECT_EQ(GetFocus(), 0);
    Activate(one);
    EXPECT_EQ(GetActiveWindow(), one);
}

TEST_F(CoreTest, DestroyTakesOwnedWindowsAndChildrenFirst) {
    HWND main = Top("main");
    HWND a = Child(main, "EDIT", "a", 100, 10, 10);
    HWND about = Top("about", 140, 80, 100, 100, main);
    EXPECT_EQ(GetParent(about), main);
    g_log.clear();
    DestroyWindow(main);
    // Deactivations may interleave differently; the destruction order may not.
    std::vector<std::string> destroys;
    for (auto& l : g_log)
        if (l.rfind("destroy", 0) == 0 || l.rfind("ncdestroy", 0) == 0) destroys.push_back(l);
    // Owned windows go first, then children, then the window itself, each WM_DESTROY directly
    // followed by its WM_NCDESTROY.
    EXPECT_EQ(destroys,
              (std::vector<std::string>{"destroy about", "ncdestroy about", "destroy a",
                                        "ncdestroy a", "destroy main", "ncdestroy main"}));
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(IsWindow(a));
    EXPECT_FALSE(IsWindow(about));
    // No window of any kind is left alive.
    EXPECT_EQ(platform::CountLiveObjects().windows, 0);
}

TEST_F(CoreTest, CloseDestroysByDefaultAndTheQuitCodeEndsTheLoop) {
    HWND main = Top("main");
    // WM_CLOSE falls through RecordingProc to DefWindowProc, which destroys the window.
    PostMessage(main, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindow(main));

    PostQuitMessage(7);
    MSG msg;
    // GetMessage returns FALSE for WM_QUIT and hands over the exit code in wParam.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7);
}

TEST_F(CoreTest, ARunningLoopTakesScriptStepsAndEndsWhenTheyRunOut) {
    HWND main = Top("main");
    int steps = 0;
    // Script steps run while the loop waits; once they run out the loop gets a quit carrying
    // ExhaustedExitCode, read back as a signed 16-bit value.
    Script([&] { ++steps; });
    Script([&] {
        ++steps;
        PostMessage(main, WM_COMMAND, 9, 0);
    });
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(static_cast<int16_t>(msg.wParam), ExhaustedExitCode);
    // The command posted by the last step is still dispatched before the quit.
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "command 9 0 lp0"), g_log.end());
}

TEST_F(CoreTest, ParentsPaintBeforeChildrenAndTheBackgroundIsTheClassBrush) {
    HWND top = Top("top");
    HWND a = Child(top, "STATIC", "a", 55, 10, 10, 0);
    (void)a;
    g_log.clear();
    Pump();
    ASSERT_GE(g_log.size(), 1u);
    // The parent paints first, and its background, from the class brush COLOR_WINDOW + 1, reads
    // white at (150, 100).
    EXPECT_EQ(g_log.front(), "paint top");
    EXPECT_EQ(ClientPixel(top, 150, 100), RGB(255, 255, 255));
    // Nothing is left to paint once the queue is empty.
    g_log.clear();
    Pump();
    EXPECT_TRUE(g_log.empty());
    // An erasing invalidation brings the parent's paint back first.
    InvalidateRect(top, nullptr, TRUE);
    Pump();
    EXPECT_EQ(g_log.front(), "paint top");
}

TEST_F(CoreTest, TimersFollowVirtualTime) {
    HWND top = Top("top");
    int ticks = 0;
    struct Counter {
        static LRESULT Proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
            // The counter is reached through the window's pointer slot, set by SetWindowPtr below.
            if (m == WM_TIMER) ++*static_cast<int*>(GetWindowPtr(h));
            return DefWindowProc(h, m, wp, lp);
        }
    };
    SubclassWindow(top, Counter::Proc);
    SetWindowPtr(top, &ticks);
    SetTimer(top, 1, 500, nullptr);
    Pump();
    EXPECT_EQ(ticks, 0);
    // 499 ms falls short of the 500 ms period; one more millisecond gives exactly one tick.
    AdvanceTime(499);
    Pump();
    EXPECT_EQ(ticks, 0);
    AdvanceTime(1);
    Pump();
    EXPECT_EQ(ticks, 1);
    KillTimer(top, 1);
    // A killed timer never fires, however far time moves.
    AdvanceTime(5000);
    Pump();
    EXPECT_EQ(ticks, 1);
}

TEST_F(CoreTest, MinimisingKeepsTheRestorePlaceAndHidesOwnedWindows) {
    HWND main = Top("main", 158, 205, 142, 198);
    HWND about = Top("about", 140, 80, 100, 100, main);
    ShowWindow(main, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(main));
    EXPECT_FALSE(IsWindowVisible(about));
    ShowWindow(main, SW_RESTORE);
    RECT r;
    GetWindowRect(main, &r);
    EXPECT_EQ(r.left, 158);
    EXPECT_EQ(r.top, 205);
    EXPECT_EQ(r.right - r.left, 142);
    EXPECT_TRUE(IsWindowVisible(about));
    RECT c;
    GetClientRect(main, &c);
    EXPECT_EQ(c.right, 140);
    // The client area is 2 narrower and 20 shorter than the window: 142 - 140 and 198 - 178.
    EXPECT_EQ(c.bottom, 178);
}

TEST_F(CoreTest, TheClipboardOpensForOneWindowAtATime) {
    HWND one = Top("one");
    HWND two = Top("two", 300, 100);
    ASSERT_TRUE(OpenClipboard(one));
    // A second window is refused while the first holds the clipboard open.
    EXPECT_FALSE(OpenClipboard(two));
    EmptyClipboard();
    // 4 bytes: "abc" and its NUL.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
    memcpy(GlobalLock(h), "abc", 4);
    GlobalUnlock(h);
    SetClipboardData(CF_TEXT, h);
    CloseClipboard();
    ASSERT_TRUE(OpenClipboard(two));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT))), "abc");
    GlobalUnlock(GetClipboardData(CF_TEXT));
    CloseClipboard();
}

} // namespace

namespace {

TEST_F(CoreTest, AChildThatPaintedEarlyPaintsAgainAfterItsParent) {
    HWND top = Top("top");
    SubclassWindow(top, RecordingProc);
    HWND a = Child(top, "STATIC", "a", 55, 10, 10, 0);
    SetWindowText(a, "label");
    UpdateWindow(a); // the child paints before its parent has painted at all
    g_log.clear();
    Pump();
    // The parent's background went over it; the label came back on top.
    EXPECT_EQ(ClientPixel(a, 0, 0), GetSysColor(COLOR_WINDOW));
    bool inked = false;
    // Any black pixel in the first 40 by 16 counts as the label's ink.
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 16; ++y) inked |= ClientPixel(a, x, y) == RGB(0, 0, 0);
    EXPECT_TRUE(inked);
}

} // namespace

namespace {

TEST_F(CoreTest, AWindowActivatedWhileMinimisedHearsOfItAgainWhenRestored) {
    HWND main = Top("main", 10, 10);
    HWND a = Child(main, "EDIT", "a", 100, 10, 10);
    ShowWindow(main, SW_MINIMIZE);
    Activate(main); // the desktop activates the icon
    EXPECT_EQ(GetActiveWindow(), main);
    // A minimised window is given no focus.
    EXPECT_EQ(GetFocus(), 0);
    g_log.clear();
    // The host reports the restore; the window, still active, must hear WM_ACTIVATE exactly once
    // more.
    platform::input::HostMinimized(main, false);
    EXPECT_EQ(g_log, std::vector<std::string>{"activate main"});
    SetFocus(a);
    // Once restored, the window's edit can take the focus.
    EXPECT_EQ(GetFocus(), a);
}

} // namespace
