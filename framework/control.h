// The base of the control objects: a child window with an identifier, made
// from a system control class and taken over by the framework's procedure.
#pragma once

#include "framework/window.h"

class TControl : public TWindow {
  public:
    TControl(TWindowsObject* parent, int id, const char* title, int x, int y, int w, int h,
             TModule* module = nullptr);

    // A system control paints itself; a control of a class of our own
    // (registered by the framework) paints through Paint like any window.
    void WMPaint(TMessage& msg) override;

    DECLARE_RESPONSE_TABLE();
};
