/*
 * Stores a control's identifier, position and size in Attr and gives it a visible tab-stop child
 * style; its WM_PAINT response picks the painting path.
 */
#include "framework/control.h"

const TResponseTable TControl::Responses{&TWindow::Responses,
                                         {
                                             OnMessage(WM_PAINT, &TControl::WMPaint),
                                         }};

TControl::TControl(TWindowsObject* parent, int id, const char* title, int x, int y, int w, int h,
                   TModule* module)
    : TWindow(parent, title, module) {
    Attr.Id = id;
    Attr.X = x;
    Attr.Y = y;
    Attr.W = w;
    Attr.H = h;
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP;
}

void TControl::WMPaint(TMessage& msg) {
    // DefaultProc is set only when Attach subclassed a window whose procedure was not the
    // framework's.
    if (DefaultProc)
        DefWndProc(msg);
    else
        TWindow::WMPaint(msg);
}
