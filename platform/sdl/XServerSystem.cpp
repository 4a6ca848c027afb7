#include "platform/sdl/XServerSystem.h"

#include <SDL_syswm.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/process/Diagnostics.h"
#include "platform/x11/XScreenMode.h"

void XServerSystem::Attach(SDL_Window* window) {
  WindowSystem::Attach(window);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  m_display = info.info.x11.display;
  m_xWindow = info.info.x11.window;
  m_state.emplace(m_display, m_xWindow);
  m_pointer.emplace(m_display, m_xWindow);
  m_standIn.emplace(m_display, m_xWindow);
  // sdl2-compat counts its versions on from 2.x.50, past every SDL 2.
  SDL_version linked{};
  SDL_GetVersion(&linked);
  m_overSdl3 = linked.patch >= 50;
  // What the server had to say about the window's making (its GL visual
  // among it) comes in before the window counts as open.
  XSync(m_display, False);
}

void XServerSystem::Place(const WindowRect& rect, int output) {
  WindowSystem::Place(rect, output);
  // SDL sizes a window that is not resizable only through its size hints,
  // which most window managers follow; sway's Xwayland leaves the window at
  // the size it had fullscreen and shows a tile's worth of it. The size is
  // asked for itself too (a window manager may still choose another).
  if (m_display == nullptr) return;
  XResizeWindow(m_display, m_xWindow, static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height));
  XFlush(m_display);
}

bool XServerSystem::SetBorder(bool bordered) {
  // The window asks for its decorations all along (KeepsBorder): a window
  // manager takes them from a fullscreen window itself, as the fullscreen
  // state says it should, and a server without one draws none. Asked to
  // change them, a window manager frames the window anew: mutter from 44
  // on hides the window meanwhile and gives its focus to another, so that
  // F9 would send the game away. (When the border is asked for is the
  // window model's; this is only how it is given on an X server.)
  Diagnostics::Trace(std::string("window ") + (bordered ? "border on" : "border off") + ", the window manager's\n");
  return true;
}

bool XServerSystem::MappedNow() const {
  // SDL learns of a minimise only from the events it has read; the X server
  // knows now.
  return m_state ? m_state->Mapped() : true;
}

bool XServerSystem::FocusWithAnother() const {
  // A window manager that keeps no word on the active window leaves it
  // unknown.
  if (!m_state) return true;
  return m_state->FocusWithAnother().value_or(true);
}

std::optional<bool> XServerSystem::MinimizeOffered() const {
  if (!m_state) return std::nullopt;
  return m_state->MinimizeOffered();
}

std::optional<bool> XServerSystem::Framed() const {
  if (!m_state) return std::nullopt;
  return m_state->Framed();
}

bool XServerSystem::AskFullscreenAgain() {
  // SDL asks for the state only as it changes the window's fullscreen, and
  // with it the screen's mode; KWin 6 on a busy machine dropped the state
  // it had just granted a few milliseconds after such a change, and again
  // after each one that followed. The state alone, asked in the mode as it
  // stands, holds.
  return m_state && m_state->AskFullscreen(true);
}

bool XServerSystem::LeaveHeldFullscreen() {
  // KWin 6 keeps each window's fullscreen state per screen configuration and
  // gives it back as the configuration returns. Leaving fullscreen gives the
  // desktop's mode back: a busy KWin that took the window's own request
  // before the new mode made the window fullscreen again, as it had been in
  // that mode, and SDL never hears of a state it did not ask for. Asked once
  // more, the window manager takes the state away.
  return m_state && m_state->MarkedFullscreen() && m_state->AskFullscreen(false);
}

void XServerSystem::DrawableSize(int& width, int& height) const {
  // SDL keeps a fullscreen window at its mode's size, whatever size the
  // window manager gave it; the X server knows the real one.
  if (m_state && m_state->Size(width, height)) return;
  WindowSystem::DrawableSize(width, height);
}

void XServerSystem::Filled(int display) {
  // SDL leaves the size of a fullscreen X window to the window manager;
  // without one the window would keep its own size. It is given the whole
  // screen itself (a window manager sizes it so anyway).
  SDL_Rect bounds{};
  if (m_display == nullptr || display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return;
  XMoveResizeWindow(m_display, m_xWindow, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                    static_cast<unsigned>(bounds.h));
  XFlush(m_display);
}

void XServerSystem::FullscreenAsked(bool fullscreen) {
  // SDL 3 asks the window manager for the state and waits for the window's
  // own word on it; SDL 2 takes it as given. Written before SDL asks, the
  // word is there when SDL next reads the server's events.
  if (m_standIn && m_standIn->MarkFullscreen(fullscreen) && !MappedNow()) m_markedHidden = true;
}

void XServerSystem::Showing() {
  // SDL 3 carries out a fullscreen asked for a hidden window as it shows
  // it, and there reads the window's state before its own request is out:
  // it then waited five seconds for a word it had already read, and
  // reverted the display mode meanwhile. Read while the window is hidden,
  // the state is SDL's before it shows the window (SDL 2 had taken it as
  // given already).
  if (!m_markedHidden) return;
  m_markedHidden = false;
  SDL_PumpEvents();
}

void XServerSystem::ModeComing(const SDL_DisplayMode& mode) {
  // SDL 3 changes the mode and at once asks the window manager for the
  // fullscreen state. KWin on X, busy, took the request before the new
  // screen size, granted the state at the old one and dropped it a few
  // milliseconds later as it took the new size; SDL 3 then waited inside
  // the game's window calls for the five seconds it gives a mode change,
  // and put the desktop's mode back. Set here first, and taken by the
  // window manager, the mode is the one SDL finds in force and leaves as
  // it is, and the state is asked for a screen of its size. (SDL 2 waits
  // for nothing: there the state dropped is simply asked for again.)
  if (!m_overSdl3 || m_display == nullptr || !m_standIn || !m_standIn->ManagerRuns()) return;
  if (!SetXScreenMode(m_display, mode.w, mode.h, mode.refresh_rate)) return;
  static constexpr int kManagerWaitMs = 1000;
  const auto from = std::chrono::steady_clock::now();
  const bool taken = AwaitXDesktopSize(m_display, mode.w, mode.h, kManagerWaitMs);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - from);
  char line[96];
  std::snprintf(line, sizeof line, "window mode %dx%d set ahead of SDL, %s %lld ms\n", mode.w, mode.h,
                taken ? "taken in" : "not seen taken in", static_cast<long long>(took.count()));
  Diagnostics::Trace(line);
}

void XServerSystem::InMode(int display) {
  // Without a window manager the window would keep the place it had on the
  // desktop's larger screen, partly off the mode's.
  SDL_Rect bounds{};
  if (!m_standIn || display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return;
  m_standIn->Cover(bounds.x, bounds.y, bounds.w, bounds.h);
}

void XServerSystem::PointerGoneToDesktop() {
  // Leaving fullscreen, SDL puts the pointer back where it last saw it in
  // the window unless it has seen the pointer leave. After a focus loss on a
  // busy machine, the desktop shows its mode again before SDL gets there,
  // and the pointer the player has meanwhile taken elsewhere jumped back
  // into the game's window. Without the focus the pointer is the desktop's:
  // SDL is told that it has left the window, where it is now (it follows
  // the pointer again with the next motion over the window).
  if (!m_pointer) return;
  m_pointer->TellLeft();
  SDL_PumpEvents();
}
