// A push button ("BUTTON"), plain or the default button.
#pragma once

#include "framework/control.h"

class TButton : public TControl {
  public:
    TButton(TWindowsObject* parent, int id, const char* text, int x, int y, int w, int h,
            bool isDefault, TModule* module = nullptr);

    bool IsDefPB = false;

    const char* GetClassName() override { return "BUTTON"; }
};
