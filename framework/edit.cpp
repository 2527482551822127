/*
 * Wraps a system edit control. The constructor sets a bordered, auto-scrolling, left-aligned
 * style, SetupWindow applies the length limit once the window exists, and the selection and
 * modified-flag helpers send their edit messages only while a window is attached.
 */
#include "framework/edit.h"

TEdit::TEdit(TWindowsObject* parent, int id, const char* text, int x, int y, int w, int h,
             unsigned textLen, bool multiline, TModule* module)
    : TStatic(parent, id, text, x, y, w, h, textLen, module) {
    Attr.Style =
        WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_LEFT;
    if (multiline) Attr.Style |= ES_MULTILINE;
}

void TEdit::SetupWindow() {
    TStatic::SetupWindow();
    // TextLen counts the terminating zero, so 20 limits typing to 19 characters; with 0 no limit
    // message is sent.
    if (TextLen != 0) SendMessage(HWindow, EM_LIMITTEXT, static_cast<WPARAM>(TextLen - 1), 0);
}

void TEdit::SetSelection(int start, int end) {
    if (HWindow)
        SendMessage(HWindow, EM_SETSEL, 0,
                    MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
}

void TEdit::GetSelection(int& start, int& end) {
    start = end = 0;
    if (!HWindow) return;
    DWORD sel = static_cast<DWORD>(SendMessage(HWindow, EM_GETSEL, 0, 0));
    start = LOWORD(sel);
    end = HIWORD(sel);
}

bool TEdit::IsModified() {
    return HWindow && SendMessage(HWindow, EM_GETMODIFY, 0, 0) != 0;
}

void TEdit::ClearModify() {
    if (HWindow) SendMessage(HWindow, EM_SETMODIFY, FALSE, 0);
}
