#include "calc/course_edit.h"

#include "calc/heading.h"

const TResponseTable TCourseEdit::Responses{
    &TEdit::Responses,
    {
        OnMessage(WM_LBUTTONDOWN, &TCourseEdit::WMLButtonDown),
    }};

TCourseEdit::TCourseEdit(TWindowsObject* parent, int id, int value, int x, int y, int w, int h,
                         unsigned textLen, bool multiline, const char* text)
    : TEdit(parent, id, text, x, y, w, h, textLen, multiline, nullptr) {
    ClickSel.Start = 0;
    ClickSel.End = static_cast<int16_t>(textLen);
    Value = static_cast<int16_t>(value);
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_RIGHT;
}

TCourseEdit::~TCourseEdit() = default;

void TCourseEdit::SetupWindow() {
    TEdit::SetupWindow();
    SetValue(Value);
}

void TCourseEdit::SetValue(int heading) {
    Value = ReduceHeading(heading);
    char text[5];
    FormatHeading(text, Value);
    SetText(text);
    SetSelection(0, 3);
}

int TCourseEdit::GetValue() {
    char text[20];
    GetText(text, sizeof text);
    SetValue(ReadHeading(text));
    return Value;
}

void TCourseEdit::WMLButtonDown(TMessage&) {
    SetSelection(ClickSel.Start, ClickSel.End);
    SetFocus(HWindow);
}
