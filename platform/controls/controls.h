// The system controls EDIT, STATIC and BUTTON, and the few helpers they share.
#pragma once

#include "win16.h"

#include <string>

namespace platform {

// Registers the classes "EDIT", "STATIC" and "BUTTON" for every program.
void RegisterSystemControls();

namespace controls {

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The controls keep their state by window handle; a new run starts with none,
// since the windows of the last one went without their last messages.
void ForgetEdits();
void ForgetButtons();

// Tells the parent, as WM_COMMAND(id, MAKELONG(hwnd, code)). The parent may do
// anything in answer, destroying the control included: false when the control
// is gone afterwards.
bool Notify(HWND hwnd, WORD code);

// Repaints the control now, as the classic controls draw at once.
void Redraw(HWND hwnd);

// The text the core keeps for a control that does not keep its own.
std::string StoredText(HWND hwnd);

// Fills with a system colour (FillRect takes its index + 1 as a brush), or
// with any colour through a brush made and deleted here.
void FillSysColor(HDC hdc, const RECT& rect, int colorIndex);
void FillColor(HDC hdc, const RECT& rect, COLORREF color);

inline int16_t MouseX(LPARAM lParam) {
    return static_cast<int16_t>(LOWORD(lParam));
}
inline int16_t MouseY(LPARAM lParam) {
    return static_cast<int16_t>(HIWORD(lParam));
}

} // namespace controls
} // namespace platform
