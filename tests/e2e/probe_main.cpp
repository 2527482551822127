// A window that reports what the desktop sends it, for the end-to-end checks
// of the pointer, placement, keyboard and scaling. One line on stdout each:
//   MOVE|LDOWN|LUP <x> <y> <captured>   client coordinates as signed halves
//   CHAR <hex>                          each WM_CHAR byte
//   CAPTURE <captured>                  after F2 (SetCapture) and F3 (ReleaseCapture)
//   RECT <left> <top> <right> <bottom>  GetWindowRect when the window closes
// Usage: e2e_probe [x y]: the outer window's place (default 100 80).
// A release of the left button ends a capture, as the calculator's drag does.
#include "tests/e2e/desktop_program.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Signed(WORD w) {
    return static_cast<int16_t>(w);
}

void Report(const char* what, HWND hwnd, LPARAM lParam) {
    DWORD lp = static_cast<DWORD>(lParam);
    printf("%s %d %d %d\n", what, Signed(LOWORD(lp)), Signed(HIWORD(lp)), GetCapture() == hwnd);
    fflush(stdout);
}

// A picture with single-pixel detail, so that a scaled copy can be compared
// pixel for pixel: a checkerboard corner, coloured bars and a diagonal.
void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &r, white);
    DeleteObject(white);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x + y) % 2) SetPixel(dc, 4 + x, 4 + y, RGB(0, 0, 0));
    const COLORREF bars[] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        HBRUSH b = CreateSolidBrush(bars[i]);
        RECT bar{static_cast<int16_t>(30 + i * 12), 4, static_cast<int16_t>(37 + i * 12), 60};
        FillRect(dc, &bar, b);
        DeleteObject(b);
    }
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(128, 0, 128));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveTo(dc, 4, 70);
    LineTo(dc, 120, 100);
    SelectObject(dc, old);
    DeleteObject(pen);
    EndPaint(hwnd, &ps);
}

LRESULT ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_MOUSEMOVE:
        Report("MOVE", hwnd, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        Report("LDOWN", hwnd, lParam);
        return 0;
    case WM_LBUTTONUP:
        ReleaseCapture();
        Report("LUP", hwnd, lParam);
        return 0;
    case WM_KEYDOWN:
        if (wParam == (VK_F1 + 1)) SetCapture(hwnd);
        if (wParam == (VK_F1 + 2)) ReleaseCapture();
        if (wParam == (VK_F1 + 1) || wParam == (VK_F1 + 2)) {
            printf("CAPTURE %d\n", GetCapture() == hwnd);
            fflush(stdout);
        }
        return 0;
    case WM_CHAR:
        printf("CHAR %02X\n", static_cast<unsigned>(wParam & 0xFF));
        fflush(stdout);
        return 0;
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_DESTROY: {
        RECT r;
        GetWindowRect(hwnd, &r);
        printf("RECT %d %d %d %d\n", r.left, r.top, r.right, r.bottom);
        fflush(stdout);
        PostQuitMessage(0);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

int main(int argc, char** argv) {
    HINSTANCE instance = StartOnDesktop("e2e_probe");
    RegisterTestClass(instance, "OrvekProbe", ProbeProc, COLOR_WINDOW);

    int x = argc > 2 ? atoi(argv[1]) : 100;
    int y = argc > 2 ? atoi(argv[2]) : 80;
    HWND main = CreateWindow("OrvekProbe", "ORVEK probe",
                             WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 142,
                             198, 0, 0, instance, nullptr);
    ShowWindow(main, SW_SHOW);
    UpdateWindow(main);
    SetFocus(main);

    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    platform::Shutdown();
    return msg.wParam;
}
