#include "platform/x11/XWindowState.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>

#include "platform/process/Diagnostics.h"
#include "platform/x11/XProperty.h"

bool XWindowState::Mapped() const {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(m_display, m_window, &attributes) != 0 && attributes.map_state == IsViewable;
}

std::optional<bool> XWindowState::FocusWithAnother() const {
  const std::optional<std::vector<unsigned long>> active =
      ReadXProperty(m_display, DefaultRootWindow(m_display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  if (!active || active->size() != 1) return std::nullopt;
  const bool another = active->front() != None && active->front() != m_window;
  char line[64];
  std::snprintf(line, sizeof line, "window active 0x%lx, %s\n", active->front(), another ? "another" : "none or this");
  Diagnostics::Trace(line);
  return another;
}

bool XWindowState::MinimizeOffered() const {
  const std::optional<std::vector<unsigned long>> actions =
      ReadXProperty(m_display, m_window, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM);
  if (!actions) return false;
  const Atom minimize = XInternAtom(m_display, "_NET_WM_ACTION_MINIMIZE", False);
  return std::find(actions->begin(), actions->end(), minimize) != actions->end();
}

bool XWindowState::Size(int& width, int& height) const {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(m_display, m_window, &attributes) == 0) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}
