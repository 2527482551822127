// Window classes: registered by name, looked up case-insensitively, the
// registering instance's own classes before the global ones.
#include "platform/user/state.h"

#include <strings.h>

namespace platform {

std::shared_ptr<WndClass> FindClass(const char* name, HINSTANCE instance) {
    if (!name || IS_INTRESOURCE(name)) return nullptr;
    std::shared_ptr<WndClass> global;
    for (auto& c : S().classes) {
        if (strcasecmp(c->name.c_str(), name) != 0) continue;
        if (c->instance == instance) return c;
        if (c->instance == 0 || (c->style & CS_GLOBALCLASS)) global = c;
    }
    return global;
}

bool WindowIconPixels(HWND hwnd, int& width, int& height, std::vector<uint32_t>& argb) {
    Wnd* w = W(hwnd);
    return w && w->cls && IconPixels(w->cls->icon, width, height, argb);
}

} // namespace platform

using namespace platform;

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) ||
        !*wc->lpszClassName)
        return 0;
    for (auto& c : S().classes)
        if (c->instance == wc->hInstance && strcasecmp(c->name.c_str(), wc->lpszClassName) == 0)
            return 0; // already registered by this instance
    auto c = std::make_shared<WndClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    S().classes.push_back(c);
    return static_cast<ATOM>(0xC000 + S().classes.size());
}

BOOL UnregisterClass(const char* name, HINSTANCE instance) {
    auto& v = S().classes;
    for (auto it = v.begin(); it != v.end(); ++it) {
        if ((*it)->instance == instance && name && !IS_INTRESOURCE(name) &&
            strcasecmp((*it)->name.c_str(), name) == 0) {
            v.erase(it); // windows of the class keep their shared copy
            return TRUE;
        }
    }
    return FALSE;
}

BOOL GetClassInfo(HINSTANCE instance, const char* name, WNDCLASS* wc) {
    auto c = FindClass(name, instance);
    if (!c || !wc) return FALSE;
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = wc->cbWndExtra = 0;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    wc->lpszMenuName = nullptr;
    wc->lpszClassName = c->name.c_str();
    return TRUE;
}

int GetClassName(HWND hwnd, char* buffer, int size) {
    Wnd* w = W(hwnd);
    if (!w || !buffer || size <= 0) return 0;
    int n = static_cast<int>(std::min<size_t>(w->cls->name.size(), size - 1));
    w->cls->name.copy(buffer, n);
    buffer[n] = 0;
    return n;
}
