#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <vector>

// A property of 32-bit items (windows, atoms, cardinals) of an X window as
// the server has it now, at most `most` of them; none when the window has
// no such property of that type, or the server could not be asked.
std::optional<std::vector<unsigned long>> ReadXProperty(::Display* display, ::Window window, const char* name,
                                                        Atom type, long most = 1024);
