#include "platform/x11/XProperty.h"

std::optional<std::vector<unsigned long>> ReadXProperty(::Display* display, ::Window window, const char* name,
                                                        Atom type, long most) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, most, False, type, &actual, &format,
                         &count, &after, &data) != Success) {
    return std::nullopt;
  }
  std::optional<std::vector<unsigned long>> items;
  if (actual == type && format == 32) {
    // Xlib hands 32-bit items over as longs.
    const auto* first = reinterpret_cast<const unsigned long*>(data);
    items.emplace(first, first + count);
  }
  if (data != nullptr) XFree(data);
  return items;
}
