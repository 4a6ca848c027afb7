#include "platform/session/VideoDrivers.h"

#include <gtest/gtest.h>

// What the game asks SDL for in each kind of session, and whether it ends up
// a native Wayland client, the player's SDL_VIDEODRIVER deciding where set.
TEST(VideoDrivers, TheCompositorsOwnProtocolFirstUnlessThePlayerChose) {
  const struct {
    const char* x;
    const char* wayland;
    const char* asked;
    bool playerChose;
    const char* ours;
    bool waylandFirst;
  } cases[] = {
      // A Wayland session (GNOME, Plasma, sway): DISPLAY names its Xwayland.
      {":0", "wayland-0", nullptr, false, "wayland,x11", true},
      {":0", "wayland-0", "", false, "wayland,x11", true},
      {":0", "wayland-0", "x11", true, "wayland,x11", false},
      {":0", "wayland-0", "X11", true, "wayland,x11", false},
      {":0", "wayland-0", "x11,wayland", true, "wayland,x11", false},
      {":0", "wayland-0", "wayland", true, "wayland,x11", true},
      {":0", "wayland-0", "Wayland,x11", true, "wayland,x11", true},
      {":0", "wayland-0", "wayland-egl", true, "wayland,x11", false},
      // An X session, a compositor without Xwayland, no display at all.
      {":0", nullptr, nullptr, false, "x11", false},
      {":0", "", nullptr, false, "x11", false},
      {nullptr, "wayland-1", nullptr, false, "wayland", true},
      {"", "/run/user/1000/wayland-1", nullptr, false, "wayland", true},
      {nullptr, nullptr, nullptr, false, "", false},
      {nullptr, nullptr, "offscreen", true, "", false},
      {nullptr, "wayland-1", "offscreen", true, "wayland", false},
  };
  for (const auto& c : cases) {
    const VideoDrivers drivers(c.x, c.wayland, c.asked);
    const std::string session = std::string("DISPLAY=") + (c.x ? c.x : "(unset)") +
                                " WAYLAND_DISPLAY=" + (c.wayland ? c.wayland : "(unset)") +
                                " SDL_VIDEODRIVER=" + (c.asked ? c.asked : "(unset)");
    EXPECT_EQ(drivers.PlayerChose(), c.playerChose) << session;
    EXPECT_EQ(drivers.Ours(), c.ours) << session;
    EXPECT_EQ(drivers.WaylandFirst(), c.waylandFirst) << session;
  }
}
