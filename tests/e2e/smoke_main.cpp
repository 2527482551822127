// A tiny program on the real desktop for the end-to-end test: one captioned
// window with an edit, a static and a button, run by a dialog-style message
// loop. Every WM_COMMAND it gets is written to stdout as
// "WM_COMMAND <id> <notification>", and every move of the client area as
// "WM_MOVE <x> <y>" and of its size as "WM_SIZE <kind> <width> <height>", so
// the driving script can check them. Started as "e2e_smoke box", it first
// shows two message boxes over its window and writes each answer as
// "MessageBox <answer>".
#include "tests/e2e/desktop_program.h"

#include <cstdio>
#include <string>

namespace {

constexpr int EditId = 100;
constexpr int StaticId = 101;
constexpr int ButtonId = 102;

LRESULT SmokeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        printf("WM_COMMAND %u %u\n", static_cast<unsigned>(wParam),
               static_cast<unsigned>(HIWORD(static_cast<DWORD>(lParam))));
        fflush(stdout);
        return 0;
    case WM_MOVE:
        printf("WM_MOVE %d %d\n", static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
               static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam))));
        fflush(stdout);
        return 0;
    case WM_SIZE:
        printf("WM_SIZE %u %u %u\n", static_cast<unsigned>(wParam),
               static_cast<unsigned>(LOWORD(static_cast<DWORD>(lParam))),
               static_cast<unsigned>(HIWORD(static_cast<DWORD>(lParam))));
        fflush(stdout);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

int main(int argc, char** argv) {
    HINSTANCE instance = StartOnDesktop("e2e_smoke");
    RegisterTestClass(instance, "OrvekSmoke", SmokeProc, COLOR_BTNFACE);

    // Outer window at (100, 80), 240 x 160: its client area lands at (101, 99).
    HWND main = CreateWindow("OrvekSmoke", "ORVEK smoke",
                             WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 100, 80, 240,
                             160, 0, 0, instance, nullptr);
    HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 10, 10,
                             200, 22, main, static_cast<HMENU>(EditId), instance, nullptr);
    CreateWindow("STATIC", "Course", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 40, 200, 18, main,
                 static_cast<HMENU>(StaticId), instance, nullptr);
    CreateWindow("BUTTON", "Press", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 10, 70, 100,
                 30, main, static_cast<HMENU>(ButtonId), instance, nullptr);
    ShowWindow(main, SW_SHOW);
    UpdateWindow(main);
    SetFocus(edit);

    if (argc > 1 && std::string(argv[1]) == "box") {
        for (int i = 0; i < 2; ++i) {
            int answer = MessageBox(main, "The smoke window asks:\nIs this box real?", "ORVEK box",
                                    MB_OK | MB_ICONSTOP);
            printf("MessageBox %d\n", answer);
            fflush(stdout);
        }
    }

    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        if (IsDialogMessage(main, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    platform::Shutdown();
    return msg.wParam;
}
