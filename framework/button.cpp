#include "framework/button.h"

// A push button is a group-starting tab stop: BS_DEFPUSHBUTTON when isDefault, otherwise
// BS_PUSHBUTTON, in place of TControl's style.
TButton::TButton(TWindowsObject* parent, int id, const char* text, int x, int y, int w, int h,
                 bool isDefault, TModule* module)
    : TControl(parent, id, text, x, y, w, h, module), IsDefPB(isDefault) {
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP |
                 (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}
