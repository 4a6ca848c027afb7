#pragma once

// Whether the X server the environment names ($DISPLAY) is Xwayland, an X
// server inside a Wayland session. Xwayland 23.1 and later have an X
// extension named XWAYLAND; older ones name their RandR outputs XWAYLAND0,
// XWAYLAND1, ... (later ones take the compositor's names for the outputs,
// Meta-0 under GNOME). Asked once at start, on a connection of its own.
bool XwaylandServesDisplay();
