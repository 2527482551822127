#include "chrome/bitmap_window.h"

#include "chrome/picture.h"

#include "chrome/about_text.h"
#include "framework/application.h"
#include "framework/button.h"
#include "framework/static.h"

#include <cstdio>
#include <cstring>

const TResponseTable TBitmapWindow::Responses{&TWindow::Responses,
                                              {
                                                  OnChild(50, &TBitmapWindow::Ok),
                                                  OnMessage(WM_SIZE, &TBitmapWindow::WMSize),
                                              }};

namespace {
HINSTANCE ApplicationInstance(const TWindowsObject* object) {
    TApplication* app = object->GetApplication();
    return app ? app->hInstance : 0;
}

// Without its picture the window still leaves room for the button and texts.
constexpr int BareWidth = 334, BareHeight = 135;
} // namespace

TBitmapWindow::TBitmapWindow(TWindow* parent, const char* title, const char* bitmapName, int16_t x,
                             int16_t y)
    : TWindow(parent, title, nullptr) {
    Bitmap = LoadBitmap(ApplicationInstance(this), bitmapName);
    Attr.Style = WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
    Attr.X = x;
    Attr.Y = y;
    BITMAP bm{};
    if (!GetObject(Bitmap, sizeof bm, &bm)) {
        bm.bmWidth = BareWidth;
        bm.bmHeight = BareHeight;
    }
    Attr.W = bm.bmWidth + AboutExtraWidth;
    Attr.H = bm.bmHeight + AboutExtraHeight;

    new TButton(this, 50, "Ok", 260, 85, 64, 40, true);

    // Worked out once: the window shows the memory free when it was opened.
    AboutTexts texts = MakeAboutTexts(GetWinFlags(), GetFreeSpace(0));
    std::snprintf(SysText, sizeof SysText, "%s", texts.System.c_str());
    new TStatic(this, 51, SysText, 50, 85, 150, 20, static_cast<unsigned>(std::strlen(SysText)));
    std::snprintf(MemText, sizeof MemText, "%s", texts.Memory.c_str());
    new TStatic(this, 52, MemText, 50, 105, 150, 20, static_cast<unsigned>(std::strlen(MemText)));

    SetRect(&InfoFrame, 49, 84, 201, 126);
}

TBitmapWindow::~TBitmapWindow() {
    DeleteObject(Bitmap);
}

void TBitmapWindow::GetWindowClass(WNDCLASS& wc) {
    TWindow::GetWindowClass(wc);
    // There is no such icon: the class gets none, and the window has no
    // minimise box to show one.
    wc.hIcon = LoadIcon(ApplicationInstance(this), "ICON_PAGE");
}

void TBitmapWindow::Paint(HDC dc, PAINTSTRUCT&) {
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    DrawBitmap(dc, 0, 0, Bitmap);
    FrameRect(dc, &InfoFrame, black);
    DeleteObject(black);
}

void TBitmapWindow::DrawBitmap(HDC dc, int16_t x, int16_t y, HBITMAP bitmap) {
    CopyPicture(dc, x, y, bitmap);
}

void TBitmapWindow::Ok(TMessage&) {
    CloseWindow();
}

void TBitmapWindow::WMSize(TMessage&) {}
