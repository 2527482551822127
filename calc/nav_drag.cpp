// The drag transfer: COPY or PASTE, then the pointer picks a row by its
// height and lights the line under it; the release copies that row's
// heading to the clipboard or pastes one into it.
#include "calc/course_edit.h"
#include "calc/nav_window.h"
#include "chrome/box.h"
#include "interchange/records.h"

namespace {
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);

// The row a pointer height picks. The height is unsigned, so a pointer
// above the client area falls below everything, into row 5.
int RowAt(WORD y) {
    if (y < 26) return 1;
    if (y < 46) return 2;
    if (y < 66) return 3;
    if (y < 86) return 4;
    return 5;
}
} // namespace

// The pointer keeps its shape: the lit line is the only sign of the mode.
void TNavWindow::StartDrag(bool copy) {
    CopyMode = copy ? 1 : 0;
    PasteMode = copy ? 0 : 1;
    SetCapture(HWindow);
}

void TNavWindow::WMMouseMove(TMessage& msg) {
    if (!CopyMode && !PasteMode) return;
    int row = RowAt(msg.LP.Hi);
    if (row != LitRow) Highlight(row);
}

void TNavWindow::Highlight(int row) {
    HDC dc = GetDC(HWindow);
    if (LitRow != 0) Lowlight(LitRow);
    if (row >= 1 && row <= 5) DrawHighlight(dc, &RowLine[row - 1], Red, Red);
    ReleaseDC(HWindow, dc);
    LitRow = static_cast<int16_t>(row);
}

// The upper two pixel rows of the raised line come back; its black bottom
// row was never touched. The fifth line lies on the buttons' top edge.
void TNavWindow::Lowlight(int row) {
    HDC dc = GetDC(HWindow);
    COLORREF window = GetSysColor(COLOR_WINDOW);
    if (row >= 1 && row <= 4)
        DrawHighlight(dc, &RowLine[row - 1], White, window);
    else if (row == 5)
        DrawHighlight(dc, &RowLine[4], window, window);
    ReleaseDC(HWindow, dc);
}

// Ends a gesture on the lit row; outside one, or before the pointer moved,
// it only gives the focus back to the field the user left.
void TNavWindow::WMLButtonUp(TMessage&) {
    ReleaseCapture();
    if (TCourseEdit* field = RowField(LitRow)) {
        if (CopyMode) {
            char record[80];
            NavCopy(HWindow, FormatCourse(record, field->Value));
        } else if (PasteMode) {
            PasteCourse(HWindow, &field->Value);
            field->SetValue(field->Value);
            RecalcAfterPaste(LitRow);
        }
    }
    if (LitRow != 0) Lowlight(LitRow);
    LitRow = CopyMode = PasteMode = 0;
    SetFocus(ReturnFocus);
}
