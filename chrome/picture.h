// Copying a whole picture onto a device context, as both picture windows
// draw theirs.
#pragma once

#include "win16.h"

// Copies the bitmap at its own size with its top-left corner at (x, y),
// through a memory context that is gone again on return. The bitmap stays
// the caller's.
void CopyPicture(HDC dc, int x, int y, HBITMAP picture);
