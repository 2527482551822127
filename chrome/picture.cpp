/*
 * Reads the bitmap's size, selects it into a temporary memory context, copies it whole, then
 * restores and deletes that context.
 */
#include "chrome/picture.h"

void CopyPicture(HDC dc, int x, int y, HBITMAP picture) {
    BITMAP bm{};
    if (!GetObject(picture, sizeof bm, &bm)) return; // nothing to copy
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}
