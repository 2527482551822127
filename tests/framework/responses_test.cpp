// Response tables in a running application: bound responses run in place of
// the default handling, derived bindings replace their bases', and child
// identifiers answer their control's notifications.
#include "framework_test.h"

#include "framework/button.h"

using namespace platform;

namespace {

constexpr int ButtonId = 12;

class TBaseWindow : public TWindow {
  public:
    TBaseWindow() : TWindow(nullptr, "Responses") {
        Attr.X = 40;
        Attr.Y = 40;
        Attr.W = 220;
        Attr.H = 160;
        Attr.Style |= WS_VISIBLE;
        new TButton(this, ButtonId, "Press", 10, 10, 60, 24, false);
    }
    void ButtonPressed(TMessage& msg) {
        Journal().push_back("child " + std::to_string(msg.WParam) + " code " +
                            std::to_string(msg.LP.Hi) +
                            (msg.LP.Lo == ChildWithId(ButtonId)->HWindow ? " from button" : ""));
    }
    void WMMouseMove(TMessage& msg) {
        Journal().push_back("base move " + std::to_string(static_cast<int16_t>(msg.LP.Lo)) + "," +
                            std::to_string(static_cast<int16_t>(msg.LP.Hi)));
    }
    DECLARE_RESPONSE_TABLE();
};
const TResponseTable TBaseWindow::Responses{&TWindow::Responses,
                                            {
                                                OnChild(ButtonId, &TBaseWindow::ButtonPressed),
                                                OnMessage(WM_MOUSEMOVE, &TBaseWindow::WMMouseMove),
                                            }};

// Binds WM_COMMAND, WM_DESTROY and WM_MOUSEMOVE; passes the first two on to
// the base's handling only when asked to.
class TDerivedWindow : public TBaseWindow {
  public:
    explicit TDerivedWindow(bool passOn) : PassOn(passOn) {}
    void WMCommand(TMessage& msg) override {
        Journal().push_back("command " + std::to_string(msg.WParam));
        if (PassOn) TBaseWindow::WMCommand(msg);
    }
    void WMDestroy(TMessage& msg) override {
        Journal().push_back("destroy");
        if (PassOn) TBaseWindow::WMDestroy(msg);
    }
    void MouseMoved(TMessage& msg) { Journal().push_back("derived move"); }
    bool PassOn;
    DECLARE_RESPONSE_TABLE();
};
const TResponseTable TDerivedWindow::Responses{
    &TBaseWindow::Responses,
    {
        OnMessage(WM_COMMAND, &TDerivedWindow::WMCommand),
        OnMessage(WM_DESTROY, &TDerivedWindow::WMDestroy),
        OnMessage(WM_MOUSEMOVE, &TDerivedWindow::MouseMoved),
    }};

// No table of its own: everything is found in the bases'.
class TPlainDerived : public TBaseWindow {};

using Responses = FrameworkTest;

TEST_F(Responses, AChildIdentifierResponseAnswersItsButtonsClick) {
    TTestApp app([] { return new TPlainDerived; });
    headless::Script([&] {
        HWND main = app.MainWindow->HWindow;
        ClickAt(app.MainWindow->ChildWithId(ButtonId)->HWindow);
        POINT p = ScreenPoint(main, 150, 90);
        headless::MouseMove(p.x, p.y);
    });
    headless::Script([&] { PostMessage(app.MainWindow->HWindow, WM_CLOSE, 0, 0); });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "child 12 code 0 from button"), 1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "base move 150,90"), 1);
}

TEST_F(Responses, BoundResponsesReplaceTheDefaultHandlingUnlessTheyPassItOn) {
    struct Case {
        bool passOn;
        int status;         // without WMDestroy's base the loop never hears of the close
        int childResponses; // without WMCommand's base the child response is never asked
    };
    for (Case c : {Case{false, headless::ExhaustedExitCode, 0}, Case{true, 0, 1}}) {
        SCOPED_TRACE(c.passOn);
        Journal().clear();
        TTestApp app([&] { return new TDerivedWindow(c.passOn); });
        HWND main = 0;
        headless::Script([&] {
            main = app.MainWindow->HWindow;
            ClickAt(app.MainWindow->ChildWithId(ButtonId)->HWindow);
            POINT p = ScreenPoint(main, 150, 90);
            headless::MouseMove(p.x, p.y);
        });
        headless::Script([&] { DestroyWindow(main); });
        EXPECT_EQ(app.Run(), c.status);

        auto count = [](const char* line) {
            return std::count(Journal().begin(), Journal().end(), line);
        };
        EXPECT_EQ(count("command 12"), 1);
        EXPECT_EQ(count("child 12 code 0 from button"), c.childResponses);
        EXPECT_EQ(count("destroy"), 1);
        EXPECT_GE(count("derived move"), 1);
        EXPECT_EQ(count("base move 150,90"), 0);
    }
}

TEST_F(Responses, ACommandWithoutAControlReachesTheChildIdentifierResponseToo) {
    // A picture button sends its identifier with no control handle.
    TTestApp app([] { return new TPlainDerived; });
    headless::Script([&] {
        SendMessage(app.MainWindow->HWindow, WM_COMMAND, ButtonId, 0);
        SendMessage(app.MainWindow->HWindow, WM_COMMAND, 77, 0); // nobody's: default handling
        PostMessage(app.MainWindow->HWindow, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(Journal(), std::vector<std::string>{"child 12 code 0"});
}

} // namespace
