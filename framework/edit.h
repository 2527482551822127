// An edit control ("EDIT").
#pragma once

#include "framework/static.h"

class TEdit : public TStatic {
  public:
    // textLen counts the terminating zero: the user may type textLen - 1
    // characters (no limit when it is 0).
    TEdit(TWindowsObject* parent, int id, const char* text, int x, int y, int w, int h,
          unsigned textLen, bool multiline, TModule* module = nullptr);

    const char* GetClassName() override { return "EDIT"; }
    void SetupWindow() override;

    // Selects start up to (not including) end; an end beyond the text
    // selects to its end.
    void SetSelection(int start, int end);
    void GetSelection(int& start, int& end);
    bool IsModified();
    void ClearModify();
};
