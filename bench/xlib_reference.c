/* The floor of the key latency measurement (bench/window_measure.sh): a bare Xlib window of
 * the program's window size that repaints itself whole in another colour on each key press.
 *
 *   xlib_reference WIDTH HEIGHT
 *
 * Built by the measurement script: cc -O2 xlib_reference.c -lX11
 */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    const int width = argc > 2 ? atoi(argv[1]) : 1280, height = argc > 2 ? atoi(argv[2]) : 960;
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "xlib_reference: no display\n");
        return 2;
    }
    const int screen = DefaultScreen(dpy);
    const Window w = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, width, height, 0, 0, 0);
    XStoreName(dpy, w, "xlib_reference");
    XSelectInput(dpy, w, KeyPressMask | ExposureMask);
    XMapWindow(dpy, w);
    const GC gc = XCreateGC(dpy, w, 0, NULL);
    const unsigned long colours[2] = {0x0000AA, 0xAAAAAA};
    int shown = 0;
    for (;;) {
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == KeyPress) shown ^= 1;
        if (e.type != KeyPress && e.type != Expose) continue;
        XSetForeground(dpy, gc, colours[shown]);
        XFillRectangle(dpy, w, gc, 0, 0, width, height);
        XFlush(dpy);
    }
}
