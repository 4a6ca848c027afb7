#include "platform/session/VideoDrivers.h"

#include <strings.h>

#include <cstdlib>

namespace {
bool Set(const char* value) { return value != nullptr && *value != '\0'; }
}  // namespace

VideoDrivers::VideoDrivers(const char* xDisplay, const char* waylandDisplay, const char* asked)
    : m_x(Set(xDisplay)), m_wayland(Set(waylandDisplay)), m_asked(Set(asked) ? asked : "") {}

VideoDrivers VideoDrivers::FromEnvironment() {
  return VideoDrivers(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("SDL_VIDEODRIVER"));
}

std::string VideoDrivers::Ours() const {
  if (m_wayland) return m_x ? "wayland,x11" : "wayland";
  return m_x ? "x11" : "";
}

bool VideoDrivers::WaylandFirst() const {
  const std::string drivers = PlayerChose() ? m_asked : Ours();
  // SDL reads the list's names in any case.
  const std::string first = drivers.substr(0, drivers.find(','));
  return strcasecmp(first.c_str(), "wayland") == 0;
}
