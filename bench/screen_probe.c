// Starts a program and watches the X screen for its first window: prints the process id,
// then the milliseconds from the start until the window is mapped and until its web area
// shows content (more than a few distinct colours), each -1 when not seen in time.
//
//   screen_probe TIMEOUT_MS PROGRAM [ARG...]
//
// The program keeps running after the probe has ended.
#define _DEFAULT_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static long window_pid(Display* d, Window w) {
  static Atom pid_atom = None;
  if (pid_atom == None) pid_atom = XInternAtom(d, "_NET_WM_PID", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = NULL;
  long pid = -1;
  if (XGetWindowProperty(d, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data && count == 1 && format == 32) {
    pid = (long)*(unsigned long*)data;
  }
  if (data) XFree(data);
  return pid;
}

// The program's viewable top-level window that is at least `min_width` wide.
static Window find_window(Display* d, long pid, int min_width) {
  Window root_return, parent, *children = NULL;
  unsigned int n = 0;
  Window found = None;
  if (!XQueryTree(d, DefaultRootWindow(d), &root_return, &parent, &children, &n)) return None;
  for (unsigned int i = 0; i < n && found == None; i++) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, children[i], &a)) continue;
    if (a.map_state != IsViewable || a.width < min_width || a.override_redirect) continue;
    if (window_pid(d, children[i]) == pid) found = children[i];
  }
  if (children) XFree(children);
  return found;
}

// Distinct colours on a 4-pixel grid below the menu bar, up to `cap`.
static int distinct_colours(Display* d, Window w, int cap) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return 0;
  const int top = 60;
  if (a.height <= top + 8) return 0;
  XImage* image = XGetImage(d, w, 0, top, a.width, a.height - top, AllPlanes, ZPixmap);
  if (!image) return 0;
  unsigned long seen[64];
  int count = 0;
  for (int y = 0; y < image->height && count < cap; y += 4) {
    for (int x = 0; x < image->width && count < cap; x += 4) {
      unsigned long p = XGetPixel(image, x, y) & 0xFFFFFF;
      int known = 0;
      for (int k = 0; k < count; k++) {
        if (seen[k] == p) {
          known = 1;
          break;
        }
      }
      if (!known) seen[count++] = p;
    }
  }
  XDestroyImage(image);
  return count;
}

static int ignore_errors(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: screen_probe TIMEOUT_MS PROGRAM [ARG...]\n");
    return 2;
  }
  const double timeout = atof(argv[1]);
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "screen_probe: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(ignore_errors);
  const double start = now_ms();
  pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  double mapped = -1, painted = -1;
  Window w = None;
  while (now_ms() - start < timeout && painted < 0) {
    if (w == None) {
      w = find_window(d, pid, 600);
      if (w != None) mapped = now_ms() - start;
    }
    if (w != None && distinct_colours(d, w, 64) >= 8) painted = now_ms() - start;
    if (painted < 0) usleep(5000);
  }
  printf("%d %.0f %.0f\n", (int)pid, mapped, painted);
  XCloseDisplay(d);
  return 0;
}
