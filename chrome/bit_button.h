// A push button made of two pictures: the released one, and the pressed one
// shown while the left mouse button is held down on it. A release over it
// sends the parent WM_COMMAND(id, 0), as a menu command would arrive.
#pragma once

#include "framework/button.h"

#include <cstdint>

class TBitButton : public TButton {
  public:
    // The pictures are resource names of the application's module; the
    // button takes the released picture's size.
    TBitButton(TWindowsObject* parent, int id, const char* upName, const char* downName, int x,
               int y);
    ~TBitButton() override;

    HBITMAP UpBmp = 0;
    HBITMAP DownBmp = 0;
    int16_t Pressed = 0;

    const char* GetClassName() override { return "BITBUTTON"; }
    void Paint(HDC dc, PAINTSTRUCT& ps) override;
    // Copies the whole picture to dc with its top-left corner at (x, y).
    virtual void DrawBitmap(HDC dc, int x, int y, HBITMAP picture);

    void WMLButtonDown(TMessage& msg);
    void WMLButtonUp(TMessage& msg);

    DECLARE_RESPONSE_TABLE();
};
