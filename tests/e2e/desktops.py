"""Desktops for the end-to-end runs: an X window manager on Xorg's dummy driver
(1024 x 768, 640 x 480 offered), or weston nested in Xvfb with the game on its
Xwayland display; and a look at the game's window from outside (xprop, xwininfo).
"""
import json
import math
import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time

from harness import Failure, NotShipped, Picture, XServer, display_env, screen_mode, wait_for_display

DESKTOP_SIZE = (1024, 768)


def xwayland_env(display, wayland_env):
    """The environment of an X client in a Wayland session: DISPLAY names the
    compositor's Xwayland beside WAYLAND_DISPLAY, and the game is asked for X11
    (SDL_VIDEODRIVER=x11) as a player who wants it on Xwayland asks; left to
    choose, it would be the compositor's native client."""
    e = display_env(display)
    e.update(wayland_env)
    e["SDL_VIDEODRIVER"] = "x11"
    return e


def wayland_client_env(*parts):
    """The environment of a Wayland client of a compositor (`parts`: what the session
    names), with no X display or driver named: the game, asked for no driver, takes
    the native Wayland path of its own accord, as it does from the menu."""
    e = dict(os.environ)
    for name in ("DISPLAY", "XAUTHORITY", "SDL_VIDEODRIVER"):
        e.pop(name, None)
    for part in parts:
        e.update(part)
    return e


def run_x(env, *command):
    """Runs an X client and returns its standard output ("" when it fails)."""
    result = subprocess.run(list(map(str, command)), env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    return result.stdout if result.returncode == 0 else ""


def start_group(command, env, log):
    """Starts a program in a process group of its own, so that it ends with all it started."""
    return subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)


def end_group(proc):
    if proc.poll() is None:
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()


def end_strays(variable, value):
    """Ends whatever still runs with `value` as its environment's `variable` (a
    desktop's throwaway home or runtime folder): processes that left the desktop's
    process group, which ending the group does not reach. KWin's crash handler
    restarts a crashed KWin outside the group: with the same DISPLAY, it took over
    the next scenario's X server of that number. sway left idle sway and Xwayland
    processes behind now and then in the same way."""
    wanted = f"{variable}={value}".encode()
    for pid in (int(n) for n in os.listdir("/proc") if n.isdigit()):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if wanted not in f.read().split(b"\0"):
                    continue
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass  # gone meanwhile, or not ours to read


class WindowManagerDesktop:
    """Xorg's dummy driver at 1024 x 768 with an X window manager."""

    COMMANDS = {
        "openbox": ["openbox", "--sm-disable"],
        "xfwm4": ["dbus-run-session", "--", "xfwm4", "--compositor=off", "--replace"],
        "metacity": ["dbus-run-session", "--", "metacity", "--replace", "--sm-disable", "--no-composite"],
        "kwin": ["dbus-run-session", "--", "kwin_x11", "--replace"],
        "mutter": ["dbus-run-session", "--", "mutter", "--x11", "--replace", "--sm-disable"],
    }
    # A root property the window manager sets last as it starts: it names itself
    # (_NET_SUPPORTING_WM_CHECK) before it manages windows, and a window mapped in
    # between may stay unmapped for good (seen with openbox on a busy machine).
    READY_PROPERTIES = {"openbox": "_NET_WORKAREA", "xfwm4": "_NET_WORKAREA", "metacity": "_NET_WORKAREA"}
    real_modes = True  # xrandr shows the game's mode change
    stacking = True  # the window manager keeps _NET_CLIENT_LIST_STACKING
    minimizes = True
    honours_position = True  # a window asked to be whole on the screen is
    outer_pointer = False  # the pointer is this server's own
    keeps_fullscreen_state = True

    def __init__(self, name, xorg_config, out):
        # KWin drops _NET_WM_STATE_FULLSCREEN from a window that asks for it
        # again while already covering the screen in the game's mode; the
        # window stays as fullscreen as before (whole screen, no border, on top).
        self.keeps_fullscreen_state = name != "kwin"
        self.name = name
        if name == "mutter":
            usage = subprocess.run(["mutter", "--help"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                   text=True).stdout
            if "--x11" not in usage:
                raise NotShipped("this release's mutter has no X11 window manager (no --x11); "
                                 "GNOME's X clients run on its Xwayland (desktop-gnome-xwayland)")
        self.x = XServer(xorg_config)
        self.display = self.x  # where the game runs
        self.log = open(os.path.join(out, f"desktop-{name}.log"), "w")
        # First-run files land in a throwaway home, not in the user's.
        self.home = tempfile.mkdtemp(prefix=f"pegs-{name}-")
        env = self.x.env()
        env.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"))
        self.wm = start_group(self.command(), env, self.log)
        ready = self.READY_PROPERTIES.get(name)
        deadline = time.time() + 20
        while run_x(self.x.env(), "wmctrl", "-m") == "" or (
                ready and "=" not in run_x(self.x.env(), "xprop", "-root", ready)):
            if self.wm.poll() is not None or time.time() > deadline:
                self.end()
                raise Failure(f"{name} did not start (see desktop-{name}.log)")
            time.sleep(0.1)

    def command(self):
        return self.COMMANDS[self.name]

    def activate(self, window):
        """Activates a window as a pager or task bar would, and, as a player clicks
        the task bar once more, again while it stays minimised or another window
        stays active: on a busy machine xfwm4 can drop a request that comes while
        it is still minimising the window, and metacity dropped one that came just
        after the game had gone fullscreen."""
        for _ in range(3):
            window.note("activation asked")
            self.x.xdotool("windowactivate", window.id)
            give_up = time.time() + 3
            while time.time() < give_up:
                if not window.iconic() and active_window(self.x.env()) == window.id:
                    return
                time.sleep(0.1)

    def close(self, window, wm_close):
        """The window manager's close (the title bar's button or its key)."""
        subprocess.run(["wmctrl", "-i", "-c", hex(window.id)], env=self.x.env(), check=True)

    def screenshot(self, path):
        """What the monitor shows: the top-left part of the screen in the mode it runs in."""
        mode = self.x.mode() or "1024x768"
        return self.x.screenshot(path, crop=tuple(int(v) for v in mode.split("x")))

    def end(self):
        end_group(self.wm)
        # Killed before their X server goes, strays have no crash to restart from.
        end_strays("HOME", self.home)
        self.x.close()
        self.log.close()
        shutil.rmtree(self.home, ignore_errors=True)


class I3Desktop(WindowManagerDesktop):
    """i3, a tiling window manager that never minimises: a minimise is refused and
    the window keeps the focus. Debian's configuration without its autostart
    programs and its bar."""

    stacking = False  # i3 keeps no _NET_CLIENT_LIST_STACKING
    minimizes = False

    def __init__(self, xorg_config, out):
        super().__init__("i3", xorg_config, out)

    def command(self):
        config = os.path.join(self.home, "i3.config")
        with open("/etc/i3/config") as f:
            text = re.sub(r"^bar \{.*?^\}", "", f.read(), flags=re.S | re.M)
        with open(config, "w") as f:
            f.write("\n".join(line for line in text.splitlines() if not line.startswith("exec")) + "\n")
        return ["i3", "-c", config]

    def close(self, window, wm_close):
        subprocess.run([wm_close, hex(window.id)], env=self.x.env(), check=True)

    def focused_window(self):
        """The window i3 has focused, from its own tree. i3's _NET_ACTIVE_WINDOW can
        lag behind: rebuilding its outputs when the screen's mode comes back may
        clear it while the focus, and the focused title bar, stay with the window."""
        try:
            tree = json.loads(run_x(self.x.env(), "i3-msg", "-t", "get_tree") or "{}")
        except json.JSONDecodeError:
            return None
        nodes = [tree]
        while nodes:
            node = nodes.pop()
            if node.get("focused"):
                return node.get("window")
            nodes.extend(node.get("nodes", []) + node.get("floating_nodes", []))
        return None


def is_active(desk, window):
    """Whether the window has the desktop's focus, as the desktop itself tells."""
    focused_window = getattr(desk, "focused_window", None)
    return focused_window() == window.id if focused_window else window.active()


class XwaylandDisplay:
    """The Xwayland display of a weston session. X clients run on it; keys and the
    pointer come in through the outer X server, whose window weston draws into."""

    # The game takes the pointer on Xwayland once it has moved (see Game).
    pointer_taken_on_motion = True
    window_system = "xwayland"

    def __init__(self, display, outer, wayland_env):
        self.display = display
        self.outer = outer
        self.wayland_env = wayland_env

    def env(self):
        return xwayland_env(self.display, self.wayland_env)

    def xdotool(self, *args):
        if args[0] == "mousemove_relative":
            # The outer pointer stops at the outer screen's edges, and with it
            # the motion weston passes on: a move that would reach an edge
            # starts from the middle instead (the game sees that move too;
            # callers read where the game's cursor went).
            dx, dy = int(args[-2]), int(args[-1])
            m = re.match(r"x:(\d+) y:(\d+)", run_x(self.outer.env(), "xdotool", "getmouselocation"))
            if m and not (0 < int(m.group(1)) + dx < DESKTOP_SIZE[0] - 1
                          and 0 < int(m.group(2)) + dy < DESKTOP_SIZE[1] - 1):
                self.outer.xdotool("mousemove", DESKTOP_SIZE[0] // 2, DESKTOP_SIZE[1] // 2)
        self.outer.xdotool(*args)

    def take_back_lost_move(self, dx, dy):
        """The outer pointer went on without the game: it goes back, so that where
        it stands still matches the game's cursor and every target stays in reach."""
        self.outer.xdotool("mousemove_relative", "--", -dx, -dy)

    def centre_pointer(self):
        """Before a game starts: the pointer in the middle, with room to every side."""
        self.outer.xdotool("mousemove", DESKTOP_SIZE[0] // 2, DESKTOP_SIZE[1] // 2)

    def mode(self):
        return screen_mode(self.env())


class WestonDesktop:
    """weston's X11 backend nested in a 1024 x 768 Xvfb, with Xwayland."""

    real_modes = False  # Xwayland changes no mode: the game fills the output
    stacking = False  # weston keeps no _NET_CLIENT_LIST_STACKING
    minimizes = False  # weston offers no minimise for X windows
    honours_position = False  # weston places X windows by its own rule
    outer_pointer = True  # the pointer comes through the outer server and stops at its edges
    keeps_fullscreen_state = True

    def __init__(self, out):
        self.name = "weston"
        self.x = XServer(size=DESKTOP_SIZE, depth=24)
        self.runtime = tempfile.mkdtemp(prefix="pegs-weston-")
        os.chmod(self.runtime, 0o700)
        log_path = os.path.join(out, "desktop-weston.log")
        # weston appends to its log: an earlier run's would name an earlier display.
        if os.path.exists(log_path):
            os.remove(log_path)
        env = self.x.env()
        env["XDG_RUNTIME_DIR"] = self.runtime
        self.log = open(log_path + ".out", "w")
        self.wm = start_group(["weston", "--backend=x11-backend.so", "--use-pixman", "--xwayland",
                               f"--socket=pegs-{os.getpid()}", f"--width={DESKTOP_SIZE[0]}",
                               f"--height={DESKTOP_SIZE[1]}", f"--log={log_path}"], env, self.log)
        try:
            deadline = time.time() + 20
            number = None
            while number is None:
                if self.wm.poll() is not None or time.time() > deadline:
                    raise Failure("weston did not start its Xwayland display (see desktop-weston.log)")
                time.sleep(0.1)
                try:
                    with open(log_path) as f:
                        m = re.search(r"xserver listening on display (:\d+)", f.read())
                except FileNotFoundError:
                    m = None
                number = m.group(1) if m else None
            wait_for_display(number)  # the first client starts Xwayland
        except Failure:
            self.end()  # nothing of a desktop that never came up stays behind
            raise
        self.display = XwaylandDisplay(number, self.x, {"WAYLAND_DISPLAY": f"pegs-{os.getpid()}",
                                                        "XDG_RUNTIME_DIR": self.runtime})

    def activate(self, window):
        """weston has no activation request for X windows: its switcher (Super+Tab)
        is pressed until the window is the active one, for at most 20 s."""
        give_up = time.time() + 20
        while time.time() < give_up:
            self.x.xdotool("key", "super+Tab")
            deadline = time.time() + 2
            while time.time() < deadline:
                if active_window(self.display.env()) == window.id:
                    return
                time.sleep(0.05)
        raise Failure(f"weston's switcher did not activate window {hex(window.id)}")

    def close(self, window, wm_close):
        """weston ignores _NET_CLOSE_WINDOW; its close button sends WM_DELETE_WINDOW."""
        subprocess.run([wm_close, hex(window.id)], env=self.display.env(), check=True)

    def screenshot(self, path):
        return self.x.screenshot(path, DESKTOP_SIZE)

    def own_fault(self):
        """What went wrong inside the desktop itself, while it still runs: weston
        aborted on a failed assertion of its own, or cut its Xwayland off (which
        says so on weston's output as "failed to read Wayland events"). Either
        ends every X client with it, and neither is the game's doing: weston 14
        does both now and then as a pointer confinement begins."""
        self.log.flush()
        with open(self.log.name) as f:
            m = re.search(r"^(weston: .*Assertion .* failed\.|\(EE\) failed to read Wayland events: .*)$",
                          f.read(), re.M)
        return m.group(0) if m else None

    def end(self):
        end_group(self.wm)
        self.x.close()
        self.log.close()
        shutil.rmtree(self.runtime, ignore_errors=True)


def xwayland_sockets():
    """A free X display number and its listening sockets (the file and the
    abstract one), as a session's launcher makes them for a compositor that
    starts Xwayland when the first X client comes: (number, sockets). The
    number's lock file holds it meanwhile; release_xwayland_sockets gives it
    back."""
    for number in range(90, 200):
        lock = f"/tmp/.X{number}-lock"
        path = f"/tmp/.X11-unix/X{number}"
        if os.path.exists(path):
            continue
        try:
            fd = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
        except FileExistsError:
            continue
        os.write(fd, f"{os.getpid():10d}\n".encode())
        os.close(fd)
        share_x11_socket_dir()
        sockets = []
        for address in (path, "\0" + path):
            s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            s.bind(address)
            s.listen(16)
            s.set_inheritable(True)
            sockets.append(s)
        return number, sockets
    raise Failure("no free X display number")


def release_xwayland_sockets(number, sockets):
    for s in sockets:
        s.close()
    for path in (f"/tmp/.X11-unix/X{number}", f"/tmp/.X{number}-lock"):
        try:
            os.remove(path)
        except FileNotFoundError:
            pass


def kwin_wayland_command(folder):
    """How kwin_wayland is started: itself, or, where the machine cannot grant the
    capability its file carries (a container without CAP_SYS_RESOURCE refuses the
    exec of Debian 12's), a copy of it in `folder`, which carries none."""
    try:
        subprocess.run(["kwin_wayland", "--version"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return "kwin_wayland"
    except PermissionError:
        copy = os.path.join(folder, "kwin_wayland")  # the name KWin's own plugins ask for
        shutil.copy(shutil.which("kwin_wayland"), copy)
        return copy


class KWinDesktop:
    """Plasma's compositor on Wayland: kwin_wayland nested in a 1024 x 768 Xvfb
    (its X11 windowed mode, drawing with QPainter) on a bus of its own, with
    Xwayland on a display whose sockets are made here, as Plasma's launcher
    makes them. The game its native Wayland client or, with `xwayland`, a
    client of its Xwayland. Input comes through the outer server, pictures
    are the outer server's; the look at windows is a KWin script, loaded over
    D-Bus, that prints what it sees into KWin's log."""

    def __init__(self, out, xwayland=False):
        self.name = "kwin-xwayland" if xwayland else "kwin-wayland"
        self.xwayland = xwayland
        self.looks = 0
        self.x = XServer(size=DESKTOP_SIZE, depth=24)
        self.home = tempfile.mkdtemp(prefix="pegs-kwin-")
        self.runtime = os.path.join(self.home, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.log_path = os.path.join(out, f"desktop-{self.name}.log")
        self.log = open(self.log_path, "w")
        self.number, self.sockets = xwayland_sockets()
        socket_name = f"pegs-kwin-{os.getpid()}"
        bus_file = os.path.join(self.runtime, "bus")
        env = self.x.env()
        env.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"), XDG_RUNTIME_DIR=self.runtime,
                   KWIN_COMPOSE="Q", QT_LOGGING_RULES="js.debug=true")
        fds = [f"--xwayland-fd={s.fileno()}" for s in self.sockets]
        self.wm = subprocess.Popen(
            ["dbus-run-session", "--", "sh", "-c", 'echo "$DBUS_SESSION_BUS_ADDRESS" > "$0"; exec "$@"', bus_file,
             kwin_wayland_command(self.home), "--x11-display", self.x.display, "--socket", socket_name,
             f"--width={DESKTOP_SIZE[0]}", f"--height={DESKTOP_SIZE[1]}", "--no-lockscreen",
             "--no-global-shortcuts", "--xwayland", f"--xwayland-display=:{self.number}", *fds],
            env=env, stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True,
            pass_fds=[s.fileno() for s in self.sockets])
        try:
            deadline = time.time() + 30
            # The bus's address is written before KWin starts, its socket once it listens.
            while not os.path.exists(os.path.join(self.runtime, socket_name)):
                if self.wm.poll() is not None or time.time() > deadline:
                    raise Failure(f"kwin_wayland did not start (see {self.log_path})")
                time.sleep(0.1)
            with open(bus_file) as f:
                self.bus = f.read().strip()
            while self.windows() is None:  # its scripting answers once it manages windows
                if self.wm.poll() is not None or time.time() > deadline:
                    raise Failure(f"kwin_wayland's scripting did not answer (see {self.log_path})")
                time.sleep(0.2)
        except Failure:
            self.end()  # nothing of a desktop that never came up stays behind
            raise
        wayland_env = {"WAYLAND_DISPLAY": socket_name, "XDG_RUNTIME_DIR": self.runtime}
        self.display = (XwaylandDisplay(f":{self.number}", self.x, wayland_env) if xwayland
                        else OuterSeatWaylandDisplay(self.x, wayland_env))
        if xwayland:
            wait_for_display(self.display.display)  # the first client starts Xwayland

    def call(self, path, method, *args):
        """A method of KWin's on its bus (dbus-send's typed arguments); what it
        answered, or None where the call failed."""
        result = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", path, method, *args],
                                env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.bus), stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True, timeout=10)
        return result.stdout if result.returncode == 0 else None

    def script(self, body):
        """Runs a KWin script; gives back the line it printed, or None when it printed
        none within 5 s."""
        self.looks += 1
        mark = f"PEGS-{self.looks}"
        path = os.path.join(self.runtime, f"{mark}.js")
        with open(path, "w") as f:
            f.write(body.replace("MARK", mark))
        loaded = self.call("/Scripting", "org.kde.kwin.Scripting.loadScript", f"string:{path}", f"string:{mark}")
        m = re.search(r"int32 (\d+)", loaded or "")
        try:
            # The script's object: /Scripting/ScriptN in KWin 6, /N in 5.
            if not m or all(self.call(script, "org.kde.kwin.Script.run") is None
                            for script in (f"/Scripting/Script{m.group(1)}", f"/{m.group(1)}")):
                return None
            deadline = time.time() + 5
            while time.time() < deadline:
                self.log.flush()
                with open(self.log_path) as f:
                    said = re.search(rf"^js: {mark} (.*)$", f.read(), re.M)
                if said:
                    return said.group(1)
                time.sleep(0.05)
            return None
        finally:
            self.call("/Scripting", "org.kde.kwin.Scripting.unloadScript", f"string:{mark}")

    # KWin 6 names them windowList and activeWindow; 5 (Debian 12) clientList
    # and activeClient, and has no client area but that of the window's buffer.
    SCRIPT_HEAD = ("const list = workspace.windowList ? workspace.windowList() : workspace.clientList();\n"
                   "const active = 'activeWindow' in workspace ? workspace.activeWindow : workspace.activeClient;\n")

    def windows(self):
        """KWin's normal windows: class, frame and client rectangles (x, y, width,
        height), fullscreen, minimised, active, without border; None when KWin
        does not answer."""
        text = self.script(self.SCRIPT_HEAD + r"""
try {
  const out = [];
  for (const w of list) {
    if (!w.normalWindow) continue;
    const f = w.frameGeometry;
    const c = w.clientGeometry || w.bufferGeometry;
    out.push({wmClass: String(w.resourceClass), frame: [f.x, f.y, f.width, f.height],
              client: [c.x, c.y, c.width, c.height], fullscreen: w.fullScreen, minimized: w.minimized,
              active: w === active, noBorder: w.noBorder});
  }
  print("MARK " + JSON.stringify(out));
} catch (e) {
  print("MARK " + JSON.stringify({error: String(e)}));
}
""")
        seen = json.loads(text) if text is not None else None
        if isinstance(seen, dict):
            raise Failure(f"KWin's script failed: {seen['error']}")
        return seen

    def window(self, wm_class):
        window = next((w for w in self.windows() or [] if w["wmClass"] == wm_class), None)
        if window is not None and self.xwayland:
            # An X client's area as its X server tells it: KWin 5 tells only the frame.
            shown = run_x(self.display.env(), "xdotool", "search", "--onlyvisible", "--class", wm_class).split()
            place = XWindow(self.display.env(), int(shown[0])).geometry() if shown else None
            if place is not None:
                window["client"] = list(place[:4])
        return window

    def activate_class(self, wm_class):
        """Brings a window back and activates it, as its task bar entry does."""
        self.script(self.SCRIPT_HEAD + f"""
for (const w of list) {{
  if (String(w.resourceClass) !== {json.dumps(wm_class)}) continue;
  w.minimized = false;
  if ('activeWindow' in workspace) workspace.activeWindow = w; else workspace.activeClient = w;
}}
print("MARK done");
""")

    def screenshot(self, path):
        return self.x.screenshot(path, DESKTOP_SIZE)

    def end(self):
        end_group(self.wm)
        # KWin's crash handler would start it again outside the group.
        end_strays("HOME", self.home)
        self.x.close()
        self.log.close()
        release_xwayland_sockets(self.number, self.sockets)
        shutil.rmtree(self.home, ignore_errors=True)


class OuterSeatWaylandDisplay(XwaylandDisplay):
    """A nested compositor's Wayland display: the game its native client, keys and
    the pointer through the outer X server."""

    pointer_taken_on_motion = False
    window_system = "wayland"

    def __init__(self, outer, wayland_env):
        super().__init__(None, outer, wayland_env)

    def env(self):
        return wayland_client_env(self.wayland_env)

    def mode(self):
        return "1024x768"  # a Wayland client changes no mode


def active_window(env):
    m = re.search(r"window id # (0x[0-9a-f]+)", run_x(env, "xprop", "-root", "_NET_ACTIVE_WINDOW"))
    return int(m.group(1), 16) if m else None


class XWindow:
    """A top-level client window on a display, looked at from outside."""

    def __init__(self, env, window_id):
        self.env = env
        self.id = window_id
        self.state_log = None  # see watch_state

    def note(self, what):
        """Adds what a test did to the window to the log of its states."""
        if self.state_log is not None:
            with open(self.state_log, "a") as out:
                out.write(f"{time.time():.3f} {what}\n")

    def watch_state(self, path):
        """Writes every change of the window's WM_STATE and _NET_WM_STATE to `path`,
        each with the time it was seen, until the window or its display goes away:
        the order of what the window manager did, for a failure to be read by."""
        spy = subprocess.Popen(["xprop", "-spy", "-id", str(self.id), "WM_STATE", "_NET_WM_STATE"], env=self.env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        open(path, "w").close()
        self.state_log = path

        def copy():
            with open(path, "a") as out:
                for line in spy.stdout:
                    out.write(f"{time.time():.3f} {line}")
                    out.flush()
        threading.Thread(target=copy, daemon=True).start()
        return spy

    @staticmethod
    def of_pid(env, pid, timeout=20.0):
        return XWindow.find(env, ["--pid", pid], timeout)

    @staticmethod
    def of_class(env, name, timeout=20.0):
        return XWindow.find(env, ["--class", name], timeout)

    @staticmethod
    def find(env, how, timeout):
        deadline = time.time() + timeout
        while time.time() < deadline:
            ids = run_x(env, "xdotool", "search", "--onlyvisible", *how).split()
            if ids:
                return XWindow(env, int(ids[0]))
            time.sleep(0.1)
        raise Failure(f"no window found by {' '.join(map(str, how))}")

    def geometry(self):
        """(x, y, width, height, map state) of the client area, in root coordinates."""
        info = run_x(self.env, "xwininfo", "-id", self.id)
        field = lambda name: re.search(rf"{name}:\s+(\S+)", info)
        if not field("Width"):
            return None
        return (int(field("Absolute upper-left X").group(1)), int(field("Absolute upper-left Y").group(1)),
                int(field("Width").group(1)), int(field("Height").group(1)), field("Map State").group(1))

    def iconic(self):
        """The window manager has minimised the window (ICCCM WM_STATE Iconic)."""
        return "Iconic" in run_x(self.env, "xprop", "-id", self.id, "WM_STATE")

    def net_wm_state(self):
        return re.findall(r"_NET_WM_STATE_\w+", run_x(self.env, "xprop", "-id", self.id, "_NET_WM_STATE"))

    def decorated(self):
        """Whether the window asks for decorations: no _MOTIF_WM_HINTS, or hints whose
        decorations field (flag 0x2) is not 0."""
        out = run_x(self.env, "xprop", "-id", self.id, "_MOTIF_WM_HINTS")
        values = [int(v, 16) for v in re.findall(r"0x[0-9a-f]+", out)]
        if len(values) < 3 or not values[0] & 0x2:
            return True
        return values[2] != 0

    def frame(self):
        """The window manager's frame around the window (_NET_FRAME_EXTENTS: left, right,
        top, bottom), or None where it does not say."""
        out = run_x(self.env, "xprop", "-id", self.id, "_NET_FRAME_EXTENTS")
        values = tuple(int(v) for v in re.findall(r"\d+", out.split("=", 1)[1])) if "=" in out else ()
        return values if len(values) == 4 else None

    def on_top(self):
        """The window is the topmost client in the window manager's stacking order."""
        ids = [int(v, 16) for v in re.findall(r"0x[0-9a-f]+", run_x(self.env, "xprop", "-root",
                                                                      "_NET_CLIENT_LIST_STACKING"))]
        return bool(ids) and ids[-1] == self.id

    def active(self):
        return active_window(self.env) == self.id


class WaylandSeat:
    """The input of a Wayland compositor whose seat has no devices of its own:
    the virtual pointer and keyboard of the wl_input client, spoken to in the
    words of xdotool so that the harness's Game drives it as it drives X."""

    window_system = "wayland"  # the game a native client of the compositor

    # evdev codes of the keys the scenarios press
    KEYS = {"Escape": 1, "Tab": 15, "Return": 28, "alt": 56, "space": 57, "F7": 65, "F9": 67}

    def __init__(self, client, env, log):
        """`client`: the command line of the input client (wl_input, gnome_remote)."""
        self.wayland_env = env
        self.proc = subprocess.Popen(client, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=log, text=True)
        # What the session gives its programs besides the Wayland display: a
        # GNOME session names its Xwayland too.
        self.session_env = {}
        answer = self.proc.stdout.readline().strip()
        if answer != "ready":
            self.proc.wait()
            raise Failure(f"{client[-1]} did not start ({answer or 'no answer'}, exit code {self.proc.returncode})")

    def env(self):
        """The environment of a client of the compositor as the session gives it to
        its programs (with `session_env`): the game, asked for no driver, takes the
        native Wayland path of its own accord, as it does from the menu."""
        return wayland_client_env(self.wayland_env, self.session_env)

    def ask(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        return self.proc.stdout.readline().strip()

    def send(self, command):
        answer = self.ask(command)
        if answer != "ok":
            raise Failure(f"input client: {command!r} answered {answer!r}")

    def xdotool(self, *args):
        args = [str(a) for a in args if a != "--"]
        if args[0] == "mousemove_relative":
            self.send(f"move {int(args[1])} {int(args[2])}")
        elif args[0] in ("mousedown", "mouseup") and args[1] == "1":
            self.send(f"button {1 if args[0] == 'mousedown' else 0}")
        elif args[0] == "key" and all(name in self.KEYS for name in args[1].split("+")):
            self.send(f"key {'+'.join(str(self.KEYS[name]) for name in args[1].split('+'))}")
        else:
            raise Failure(f"no virtual input for xdotool {' '.join(args)}")

    def point_at(self, x, y, layout=DESKTOP_SIZE):
        """The pointer to (x, y) in the compositor's layout of outputs (of `layout`'s
        size), as a player moves the mouse onto a window."""
        self.send(f"to {x} {y} {layout[0]} {layout[1]}")

    def take_back_lost_move(self, dx, dy):
        """Motion the game did not read moved only the compositor's pointer, which
        the game reads only as motion: nothing to undo."""

    def close(self):
        self.proc.stdin.close()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


class SeatXwaylandDisplay:
    """The Xwayland display of a Wayland compositor's session: X clients run on
    it, and keys and the pointer come in through the compositor's seat."""

    # The game takes the pointer on Xwayland once it has moved (see Game).
    pointer_taken_on_motion = True
    window_system = "xwayland"

    def __init__(self, display, seat):
        self.display = display
        self.seat = seat

    def env(self):
        return xwayland_env(self.display, self.seat.wayland_env)

    def xdotool(self, *args):
        self.seat.xdotool(*args)

    def take_back_lost_move(self, dx, dy):
        self.seat.take_back_lost_move(dx, dy)

    def mode(self):
        return screen_mode(self.env())


class SwayDesktop:
    """sway on its headless backend at 1024 x 768, the game its native Wayland
    client or, with `xwayland`, a client of its Xwayland; input through virtual
    devices, pictures with grim. sway refuses to
    run as root: it runs as nobody, in a runtime folder of that user's, which
    the root game and tools reach as root may."""

    NOBODY = 65534

    def __init__(self, out, wl_input, xwayland=False, scale=1, outputs=1):
        self.name = "sway-xwayland" if xwayland else "sway"
        self.scale = scale
        self.xwayland = xwayland
        # The outputs side by side; the player's is the last, where fullscreen
        # must go.
        self.layout = (DESKTOP_SIZE[0] * outputs, DESKTOP_SIZE[1])
        self.player_output = (f"HEADLESS-{outputs}", (DESKTOP_SIZE[0] * (outputs - 1), 0, *DESKTOP_SIZE))
        self.runtime = tempfile.mkdtemp(prefix="pegs-sway-")
        os.chown(self.runtime, self.NOBODY, self.NOBODY)
        os.chmod(self.runtime, 0o700)
        config = os.path.join(self.runtime, "config")
        with open(config, "w") as f:
            # No bar: the desktop is the game's window alone. Without a seat
            # line sway 1.7 never grants a pointer lock: the pointer would
            # wander off a windowed game over its title bar.
            f.write(f"xwayland {'force' if xwayland else 'disable'}\n"
                    f"output HEADLESS-1 mode {round(DESKTOP_SIZE[0] * scale)}x{round(DESKTOP_SIZE[1] * scale)} scale {scale}"
                    " position 0 0\n"
                    "focus_follows_mouse no\n"
                    "seat * pointer_constraint enable\n")
            if outputs == 2:  # a second monitor to the right of the first
                f.write(f"output HEADLESS-2 mode {DESKTOP_SIZE[0]}x{DESKTOP_SIZE[1]} position {DESKTOP_SIZE[0]} 0\n")
            if xwayland:  # sway tells its clients the Xwayland display, and no one else
                f.write(f"exec echo \"$DISPLAY\" > {self.runtime}/xwayland-display\n")
        os.chown(config, self.NOBODY, self.NOBODY)
        self.log_path = os.path.join(out, f"desktop-{self.name}.log")
        self.log = open(self.log_path, "w")
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.runtime,
               "XDG_RUNTIME_DIR": self.runtime, "WLR_BACKENDS": "headless",
               "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman", "WLR_HEADLESS_OUTPUTS": str(outputs)}
        self.wm = start_group(["setpriv", f"--reuid={self.NOBODY}", f"--regid={self.NOBODY}", "--clear-groups",
                               "sway", "--config", config], env, self.log)
        self.seat = None
        try:
            self.start_seat(wl_input, xwayland)
        except Failure:
            self.end()  # nothing of a desktop that never came up stays behind
            raise

    def start_seat(self, wl_input, xwayland):
        """Waits for sway and its IPC, then gives it a seat (and finds its Xwayland)."""
        deadline = time.time() + 20
        while True:
            sockets = [n for n in os.listdir(self.runtime) if re.fullmatch(r"wayland-\d+", n)]
            ipc = [n for n in os.listdir(self.runtime) if n.startswith("sway-ipc.")]
            if sockets and ipc:
                break
            if self.wm.poll() is not None or time.time() > deadline:
                raise Failure("sway did not start (see desktop-sway.log)")
            time.sleep(0.1)
        self.swaysock = os.path.join(self.runtime, ipc[0])
        wayland_env = {"WAYLAND_DISPLAY": sockets[0], "XDG_RUNTIME_DIR": self.runtime}
        while not self.outputs():  # the IPC socket may exist before it answers
            if self.wm.poll() is not None or time.time() > deadline:
                raise Failure("sway's IPC did not answer (see desktop-sway.log)")
            time.sleep(0.1)
        self.swaymsg("focus", "output", self.player_output[0])  # the player is there
        self.seat = WaylandSeat([wl_input], wayland_env, self.log)
        self.display = self.seat  # where the game runs and what drives it
        if xwayland:
            self.display = SeatXwaylandDisplay(self.xwayland_display(deadline), self.seat)

    def xwayland_display(self, deadline):
        """The display of sway's Xwayland, once it answers; root, whose game and
        tools are its clients, let in by the user sway runs as."""
        while True:
            try:
                with open(os.path.join(self.runtime, "xwayland-display")) as f:
                    m = re.fullmatch(r"(:\d+)\n", f.read())
            except FileNotFoundError:
                m = None
            if m:
                break
            if self.wm.poll() is not None or time.time() > deadline:
                raise Failure(f"sway did not start its Xwayland (see {self.log_path})")
            time.sleep(0.1)
        subprocess.run(["setpriv", f"--reuid={self.NOBODY}", f"--regid={self.NOBODY}", "--clear-groups",
                        "xhost", "+si:localuser:root"], env={"DISPLAY": m.group(1), "PATH": os.environ["PATH"]},
                       stdout=subprocess.DEVNULL, stderr=self.log, check=True)
        wait_for_display(m.group(1))
        return m.group(1)

    def swaymsg(self, *args):
        result = subprocess.run(["swaymsg", "-s", self.swaysock, *args], stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True)
        return result.stdout if result.returncode == 0 else ""

    def outputs(self):
        text = self.swaymsg("-t", "get_outputs", "-r")
        return json.loads(text) if text else []

    def window(self, app_id):
        """The view of the client with `app_id` in sway's tree: its content rectangle
        (x, y, width, height), fullscreen or not, focused or not, urgent or not, and
        its client's kind ("xdg_shell" for a Wayland client, "xwayland"); None when
        absent."""
        text = self.swaymsg("-t", "get_tree", "-r")
        if not text:
            return None
        nodes = [json.loads(text)]
        while nodes:
            node = nodes.pop()
            if app_id in (node.get("app_id"), node.get("window_properties", {}).get("class")):
                r, w = node["rect"], node["window_rect"]
                return {"rect": (r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"]),
                        "fullscreen": node.get("fullscreen_mode", 0) != 0, "focused": node.get("focused", False),
                        "urgent": node.get("urgent", False), "shell": node.get("shell")}
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        return None

    def point_at_view(self, app_id):
        """The pointer to the middle of a view: the compositor sends pointer motion,
        and lets a view lock the pointer, only over it."""
        x, y, width, height = self.window(app_id)["rect"]
        self.seat.point_at(x + width // 2, y + height // 2, self.layout)

    def focus(self, app_id):
        """Focuses a view, as a click on it or sway's focus key would."""
        self.swaymsg(f"[app_id={app_id}]", "focus")

    def client_pixels(self, size):
        """The sizes in pixels a client may draw a view of `size` at: a Wayland client
        sharp, in the output's own pixels (rounded half away from zero, as the
        fractional scale protocol says: 743 at 1.5 is 1115), or, at a fractional
        scale, at the whole scale above it, which sway scales down."""
        width, height = size
        if self.xwayland:  # Xwayland's clients draw at scale 1, which sway scales up
            return {(width, height)}
        sharp = lambda n: math.floor(n * self.scale + 0.5)
        return {(sharp(width), sharp(height)),
                (width * math.ceil(self.scale), height * math.ceil(self.scale))}

    def screenshot(self, path):
        """What the player's output shows."""
        subprocess.run(["grim", "-o", self.player_output[0], path], env=self.seat.env(), check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                             stdout=subprocess.PIPE).stdout
        width, height = round(DESKTOP_SIZE[0] * self.scale), round(DESKTOP_SIZE[1] * self.scale)
        if len(raw) != width * height * 3:
            raise Failure(f"screenshot {path} has {len(raw)} bytes")
        return Picture(raw, width, height)

    def end(self):
        if self.seat is not None:
            self.seat.close()
        end_group(self.wm)
        end_strays("XDG_RUNTIME_DIR", self.runtime)
        self.log.close()
        shutil.rmtree(self.runtime, ignore_errors=True)


class GnomeXwaylandDisplay(SeatXwaylandDisplay):
    """The Xwayland display of a GNOME Shell session, reached with mutter's X
    authority."""

    def __init__(self, display, authority, seat):
        super().__init__(display, seat)
        self.authority = authority

    def env(self):
        e = super().env()
        e["XAUTHORITY"] = self.authority
        return e


def share_x11_socket_dir():
    """Makes /tmp/.X11-unix as a booting system does, open to all with the sticky
    bit. Mutter starts its Xwayland only there, and creates a missing one itself
    under the umask, then refuses it as not writable by all: on a machine where no
    X server has run yet, GNOME would not start."""
    path = "/tmp/.X11-unix"
    os.makedirs(path, exist_ok=True)
    if os.stat(path).st_mode & 0o7777 != 0o1777:
        try:
            os.chmod(path, 0o1777)
        except PermissionError as e:
            raise Failure(f"{path} is not open to all, and cannot be made so: {e}") from e


def gnome_shell_version():
    """The major version of the GNOME Shell installed (43 on Debian 12, 48 on Debian 13)."""
    out = subprocess.run(["gnome-shell", "--version"], stdout=subprocess.PIPE, text=True).stdout
    m = re.search(r"(\d+)\.", out)
    if not m:
        raise Failure(f"gnome-shell --version said {out!r}")
    return int(m.group(1))


def install_probe(source, folder, version):
    """The probe extension made for GNOME Shell `version` in `folder`: its body wrapped in
    the shell's way of loading extensions, the legacy imports up to 44 and an ES module
    whose default export is the extension from 45 on."""
    os.makedirs(folder)
    with open(os.path.join(source, "probe.js")) as f:
        body = f.read()
    if version < 45:
        head = "const {Gio, Meta} = imports.gi;\nconst Main = imports.ui.main;\n\n"
        tail = "\nfunction init() {\n    return new ProbeService();\n}\n"
    else:
        head = ("import Gio from 'gi://Gio';\nimport Meta from 'gi://Meta';\n"
                "import * as Main from 'resource:///org/gnome/shell/ui/main.js';\n"
                "import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';\n\n")
        tail = ("\nexport default class ProbeExtension extends Extension {\n"
                "    enable() {\n        this._service = new ProbeService();\n        this._service.enable();\n    }\n\n"
                "    disable() {\n        this._service.disable();\n        this._service = null;\n    }\n}\n")
    with open(os.path.join(folder, "extension.js"), "w") as f:
        f.write(head + body + tail)
    with open(os.path.join(source, "metadata.json")) as f:
        metadata = json.load(f)
    metadata["shell-version"] = [str(version)]
    with open(os.path.join(folder, "metadata.json"), "w") as f:
        json.dump(metadata, f, indent=2)


class GnomeDesktop:
    """GNOME Shell (43 on Debian 12, 48 on 13, 51 on unstable) headless at 1024 x 768
    on a bus of its own (a second one stands in for the system bus), settings in a
    file of its own; the game its native
    Wayland client or, with `xwayland`, a client of its Xwayland. Input through
    mutter's remote desktop API, pictures through the shell's screenshot API and
    the look at windows through the probe extension in gnome-probe/, all spoken
    to by gnome_remote.py."""

    PROBE = "probe@christmas-pegs"

    def __init__(self, out, xwayland=False):
        self.name = "gnome-xwayland" if xwayland else "gnome"
        self.xwayland = xwayland
        self.scale = 1
        self.home = tempfile.mkdtemp(prefix="pegs-gnome-")
        self.runtime = os.path.join(self.home, "runtime")
        os.mkdir(self.runtime, 0o700)
        here = os.path.dirname(os.path.abspath(__file__))
        self.version = gnome_shell_version()
        install_probe(os.path.join(here, "gnome-probe"),
                      os.path.join(self.home, "data", "gnome-shell", "extensions", self.PROBE), self.version)
        self.log_path = os.path.join(out, f"desktop-{self.name}.log")
        self.log = open(self.log_path, "w")
        # The remote desktop API presses and lets go of a key in two calls; on
        # a busy machine the second can come after the keyboard's repeat delay,
        # and a tap of F9 became several. Keys do not repeat in this session.
        settings = os.path.join(self.home, "config", "glib-2.0", "settings")
        os.makedirs(settings)
        with open(os.path.join(settings, "keyfile"), "w") as keyfile:
            keyfile.write("[org/gnome/desktop/peripherals/keyboard]\nrepeat=false\n")
            # No banners: GNOME 51 tells a session run as root that it is
            # privileged, and the banner over the game took the pointer's
            # entry from it now and then.
            keyfile.write("[org/gnome/desktop/notifications]\nshow-banners=false\n")
        share_x11_socket_dir()
        self.buses = [self.start_bus(), self.start_bus()]
        socket = f"pegs-gnome-{os.getpid()}"
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
               "XDG_RUNTIME_DIR": self.runtime, "XDG_DATA_HOME": os.path.join(self.home, "data"),
               "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
               "DBUS_SESSION_BUS_ADDRESS": self.buses[0][1], "DBUS_SYSTEM_BUS_ADDRESS": self.buses[1][1],
               "GSETTINGS_BACKEND": "keyfile", "XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": "GNOME"}
        self.wm = start_group(["gnome-shell", "--headless", "--wayland", "--virtual-monitor",
                               f"{DESKTOP_SIZE[0]}x{DESKTOP_SIZE[1]}", f"--wayland-display={socket}"], env, self.log)
        self.seat = None
        deadline = time.time() + 60  # a busy machine takes long over the shell's first start
        x_display = self.wait_log(r"Using public X11 display (:\d+)", deadline)
        wayland_env = {"WAYLAND_DISPLAY": socket, "XDG_RUNTIME_DIR": self.runtime,
                       "DBUS_SESSION_BUS_ADDRESS": self.buses[0][1]}
        remote = ["/usr/bin/python3", os.path.join(here, "gnome_remote.py"), self.PROBE]
        while self.seat is None:
            try:
                self.seat = WaylandSeat(remote, wayland_env, self.log)
            except Failure:  # the shell's D-Bus services are not there yet
                if self.wm.poll() is not None or time.time() > deadline:
                    raise
                time.sleep(0.5)
        # The shell opens its overview as a session starts: the player closes it
        # once the shell has started. The overview counts as open from the first
        # frame of the start-up animation, and with an Escape before the
        # animation was over (which a busy machine draws out) GNOME 51's
        # start-up never ended: the invisible cover it lays over the screen
        # meanwhile kept every pointer event from the windows.
        wait_until_true("the overview open at start, the shell started",
                        lambda: (seen := self.look())["overview"] and not seen["startingUp"], deadline)
        self.seat.xdotool("key", "Escape")
        wait_until_true("the overview closed", lambda: not self.look()["overview"], time.time() + 10)
        # The remote desktop's pointer comes with its first motion: GNOME 48
        # gives its seat a pointer only then, and a client whose seat gets
        # one later hears of it only at the next motion after (a player's
        # mouse is there before the game starts). On 51 it starts in the
        # screen's corner, on the hot corner, which keeps the pointer from a
        # fullscreen window over it and opens the overview at the next
        # motion after the game lets go: it is moved to the middle, where a
        # player's mouse rests, across and then down (the barriers of the
        # hot corner keep a move's downward part from there). GNOME 43's is
        # left as it was: moved before the game, the game on its Xwayland
        # did not hold GNOME's pointer either, as on 48 and 51 (not solved
        # yet).
        if self.version >= 48:
            self.move_pointer_to([DESKTOP_SIZE[0] // 2, DESKTOP_SIZE[1] // 2])
        authority = [n for n in os.listdir(self.runtime) if n.startswith(".mutter-Xwaylandauth")]
        authority = os.path.join(self.runtime, authority[0])
        # GNOME's programs find its Xwayland named beside the Wayland display:
        # the game as the menu starts it has both.
        self.seat.session_env = {"DISPLAY": x_display, "XAUTHORITY": authority}
        self.display = self.seat
        if xwayland:
            self.display = GnomeXwaylandDisplay(x_display, authority, self.seat)
            # The first client starts Xwayland.
            wait_until_true("answer from Xwayland", lambda: run_x(self.display.env(), "xdpyinfo") != "",
                            time.time() + 20)

    def move_pointer_to(self, target):
        """GNOME's pointer moved to `target`, across and then down, as often as it
        takes (on 48, the first two moves from the start did not reach it)."""
        deadline = time.time() + 10
        seen = []
        while (pointer := self.look()["pointer"]) != target:
            seen.append(pointer)
            if time.time() > deadline:
                raise Failure(f"GNOME Shell: the pointer did not reach {target}: {seen}")
            self.seat.send(f"move {target[0] - pointer[0]} 0")
            self.seat.send(f"move 0 {target[1] - pointer[1]}")
            moved = time.time() + 1
            while self.look()["pointer"] == pointer and time.time() < moved:
                time.sleep(0.05)

    def start_bus(self):
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, stderr=self.log, text=True, start_new_session=True)
        return bus, bus.stdout.readline().strip()

    def wait_log(self, pattern, deadline):
        while True:
            with open(self.log_path) as f:
                m = re.search(pattern, f.read())
            if m:
                return m.group(1)
            if self.wm.poll() is not None or time.time() > deadline:
                raise Failure(f"gnome-shell did not start (see {self.log_path})")
            time.sleep(0.1)

    def look(self):
        """What the shell shows: {"pointer": [x, y], "overview": bool, "pointerOver", "grab",
        "modal", "startingUp", "workArea": [x, y, w, h],
        "windows": [{"wmClass", "title", "x11", "frame": [x, y, w, h], "buffer", "minimized",
        "fullscreen", "focus"}]}."""
        answer = self.seat.ask("look")
        try:
            return json.loads(answer)
        except ValueError:
            raise Failure(f"the probe answered {answer!r}")

    def window(self, wm_class):
        """The window of `wm_class` as look() tells it, or None."""
        return next((w for w in self.look()["windows"] if w["wmClass"] == wm_class), None)

    def point_at_view(self, wm_class):
        """The pointer moved onto the middle of a window, as a player moves the
        mouse: GNOME gives a window the pointer only with motion over it."""
        seen = self.look()
        x, y, width, height = next(w for w in seen["windows"] if w["wmClass"] == wm_class)["frame"]
        px, py = seen["pointer"]
        self.seat.send(f"move {x + width // 2 - px + 1} {y + height // 2 - py + 1}")

    def screenshot(self, path):
        self.seat.send(f"shot {os.path.abspath(path)}")  # the shell's own folder is not ours
        raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                             stdout=subprocess.PIPE).stdout
        if len(raw) != DESKTOP_SIZE[0] * DESKTOP_SIZE[1] * 3:
            raise Failure(f"screenshot {path} has {len(raw)} bytes")
        return Picture(raw, *DESKTOP_SIZE)

    def end(self):
        if self.seat is not None:
            self.seat.close()
        end_group(self.wm)
        for bus, _ in self.buses:
            end_group(bus)
        self.log.close()
        shutil.rmtree(self.home, ignore_errors=True)


def wait_until_true(what, look, deadline):
    while not look():
        if time.time() > deadline:
            raise Failure(f"GNOME Shell: no {what}")
        time.sleep(0.2)
