// A static text control ("STATIC").
#pragma once

#include "framework/control.h"

class TStatic : public TControl {
  public:
    // textLen: the size of a buffer for the text, its terminating zero included.
    TStatic(TWindowsObject* parent, int id, const char* title, int x, int y, int w, int h,
            unsigned textLen, TModule* module = nullptr);

    unsigned TextLen = 0;

    const char* GetClassName() override { return "STATIC"; }

    void SetText(const char* text);
    // At most size - 1 characters, always terminated; returns the count.
    int GetText(char* buffer, int size);
};
