/* Watches an X display from the outside for the whole-process window measurements
 * (bench/window_measure.sh): what a user sees, not what a program says it did.
 *
 *   x_probe first-paint PROGRAM [ARGS...]
 *       starts the program and prints the milliseconds from its start to the first pixel of a
 *       window that is not black (the display's root must be black: Xvfb -br), then, a second
 *       later, its peak resident memory and its threads; the program is then ended.
 *   x_probe key-latency COUNT KEY1 KEY2
 *       types KEY1, KEY2, KEY1 ... (X key names, e.g. 1 BackSpace) COUNT times into the largest
 *       window on the display and prints, for each, the milliseconds from the key press to the
 *       report of the first drawing that changed pixels of that window.
 *
 * Built by the measurement script: cc -O2 x_probe.c -lX11 -lXtst -lXdamage
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static Display* dpy;
static Window root;
static int damageEvent;

/* Waits up to timeoutMs for the next damaged rectangle of the screen; 0 on timeout. */
static int NextDamage(XRectangle* area, double timeoutMs) {
    const double end = NowMs() + timeoutMs;
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == damageEvent + XDamageNotify) {
                *area = ((XDamageNotifyEvent*)&e)->area;
                return 1;
            }
        }
        const double left = end - NowMs();
        if (left <= 0) return 0;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(dpy), &fds);
        struct timeval tv = {0, 1000};  /* a millisecond at most between looks */
        select(ConnectionNumber(dpy) + 1, &fds, NULL, NULL, &tv);
    }
}

static int AnyLitPixel(const XRectangle* a) {
    if (a->width == 0 || a->height == 0) return 0;
    XImage* img = XGetImage(dpy, root, a->x, a->y, a->width, a->height, AllPlanes, ZPixmap);
    if (!img) return 0;
    int lit = 0;
    for (int y = 0; y < a->height && !lit; ++y)
        for (int x = 0; x < a->width && !lit; ++x) lit = (XGetPixel(img, x, y) & 0xFFFFFF) != 0;
    XDestroyImage(img);
    return lit;
}

static void OpenDisplay(void) {
    dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "x_probe: no display\n");
        exit(2);
    }
    root = DefaultRootWindow(dpy);
    int error;
    if (!XDamageQueryExtension(dpy, &damageEvent, &error)) {
        fprintf(stderr, "x_probe: the display has no DAMAGE extension\n");
        exit(2);
    }
    XDamageCreate(dpy, root, XDamageReportRawRectangles);
    XSync(dpy, False);
}

static long StatusField(pid_t pid, const char* field) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    long value = -1;
    while (f && fgets(line, sizeof line, f))
        if (strncmp(line, field, strlen(field)) == 0) value = atol(line + strlen(field));
    if (f) fclose(f);
    return value;
}

static int FirstPaint(char** command) {
    OpenDisplay();
    const double start = NowMs();
    const pid_t child = fork();
    if (child == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    XRectangle area;
    double painted = -1;
    while (painted < 0 && NowMs() - start < 20000) {
        if (NextDamage(&area, 100) && AnyLitPixel(&area)) painted = NowMs() - start;
        if (waitpid(child, NULL, WNOHANG) == child) break;
    }
    if (painted < 0) {
        fprintf(stderr, "x_probe: no window was painted\n");
        kill(child, SIGKILL);
        return 1;
    }
    usleep(1000 * 1000);
    printf("first-paint-ms %.2f peak-rss-kb %ld threads %ld\n", painted, StatusField(child, "VmHWM:"),
           StatusField(child, "Threads:"));
    kill(child, SIGTERM);
    usleep(200 * 1000);
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
    return 0;
}

static Window LargestWindow(XWindowAttributes* found) {
    Window r, parent, *children = NULL, best = 0;
    unsigned n = 0;
    long bestArea = 0;
    XQueryTree(dpy, root, &r, &parent, &children, &n);
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable) continue;
        if ((long)a.width * a.height > bestArea) {
            bestArea = (long)a.width * a.height;
            best = children[i];
            *found = a;
        }
    }
    if (children) XFree(children);
    return best;
}

static int Differs(XImage* before, const XWindowAttributes* w, const XRectangle* a) {
    const int x0 = a->x > w->x ? a->x : w->x, y0 = a->y > w->y ? a->y : w->y;
    const int x1 = a->x + a->width < w->x + w->width ? a->x + a->width : w->x + w->width;
    const int y1 = a->y + a->height < w->y + w->height ? a->y + a->height : w->y + w->height;
    if (x1 <= x0 || y1 <= y0) return 0;
    XImage* now = XGetImage(dpy, root, x0, y0, x1 - x0, y1 - y0, AllPlanes, ZPixmap);
    if (!now) return 0;
    int differs = 0;
    for (int y = y0; y < y1 && !differs; ++y)
        for (int x = x0; x < x1 && !differs; ++x)
            differs = XGetPixel(now, x - x0, y - y0) != XGetPixel(before, x - w->x, y - w->y);
    XDestroyImage(now);
    return differs;
}

static int KeyLatency(int count, const char* key1, const char* key2) {
    OpenDisplay();
    XWindowAttributes w = {0};
    const Window target = LargestWindow(&w);
    if (!target) {
        fprintf(stderr, "x_probe: no window on the display\n");
        return 1;
    }
    XSetInputFocus(dpy, target, RevertToParent, CurrentTime);
    XWarpPointer(dpy, None, target, 0, 0, 0, 0, w.width / 2, w.height / 2);
    XSync(dpy, False);
    usleep(300 * 1000);
    const KeyCode codes[2] = {XKeysymToKeycode(dpy, XStringToKeysym(key1)), XKeysymToKeycode(dpy, XStringToKeysym(key2))};
    for (int i = 0; i < count; ++i) {
        XRectangle area;
        while (NextDamage(&area, 60)) {}  /* the window is quiet before the key */
        XImage* before = XGetImage(dpy, root, w.x, w.y, w.width, w.height, AllPlanes, ZPixmap);
        const double pressed = NowMs();
        XTestFakeKeyEvent(dpy, codes[i % 2], True, 0);
        XTestFakeKeyEvent(dpy, codes[i % 2], False, 0);
        XFlush(dpy);
        /* The time a damage report arrives; the look at its pixels that follows is not counted. */
        double changed = -1;
        while (changed < 0 && NowMs() - pressed < 2000) {
            if (!NextDamage(&area, 2000)) continue;
            const double reported = NowMs() - pressed;
            if (Differs(before, &w, &area)) changed = reported;
        }
        XDestroyImage(before);
        if (changed < 0) {
            fprintf(stderr, "x_probe: key %d changed no pixel\n", i + 1);
            return 1;
        }
        printf("key-ms %.3f\n", changed);
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc >= 3 && strcmp(argv[1], "first-paint") == 0) return FirstPaint(argv + 2);
    if (argc == 5 && strcmp(argv[1], "key-latency") == 0) return KeyLatency(atoi(argv[2]), argv[3], argv[4]);
    fprintf(stderr, "usage: x_probe first-paint PROGRAM [ARGS...] | key-latency COUNT KEY1 KEY2\n");
    return 2;
}
