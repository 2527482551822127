// A heading field: one heading kept as a number and always shown as three
// digits and the degree sign. Whatever the user types is read back as a
// number, reduced into 0..359 and shown again in that form.
#pragma once

#include "framework/edit.h"

#include <cstdint>

class TCourseEdit : public TEdit {
  public:
    // textLen counts the terminating zero; a click selects 0..textLen.
    // The style is always a borderless, right-aligned single line.
    TCourseEdit(TWindowsObject* parent, int id, int value, int x, int y, int w, int h,
                unsigned textLen, bool multiline, const char* text);
    ~TCourseEdit() override;

    // Public: owners read and write it, then call SetValue(Value).
    int16_t Value = 0;
    struct {
        int16_t Start = 0;
        int16_t End = 0;
    } ClickSel;

    void SetupWindow() override;
    // Keeps the heading reduced into 0..359, shows it and selects its digits.
    virtual void SetValue(int heading);
    // Reads the text as a number, shows it through SetValue, returns Value.
    virtual int GetValue();

    // A click selects the whole text and focuses the field; the caret is
    // never placed at the pointer.
    void WMLButtonDown(TMessage& msg);

    DECLARE_RESPONSE_TABLE();
};
