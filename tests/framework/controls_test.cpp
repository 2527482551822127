// The control objects over the system controls: text, limits, selection and
// the modified flag, and their set-up reached through the object.
#include "framework_test.h"

#include "framework/button.h"
#include "framework/edit.h"
#include "framework/module.h"
#include "framework/static.h"

#include <cstring>
#include <memory>

using namespace platform;

namespace {

class THost : public TWindow {
  public:
    THost() : TWindow(nullptr, "Host") {
        Attr.X = 10;
        Attr.Y = 10;
        Attr.W = 240;
        Attr.H = 160;
        Attr.Style |= WS_VISIBLE;
    }
};

// Like a heading field: its own set-up runs after the base's limit.
class TFormattedEdit : public TEdit {
  public:
    TFormattedEdit(TWindowsObject* parent, int id)
        : TEdit(parent, id, nullptr, 5, 5, 60, 17, 6, false) {}
    void SetupWindow() override {
        TEdit::SetupWindow();
        SetText("000");
        SetSelection(0, 3);
    }
};

class Controls : public FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        module = std::make_unique<TModule>("Module", ProgramInstance());
        host = new THost;
        label = new TStatic(host, 10, "Hello", 5, 30, 80, 17, 6);
        limited = new TFormattedEdit(host, 11);
        open = new TEdit(host, 12, "abcdef", 5, 50, 80, 17, 0, false);
        button = new TButton(host, 13, "Ok", 5, 80, 50, 20, true);
        ASSERT_NE(module->MakeWindow(host), nullptr);
        SetActiveWindow(host->HWindow);
        headless::Pump();
    }
    void TearDown() override {
        delete host;
        EXPECT_EQ(CountLiveObjects().windows, 0);
        FrameworkTest::TearDown();
    }
    void TypeInto(TEdit* edit, const char* text) {
        SetFocus(edit->HWindow);
        edit->SetSelection(0, 0x7FFF);
        headless::Type(text);
        headless::Pump();
    }

    std::unique_ptr<TModule> module;
    THost* host = nullptr;
    TStatic* label = nullptr;
    TFormattedEdit* limited = nullptr;
    TEdit* open = nullptr;
    TButton* button = nullptr;
};

TEST_F(Controls, DefaultStylesAndClasses) {
    struct Case {
        TWindowsObject* object;
        const char* className;
        DWORD style;
    };
    DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    for (Case c :
         {Case{label, "STATIC", WS_CHILD | WS_VISIBLE | SS_LEFT}, Case{open, "EDIT", editStyle},
          Case{button, "BUTTON",
               WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON}}) {
        char name[16] = {};
        GetClassName(c.object->HWindow, name, sizeof name);
        EXPECT_STREQ(name, c.className);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLong(c.object->HWindow, GWL_STYLE)), c.style)
            << c.className;
    }
    EXPECT_EQ(TEdit(nullptr, 1, "", 0, 0, 1, 1, 0, true).Attr.Style & ES_MULTILINE, ES_MULTILINE);
    EXPECT_EQ(TButton(nullptr, 1, "", 0, 0, 1, 1, false).Attr.Style & BS_DEFPUSHBUTTON, 0u);
}

TEST_F(Controls, GetTextTakesAtMostSizeLessOneAndAlwaysTerminates) {
    struct Case {
        int size;
        const char* text;
        int count;
    };
    for (Case c : {Case{10, "Hello", 5}, Case{6, "Hello", 5}, Case{5, "Hell", 4}, Case{2, "H", 1},
                   Case{1, "", 0}}) {
        char buffer[16];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(label->GetText(buffer, c.size), c.count) << c.size;
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer";
    }
    char untouched = 'x';
    EXPECT_EQ(label->GetText(&untouched, 0), 0);
    EXPECT_EQ(untouched, 'x');

    label->SetText("Other");
    char buffer[16];
    EXPECT_EQ(open->GetText(buffer, sizeof buffer), 6); // an edit reads the same way
    EXPECT_EQ(label->GetText(buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "Other");
}

TEST_F(Controls, TheTextLengthLimitsTypingToOneLessAndTheObjectsOwnSetupRuns) {
    char buffer[16];
    // The derived set-up ran after the base's: its text and selection.
    limited->GetText(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "000");
    int start = -1, end = -1;
    limited->GetSelection(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);

    TypeInto(limited, "1234567");
    limited->GetText(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "12345");

    TypeInto(open, "a text of twenty-two.");
    open->GetText(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), std::string("a text of twenty-two.").substr(0, 15));
}

TEST_F(Controls, SelectionAndTheModifiedFlag) {
    int start = -1, end = -1;
    open->SetSelection(1, 4);
    open->GetSelection(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 4);
    open->SetSelection(0, 99); // past the text: up to its end
    open->GetSelection(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 6);

    EXPECT_FALSE(open->IsModified());
    TypeInto(open, "z");
    EXPECT_TRUE(open->IsModified());
    open->ClearModify();
    EXPECT_FALSE(open->IsModified());
}

// A button of a class of our own, as the picture button is: the framework
// registers its class, and it paints and handles the mouse through its object.
class TPictureButton : public TButton {
  public:
    TPictureButton(TWindowsObject* parent, int id)
        : TButton(parent, id, "Button", 100, 5, 40, 30, false) {}
    const char* GetClassName() override { return "PICTUREBUTTON"; }
    void Paint(HDC dc, PAINTSTRUCT&) override {
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        RECT r;
        GetClientRect(HWindow, &r);
        FillRect(dc, &r, blue);
        DeleteObject(blue);
    }
    void WMLButtonUp(TMessage&) { SendMessage(Parent->HWindow, WM_COMMAND, Attr.Id, 0); }
    DECLARE_RESPONSE_TABLE();
};
const TResponseTable TPictureButton::Responses{
    &TButton::Responses, {OnMessage(WM_LBUTTONUP, &TPictureButton::WMLButtonUp)}};

class TPictureHost : public THost {
  public:
    TPictureHost() { new TPictureButton(this, 60); }
    void Picture(TMessage& msg) { Journal().push_back("picture " + std::to_string(msg.LParam)); }
    DECLARE_RESPONSE_TABLE();
};
const TResponseTable TPictureHost::Responses{&THost::Responses,
                                             {OnChild(60, &TPictureHost::Picture)}};

TEST_F(Controls, AControlOfItsOwnClassPaintsAndAnswersThroughItsObject) {
    auto* pictures = static_cast<TWindow*>(module->MakeWindow(new TPictureHost));
    ASSERT_NE(pictures, nullptr);
    HWND button = pictures->ChildWithId(60)->HWindow;
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(ProgramInstance(), "PICTUREBUTTON", &wc));
    EXPECT_EQ(wc.style & CS_DBLCLKS, 0);
    headless::Pump();
    EXPECT_EQ(headless::ClientPixel(button, 20, 15), RGB(0, 0, 255));

    ClickAt(button);
    ClickAt(button);
    headless::Pump();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"picture 0", "picture 0"}));
    delete pictures;
}

} // namespace
