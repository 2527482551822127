/*
 * Adds creation attributes and a registered class to the base object. PerformCreate passes Attr,
 * Title and the parent's handle to CreateWindow under GetClassName, and GetWindowClass fills the
 * class that Register uses the first time. WM_PAINT wraps Paint in BeginPaint and EndPaint, and
 * WM_MOVE and WM_SIZE copy the window's current position and size back into Attr before the
 * default handling runs.
 */
#include "framework/window.h"

const TResponseTable TWindow::Responses{&TWindowsObject::Responses,
                                        {
                                            OnMessage(WM_PAINT, &TWindow::WMPaint),
                                            OnMessage(WM_MOVE, &TWindow::WMMove),
                                            OnMessage(WM_SIZE, &TWindow::WMSize),
                                        }};

TWindow::TWindow(TWindowsObject* parent, const char* title, TModule* module)
    : TWindowsObject(parent, module) {
    Title = title ? title : "";
    Attr.Style = parent ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPEDWINDOW;
}

const char* TWindow::GetClassName() {
    return FrameworkClassName;
}

void TWindow::GetWindowClass(WNDCLASS& wc) {
    wc = WNDCLASS{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &TWindowsObject::WndProc;
    wc.hInstance = GetInstance();
    wc.hIcon = LoadIcon(0, IDI_APPLICATION);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = GetClassName();
}

void TWindow::SetupWindow() {
    TWindowsObject::SetupWindow();
}

HWND TWindow::PerformCreate() {
    HWND parent = Parent ? Parent->HWindow : 0;
    // A child's menu argument is its identifier; a top-level window has none.
    HMENU menuOrId = (Attr.Style & WS_CHILD) ? static_cast<HMENU>(Attr.Id) : 0;
    return CreateWindow(GetClassName(), Title.c_str(), Attr.Style, Attr.X, Attr.Y, Attr.W, Attr.H,
                        parent, menuOrId, GetInstance(), Attr.Param);
}

void TWindow::WMPaint(TMessage& msg) {
    PAINTSTRUCT ps;
    BeginPaint(msg.Receiver, &ps);
    Paint(ps.hdc, ps);
    EndPaint(msg.Receiver, &ps);
    msg.Result = 0;
}

void TWindow::WMMove(TMessage& msg) {
    HWND hwnd = msg.Receiver;
    if (!IsIconic(hwnd) && !IsZoomed(hwnd)) {
        RECT r;
        GetWindowRect(hwnd, &r);
        POINT corner{r.left, r.top};
        HWND parent = GetParent(hwnd);
        // GetWindowRect gives screen coordinates; a child's corner is converted to the parent's
        // client area, the coordinates CreateWindow takes for a child.
        if ((static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & WS_CHILD) && parent)
            ScreenToClient(parent, &corner);
        Attr.X = corner.x;
        Attr.Y = corner.y;
    }
    // Attr is only updated; the message still goes on to the default or original procedure.
    DefWndProc(msg);
}

void TWindow::WMSize(TMessage& msg) {
    HWND hwnd = msg.Receiver;
    // A minimised window's rectangle is its icon's, which would overwrite the restored size kept
    // in W and H.
    if (msg.WParam != SIZE_MINIMIZED && !IsIconic(hwnd)) {
        RECT r;
        GetWindowRect(hwnd, &r);
        Attr.W = r.right - r.left;
        Attr.H = r.bottom - r.top;
    }
    DefWndProc(msg);
}
