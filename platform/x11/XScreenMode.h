#pragma once

#include <X11/Xlib.h>

// Puts the screen in a mode of `width` x `height` on the output that SDL
// takes for its first display (the primary one, else the first that shows
// a picture), the mode of that size whose rate is nearest `refreshHz`, the
// screen resized with it; nothing changes when the output already runs at
// that size. The CRTC is switched off while the screen's size changes, as
// SDL does it, all under one server grab. True when the output runs at the
// size on return.
bool SetXScreenMode(::Display* display, int width, int height, int refreshHz);

// Waits, at most `timeoutMs`, until the window manager has taken a screen
// of `width` x `height` (its _NET_DESKTOP_GEOMETRY says so); at once where
// no window manager writes that. True when it has.
bool AwaitXDesktopSize(::Display* display, int width, int height, int timeoutMs);
