#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/NativeWindow.h"
#include "platform/PresentPacer.h"
#include "platform/sdl/PointerCapture.h"
#include "platform/sdl/WindowSystem.h"

// The game window on SDL, with its GL context binding and its fullscreen
// display mode. What SDL does the same on every window system is done
// here; the rest is asked of the window system chosen at start.
class SdlWindow final : public NativeWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // The window system SDL's video driver shows the window on; before the
  // window opens. Without one, SDL alone.
  void UseSystem(std::unique_ptr<WindowSystem> system) { m_system = std::move(system); }

  bool Open(const char* caption, bool captioned, const WindowRect& rect) override;
  bool IsOpen() const override { return m_open; }
  void Destroy() override;
  void SetIcon(const char* path) override;
  void Show() override;
  void Raise() override;
  // A second start called the game forward (see SingleInstance): on Wayland
  // with its launcher's activation token, which the compositor honours;
  // without one as SDL raises a window, which compositors may take as a
  // wish for attention only.
  void ComeForward(const std::string& token);
  void TakeFocus() override;
  void Place(const WindowRect& rect) override;
  void SetCaptioned(bool captioned) override;
  bool Captioned() const override;
  void Minimize() override;
  bool Minimized() const override;
  bool MinimizedOnFocusLoss() const override { return m_minimizedOnFocusLoss; }
  void TakeAsMinimized() override;
  void WithdrawMinimize() override {
    m_pointer.Activated();
    m_minimizedOnFocusLoss = false;
  }
  void LeaveFullscreen() override;
  bool AskFullscreenAgain() override;
  std::optional<bool> Framed() const override;
  // SDL says the window is now shown on this display (on Wayland, the output
  // the compositor put it on): fullscreen goes there.
  void ShownOn(int display);
  void KeepThroughFocusLoss(bool keep) override;
  bool DesktopDecidesSize() const override { return m_system->DesktopDecidesSize(); }
  bool FillsOutput() const override { return m_system->FillsOutput(); }
  bool FocusWithAnother() const override;
  std::optional<bool> MinimizeOffered() const override;
  bool IsShown() const override;
  bool IsShownNow() const override { return IsShown() && m_system->MappedNow(); }
  void ClientSize(int& width, int& height) const override;
  void DrawableSize(int& width, int& height) const override;
  void ScreenSize(int& width, int& height) const override;
  int RefreshRate() const override;
  bool SetPixelFormat(const PixelFormat& format) override;
  GlContextHandle CreateGlContext() override;
  bool MakeCurrent(GlContextHandle context) override;
  void DeleteGlContext(GlContextHandle context) override;
  void SwapBuffers() override;
  const char* LastError() const override { return m_error.c_str(); }

  // Fullscreen in `mode`; before the window is open the mode is kept and
  // taken when it opens. A window already fullscreen in that mode is left
  // alone. False when SDL refuses.
  bool EnterFullscreen(const SDL_DisplayMode& mode);
  // A fill waits until the window system may carry it out (see
  // WindowSystem::ReadyToFill); a window filling already is asked its size
  // again.
  void FillScreen() override;
  SDL_Window* Handle() const { return m_window; }

  // The pointer, captured only while the window is active (see
  // PointerCapture).
  PointerCapture& Pointer() { return m_pointer; }
  // The window has gained focus or been restored: the pointer may be taken,
  // and a border wanted while it was not shown is given now.
  void Activated();
  // SDL has told of a focus loss. Unless the window is kept through it, SDL
  // has minimised a fullscreen window itself as it told.
  void FocusLost();
  // Input focus, shown and not minimised, as SDL last saw it.
  bool Active() const { return m_pointer.WindowActive(); }

 private:
  bool ApplyFullscreen(const SDL_DisplayMode& mode);
  void ApplyFillScreen();
  // Whether a fill asked for may be carried out now (see SwapBuffers).
  bool ReadyToFill() const;
  // Carries out a fill asked for earlier, once it may be.
  void FillIfReady();
  // Gives the wanted border if the window is shown (see SetCaptioned).
  void ApplyBorder();
  void Fail();

  SDL_Window* m_window = nullptr;
  bool m_open = false;
  std::unique_ptr<WindowSystem> m_system = std::make_unique<WindowSystem>();
  PointerCapture m_pointer;
  bool m_keptThroughFocusLoss = false;
  // SDL minimised the window as it lost the focus, and it has not been
  // activated since.
  bool m_minimizedOnFocusLoss = false;
  std::optional<SDL_DisplayMode> m_pendingMode;
  bool m_pendingFill = false;
  // Pictures swapped so far, up to the one that carries out a fill asked
  // for earlier (see WindowSystem::ReadyToFill).
  int m_swaps = 0;
  // The display SDL last said the window is shown on; -1 before it says.
  int m_shownOn = -1;
  // The border last asked for, and whether it waits until the window is
  // shown.
  bool m_captioned = false;
  std::optional<bool> m_pendingCaptioned;
  PresentPacer m_pacer{SystemClock::Instance()};
  std::string m_error;
};
