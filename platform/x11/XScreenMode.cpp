#include "platform/x11/XScreenMode.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/x11/XProperty.h"

namespace {
// The output SDL lists first.
RROutput ShownOutput(::Display* display, XRRScreenResources* resources) {
  const RROutput primary = XRRGetOutputPrimary(display, DefaultRootWindow(display));
  RROutput first = None;
  for (int i = 0; i < resources->noutput; ++i) {
    XRROutputInfo* info = XRRGetOutputInfo(display, resources, resources->outputs[i]);
    if (info == nullptr) continue;
    const bool shows = info->connection == RR_Connected && info->crtc != None;
    XRRFreeOutputInfo(info);
    if (!shows) continue;
    if (resources->outputs[i] == primary) return primary;
    if (first == None) first = resources->outputs[i];
  }
  return first;
}

double RateOf(const XRRModeInfo& mode) {
  if (mode.hTotal == 0 || mode.vTotal == 0) return 0.0;
  return static_cast<double>(mode.dotClock) / (static_cast<double>(mode.hTotal) * mode.vTotal);
}

const XRRModeInfo* FindMode(XRRScreenResources* resources, RRMode id) {
  for (int i = 0; i < resources->nmode; ++i) {
    if (resources->modes[i].id == id) return &resources->modes[i];
  }
  return nullptr;
}

// The server refuses a screen size outside its range with BadValue, and one
// its CRTCs do not fit with BadMatch; either leaves the size as it was.
int IgnoreSizeRefusal(::Display*, XErrorEvent*) { return 0; }

// The output's mode of the size whose rate is nearest; None without one.
RRMode ModeOfSize(XRRScreenResources* resources, const XRROutputInfo& output, int width, int height, int refreshHz) {
  RRMode best = None;
  double bestOff = 0.0;
  for (int i = 0; i < output.nmode; ++i) {
    const XRRModeInfo* mode = FindMode(resources, output.modes[i]);
    if (mode == nullptr || static_cast<int>(mode->width) != width || static_cast<int>(mode->height) != height) continue;
    const double off = std::fabs(RateOf(*mode) - refreshHz);
    if (best == None || off < bestOff) {
      best = mode->id;
      bestOff = off;
    }
  }
  return best;
}

bool Switch(::Display* display, XRRScreenResources* resources, RROutput output, RRCrtc crtc, const XRRCrtcInfo& now,
            RRMode mode, int width, int height) {
  const int screen = DefaultScreen(display);
  const int widthMm = width * DisplayWidthMM(display, screen) / DisplayWidth(display, screen);
  const int heightMm = height * DisplayHeightMM(display, screen) / DisplayHeight(display, screen);
  XGrabServer(display);
  XRRSetCrtcConfig(display, resources, crtc, CurrentTime, 0, 0, None, now.rotation, nullptr, 0);
  XSync(display, False);
  auto* const previous = XSetErrorHandler(IgnoreSizeRefusal);
  XRRSetScreenSize(display, DefaultRootWindow(display), width, height, widthMm, heightMm);
  XSync(display, False);
  XSetErrorHandler(previous);
  RROutput outputs[] = {output};
  const bool done =
      XRRSetCrtcConfig(display, resources, crtc, CurrentTime, now.x, now.y, mode, now.rotation, outputs, 1) == Success;
  XUngrabServer(display);
  XSync(display, False);
  return done;
}

bool SetOn(::Display* display, XRRScreenResources* resources, RROutput output, int width, int height, int refreshHz) {
  XRROutputInfo* outputInfo = XRRGetOutputInfo(display, resources, output);
  if (outputInfo == nullptr) return false;
  bool done = false;
  if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, outputInfo->crtc)) {
    if (static_cast<int>(crtc->width) == width && static_cast<int>(crtc->height) == height) {
      done = true;
    } else if (const RRMode mode = ModeOfSize(resources, *outputInfo, width, height, refreshHz); mode != None) {
      done = Switch(display, resources, output, outputInfo->crtc, *crtc, mode, width, height);
    }
    XRRFreeCrtcInfo(crtc);
  }
  XRRFreeOutputInfo(outputInfo);
  return done;
}
}  // namespace

bool SetXScreenMode(::Display* display, int width, int height, int refreshHz) {
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
  if (resources == nullptr) return false;
  const RROutput output = ShownOutput(display, resources);
  const bool done = output != None && SetOn(display, resources, output, width, height, refreshHz);
  XRRFreeScreenResources(resources);
  return done;
}

bool AwaitXDesktopSize(::Display* display, int width, int height, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto size = ReadXProperty(display, DefaultRootWindow(display), "_NET_DESKTOP_GEOMETRY", XA_CARDINAL, 2);
    if (!size || size->size() < 2) return false;
    if (static_cast<int>((*size)[0]) == width && static_cast<int>((*size)[1]) == height) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}
