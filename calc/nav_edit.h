// A side field: one letter, "E" or "W". A type of its own so that the side
// fields can be told from the heading fields; the window reads it with
// TNavWindow::EWFormat.
#pragma once

#include "framework/edit.h"

class TNavEdit : public TEdit {
  public:
    TNavEdit(TWindowsObject* parent, int id, const char* text, int x, int y, int w, int h,
             unsigned textLen, bool multiline);
    ~TNavEdit() override;
};
