/*
 * Wraps a static text control whose text is set and read through the window text calls, each doing
 * nothing while no window is attached.
 */
#include "framework/static.h"

#include <cstring>

TStatic::TStatic(TWindowsObject* parent, int id, const char* title, int x, int y, int w, int h,
                 unsigned textLen, TModule* module)
    : TControl(parent, id, title, x, y, w, h, module), TextLen(textLen) {
    Attr.Style = WS_CHILD | WS_VISIBLE | SS_LEFT;
}

void TStatic::SetText(const char* text) {
    if (HWindow) SetWindowText(HWindow, text ? text : "");
}

int TStatic::GetText(char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    if (!HWindow) return 0;
    int count = GetWindowText(HWindow, buffer, size);
    // Whatever the control answers, the buffer ends inside its size.
    if (count < 0) count = 0;
    // With size 8 and a reported count of 12, count becomes 7 and buffer[7] is zeroed.
    if (count > size - 1) count = size - 1;
    buffer[size - 1] = '\0';
    buffer[count] = '\0';
    return static_cast<int>(std::strlen(buffer));
}
