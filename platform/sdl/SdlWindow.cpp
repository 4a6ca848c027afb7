#include "platform/sdl/SdlWindow.h"

#include <cstdio>

#include "platform/process/Diagnostics.h"
#include "platform/sdl/WindowIcon.h"
#include "platform/x11/XErrorFilter.h"

namespace {
// What the game asked of the window manager, for the trace: a window that
// does not look right afterwards shows which request went wrong.
void TraceRequest(const char* what, bool shown) {
  char line[96];
  std::snprintf(line, sizeof line, "window %s, %s\n", what, shown ? "shown" : "not shown");
  Diagnostics::Trace(line);
}
}  // namespace

SdlWindow::~SdlWindow() {
  if (m_window != nullptr) SDL_DestroyWindow(m_window);
}

void SdlWindow::Fail() { m_error = SDL_GetError(); }

bool SdlWindow::Open(const char* caption, bool captioned, const WindowRect& rect) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | m_system->OpenFlags();
  if (!captioned && !m_system->KeepsBorder()) flags |= SDL_WINDOW_BORDERLESS;
  // A window that goes fullscreen is opened centred, not at the screen's
  // origin. When it is shown, SDL asks the window manager for the fullscreen
  // state and waits, up to 100 ms, until the window's geometry changes;
  // opened where the fullscreen window will be, nothing would change and
  // every start would wait the whole time.
  const bool goesFullscreen = m_pendingMode || m_pendingFill;
  const int x = goesFullscreen ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : rect.x;
  const int y = goesFullscreen ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : rect.y;
  {
    // SDL tries out GLX as it opens the window; what the server refused
    // there is asked for before the window counts as open.
    const XErrorFilter::GlSetup glSetup;
    m_window = SDL_CreateWindow(caption, x, y, rect.width, rect.height, flags);
    if (m_window != nullptr) m_system->Attach(m_window);
    if (!glSetup.Refusal().empty()) {
      if (m_window != nullptr) SDL_DestroyWindow(m_window);
      m_window = nullptr;
      m_error = "the X server refused the GL driver (" + glSetup.Refusal() + "): is it installed and whole?";
      return false;
    }
  }
  if (m_window == nullptr) {
    Fail();
    return false;
  }
  Diagnostics::Trace(std::string("window system ") + m_system->Name() + "\n");
  m_open = true;
  m_captioned = captioned;
  m_pointer.Attach(m_window, *m_system);
  if (m_pendingMode) {
    const SDL_DisplayMode mode = *m_pendingMode;
    m_pendingMode.reset();
    ApplyFullscreen(mode);
  } else {
    FillIfReady();
  }
  return true;
}

void SdlWindow::Destroy() {
  // The SDL window itself lives until this object goes, after the GL
  // context: the scene's GL objects are deleted with the context current.
  if (!m_open) return;
  LeaveFullscreen();
  SDL_HideWindow(m_window);
  m_open = false;
}

void SdlWindow::SetIcon(const char* path) {
  WindowIcon icon;
  if (m_open && icon.Load(path)) SDL_SetWindowIcon(m_window, icon.Surface());
}

void SdlWindow::Show() {
  if (!m_open) return;
  m_system->Showing();
  SDL_ShowWindow(m_window);
  // A window made fullscreen while hidden takes its mode as it is shown.
  if ((SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN) {
    m_system->InMode(SDL_GetWindowDisplayIndex(m_window));
  }
}

void SdlWindow::Raise() {
  if (!m_open) return;
  TraceRequest("raise", m_system->MappedNow());
  SDL_RaiseWindow(m_window);
}

void SdlWindow::ComeForward(const std::string& token) {
  if (!m_open) return;
  if (m_system->ComeForward(token)) {
    Diagnostics::Trace("window come forward, with a token\n");
    return;
  }
  Diagnostics::Trace("window come forward\n");
  SDL_RaiseWindow(m_window);
}

void SdlWindow::TakeFocus() {
  if (m_open) SDL_SetWindowInputFocus(m_window);
}

void SdlWindow::Place(const WindowRect& rect) {
  if (!m_open) return;
  // A fullscreen window's place and size are the fullscreen mode's. Sizing
  // it would make SDL apply the whole mode once more (and wait up to 100 ms
  // for a window manager to confirm it); a compositor that only emulates the
  // mode change then keeps the window at the screen's size while SDL reports
  // the mode's.
  if ((SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0) return;
  m_system->Place(rect, m_shownOn);
}

void SdlWindow::SetCaptioned(bool captioned) {
  if (!m_open) return;
  m_captioned = captioned;
  m_pendingCaptioned = captioned;
  ApplyBorder();
}

void SdlWindow::ApplyBorder() {
  if (m_pendingCaptioned && m_system->SetBorder(*m_pendingCaptioned)) m_pendingCaptioned.reset();
}

bool SdlWindow::Captioned() const { return m_open && m_captioned; }

void SdlWindow::Activated() {
  m_pointer.Activated();
  m_minimizedOnFocusLoss = false;
  if (m_open) ApplyBorder();
}

void SdlWindow::FocusLost() {
  // As SDL decides whether to minimise on a focus loss: a fullscreen window,
  // and the hint on.
  m_minimizedOnFocusLoss =
      m_open && !m_keptThroughFocusLoss && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::Minimize() {
  if (!m_open) return;
  m_pointer.HoldUntilActivated();
  TraceRequest("minimise", m_system->MappedNow());
  SDL_MinimizeWindow(m_window);
}

void SdlWindow::TakeAsMinimized() {
  if (!m_open) return;
  m_pointer.HoldUntilActivated();
  TraceRequest("minimise, asked already", m_system->MappedNow());
}

bool SdlWindow::Minimized() const {
  if (!m_open) return false;
  // SDL flags a minimise once it has read the window manager's events; a
  // window asked to minimise may be seen put away before (SDL would wait for
  // such a window to be shown again before changing its border). The window
  // system is asked only then, not in every frame.
  const Uint32 flags = SDL_GetWindowFlags(m_window);
  if ((flags & SDL_WINDOW_MINIMIZED) != 0) return true;
  // The pointer is held from a minimise asked until the window is activated
  // again or the minimise withdrawn: so a minimise is still in question.
  if (!m_pointer.HeldUntilActivated() || (flags & SDL_WINDOW_HIDDEN) != 0) return false;
  return m_system->SeenPutAway();
}

bool SdlWindow::FocusWithAnother() const { return !m_open || m_system->FocusWithAnother(); }

std::optional<bool> SdlWindow::Framed() const {
  if (!m_open) return std::nullopt;
  return m_system->Framed();
}

bool SdlWindow::AskFullscreenAgain() {
  if (!m_open || (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) == 0) return false;
  if (!m_system->AskFullscreenAgain()) return false;
  TraceRequest("fullscreen asked again", m_system->MappedNow());
  return true;
}

std::optional<bool> SdlWindow::MinimizeOffered() const {
  if (!m_open) return std::nullopt;
  return m_system->MinimizeOffered();
}

bool SdlWindow::IsShown() const {
  return m_open && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_HIDDEN) == 0 && !Minimized();
}

void SdlWindow::ClientSize(int& width, int& height) const {
  width = 0;
  height = 0;
  if (m_window != nullptr) SDL_GetWindowSize(m_window, &width, &height);
}

void SdlWindow::DrawableSize(int& width, int& height) const {
  width = 0;
  height = 0;
  if (m_window != nullptr) m_system->DrawableSize(width, height);
}

void SdlWindow::ScreenSize(int& width, int& height) const {
  width = 0;
  height = 0;
  // A compositor that decides the window's size counts the screen in its
  // own units, not the drawable's pixels; it is not asked.
  SDL_Rect bounds{};
  if (m_window == nullptr || m_system->DesktopDecidesSize() ||
      SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(m_window), &bounds) != 0) {
    return;
  }
  width = bounds.w;
  height = bounds.h;
}

bool SdlWindow::SetPixelFormat(const PixelFormat& format) {
  // The visual SDL picks when it opens the window already has a double
  // buffer and a 16-bit depth buffer (its defaults); these settings make the
  // context ask for the same.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, format.doubleBuffer ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.stencilBits);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  return m_window != nullptr;
}

GlContextHandle SdlWindow::CreateGlContext() {
  if (m_window == nullptr) return nullptr;
  SDL_GLContext context = SDL_GL_CreateContext(m_window);
  if (context == nullptr) {
    Fail();
    return nullptr;
  }
  // Present in step with the display where it can: adaptive sync first.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  return context;
}

bool SdlWindow::MakeCurrent(GlContextHandle context) {
  if (SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(context)) != 0) {
    Fail();
    return false;
  }
  return true;
}

void SdlWindow::DeleteGlContext(GlContextHandle context) {
  if (context != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

void SdlWindow::SwapBuffers() {
  if (m_window == nullptr) return;
  const Uint64 before = SDL_GetTicks64();
  SDL_GL_SwapWindow(m_window);
  m_system->Swapped(SDL_GetTicks64() - before);
  ++m_swaps;
  FillIfReady();
  // Where the swap interval has no effect, the wait for the display's
  // refresh is added here.
  m_pacer.AfterSwap(RefreshRate());
}

int SdlWindow::RefreshRate() const {
  const int display = SDL_GetWindowDisplayIndex(m_window);
  SDL_DisplayMode mode{};
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

bool SdlWindow::EnterFullscreen(const SDL_DisplayMode& mode) {
  if (m_window == nullptr) {
    m_pendingFill = false;
    m_pendingMode = mode;
    return true;
  }
  return ApplyFullscreen(mode);
}

bool SdlWindow::ApplyFullscreen(const SDL_DisplayMode& mode) {
  // Entering it again would make SDL apply the mode anew (see Place).
  SDL_DisplayMode current{};
  const Uint32 flags = SDL_GetWindowFlags(m_window);
  const bool inMode = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN &&
                      SDL_GetWindowDisplayMode(m_window, &current) == 0 && current.w == mode.w && current.h == mode.h &&
                      current.format == mode.format;
  if (inMode) return true;
  m_pointer.Release();
  TraceRequest("fullscreen", m_system->MappedNow());
  if (SDL_SetWindowDisplayMode(m_window, &mode) != 0) {
    Fail();
    return false;
  }
  if ((SDL_GetWindowFlags(m_window) & SDL_WINDOW_HIDDEN) == 0) m_system->ModeComing(mode);
  m_system->FullscreenAsked(true);
  if (SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN) != 0) {
    Fail();
    return false;
  }
  // A hidden window takes the mode as it is shown (see Show).
  if ((SDL_GetWindowFlags(m_window) & SDL_WINDOW_HIDDEN) == 0) m_system->InMode(SDL_GetWindowDisplayIndex(m_window));
  return true;
}

void SdlWindow::ShownOn(int display) {
  char line[64];
  std::snprintf(line, sizeof line, "window on display %d\n", display);
  Diagnostics::Trace(line);
  m_shownOn = display;
  FillIfReady();
}

void SdlWindow::FillIfReady() {
  if (!m_open || !m_pendingFill || !ReadyToFill()) return;
  m_pendingFill = false;
  ApplyFillScreen();
}

bool SdlWindow::ReadyToFill() const { return m_system->ReadyToFill(m_swaps, m_shownOn); }

void SdlWindow::FillScreen() {
  if (m_window == nullptr || !ReadyToFill()) {
    m_pendingMode.reset();
    m_pendingFill = true;
    return;
  }
  ApplyFillScreen();
}

void SdlWindow::ApplyFillScreen() {
  if ((SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) {
    // Filling already, and asked again: the window manager left the window
    // smaller than the screen. Its size is asked for once more, without
    // leaving fullscreen, which a tiling window manager would answer with
    // a tile.
    m_system->Filled(SDL_GetWindowDisplayIndex(m_window));
    return;
  }
  m_pointer.Release();
  TraceRequest("fullscreen at the screen's mode", m_system->MappedNow());
  m_system->PlaceOnOutput(m_shownOn);
  m_system->FullscreenAsked(true);
  if (SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    Fail();
    return;
  }
  m_system->Filled(SDL_GetWindowDisplayIndex(m_window));
}

void SdlWindow::KeepThroughFocusLoss(bool keep) {
  if (keep == m_keptThroughFocusLoss) return;
  m_keptThroughFocusLoss = keep;
  // SDL reads it when it delivers a focus loss.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, keep ? "0" : "1");
}

void SdlWindow::LeaveFullscreen() {
  m_pendingMode.reset();
  m_pendingFill = false;
  if (m_window == nullptr) return;
  if ((SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) == 0) {
    // Out of fullscreen for SDL, the window may still be fullscreen for the
    // desktop.
    if (m_system->LeaveHeldFullscreen()) TraceRequest("fullscreen off asked again", m_system->MappedNow());
    return;
  }
  // On an X server of its own, a window in use keeps the pointer it holds
  // through the change: the server keeps a pointer confined to the window
  // inside it as the window shrinks and moves. Let go, the pointer could be
  // left beside the smaller window, over another one, and a window manager
  // whose focus follows the mouse (i3) handed that one the focus.
  if (!(Active() && m_system->KeepsPointerLeavingFullscreen())) m_pointer.Release();
  TraceRequest("fullscreen off", m_system->MappedNow());
  if (!Active()) m_system->PointerGoneToDesktop();
  // SDL warps the pointer back into the window as it leaves fullscreen:
  // on Xwayland with a cursor shown, that stays with the X server (see
  // XwaylandSystem::PointerLettingGo).
  int cursor = SDL_QUERY;
  if (m_system->CursorShownLeavingFullscreen()) {
    cursor = SDL_ShowCursor(SDL_QUERY);
    SDL_ShowCursor(SDL_ENABLE);
  }
  m_system->FullscreenAsked(false);
  SDL_SetWindowFullscreen(m_window, 0);
  SDL_ShowCursor(cursor);
  // SDL gives the window back the position it had before, on Wayland
  // none it was ever shown at.
  m_system->PlaceOnOutput(m_shownOn);
}
