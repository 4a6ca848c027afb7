#include "platform/x11/XManagerStandIn.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

#include "platform/process/Diagnostics.h"

namespace {
// The single window named in `property` of `window`; None when there is none.
::Window NamedWindow(::Display* display, ::Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  ::Window named = None;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success &&
      type == XA_WINDOW && format == 32 && count == 1) {
    named = static_cast<::Window>(*reinterpret_cast<const unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  return named;
}

// The atoms of the window's _NET_WM_STATE now.
std::vector<Atom> StateAtoms(::Display* display, ::Window window, Atom state) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<Atom> atoms;
  if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) ==
          Success &&
      type == XA_ATOM && format == 32) {
    // Xlib hands 32-bit items over as longs.
    const auto* first = reinterpret_cast<const unsigned long*>(data);
    atoms.assign(first, first + count);
  }
  if (data != nullptr) XFree(data);
  return atoms;
}
}  // namespace

bool XManagerStandIn::ManagerRuns() const {
  const Atom check = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
  const ::Window named = NamedWindow(m_display, DefaultRootWindow(m_display), check);
  // A check window left behind by a window manager that has gone no longer
  // exists, or no longer names itself.
  return named != None && NamedWindow(m_display, named, check) == named;
}

bool XManagerStandIn::MarkFullscreen(bool fullscreen) {
  if (ManagerRuns()) return false;
  const Atom state = XInternAtom(m_display, "_NET_WM_STATE", False);
  const Atom full = XInternAtom(m_display, "_NET_WM_STATE_FULLSCREEN", False);
  std::vector<Atom> atoms = StateAtoms(m_display, m_window, state);
  const bool marked = std::find(atoms.begin(), atoms.end(), full) != atoms.end();
  if (marked == fullscreen) return false;
  if (fullscreen) {
    atoms.push_back(full);
  } else {
    atoms.erase(std::remove(atoms.begin(), atoms.end(), full), atoms.end());
  }
  if (atoms.empty()) {
    XDeleteProperty(m_display, m_window, state);
  } else {
    XChangeProperty(m_display, m_window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
  }
  XSync(m_display, False);
  Diagnostics::Trace(fullscreen ? "window marked fullscreen, no window manager\n"
                                : "window marked not fullscreen, no window manager\n");
  return true;
}

void XManagerStandIn::Cover(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0 || ManagerRuns()) return;
  XMoveResizeWindow(m_display, m_window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFlush(m_display);
}
