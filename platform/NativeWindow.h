#pragma once

#include <optional>

// The one top-level window on the desktop, with the GL binding of its
// drawable. Created hidden; all geometry in screen pixels.
struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// What the GL drawable must offer.
struct PixelFormat {
  bool doubleBuffer = true;
  int depthBits = 16;
  int stencilBits = 0;
};

using GlContextHandle = void*;

class NativeWindow {
 public:
  virtual ~NativeWindow() = default;
  virtual bool Open(const char* caption, bool captioned, const WindowRect& rect) = 0;
  virtual bool IsOpen() const = 0;
  virtual void Destroy() = 0;
  // Takes the window's icon from a BMP asset; keeps the old one when the
  // file is missing or no picture.
  virtual void SetIcon(const char* path) = 0;
  virtual void Show() = 0;
  virtual void Raise() = 0;
  virtual void TakeFocus() = 0;
  virtual void Place(const WindowRect& rect) = 0;
  // A window that is not shown (minimised, perhaps only just) keeps the
  // wanted border until it is shown again.
  virtual void SetCaptioned(bool captioned) = 0;
  virtual bool Captioned() const = 0;
  // Asks the window manager to minimise the window. Until it is shown again
  // (or the minimise is withdrawn) the window is taken as possibly unmapped:
  // nothing that waits for a mapped window is done to it.
  virtual void Minimize() = 0;
  virtual bool Minimized() const = 0;
  // Whether the window layer minimised the window itself as it told of the
  // last focus loss (SDL does so to a fullscreen window, unless kept through
  // the loss), and the window has not been activated since.
  virtual bool MinimizedOnFocusLoss() const { return false; }
  // Takes a window the window layer minimised itself as minimised by
  // Minimize, without asking the desktop again.
  virtual void TakeAsMinimized() = 0;
  // The minimise asked for did not come: the window is in use again, and
  // its pointer may be taken at once.
  virtual void WithdrawMinimize() = 0;
  // Fullscreen at the screen's mode as it stands, filling the screen (or
  // the output); for a window fullscreen in a mode of the game's already,
  // nothing. Before the window opens it is taken as the window opens.
  virtual void FillScreen() = 0;
  // Leaves fullscreen, whether it came with a mode change or filled the
  // screen as it is; nothing for a window that is not fullscreen.
  virtual void LeaveFullscreen() = 0;
  // Asks the desktop once more for the fullscreen state of a window that is
  // fullscreen in the game's eyes, the screen's mode left as it is; false
  // where the window system has no such request, or the window is not
  // fullscreen.
  virtual bool AskFullscreenAgain() { return false; }
  // Whether the desktop shows the window in a frame of its own (an X window
  // manager's frame extents); none where it does not say.
  virtual std::optional<bool> Framed() const { return std::nullopt; }
  // While kept, a fullscreen window that loses the focus is not put away by
  // the window layer itself (which would give the desktop's mode back and
  // minimise it): the game is changing its window, and a window manager
  // that reframes a window takes its focus for a moment; or the desktop
  // says it cannot minimise the window.
  virtual void KeepThroughFocusLoss(bool /*keep*/) {}
  // Whether the desktop decides the window's size itself, as a Wayland
  // compositor's configure does: asking for another only fights it.
  virtual bool DesktopDecidesSize() const { return false; }
  // Whether fullscreen fills the output as it is rather than changing the
  // screen's mode (where the window system only emulates a mode change).
  virtual bool FillsOutput() const { return false; }
  // Whether another window has the desktop's focus; true also where the
  // desktop does not say (a Wayland compositor), false where it names no
  // active window or this one.
  virtual bool FocusWithAnother() const { return true; }
  // Whether the desktop says it can minimise the window: true or false where
  // it names what the window allows (an X window manager's allowed actions,
  // whose absence says no), none where it has no way to say (a Wayland
  // compositor).
  virtual std::optional<bool> MinimizeOffered() const { return std::nullopt; }
  // Whether the desktop shows the window: false while it is minimised or
  // hidden, when nothing drawn would be seen. The game's one meaning of
  // "shown": the window model is told it, and the game draws or rests by it.
  virtual bool IsShown() const = 0;
  // The same, as the window system tells now rather than as last read from
  // its events (which can lag behind a window the desktop has just hidden).
  virtual bool IsShownNow() const { return IsShown(); }
  virtual void ClientSize(int& width, int& height) const = 0;
  // The size in pixels of the drawable GL draws into. A compositor that
  // scales the window or refuses a mode change can keep it at another size
  // than the client area the window reports.
  virtual void DrawableSize(int& width, int& height) const = 0;
  // The size of the screen the window is on now, in the drawable's pixels;
  // 0 where not known.
  virtual void ScreenSize(int& width, int& height) const {
    width = 0;
    height = 0;
  }
  // The refresh rate in Hz of the display the window is on; 0 when not known.
  virtual int RefreshRate() const { return 0; }

  virtual bool SetPixelFormat(const PixelFormat& format) = 0;
  virtual GlContextHandle CreateGlContext() = 0;
  virtual bool MakeCurrent(GlContextHandle context) = 0;
  virtual void DeleteGlContext(GlContextHandle context) = 0;
  virtual void SwapBuffers() = 0;
  // What went wrong with the last failed operation, for the one-line message.
  virtual const char* LastError() const = 0;
};
