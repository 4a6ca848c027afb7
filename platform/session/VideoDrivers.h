#pragma once

#include <string>

// Which of SDL's video drivers the game asks for, from what the session's
// environment names: DISPLAY (an X server, or a Wayland compositor's
// Xwayland), WAYLAND_DISPLAY, and the player's own SDL_VIDEODRIVER.
//
// In a Wayland session the game asks for the compositor's own protocol
// first and for its Xwayland after it: as a native Wayland client it fills
// the output in its own pixels, where on Xwayland its 640 x 480 mode is only
// emulated and scaled up, blurred. Left to itself SDL would take X11
// whenever DISPLAY is set. A list the player names in SDL_VIDEODRIVER is
// SDL's to read and stays in force (SDL_VIDEODRIVER=x11 still picks
// Xwayland). SDL's drivers that show nothing are never asked for here:
// without a display the game would run unseen; tests ask for them by name.
class VideoDrivers {
 public:
  // Null and empty alike are not set.
  VideoDrivers(const char* xDisplay, const char* waylandDisplay, const char* asked);
  static VideoDrivers FromEnvironment();

  bool HasX() const { return m_x; }
  bool HasWayland() const { return m_wayland; }
  // True when the player named the drivers in SDL_VIDEODRIVER.
  bool PlayerChose() const { return !m_asked.empty(); }
  // The drivers the game asks for when the player named none, as
  // SDL_VIDEODRIVER lists them: "wayland,x11" in a Wayland session,
  // "wayland" or "x11" where only one display is named, empty where none is.
  std::string Ours() const;
  // True when the game will be a native Wayland client: the first driver
  // tried, the player's or ours, is SDL's wayland.
  bool WaylandFirst() const;

 private:
  bool m_x;
  bool m_wayland;
  std::string m_asked;
};
