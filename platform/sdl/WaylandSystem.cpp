#include "platform/sdl/WaylandSystem.h"

#include <SDL_syswm.h>

#include <cstdio>

#include "platform/process/Diagnostics.h"
#include "platform/wayland/WaylandActivation.h"

void WaylandSystem::Attach(SDL_Window* window) {
  WindowSystem::Attach(window);
  SDL_GetWindowSize(m_window, &m_askedWidth, &m_askedHeight);
}

void WaylandSystem::Place(const WindowRect& rect, int output) {
  // The compositor places its windows itself.
  PlaceOnOutput(output);
  // Nor is a window it has sized itself asked a size: a tiling compositor
  // answers with its tile's size once more. SDL 2 takes every configure's
  // size; SDL 3 takes one only when it differs from the last configure's,
  // so the tile's size did not come back and the window stayed at the size
  // asked in a corner of its tile (sway: 590 x 430 in 1020 x 743).
  if (SizedByCompositor()) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    char line[96];
    std::snprintf(line, sizeof line, "window keeps the compositor's size %dx%d\n", width, height);
    Diagnostics::Trace(line);
    return;
  }
  m_askedWidth = rect.width;
  m_askedHeight = rect.height;
  SDL_SetWindowSize(m_window, rect.width, rect.height);
}

bool WaylandSystem::SizedByCompositor() const {
  // A compositor that leaves the size to its clients (weston, GNOME) sends
  // none, or the size the window had, and SDL keeps the size asked. Right
  // after fullscreen is left, SDL 2 may still report the fullscreen size,
  // which is not the compositor's word on the window in a window.
  if ((SDL_GetWindowFlags(m_window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_FULLSCREEN)) != 0) return false;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(m_window, &width, &height);
  const bool asked = width == m_askedWidth && height == m_askedHeight;
  const bool left = width == m_leftWidth && height == m_leftHeight;
  return !asked && !left;
}

void WaylandSystem::PlaceOnOutput(int output) {
  // SDL makes a window fullscreen on the display its position lies in, and
  // tells the display of a window whose position it sets; a Wayland window
  // has no position of its own. It is given the origin of the output the
  // compositor shows it on, where the player is.
  SDL_Rect bounds{};
  if (output >= 0 && SDL_GetDisplayBounds(output, &bounds) == 0) SDL_SetWindowPosition(m_window, bounds.x, bounds.y);
}

bool WaylandSystem::SeenPutAway() const {
  // A Wayland window has no minimised state to read, and a compositor that
  // hides it stops its frames. Asked to minimise, a window that has lost the
  // keyboard, or whose last picture waited long for the compositor, is
  // taken as put away; one that keeps both, as refused. (GNOME stops the
  // frames as it minimises and takes the keyboard later, and the game's
  // frame waits meanwhile: the wait alone would look like a refusal.)
  return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_INPUT_FOCUS) == 0 || m_swapWentUnshown;
}

void WaylandSystem::Swapped(Uint64 tookMs) {
  // SDL waits for the compositor's word that the last picture was shown;
  // a compositor that no longer shows the window sends none.
  m_swapWentUnshown = tookMs >= kUnshownSwapMs;
}

void WaylandSystem::FullscreenAsked(bool fullscreen) {
  if (!fullscreen) SDL_GetWindowSize(m_window, &m_leftWidth, &m_leftHeight);
}

bool WaylandSystem::ReadyToFill(int swaps, int output) const {
  // A compositor places a window as it is first shown, and gives one that
  // leaves fullscreen back the place it had before: a window shown
  // fullscreen from the start has none, and GNOME put it at the screen's
  // corner, under its top bar, with its title bar hidden. So the window is
  // first shown in a window, placed by the compositor, and made fullscreen
  // once its first picture has been shown: with the second swap, which SDL
  // lets wait until the compositor has shown the first (and, with more than
  // one output, once the output it went to is known). When to go
  // fullscreen is the window model's; this is how it is done on Wayland.
  if (swaps < kSwapsBeforeFill) return false;
  return output >= 0 || SDL_GetNumVideoDisplays() <= 1 || swaps >= kSwapsAwaitingOutput;
}

bool WaylandSystem::ComeForward(const std::string& token) {
  // Without a token SDL raises the window itself. SDL 3 does so with the
  // keyboard's last serial while it believes the window has the keyboard,
  // and a compositor refuses that once the window has lost it (sway, with
  // the player on another workspace: neither the focus nor an urgent mark).
  // A call can come in while SDL waits for a frame the compositor does not
  // show: what the compositor said meanwhile is read first.
  SDL_PumpEvents();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (token.empty() || SDL_GetWindowWMInfo(m_window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) {
    return false;
  }
  return WaylandActivation::Activate(info.info.wl.display, info.info.wl.surface, token);
}

void WaylandSystem::PointerTaken() {
  SDL_Point at{};
  SDL_GetMouseState(&at.x, &at.y);
  m_takenAt = at;
}

int WaylandSystem::PointerLettingGo() {
  // As relative mode ends, SDL puts the pointer where it reckons it is: the
  // motion summed up inside the window, after a sweep to the top left the
  // window's corner. SDL 3 asks the compositor for that place, and a
  // fullscreen window's corner is GNOME's hot corner, where the overview
  // opened at the next motion. The compositor's pointer has stood where the
  // capture began: SDL is told that place first (in relative mode a warp
  // only sets where SDL reckons the pointer is).
  if (m_takenAt) SDL_WarpMouseInWindow(m_window, m_takenAt->x, m_takenAt->y);
  m_takenAt.reset();
  return SDL_QUERY;
}
