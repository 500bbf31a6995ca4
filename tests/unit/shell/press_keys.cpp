// kobu_press_keys <x> <y> <combo>... : moves the pointer to (x, y) on the X display and
// types each combo ("ctrl+q", "ctrl+shift+z", "F5") through XTest, as a keyboard would.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <x> <y> <combo>...\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  // Screen -1 means the screen the pointer is on now.
  XTestFakeMotionEvent(display, -1, std::atoi(argv[1]), std::atoi(argv[2]), CurrentTime);
  // Xlib buffers requests. XSync sends them and waits until the server has handled them; the pause
  // then gives other clients time to react to the pointer before keys arrive.
  XSync(display, False);
  usleep(200000);
  for (int i = 3; i < argc; ++i) {
    std::vector<KeyCode> codes;
    std::string combo = argv[i];
    std::size_t start = 0;
    // For "ctrl+shift+z" start takes the values 0, 5 and 11. A trailing plus leaves an empty part,
    // which is reported as an unknown key.
    while (start <= combo.size()) {
      std::size_t plus = combo.find('+', start);
      std::string part = combo.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
      KeySym sym = part == "ctrl"    ? XK_Control_L
                   : part == "shift" ? XK_Shift_L
                   : part == "alt"   ? XK_Alt_L
                                     : XStringToKeysym(part.c_str());
      // Keycode 0 means that no key on the current keyboard map gives this symbol. The whole combo
      // is resolved before anything is pressed, so an unknown part leaves no key held down.
      KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
      if (!code) {
        std::fprintf(stderr, "unknown key %s\n", part.c_str());
        return 2;
      }
      codes.push_back(code);
      if (plus == std::string::npos) break;
      start = plus + 1;
    }
    // Keys go down in the order written and come up in reverse, so modifiers are held around the
    // last key.
    for (KeyCode code : codes) XTestFakeKeyEvent(display, code, True, CurrentTime);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
      XTestFakeKeyEvent(display, *it, False, CurrentTime);
    }
    XSync(display, False);
    usleep(100000);
  }
  XCloseDisplay(display);
  return 0;
}
