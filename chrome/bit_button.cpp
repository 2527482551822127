#include "chrome/bit_button.h"

#include "chrome/picture.h"

#include "framework/application.h"

const TResponseTable TBitButton::Responses{
    &TButton::Responses,
    {
        OnMessage(WM_LBUTTONDOWN, &TBitButton::WMLButtonDown),
        OnMessage(WM_LBUTTONUP, &TBitButton::WMLButtonUp),
    }};

namespace {
HINSTANCE ApplicationInstance(const TWindowsObject* object) {
    TApplication* app = object->GetApplication();
    return app ? app->hInstance : 0;
}
} // namespace

TBitButton::TBitButton(TWindowsObject* parent, int id, const char* upName, const char* downName,
                       int x, int y)
    : TButton(parent, id, "Button", x, y, 0, 0, false, nullptr) {
    UpBmp = LoadBitmap(ApplicationInstance(this), upName);
    DownBmp = LoadBitmap(ApplicationInstance(this), downName);
    // Without its released picture the button has no size, and so cannot be
    // hit: a missing picture leaves it inert rather than guessing a size.
    BITMAP bm{};
    GetObject(UpBmp, sizeof bm, &bm);
    Attr.W = bm.bmWidth;
    Attr.H = bm.bmHeight;
    Pressed = 0;
}

TBitButton::~TBitButton() {
    DeleteObject(UpBmp);
    DeleteObject(DownBmp);
}

void TBitButton::Paint(HDC dc, PAINTSTRUCT&) {
    DrawBitmap(dc, 0, 0, Pressed ? DownBmp : UpBmp);
}

void TBitButton::DrawBitmap(HDC dc, int x, int y, HBITMAP picture) {
    CopyPicture(dc, x, y, picture);
}

// No capture and no focus: a release elsewhere never reaches the button, which
// then stays pressed until the next release over it.
void TBitButton::WMLButtonDown(TMessage&) {
    Pressed = 1;
    RECT r;
    GetClientRect(HWindow, &r);
    InvalidateRect(HWindow, &r, FALSE);
}

void TBitButton::WMLButtonUp(TMessage&) {
    Pressed = 0;
    RECT r;
    GetClientRect(HWindow, &r);
    InvalidateRect(HWindow, &r, FALSE);
    HWND parent = Parent ? Parent->HWindow : GetParent(HWindow);
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(Attr.Id), 0);
}
