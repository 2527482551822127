// A small application runs its real loop: children are created after their
// parent in order and deleted with it; closing ends Run; owned windows go
// with their owner; a main window that cannot be made ends Run at once.
#include "framework_test.h"

#include "framework/button.h"
#include "framework/edit.h"
#include "framework/static.h"

using namespace platform;

namespace {

// Children that note when they are set up and when they are deleted.
class TNotedEdit : public TEdit {
  public:
    TNotedEdit(TWindowsObject* parent, int id, int y)
        : TEdit(parent, id, "", 10, y, 60, 17, 6, false) {}
    ~TNotedEdit() override { Journal().push_back("~" + std::to_string(Attr.Id)); }
    void SetupWindow() override {
        TEdit::SetupWindow();
        // The parent's window exists, and so do the siblings made before us.
        bool parentReady = Parent->HWindow && IsWindow(Parent->HWindow);
        Journal().push_back("setup " + std::to_string(Attr.Id) + (parentReady ? " in parent" : ""));
    }
};

class TNotedButton : public TButton {
  public:
    TNotedButton(TWindowsObject* parent, int id, const char* text, int x, int y, bool isDefault)
        : TButton(parent, id, text, x, y, 50, 20, isDefault) {}
    ~TNotedButton() override { Journal().push_back("~" + std::to_string(Attr.Id)); }
};

// An owned top-level window like the About window: an Ok button whose
// child-identifier response closes it.
class TOwnedWindow : public TWindow {
  public:
    explicit TOwnedWindow(TWindowsObject* owner) : TWindow(owner, "Owned") {
        Attr.Style = WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
        Attr.X = 300;
        Attr.Y = 50;
        Attr.W = 200;
        Attr.H = 120;
        new TNotedButton(this, 50, "Ok", 10, 10, true);
    }
    ~TOwnedWindow() override { Journal().push_back("~owned"); }
    void Ok(TMessage&) { CloseWindow(); }
    DECLARE_RESPONSE_TABLE();
};
const TResponseTable TOwnedWindow::Responses{&TWindow::Responses, {OnChild(50, &TOwnedWindow::Ok)}};

class TMainWindow : public TWindow {
  public:
    TMainWindow() : TWindow(nullptr, "Main") {
        Attr.X = 20;
        Attr.Y = 20;
        Attr.W = 200;
        Attr.H = 150;
        new TStatic(this, 10, "Label", 10, 5, 60, 17, 6);
        new TNotedEdit(this, 11, 25);
        new TNotedEdit(this, 12, 45);
        new TNotedButton(this, 13, "Go", 10, 70, false);
    }
    ~TMainWindow() override { Journal().push_back("~main"); }
    void SetupWindow() override {
        Journal().push_back("setup main");
        TWindow::SetupWindow();
    }
};

std::vector<int> ChildIdsOnScreen(HWND parent) {
    std::vector<int> ids;
    for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        ids.push_back(GetDlgCtrlID(h));
    return ids;
}

using Lifecycle = FrameworkTest;

TEST_F(Lifecycle, ChildrenAppearInOrderAfterTheParentAndAreDeletedWithIt) {
    TTestApp app([] { return new TMainWindow; });
    std::vector<int> onScreen;
    HWND main = 0;
    headless::Script([&] {
        main = app.MainWindow->HWindow;
        onScreen = ChildIdsOnScreen(main);
        PostMessage(main, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(app.Run(), 0);

    EXPECT_EQ(onScreen, (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"setup main", "setup 11 in parent", "setup 12 in parent",
                                        "~main", "~11", "~12", "~13"}));
    EXPECT_EQ(app.MainWindow, nullptr);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(CountLiveObjects().windows, 0);
    EXPECT_GT(app.Idles, 0);
}

TEST_F(Lifecycle, ClosingTheMainWindowEndsRunWithZeroAndTakesOwnedWindowsAlong) {
    TTestApp app([] { return new TMainWindow; });
    HWND owned = 0;
    headless::Script([&] {
        auto* about = app.MakeWindow(new TOwnedWindow(app.MainWindow));
        ASSERT_NE(about, nullptr);
        owned = about->HWindow;
        EXPECT_EQ(GetWindow(owned, GW_OWNER), app.MainWindow->HWindow);
        EXPECT_FALSE(GetWindowLong(owned, GWL_STYLE) & WS_CHILD);
    });
    headless::Script([&] { input::CloseRequest(app.MainWindow->HWindow); });
    EXPECT_EQ(app.Run(), 0);

    EXPECT_FALSE(IsWindow(owned));
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "~owned"), 1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "~50"), 1);
    EXPECT_EQ(CountLiveObjects().windows, 0);
}

TEST_F(Lifecycle, AnOwnedWindowClosedOnItsOwnLeavesItsOwnersListOnce) {
    TTestApp app([] { return new TMainWindow; });
    TWindowsObject* owned = nullptr;
    size_t childrenWithOwned = 0, childrenAfter = 0;
    headless::Script([&] {
        owned = app.MakeWindow(new TOwnedWindow(app.MainWindow));
        childrenWithOwned = app.MainWindow->ChildList().size();
        ClickAt(owned->ChildWithId(50)->HWindow); // Ok: its response closes the window
    });
    headless::Script([&] {
        childrenAfter = app.MainWindow->ChildList().size();
        EXPECT_TRUE(IsWindow(app.MainWindow->HWindow));
        input::CloseRequest(app.MainWindow->HWindow);
    });
    EXPECT_EQ(app.Run(), 0);

    EXPECT_EQ(childrenWithOwned, 5u);
    EXPECT_EQ(childrenAfter, 4u);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "~owned"), 1);
    EXPECT_EQ(CountLiveObjects().windows, 0);
}

TEST_F(Lifecycle, TheApplicationDeletesAMainWindowThatOutlivesTheLoop) {
    {
        TTestApp app([] { return new TMainWindow; });
        // No step closes the window: the loop runs out of steps.
        EXPECT_EQ(app.Run(), headless::ExhaustedExitCode);
        EXPECT_NE(app.MainWindow, nullptr);
    }
    EXPECT_EQ(Journal().back(), "~13");
    EXPECT_EQ(CountLiveObjects().windows, 0);
}

TEST_F(Lifecycle, DeletingTheMainWindowObjectWhileRunningEndsTheLoop) {
    TTestApp app([] { return new TMainWindow; });
    headless::Script([&] { delete app.MainWindow; });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(Journal().back(), "~13");
    EXPECT_EQ(CountLiveObjects().windows, 0);
}

// A child whose window cannot be made: its class name cannot be registered.
class TBrokenChild : public TWindow {
  public:
    explicit TBrokenChild(TWindowsObject* parent) : TWindow(parent, "") {}
    ~TBrokenChild() override { Journal().push_back("~broken"); }
    const char* GetClassName() override { return ""; }
};

TEST_F(Lifecycle, AMainWindowThatCannotBeMadeEndsRunWithMinusThreeAndNoLoop) {
    int boxesBefore = LastMessageBox().count;
    TTestApp app([] {
        auto* main = new TMainWindow;
        new TBrokenChild(main);
        return main;
    });
    headless::Script([] {});
    EXPECT_EQ(app.Run(), -3);

    EXPECT_EQ(app.Idles, 0);
    EXPECT_EQ(headless::PendingSteps(), 1);
    EXPECT_EQ(LastMessageBox().count, boxesBefore + 1);
    EXPECT_EQ(LastMessageBox().caption, "Test App");
    EXPECT_NE(LastMessageBox().text.find("-3"), std::string::npos) << LastMessageBox().text;
    EXPECT_TRUE(LastMessageBox().type & MB_ICONSTOP);
    EXPECT_EQ(app.MainWindow, nullptr);
    EXPECT_EQ(Journal().back(), "~broken");
    EXPECT_EQ(CountLiveObjects().windows, 0);
}

} // namespace
