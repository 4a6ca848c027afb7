#pragma once

#include <X11/Xlib.h>

// What a window manager does for the game's window when it goes fullscreen
// or leaves it, done by the game itself on an X server that runs none.
// SDL 3 (under sdl2-compat) makes an X window fullscreen only by asking the
// window manager for the state (_NET_WM_STATE) and counts it as fullscreen
// only once the window's own property says so: on a bare server the window
// kept its size, SDL took it as windowed, and a display mode switched for it
// was waited on for five seconds and reverted. Where a window manager runs,
// nothing here does anything.
class XManagerStandIn {
 public:
  XManagerStandIn(::Display* display, ::Window window) : m_display(display), m_window(window) {}

  // Whether a window manager that follows the EWMH runs on the window's
  // screen (it names its check window on the root window, and that window
  // names itself).
  bool ManagerRuns() const;
  // Without a window manager: the window's _NET_WM_STATE says fullscreen or
  // no longer, as a window manager would write it, and the server has the
  // change before the caller goes on (SDL reads it with its next events).
  // True when it was written.
  bool MarkFullscreen(bool fullscreen);
  // Without a window manager: the window gets the rectangle given, as a
  // window manager gives a fullscreen window its screen's.
  void Cover(int x, int y, int width, int height);

 private:
  ::Display* m_display;
  ::Window m_window;
};
