// System colours a program can change: every top-level window hears of it and
// everything drawn in a system colour is repainted in the new one, while what
// is drawn in a fixed colour (the buttons' white bevel) stays.
#include "support/headless_test.h"

#include "win16.h"

#include <algorithm>
#include <vector>

namespace {

using namespace platform::headless;

std::vector<HWND> g_heard;

LRESULT Listener(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_SYSCOLORCHANGE) g_heard.push_back(h);
    return DefWindowProc(h, m, wp, lp);
}

constexpr COLORREF Teal = RGB(0, 128, 128);
constexpr COLORREF White = RGB(255, 255, 255);

class SystemColors : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_heard.clear();
        WNDCLASS wc;
        wc.lpfnWndProc = Listener;
        wc.hInstance = platform::ProgramInstance();
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "Listener";
        ASSERT_TRUE(RegisterClass(&wc));
        main = Make("Main", 0, 20, 20);
        other = Make("Other", main, 300, 20);
        edit = CreateWindow("EDIT", "042", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 60, 22, main,
                            static_cast<HMENU>(1), platform::ProgramInstance(), nullptr);
        button = CreateWindow("BUTTON", "Ok", WS_CHILD | WS_VISIBLE, 10, 50, 64, 40, main,
                              static_cast<HMENU>(2), platform::ProgramInstance(), nullptr);
        Pump();
    }

    static HWND Make(const char* title, HWND owner, int x, int y) {
        return CreateWindow("Listener", title, WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, x, y, 200,
                            150, owner, 0, platform::ProgramInstance(), nullptr);
    }

    HWND main = 0, other = 0, edit = 0, button = 0;
};

TEST_F(SystemColors, ANewWindowColourReachesEveryTopLevelWindowAndRepaintsWhatUsesIt) {
    struct Spot {
        const char* what;
        HWND* window;
        int x, y;
        COLORREF before, after;
    } spots[] = {
        {"main's background", &main, 150, 120, White, Teal},
        {"the owned window's background", &other, 100, 100, White, Teal},
        {"the field's background", &edit, 50, 3, White, Teal},
        {"the button's rounded corner", &button, 0, 0, White, Teal},
        {"the button's white bevel", &button, 2, 3, White, White},
    };
    for (const Spot& s : spots) EXPECT_EQ(ClientPixel(*s.window, s.x, s.y), s.before) << s.what;

    const int index = COLOR_WINDOW;
    const COLORREF colour = Teal;
    SetSysColors(1, &index, &colour);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), Teal);
    EXPECT_EQ(g_heard.size(), 2u);
    EXPECT_NE(std::find(g_heard.begin(), g_heard.end(), main), g_heard.end());
    EXPECT_NE(std::find(g_heard.begin(), g_heard.end(), other), g_heard.end());

    Pump();
    for (const Spot& s : spots) EXPECT_EQ(ClientPixel(*s.window, s.x, s.y), s.after) << s.what;
}

TEST_F(SystemColors, IndicesOutOfTheSchemeChangeNothingAndANewRunStartsClassic) {
    const int indices[] = {-1, 21, 1000};
    const COLORREF colours[] = {Teal, Teal, Teal};
    SetSysColors(3, indices, colours);
    SetSysColors(0, indices, colours);
    SetSysColors(1, nullptr, colours);
    EXPECT_TRUE(g_heard.empty());
    EXPECT_EQ(GetSysColor(21), 0u);

    const int face = COLOR_BTNFACE;
    SetSysColors(1, &face, &Teal);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), Teal);
    platform::Shutdown();
    Start();
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
}

} // namespace
