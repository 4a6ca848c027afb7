#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/NativeWindow.h"

// What differs between the window systems SDL shows the game on: an X
// server of its own, Xwayland (X11 inside a Wayland session) and a Wayland
// compositor. SdlWindow does what SDL does the same everywhere and asks the
// one system chosen at start for the rest. This base is SDL alone, for the
// drivers that show nothing (offscreen, in tests); each system's file says
// why it differs.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // The system of the video driver SDL runs on; chosen once, after SDL's
  // video has started.
  static std::unique_ptr<WindowSystem> ForVideoDriver();
  // Its name in the trace, which the end-to-end tests check.
  virtual const char* Name() const { return "sdl"; }

  // Flags the window is opened with beside SDL's usual ones.
  virtual Uint32 OpenFlags() const { return 0; }
  // SDL has made the window: the system reads its own handles to it, and
  // anything the server has to say about the making comes in now.
  virtual void Attach(SDL_Window* window) { m_window = window; }

  // Whether the desktop decides the window's size itself (asking for
  // another only fights it).
  virtual bool DesktopDecidesSize() const { return false; }
  // Whether fullscreen fills the output as it is rather than changing the
  // screen's mode.
  virtual bool FillsOutput() const { return false; }
  // Places a window that is not fullscreen; `output` is the display SDL last
  // said the window is shown on (-1 before it says).
  virtual void Place(const WindowRect& rect, int output);
  // Gives a window that is not fullscreen the origin of the output it is
  // shown on, where a system that places windows itself shows it.
  virtual void PlaceOnOutput(int /*output*/) {}
  // Whether the window asks for its border in fullscreen too, the desktop
  // taking it from a fullscreen window itself.
  virtual bool KeepsBorder() const { return false; }
  // Gives the window its border; false where the window is not shown and
  // the border waits until it is.
  virtual bool SetBorder(bool bordered);
  // Whether the window system shows the window now, beyond SDL's last word.
  virtual bool MappedNow() const { return true; }
  // After a minimise was asked and before SDL says it happened: whether
  // the window is seen put away already.
  virtual bool SeenPutAway() const { return false; }
  // Whether another window has the desktop's focus; true also where the
  // system does not say.
  virtual bool FocusWithAnother() const { return true; }
  // Whether the desktop says it can minimise the window (see
  // NativeWindow::MinimizeOffered).
  virtual std::optional<bool> MinimizeOffered() const { return std::nullopt; }
  // Whether the desktop shows the window in a frame (see NativeWindow::Framed).
  virtual std::optional<bool> Framed() const { return std::nullopt; }
  // Asks the desktop for a fullscreen window's state once more (see
  // NativeWindow::AskFullscreenAgain); false where the system cannot.
  virtual bool AskFullscreenAgain() { return false; }
  // Asks the desktop to take a window out of the fullscreen state it still
  // holds the window in, SDL having left fullscreen; false where it holds
  // none, or the system cannot tell.
  virtual bool LeaveHeldFullscreen() { return false; }
  virtual void DrawableSize(int& width, int& height) const;
  // A swap of `tookMs` milliseconds has just been made.
  virtual void Swapped(Uint64 /*tookMs*/) {}
  // Whether a fill asked for may be carried out now, after `swaps` pictures
  // and with the output known or not.
  virtual bool ReadyToFill(int /*swaps*/, int /*output*/) const { return true; }
  // SDL has made the window fill the screen of `display`.
  virtual void Filled(int /*display*/) {}
  // SDL is about to be asked to make the window fullscreen (in a mode of its
  // own or filling the screen), or to leave fullscreen.
  virtual void FullscreenAsked(bool /*fullscreen*/) {}
  // SDL is about to be asked to show the window fullscreen in `mode`.
  virtual void ModeComing(const SDL_DisplayMode& /*mode*/) {}
  // The window is shown fullscreen in a display mode of `display`'s.
  virtual void InMode(int /*display*/) {}
  // The hidden window is about to be shown.
  virtual void Showing() {}
  // The window lost the focus before it leaves fullscreen: the pointer is
  // the desktop's.
  virtual void PointerGoneToDesktop() {}
  // A second start called the game forward with its launcher's token;
  // false where the system has no use for the token.
  virtual bool ComeForward(const std::string& /*token*/) { return false; }

  // The pointer, see PointerCapture.
  // Whether it may be taken now.
  virtual bool PointerReady() { return SDL_GetMouseFocus() == m_window; }
  // It is taken; or the game stopped waiting to take it.
  virtual void PointerTaken() {}
  virtual void PointerWaitOver() {}
  // It is about to be let go: what the system does first. Gives back the
  // cursor state to restore after SDL has let go (SDL_QUERY: nothing).
  virtual int PointerLettingGo() { return SDL_QUERY; }
  // Whether a window in use keeps the pointer it holds as it leaves
  // fullscreen.
  virtual bool KeepsPointerLeavingFullscreen() const { return false; }
  // Whether the cursor is shown while the window leaves fullscreen.
  virtual bool CursorShownLeavingFullscreen() const { return false; }

 protected:
  SDL_Window* m_window = nullptr;
};
