// The message box as a real window: its caption, text and OK button, modal
// to its owner, and the ways it is answered.
#include "support/headless_test.h"

#include "win16.h"

#include <string>
#include <vector>

namespace {

using namespace platform::headless;

struct Seen {
    HWND box = 0;
    std::string caption;
    std::string className;
    std::vector<std::string> texts; // its children's, in order
    bool ownerEnabled = true;
    HWND focus = 0;
    HWND okButton = 0;
    HWND owner = 0;
    RECT rect{};
};

Seen Look(HWND owner) {
    Seen s;
    s.box = GetActiveWindow();
    char buf[256];
    GetWindowText(s.box, buf, sizeof buf);
    s.caption = buf;
    GetClassName(s.box, buf, sizeof buf);
    s.className = buf;
    for (HWND c = GetWindow(s.box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        GetWindowText(c, buf, sizeof buf);
        s.texts.push_back(buf);
    }
    s.okButton = GetDlgItem(s.box, IDOK);
    s.owner = GetWindow(s.box, GW_OWNER);
    s.ownerEnabled = IsWindowEnabled(owner);
    s.focus = GetFocus();
    GetWindowRect(s.box, &s.rect);
    return s;
}

class MessageBoxTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = platform::ProgramInstance();
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "Owner";
        ASSERT_TRUE(RegisterClass(&wc));
        owner = CreateWindow("Owner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150,
                             0, 0, platform::ProgramInstance(), nullptr);
        ASSERT_TRUE(owner);
        Pump();
        baseline = platform::CountLiveObjects();
        ShowMessageBoxes(true);
    }

    HWND owner = 0;
    platform::LiveObjects baseline;
};

TEST_F(MessageBoxTest, ShowsCaptionTextAndOkModalToItsOwnerAndClosesOnEachAnswer) {
    struct Case {
        const char* name;
        std::function<void(const Seen&)> answer;
    } cases[] = {
        {"Enter", [](const Seen&) { Key(VK_RETURN, '\r'); }},
        {"Escape", [](const Seen&) { Key(VK_ESCAPE, 27); }},
        {"click on OK",
         [](const Seen& s) {
             RECT r;
             GetWindowRect(s.okButton, &r);
             Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
         }},
        {"close box", [](const Seen& s) { platform::input::CloseRequest(s.box); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        Script([&] {
            seen = Look(owner);
            c.answer(seen);
        });
        int answer = MessageBox(owner, "The main window could not be created (error -3).",
                                "O.R.V.E.K.", MB_OK | MB_ICONSTOP);
        EXPECT_EQ(answer, IDOK);
        EXPECT_EQ(PendingSteps(), 0);
        EXPECT_EQ(seen.className, "#32770");
        EXPECT_EQ(seen.caption, "O.R.V.E.K.");
        EXPECT_EQ(seen.texts, (std::vector<std::string>{
                                  "The main window could not be created (error -3).", "OK"}));
        EXPECT_EQ(seen.owner, owner);
        EXPECT_FALSE(seen.ownerEnabled);
        EXPECT_EQ(seen.focus, seen.okButton);
        EXPECT_FALSE(IsWindow(seen.box));
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(GetActiveWindow(), owner);
        EXPECT_EQ(platform::CountLiveObjects(), baseline);
        EXPECT_EQ(platform::LastMessageBox().caption, "O.R.V.E.K.");
    }
}

TEST_F(MessageBoxTest, SitsOverItsOwnerWithEveryLineAndTheOwnerIgnoresInputMeanwhile) {
    Seen seen;
    HWND activeAfterClick = 0, activatedInstead = 0;
    Script([&] {
        seen = Look(owner);
        Click(110, 240); // on the owner, clear of the box
    });
    // The desktop activating the owner brings the box forward instead; its
    // frame cannot close it.
    Script([&] {
        activeAfterClick = GetActiveWindow();
        Activate(0);
        Activate(owner);
        platform::input::CloseRequest(owner);
    });
    Script([&] {
        activatedInstead = GetActiveWindow();
        Key(VK_RETURN, '\r');
    });
    MessageBox(owner, "First line\r\nSecond line", "Two lines", MB_OK);

    EXPECT_EQ(seen.texts, (std::vector<std::string>{"First line", "Second line", "OK"}));
    EXPECT_EQ(activeAfterClick, seen.box);
    EXPECT_EQ(activatedInstead, seen.box);
    EXPECT_TRUE(IsWindow(owner));
    // Centred over the owner (100..300, 100..250).
    EXPECT_NEAR((seen.rect.left + seen.rect.right) / 2, 200, 1);
    EXPECT_NEAR((seen.rect.top + seen.rect.bottom) / 2, 175, 1);
    EXPECT_GE(seen.rect.right - seen.rect.left, 64);
}

TEST_F(MessageBoxTest, AQuitWhileWaitingEndsTheBoxAndReachesTheOuterLoop) {
    HWND box = 0;
    Script([&] {
        box = GetActiveWindow();
        PostQuitMessage(7);
    });
    EXPECT_EQ(MessageBox(owner, "Bye", "Quit", MB_OK), 0);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_TRUE(IsWindowEnabled(owner));
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.wParam, 7);
}

TEST_F(MessageBoxTest, WithoutAnOwnerItSitsMidScreenAndAHugeTextStaysOnIt) {
    std::string huge(5000, 'W');
    for (int i = 0; i < 100; ++i) huge += "\nline";
    Seen seen;
    Script([&] {
        seen = Look(0);
        Key(VK_ESCAPE, 27);
    });
    EXPECT_EQ(MessageBox(0, huge.c_str(), nullptr, MB_OK), IDOK);
    EXPECT_EQ(seen.caption, "Error");
    EXPECT_GE(seen.rect.left, 0);
    EXPECT_GE(seen.rect.top, 0);
    EXPECT_LE(seen.rect.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(seen.rect.bottom, GetSystemMetrics(SM_CYSCREEN));
    RECT ok;
    GetWindowRect(seen.okButton, &ok);
    EXPECT_LE(ok.bottom, GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(MessageBoxTest, AnsweredUnseenByDefaultAndStillRecorded) {
    ShowMessageBoxes(false);
    int before = platform::LastMessageBox().count;
    EXPECT_EQ(MessageBox(owner, "text", "caption", MB_OK | MB_ICONSTOP), IDOK);
    EXPECT_EQ(platform::LastMessageBox().count, before + 1);
    EXPECT_EQ(platform::LastMessageBox().text, "text");
    EXPECT_EQ(platform::CountLiveObjects(), baseline);
}

} // namespace
