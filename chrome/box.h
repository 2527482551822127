// Bevelled drawing: the panel look of the calculator window. Plain functions
// with no state; each makes the pens and brush it needs and deletes them
// before it returns, leaving the device context as it found it.
#pragma once

#include "win16.h"

// A rectangle from origin and extent; an extent below 2 becomes 2.
void MakeBox(RECT* rect, int x, int y, int width, int height);

// A box filled with the window colour, outlined black and white: sunken when
// the flag is non-zero, raised when it is zero. Drawn on the right and bottom
// coordinates themselves.
void DrawBox(HDC dc, const RECT* rect, int sunken);

// Two one-pixel lines along the top of the rectangle, row top in the first
// colour and row top + 1 in the second, from left + 1 to right.
void DrawHighlight(HDC dc, const RECT* rect, COLORREF first, COLORREF second);
