/* A minimal clipboard manager for the end-to-end test: it owns
   CLIPBOARD_MANAGER, and when a program about to exit asks it to save the
   clipboard (SAVE_TARGETS), it fetches the text as UTF-8, answers, takes the
   clipboard over and serves that text from then on.
   usage: e2e_clipmanager   (prints "ready" once it owns CLIPBOARD_MANAGER) */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void) {
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "e2e_clipmanager: no display\n");
        return 2;
    }
    Atom manager = XInternAtom(d, "CLIPBOARD_MANAGER", False);
    Atom save = XInternAtom(d, "SAVE_TARGETS", False);
    Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom prop = XInternAtom(d, "_E2E_SAVED", False);
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(d, manager, w, CurrentTime);
    if (XGetSelectionOwner(d, manager) != w) return 2;
    printf("ready\n");
    fflush(stdout);

    XSelectionRequestEvent pending = {0};
    char* saved = NULL;
    int savedLength = 0;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == SelectionRequest && e.xselectionrequest.selection == manager &&
            e.xselectionrequest.target == save) {
            pending = e.xselectionrequest;
            XConvertSelection(d, clipboard, utf8, prop, w, e.xselectionrequest.time);
        } else if (e.type == SelectionNotify && e.xselection.selection == clipboard &&
                   pending.requestor) {
            Atom type;
            int format;
            unsigned long n, after;
            unsigned char* data = NULL;
            if (e.xselection.property &&
                XGetWindowProperty(d, w, prop, 0, 65536, True, AnyPropertyType, &type, &format, &n,
                                   &after, &data) == Success &&
                data) {
                free(saved);
                saved = malloc(n + 1);
                memcpy(saved, data, n);
                savedLength = (int)n;
                XFree(data);
                printf("saved %d bytes\n", savedLength);
                fflush(stdout);
            }
            XEvent reply = {0};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = pending.requestor;
            reply.xselection.selection = manager;
            reply.xselection.target = save;
            reply.xselection.property = pending.property ? pending.property : save;
            reply.xselection.time = pending.time;
            XSendEvent(d, pending.requestor, False, NoEventMask, &reply);
            pending.requestor = 0;
            if (saved) XSetSelectionOwner(d, clipboard, w, CurrentTime);
            XFlush(d);
        } else if (e.type == SelectionRequest && e.xselectionrequest.selection == clipboard) {
            XSelectionRequestEvent* r = &e.xselectionrequest;
            XEvent reply = {0};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = r->requestor;
            reply.xselection.selection = r->selection;
            reply.xselection.target = r->target;
            reply.xselection.time = r->time;
            if (saved && (r->target == utf8 || r->target == XA_STRING) && r->property) {
                XChangeProperty(d, r->requestor, r->property, utf8, 8, PropModeReplace,
                                (unsigned char*)saved, savedLength);
                reply.xselection.property = r->property;
            }
            XSendEvent(d, r->requestor, False, NoEventMask, &reply);
            XFlush(d);
        }
    }
}
