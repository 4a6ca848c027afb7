#pragma once

#include <optional>
#include <string>

struct _XDisplay;

// One game a display, as players expect of a fullscreen game. The running
// game owns an X selection on its display; a second start finds the owner,
// brings that game to the front and leaves without touching the screen.
// A game that runs as a native Wayland client (see VideoDrivers), or on a
// Wayland compositor without an X display, holds a lock named after the
// Wayland display in XDG_RUNTIME_DIR instead and listens on a socket beside
// it. A Wayland client cannot raise another's window: a second start calls
// the running game there, handing on the activation token its launcher gave
// it, and leaves; the running game asks the compositor to activate its
// window with that token.
class SingleInstance {
 public:
  // Claims the display the game shows itself on, as the environment names
  // it, for this game, held until destroyed. Without a display there is
  // nothing to claim.
  SingleInstance();
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when another game runs on the display this start would show itself
  // on; that game's window has been asked to come to the front (and out of a
  // minimise).
  static bool BringRunningGameToFront();

  // A call from a second start on the Wayland display, if one waits: the
  // activation token it was started with (XDG_ACTIVATION_TOKEN), empty when
  // it had none. Never blocks.
  std::optional<std::string> TakeCall();

 private:
  _XDisplay* m_display = nullptr;  // Xlib's Display
  int m_lock = -1;                 // the Wayland display's lock file
  int m_calls = -1;                // the socket second starts call
  std::string m_callsPath;
};
