// Who a window belongs to, as desktops ask: the program's name and class
// (WM_CLASS), the machine and process that run it (WM_CLIENT_MACHINE beside
// _NET_WM_PID) and the class icon (_NET_WM_ICON) for task bars and switchers.
#include "platform/host/x11/x11_internal.h"

#include <X11/Xatom.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace platform::x11 {

namespace {

// The instance name as the conventions have it: RESOURCE_NAME when set, else
// the name the program was started by; the class is that name capitalised.
std::string ResourceName() {
    const char* env = getenv("RESOURCE_NAME");
    std::string name = env && *env ? env : program_invocation_short_name;
    return name.empty() ? std::string("orvek") : name;
}

} // namespace

void X11Host::ApplyIdentity(TopWindow& t) {
    std::string name = ResourceName();
    std::string cls = name;
    cls[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(cls[0])));
    XClassHint hint;
    hint.res_name = name.data();
    hint.res_class = cls.data();
    XSetClassHint(display_, t.xwin, &hint);

    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) == 0 && host[0]) {
        char* list[] = {host};
        XTextProperty text{};
        if (XStringListToTextProperty(list, 1, &text)) {
            XSetWMClientMachine(display_, t.xwin, &text);
            XFree(text.value);
        }
    }
    long pid = getpid();
    XChangeProperty(display_, t.xwin, atoms_.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);

    // Width, height, then the pixels; format 32 travels as longs in Xlib.
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
    if (!WindowIconPixels(t.hwnd, w, h, argb) || w <= 0 || h <= 0) return;
    std::vector<long> data;
    data.reserve(argb.size() + 2);
    data.push_back(w);
    data.push_back(h);
    for (uint32_t p : argb) data.push_back(static_cast<long>(p));
    XChangeProperty(display_, t.xwin, atoms_.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
}

} // namespace platform::x11
