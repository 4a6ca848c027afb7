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

std::optional<bool> XWindowState::Framed() const {
  const std::optional<std::vector<unsigned long>> extents =
      ReadXProperty(m_display, m_window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  if (!extents || extents->size() != 4) return std::nullopt;
  return std::any_of(extents->begin(), extents->end(), [](unsigned long side) { return side > 0; });
}

bool XWindowState::MarkedFullscreen() const {
  const std::optional<std::vector<unsigned long>> states = ReadXProperty(m_display, m_window, "_NET_WM_STATE", XA_ATOM);
  if (!states) return false;
  const Atom fullscreen = XInternAtom(m_display, "_NET_WM_STATE_FULLSCREEN", False);
  return std::find(states->begin(), states->end(), fullscreen) != states->end();
}

bool XWindowState::AskFullscreen(bool fullscreen) const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = m_window;
  event.xclient.message_type = XInternAtom(m_display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = fullscreen ? 1 : 0;  // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
  event.xclient.data.l[1] = static_cast<long>(XInternAtom(m_display, "_NET_WM_STATE_FULLSCREEN", False));
  event.xclient.data.l[3] = 1;  // from an application
  const bool sent = XSendEvent(m_display, DefaultRootWindow(m_display), False,
                               SubstructureRedirectMask | SubstructureNotifyMask, &event) != 0;
  XFlush(m_display);
  return sent;
}
