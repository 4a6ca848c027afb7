#!/usr/bin/env python3
"""Presses and releases keys on the X server of $DISPLAY through XTEST, as
`xdotool key` does, each by the keycode that carries its symbol:
    xkeys.py F7 super+Tab Escape
A "+" joins keys held together, pressed in order and released in reverse.
xdotool 3.2016 with xkeyboard-config 2.48 (Debian unstable) held Alt_L down
for F7 and F9, which carry the virtual-terminal switches on a level of
theirs: metacity took Alt+F7 for its move, xfwm4 Alt+F9 for its minimise."""
import ctypes
import sys
import time

MODIFIERS = {"super": "Super_L", "ctrl": "Control_L", "alt": "Alt_L", "shift": "Shift_L"}


def main(specs):
    x11 = ctypes.CDLL("libX11.so.6")
    xtst = ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    display = x11.XOpenDisplay(None)
    if not display:
        print("xkeys: cannot open the display", file=sys.stderr)
        return 1
    try:
        for number, spec in enumerate(specs):
            codes = []
            for name in spec.split("+"):
                symbol = x11.XStringToKeysym(MODIFIERS.get(name.lower(), name).encode())
                code = x11.XKeysymToKeycode(display, symbol) if symbol else 0
                if code == 0:
                    print(f"xkeys: no key for {name!r}", file=sys.stderr)
                    return 1
                codes.append(code)
            if number:
                time.sleep(0.012)  # as xdotool spaces the keys of one call
            for code in codes:
                xtst.XTestFakeKeyEvent(display, code, True, 0)
            for code in reversed(codes):
                xtst.XTestFakeKeyEvent(display, code, False, 0)
            x11.XSync(display, False)
    finally:
        x11.XCloseDisplay(display)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
