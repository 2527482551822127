// A window with a class of its own: attributes, class registration, painting
// and the tracking of its position and size.
#pragma once

#include "framework/windows_object.h"

struct TWindowAttr {
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = CW_USEDEFAULT;
    int Y = CW_USEDEFAULT;
    int W = CW_USEDEFAULT;
    int H = CW_USEDEFAULT;
    int Id = 0;
    void* Param = nullptr;
};

class TWindow : public TWindowsObject {
  public:
    // Without a parent an overlapped window, with one a visible child.
    TWindow(TWindowsObject* parent, const char* title, TModule* module = nullptr);

    TWindowAttr Attr;

    int GetId() const override { return Attr.Id; }

    // The framework's own class, "OrvekWindow".
    const char* GetClassName() override;
    // Redraw on width and height changes, the arrow cursor, the window
    // colour as background, the application icon and the framework's
    // procedure; no double clicks.
    void GetWindowClass(WNDCLASS& wc) override;
    void SetupWindow() override;

    // Draws the window inside a paint in progress.
    virtual void Paint(HDC dc, PAINTSTRUCT& ps) {}

    virtual void WMPaint(TMessage& msg);
    // Keep X and Y (outer position: screen pixels for a top-level window, the
    // parent's client pixels for a child) current while neither minimised
    // nor maximised.
    virtual void WMMove(TMessage& msg);
    // Keeps W and H (outer size) current while not minimised.
    virtual void WMSize(TMessage& msg);

    DECLARE_RESPONSE_TABLE();

  protected:
    HWND PerformCreate() override;
};

constexpr const char* FrameworkClassName = "OrvekWindow";
