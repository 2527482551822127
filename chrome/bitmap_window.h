// The About window: a picture with the processor, the Windows mode and the
// free memory over it in a thin black frame, and an Ok button that closes it.
// A top-level window owned by its parent; any number may be open at once.
#pragma once

#include "framework/window.h"

class TBitmapWindow : public TWindow {
  public:
    TBitmapWindow(TWindow* parent, const char* title, const char* bitmapName, int16_t x, int16_t y);
    ~TBitmapWindow() override;

    HBITMAP Bitmap = 0;
    char SysText[80] = {};
    char MemText[80] = {};
    RECT InfoFrame{};

    void GetWindowClass(WNDCLASS& wc) override;
    const char* GetClassName() override { return "AboutWindow"; }
    void Paint(HDC dc, PAINTSTRUCT& ps) override;
    // Copies the whole bitmap to dc with its top-left corner at (x, y).
    virtual void DrawBitmap(HDC dc, int16_t x, int16_t y, HBITMAP bitmap);

    void Ok(TMessage& msg);
    // The window has a fixed size: a size message changes nothing.
    void WMSize(TMessage& msg) override;

    DECLARE_RESPONSE_TABLE();
};

// The window's size over its picture: a one-pixel border on each side and
// the caption bar.
constexpr int AboutExtraWidth = 2;
constexpr int AboutExtraHeight = 20;
