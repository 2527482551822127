/* Another program holding the clipboard, badly, for the end-to-end test:
     refuse    owns CLIPBOARD and answers every request with "no"
     silent    owns CLIPBOARD and never answers
     exit      takes CLIPBOARD and exits at once, leaving no owner
     manager   owns CLIPBOARD_MANAGER and never answers
   It prints "ready" once it owns what it should, and "request <target>" for
   every request it gets, so a test can count them.
   usage: e2e_clipowner refuse|silent|exit|manager */
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "e2e_clipowner: no display\n");
        return 2;
    }
    int manager = strcmp(mode, "manager") == 0;
    int refuse = strcmp(mode, "refuse") == 0;
    Atom selection = XInternAtom(d, manager ? "CLIPBOARD_MANAGER" : "CLIPBOARD", False);
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(d, selection, w, CurrentTime);
    if (XGetSelectionOwner(d, selection) != w) return 2;
    if (strcmp(mode, "exit") == 0) {
        XCloseDisplay(d);
        printf("ready\n");
        return 0;
    }
    printf("ready\n");
    fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != SelectionRequest) continue;
        XSelectionRequestEvent* r = &e.xselectionrequest;
        char* name = XGetAtomName(d, r->target);
        printf("request %s\n", name ? name : "?");
        fflush(stdout);
        if (name) XFree(name);
        if (!refuse) continue;
        XEvent reply = {0};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r->requestor;
        reply.xselection.selection = r->selection;
        reply.xselection.target = r->target;
        reply.xselection.time = r->time;
        reply.xselection.property = None;
        XSendEvent(d, r->requestor, False, NoEventMask, &reply);
        XFlush(d);
    }
}
