// The window core when handlers act from inside it: windows destroyed while
// painting or while losing the focus, repaints asked for while painting, a
// message loop run inside activation, a clipboard left open by a dead window.
#include "support/headless_test.h"

#include "win16.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace platform::headless;

// Activation and mouse button lines from Proc, in arrival order.
std::vector<std::string> g_log;
// Picks what Proc does inside WM_PAINT and WM_ACTIVATE; SetUp resets it to Plain.
enum class Mode { Plain, DestroyWhilePainting, RepaintWhilePainting, PumpOnActivate };
Mode g_mode = Mode::Plain;
// Counts BeginPaint calls, which happen only in the two painting modes.
int g_paints = 0;
std::vector<std::pair<HWND, std::string>> g_names;

// Looks a handle up among the windows Top registered; "?" for any other.
std::string Name(HWND h) {
    for (auto& [w, n] : g_names)
        if (w == h) return n;
    return "?";
}

LRESULT Proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_PAINT: {
        // In Plain and PumpOnActivate, painting is left to DefWindowProc.
        if (g_mode != Mode::DestroyWhilePainting && g_mode != Mode::RepaintWhilePainting) break;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        ++g_paints;
        // The window dies between BeginPaint and EndPaint; the drawing and EndPaint still run on
        // its DC and handle, and the first test requires that no DC stays alive afterwards.
        if (g_mode == Mode::DestroyWhilePainting) {
            DestroyWindow(h);
            RECT r{0, 0, 50, 50};
            FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); // draws nowhere
        } else if (g_paints == 1) {
            InvalidateRect(h, nullptr, FALSE);
        }
        EndPaint(h, &ps);
        return 0;
    }
    case WM_ACTIVATE:
        g_log.push_back(std::string(LOWORD(wp) ? "activate " : "deactivate ") + Name(h));
        // The mode drops back to Plain before the nested step, so an activation dispatched from in
        // here does not pump again; at most one message is taken and dispatched.
        if (g_mode == Mode::PumpOnActivate && LOWORD(wp)) {
            g_mode = Mode::Plain;
            MSG msg;
            if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        }
        break;
    case WM_COMMAND:
        // A field left on deactivation closes its window.
        if (HIWORD(lp) == EN_KILLFOCUS) DestroyWindow(h);
        // Every command stops here, whatever its code.
        return 0;
    case WM_LBUTTONDOWN:
        g_log.push_back("down");
        return 0;
    case WM_LBUTTONUP:
        g_log.push_back("up");
        return 0;
    default:
        break;
    }
    return DefWindowProc(h, m, wp, lp);
}

class ReentryTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_log.clear();
        g_names.clear();
        g_mode = Mode::Plain;
        g_paints = 0;
        WNDCLASS wc;
        wc.lpfnWndProc = Proc;
        wc.hInstance = platform::ProgramInstance();
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "Reentry";
        ASSERT_TRUE(RegisterClass(&wc));
    }
    // Visible 150 by 120 top-level windows of the Reentry class, named for the log; owner 0 makes
    // an unowned window.
    HWND Top(const char* name, int x, int y, HWND owner = 0) {
        HWND t = CreateWindow("Reentry", name, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, x, y, 150,
                              120, owner, 0, platform::ProgramInstance(), nullptr);
        g_names.push_back({t, name});
        return t;
    }
};

TEST_F(ReentryTest, ADeviceContextOutlivingItsWindowDrawsNowhere) {
    HWND t = Top("t", 10, 10);
    Pump();
    HDC dc = GetDC(t);
    DestroyWindow(t);
    RECT r{0, 0, 50, 50};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Releasing a DC whose window is already gone still succeeds and returns 1.
    EXPECT_EQ(ReleaseDC(t, dc), 1);

    HWND u = Top("u", 10, 10);
    g_mode = Mode::DestroyWhilePainting;
    // This pump paints u, which destroys itself in the middle of painting.
    Pump();
    EXPECT_FALSE(IsWindow(u));
    EXPECT_EQ(platform::CountLiveObjects().dcs, 0);
}

TEST_F(ReentryTest, ARepaintAskedForWhilePaintingIsKept) {
    Top("t", 10, 10);
    g_mode = Mode::RepaintWhilePainting;
    Pump();
    // The invalidation made inside the first paint survives its EndPaint and produces a second
    // paint.
    EXPECT_EQ(g_paints, 2);
}

TEST_F(ReentryTest, AMessageLoopRunInsideClickActivationKeepsTheClickWhole) {
    HWND a = Top("a", 10, 10);
    Top("b", 300, 10);
    SetActiveWindow(a);
    Pump();
    g_log.clear();
    g_mode = Mode::PumpOnActivate;
    // (350, 80) lies on b, which spans x 300 to 450 and y 10 to 130; activating b dispatches one
    // queued message from inside, and the click must still arrive as one down and one up.
    Click(350, 80);
    Pump();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "down"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "up"), 1);
}

TEST_F(ReentryTest, ADeactivationThatClosesTheWindowActivatesOnce) {
    Top("c", 400, 300);
    Top("b", 200, 10);
    HWND a = Top("a", 10, 10);
    HWND e = CreateWindow("EDIT", "0", WS_CHILD | WS_VISIBLE, 5, 5, 60, 20, a, 100,
                          platform::ProgramInstance(), nullptr);
    // SetFocus on the edit makes a the active window, so the click on b deactivates it.
    SetFocus(e);
    Pump();
    g_log.clear();
    Click(250, 60); // on b: a is left, its field reports, and a closes itself
    Pump();
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "deactivate a"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "activate b"), 1);
    // c must never be activated along the way, even though a closes in the middle of the switch to
    // b.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "activate c"), 0);
}

TEST_F(ReentryTest, ClosingAnOwnerDoesNotActivateItsDoomedWindows) {
    HWND main = Top("main", 10, 10);
    Top("about", 200, 10, main);
    Pump();
    g_log.clear();
    // Destroying main takes its owned about with it; about must not be activated on the way, and
    // no window is left active.
    DestroyWindow(main);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "activate about"), 0);
    EXPECT_EQ(GetActiveWindow(), 0);
}

TEST_F(ReentryTest, AClipboardLeftOpenByADestroyedWindowCloses) {
    HWND a = Top("a", 10, 10);
    HWND b = Top("b", 300, 10);
    ASSERT_TRUE(OpenClipboard(a));
    // Destroying the window that opened the clipboard must close it, so b can open it.
    DestroyWindow(a);
    EXPECT_TRUE(OpenClipboard(b));
    CloseClipboard();
}

} // namespace
