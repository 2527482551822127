/* The least an X program can do to show a frame: open the display, map a
   window of the calculator's client size and fill it once it is exposed.
   The yardstick for the first-frame benchmark; it runs until killed. */
#include <X11/Xlib.h>
#include <stdio.h>

int main(void) {
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "minimal_xlib: no display\n");
        return 1;
    }
    int screen = DefaultScreen(d);
    Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 158, 205, 140, 178, 0,
                                   BlackPixel(d, screen), WhitePixel(d, screen));
    XStoreName(d, w, "minimal");
    XSelectInput(d, w, ExposureMask);
    GC gc = XCreateGC(d, w, 0, NULL);
    XSetForeground(d, gc, 0x808080);
    XMapWindow(d, w);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == Expose && e.xexpose.count == 0) {
            XFillRectangle(d, w, gc, 0, 0, 140, 178);
            XFlush(d);
        }
    }
}
