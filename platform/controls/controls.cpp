// Registration of the system controls and what they share.
#include "platform/controls/controls.h"

#include <vector>

namespace platform {

void RegisterSystemControls() {
    controls::ForgetEdits();
    controls::ForgetButtons();
    struct Entry {
        const char* name;
        WNDPROC proc;
        const char* cursor;
    };
    const Entry entries[] = {
        {"EDIT", controls::EditProc, IDC_IBEAM},
        {"STATIC", controls::StaticProc, IDC_ARROW},
        {"BUTTON", controls::ButtonProc, IDC_ARROW},
    };
    for (const Entry& e : entries) {
        WNDCLASS wc;
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = e.proc;
        wc.hInstance = 0;
        wc.hCursor = LoadCursor(0, e.cursor);
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = e.name;
        RegisterClass(&wc);
    }
}

namespace controls {

bool Notify(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (parent) {
        SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(hwnd)),
                    MAKELONG(hwnd, code));
    }
    return IsWindow(hwnd) != FALSE;
}

void Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

std::string StoredText(HWND hwnd) {
    LRESULT n = DefWindowProc(hwnd, WM_GETTEXTLENGTH, 0, 0);
    if (n <= 0) return {};
    if (n > 0xFFFE) n = 0xFFFE;
    std::vector<char> buffer(static_cast<size_t>(n) + 1, '\0');
    PtrParam token(buffer.data());
    LRESULT got = DefWindowProc(hwnd, WM_GETTEXT, static_cast<WPARAM>(buffer.size()), token);
    if (got < 0) got = 0;
    if (got > n) got = n;
    return std::string(buffer.data(), static_cast<size_t>(got));
}

void FillColor(HDC hdc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

void FillSysColor(HDC hdc, const RECT& rect, int colorIndex) {
    FillRect(hdc, &rect, static_cast<HBRUSH>(colorIndex + 1));
}

} // namespace controls
} // namespace platform
