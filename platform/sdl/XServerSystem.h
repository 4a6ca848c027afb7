#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "platform/sdl/WindowSystem.h"
#include "platform/x11/XManagerStandIn.h"
#include "platform/x11/XServerPointer.h"
#include "platform/x11/XWindowState.h"

// The game's window on an X server of its own: the server is asked itself
// where SDL's word comes late or not at all (the window's map state, the
// window manager's word on the focus and the minimise, the real size), and
// the pointer is confined to the window by the server wherever it is. On a
// server without a window manager, the game does what one would do with its
// window's fullscreen state (see XManagerStandIn).
class XServerSystem : public WindowSystem {
 public:
  const char* Name() const override { return "x11"; }
  void Attach(SDL_Window* window) override;
  void Place(const WindowRect& rect, int output) override;
  bool KeepsBorder() const override { return true; }
  bool SetBorder(bool bordered) override;
  bool MappedNow() const override;
  bool SeenPutAway() const override { return !MappedNow(); }
  bool FocusWithAnother() const override;
  std::optional<bool> MinimizeOffered() const override;
  std::optional<bool> Framed() const override;
  bool AskFullscreenAgain() override;
  bool LeaveHeldFullscreen() override;
  void DrawableSize(int& width, int& height) const override;
  void Filled(int display) override;
  void FullscreenAsked(bool fullscreen) override;
  void ModeComing(const SDL_DisplayMode& mode) override;
  void InMode(int display) override;
  void Showing() override;
  void PointerGoneToDesktop() override;
  bool PointerReady() override { return true; }
  bool KeepsPointerLeavingFullscreen() const override { return true; }

 protected:
  ::Display* m_display = nullptr;
  ::Window m_xWindow = 0;
  std::optional<XWindowState> m_state;
  std::optional<XServerPointer> m_pointer;
  std::optional<XManagerStandIn> m_standIn;
  // The game has written the window's fullscreen state while it was hidden,
  // and SDL has not read it yet.
  bool m_markedHidden = false;
  // SDL 2's library is sdl2-compat over SDL 3.
  bool m_overSdl3 = false;
};
