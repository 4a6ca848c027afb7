#pragma once

#include <optional>

#include "platform/sdl/XServerSystem.h"

// The game's window on Xwayland, an X server inside a Wayland session. It is
// an X server in all but the screen and the pointer. The compositor owns
// the outputs: Xwayland only emulates a mode change, for the window alone,
// scaled up blurred, and on GNOME a window leaving such a mode showed a
// garbled, scaled corner of the old picture for a second or two. So
// fullscreen fills the output in its own pixels, as a Wayland client's
// does. The compositor owns the real pointer too, and Xwayland's own only
// follows it while it is over one of its windows: taking and giving back
// the pointer is done with the compositor in mind, so that its pointer is
// neither left in a hot corner nor taken before the compositor has given
// it to the window.
class XwaylandSystem final : public XServerSystem {
 public:
  const char* Name() const override { return "xwayland"; }
  bool FillsOutput() const override { return true; }
  bool PointerReady() override;
  void PointerTaken() override;
  void PointerWaitOver() override { m_awaitedFrom.reset(); }
  int PointerLettingGo() override;
  bool KeepsPointerLeavingFullscreen() const override { return false; }
  bool CursorShownLeavingFullscreen() const override { return true; }

 private:
  // Where in the window the X server's pointer was as the capture began,
  // and where on the screen it was as the game began to wait for it to move.
  std::optional<XServerPointer::Point> m_takenAt;
  std::optional<XServerPointer::Point> m_awaitedFrom;
};
