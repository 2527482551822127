// What the end-to-end test programs share: the platform started on the X
// display, and a plain window class for their one window.
#pragma once

#include "platform.h"
#include "platform/host/x11/x11_host.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// Starts the platform on the display, or says why it cannot and exits 1.
inline HINSTANCE StartOnDesktop(const char* program) {
    std::string error;
    auto host = platform::x11::OpenHost(error);
    if (!host) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        std::exit(1);
    }
    platform::Startup(std::move(host));
    return platform::ProgramInstance();
}

inline void RegisterTestClass(HINSTANCE instance, const char* name, WNDPROC proc, int background) {
    WNDCLASS wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(background + 1);
    wc.lpszClassName = name;
    RegisterClass(&wc);
}
