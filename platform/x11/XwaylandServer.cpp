#include "platform/x11/XwaylandServer.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>

namespace {
bool HasXwaylandExtension(::Display* display) {
  int opcode = 0;
  int eventBase = 0;
  int errorBase = 0;
  return XQueryExtension(display, "XWAYLAND", &opcode, &eventBase, &errorBase) != 0;
}

bool NamesOutputsXwayland(::Display* display) {
  int eventBase = 0;
  int errorBase = 0;
  if (XRRQueryExtension(display, &eventBase, &errorBase) == 0) return false;
  bool xwayland = false;
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
  for (int i = 0; resources != nullptr && i < resources->noutput && !xwayland; ++i) {
    XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
    if (output == nullptr) continue;
    xwayland = std::strncmp(output->name, "XWAYLAND", 8) == 0;
    XRRFreeOutputInfo(output);
  }
  if (resources != nullptr) XRRFreeScreenResources(resources);
  return xwayland;
}
}  // namespace

bool XwaylandServesDisplay() {
  ::Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const bool xwayland = HasXwaylandExtension(display) || NamesOutputsXwayland(display);
  XCloseDisplay(display);
  return xwayland;
}
