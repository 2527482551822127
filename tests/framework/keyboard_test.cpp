// Dialog-style keyboard handling of a window that enabled it, through the
// application's real loop.
#include "framework_test.h"

#include "framework/button.h"
#include "framework/edit.h"
#include "framework/static.h"

using namespace platform;

namespace {

class TKeyboardWindow : public TWindow {
  public:
    TKeyboardWindow() : TWindow(nullptr, "Keys") {
        Attr.X = 30;
        Attr.Y = 30;
        Attr.W = 200;
        Attr.H = 180;
        Attr.Style |= WS_VISIBLE; // shown, and activated, as it is created
        new TStatic(this, 10, "Label", 5, 5, 60, 17, 6);
        auto* hidden = new TEdit(this, 11, "", 5, 25, 60, 17, 6, false);
        hidden->Attr.Style &= ~WS_VISIBLE; // never a tab stop, not even the first
        new TEdit(this, 12, "one", 5, 45, 60, 17, 6, false);
        new TEdit(this, 13, "two", 5, 65, 60, 17, 6, false);
        new TButton(this, 14, "Copy", 5, 90, 60, 20, false);
        EnableKBHandler();
    }
    void WMCommand(TMessage& msg) override {
        Journal().push_back("command " + std::to_string(msg.WParam) + " " +
                            std::to_string(msg.LParam));
        TWindow::WMCommand(msg);
    }
    DECLARE_RESPONSE_TABLE();
};
const TResponseTable TKeyboardWindow::Responses{
    &TWindow::Responses, {OnMessage(WM_COMMAND, &TKeyboardWindow::WMCommand)}};

int FocusedId() {
    return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0;
}

using Keyboard = FrameworkTest;

TEST_F(Keyboard, TabEnterAndActivationMoveTheFocusAsADialogWould) {
    TTestApp app([] { return new TKeyboardWindow; });
    std::vector<int> focus;
    auto note = [&] { focus.push_back(FocusedId()); };
    headless::Script(note); // first activation: the first tab stop
    headless::Script([] { headless::Key(VK_TAB); });
    headless::Script(note);
    headless::Script([] { headless::Key(VK_TAB); });
    headless::Script(note);
    headless::Script([] { headless::Chord(VK_SHIFT, VK_TAB); });
    headless::Script(note);
    headless::Script([] { headless::Key(VK_RETURN); });
    headless::Script([] { headless::Activate(0); });
    headless::Script(note);
    headless::Script([&] { headless::Activate(app.MainWindow->HWindow); });
    headless::Script(note); // back on the field that had it
    headless::Script([&] { PostMessage(app.MainWindow->HWindow, WM_CLOSE, 0, 0); });
    EXPECT_EQ(app.Run(), 0);

    EXPECT_EQ(focus, (std::vector<int>{12, 13, 14, 13, 0, 13}));
    // Enter arrives as IDOK with no control handle, as no button is the default.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "command 1 0"), 1);
}

} // namespace
