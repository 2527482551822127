/* Times sending a picture to the X server the two ways: XPutImage through
 * the socket and XShmPutImage through shared memory, each followed by a
 * round trip so the server has drawn it. Used by bench/shm_put.sh only.
 *   shm_put <width> <height> <count> */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    int w = atoi(argv[1]), h = atoi(argv[2]), n = atoi(argv[3]);
    Display* d = XOpenDisplay(NULL);
    if (!d || w <= 0 || h <= 0 || n <= 0) return 1;
    int s = DefaultScreen(d);
    Window win = XCreateSimpleWindow(d, RootWindow(d, s), 0, 0, w, h, 0, 0, 0);
    XMapWindow(d, win);
    XSync(d, False);
    GC gc = XCreateGC(d, win, 0, NULL);
    Visual* v = DefaultVisual(d, s);
    int depth = DefaultDepth(d, s);

    char* pixels = malloc((size_t)w * h * 4);
    for (size_t i = 0; i < (size_t)w * h * 4; ++i) pixels[i] = (char)(i * 7);
    XImage* img = XCreateImage(d, v, depth, ZPixmap, 0, pixels, w, h, 32, w * 4);
    double t0 = now_ms();
    for (int i = 0; i < n; ++i) {
        XPutImage(d, win, gc, img, 0, 0, 0, 0, w, h);
        XSync(d, False);
    }
    printf("%dx%d  XPutImage    %.3f ms\n", w, h, (now_ms() - t0) / n);

    if (!XShmQueryExtension(d)) {
        printf("%dx%d  no MIT-SHM on this server\n", w, h);
        return 0;
    }
    XShmSegmentInfo info;
    XImage* shared = XShmCreateImage(d, v, depth, ZPixmap, NULL, &info, w, h);
    info.shmid = shmget(IPC_PRIVATE, (size_t)shared->bytes_per_line * h, IPC_CREAT | 0600);
    info.shmaddr = shared->data = shmat(info.shmid, NULL, 0);
    info.readOnly = False;
    XShmAttach(d, &info);
    XSync(d, False);
    shmctl(info.shmid, IPC_RMID, NULL);
    for (size_t i = 0; i < (size_t)w * h * 4; ++i) shared->data[i] = (char)(i * 7);
    t0 = now_ms();
    for (int i = 0; i < n; ++i) {
        XShmPutImage(d, win, gc, shared, 0, 0, 0, 0, w, h, False);
        XSync(d, False);
    }
    printf("%dx%d  XShmPutImage %.3f ms\n", w, h, (now_ms() - t0) / n);
    XShmDetach(d, &info);
    shmdt(info.shmaddr);
    XCloseDisplay(d);
    return 0;
}
