#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <vector>

// What an X server and its window manager say of one window now, read from
// the server itself rather than from events already read (which lag behind
// a window the window manager has just hidden).
class XWindowState {
 public:
  XWindowState(::Display* display, ::Window window) : m_display(display), m_window(window) {}

  // Mapped and viewable.
  bool Mapped() const;
  // The window manager's word on the active window (EWMH): whether another
  // window has the focus; none when the window manager keeps no such word.
  std::optional<bool> FocusWithAnother() const;
  // Whether the window manager lists the minimise among the window's
  // allowed actions.
  bool MinimizeOffered() const;
  // The window's size as the server has it.
  bool Size(int& width, int& height) const;
  // Whether the window manager frames the window (EWMH frame extents, any
  // side wider than 0); none when it says nothing of a frame.
  std::optional<bool> Framed() const;
  // Whether the window manager holds the window in the fullscreen state
  // (EWMH).
  bool MarkedFullscreen() const;
  // Asks the window manager (EWMH) to put the window into the fullscreen
  // state or to take it out, as a client asks for a state; true once the
  // request is sent.
  bool AskFullscreen(bool fullscreen) const;

 private:
  ::Display* m_display;
  ::Window m_window;
};
