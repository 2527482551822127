// The calculator's face: steel background, sunken icon box and panel, the
// raised lines between the rows and the client border. The whole client
// area is painted every time; a lit drag line is not part of the face.
#include "calc/nav_window.h"

#include "chrome/box.h"

void TNavWindow::Paint(HDC dc, PAINTSTRUCT&) {
    RECT client;
    GetClientRect(HWindow, &client);

    HBRUSH steel = CreatePatternBrush(SteelBmp);
    FillRect(dc, &client, steel);
    DeleteObject(steel);

    DrawBox(dc, &IconBox, 1);
    DrawIcon(dc, 78, 140, NavIcon);
    DrawBox(dc, &PanelBox, 1);
    // The fifth line lies on the buttons' top edge and is only ever lit.
    for (int i = 0; i < 4; ++i) DrawBox(dc, &RowLine[i], 0);

    HPEN white = CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ before = SelectObject(dc, white);
    MoveTo(dc, client.right, client.top);
    LineTo(dc, client.left, client.top);
    LineTo(dc, client.left, client.bottom);
    SelectObject(dc, black);
    MoveTo(dc, client.left, client.bottom - 1);
    LineTo(dc, client.right - 1, client.bottom - 1);
    LineTo(dc, client.right - 1, client.top - 1);
    SelectObject(dc, before);
    DeleteObject(white);
    DeleteObject(black);
}
