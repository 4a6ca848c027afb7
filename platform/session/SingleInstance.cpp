#include "platform/session/SingleInstance.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/session/VideoDrivers.h"
#include "platform/x11/XProperty.h"

namespace {
constexpr const char* kSelection = "CHRISTMAS_PEGS_RUNNING";
constexpr const char* kPidProperty = "_NET_WM_PID";
// The longest activation token passed on; compositors' tokens are a few
// dozen characters.
constexpr std::size_t kMaxToken = 256;

// The process id a window carries in _NET_WM_PID; 0 when none.
unsigned long PidOf(::Display* display, ::Window window) {
  const std::optional<std::vector<unsigned long>> pid = ReadXProperty(display, window, kPidProperty, XA_CARDINAL, 1);
  return pid && pid->size() == 1 ? pid->front() : 0;
}

// Asks the window manager to activate `window`, as a pager would: that also
// restores a minimised window.
void Activate(::Display* display, ::Window window) {
  const ::Window root = DefaultRootWindow(display);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // from a pager: obeyed, not taken as focus stealing
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(display, False);
}

// The running game's top-level windows: those in the window manager's
// client list whose process is the selection owner's.
void ActivateWindowsOf(::Display* display, unsigned long pid) {
  const std::optional<std::vector<unsigned long>> windows =
      ReadXProperty(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW);
  if (!windows) return;
  for (const unsigned long window : *windows) {
    if (PidOf(display, window) == pid) Activate(display, window);
  }
}

// Where the lock of the Wayland display lies when the game claims that
// display: XDG_RUNTIME_DIR/christmas-pegs-NAME.lock (and the socket for calls
// beside it, .sock for .lock). The game claims it when it runs there as a
// native client, in a Wayland session too, where DISPLAY names the
// compositor's Xwayland (whose window manager cannot raise a Wayland window),
// and when there is no X display to claim. Empty when the game runs on X, or
// nothing says where.
std::string WaylandLockPath() {
  const VideoDrivers drivers = VideoDrivers::FromEnvironment();
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!drivers.HasWayland() || (drivers.HasX() && !drivers.WaylandFirst()) || runtime == nullptr || *runtime == '\0') {
    return {};
  }
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::string name = wayland;  // may be a path of its own
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return std::string(runtime) + "/christmas-pegs-" + name + ".lock";
}

// Opens the lock and takes it; -1 when it is held already or cannot be had.
int TakeLock(const std::string& path) {
  const int lock = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0) return -1;
  if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
    close(lock);
    return -1;
  }
  return lock;
}

std::string CallsPath(const std::string& lockPath) {
  return lockPath.substr(0, lockPath.size() - std::strlen(".lock")) + ".sock";
}

// The socket's address; false when the path is too long for one.
bool SocketAddress(const std::string& path, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// A token as desktops make them: printable ASCII (GNOME's name the program,
// spaces and all), not too long.
bool PlainToken(const std::string& token) {
  if (token.size() > kMaxToken) return false;
  for (const char c : token) {
    if (c < ' ' || c > '~') return false;
  }
  return true;
}

// Calls the running game with this start's activation token. A game that
// does not answer (an older one, one ending) is not waited for.
void Call(const std::string& path) {
  sockaddr_un address;
  if (!SocketAddress(path, address)) return;
  const int socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return;
  const char* given = std::getenv("XDG_ACTIVATION_TOKEN");
  const std::string token = given != nullptr && PlainToken(given) ? given : "";
  static_cast<void>(sendto(socket, token.data(), token.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                           reinterpret_cast<const sockaddr*>(&address), sizeof address));
  close(socket);
}
}  // namespace

SingleInstance::SingleInstance() {
  const std::string lockPath = WaylandLockPath();
  if (!lockPath.empty()) {
    m_lock = TakeLock(lockPath);
    const std::string callsPath = CallsPath(lockPath);
    sockaddr_un address;
    if (m_lock < 0 || !SocketAddress(callsPath, address)) return;
    m_callsPath = callsPath;
    unlink(m_callsPath.c_str());  // an ended game's: the lock says none runs
    m_calls = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_calls >= 0 && bind(m_calls, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      close(m_calls);
      m_calls = -1;
    }
    return;
  }
  m_display = XOpenDisplay(nullptr);
  if (m_display == nullptr) return;
  const ::Window owner = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
  const unsigned long pid = static_cast<unsigned long>(getpid());
  XChangeProperty(m_display, owner, XInternAtom(m_display, kPidProperty, False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  XSetSelectionOwner(m_display, XInternAtom(m_display, kSelection, False), owner, CurrentTime);
  XFlush(m_display);
}

SingleInstance::~SingleInstance() {
  if (m_display != nullptr) XCloseDisplay(m_display);
  if (m_calls >= 0) {
    unlink(m_callsPath.c_str());  // while the lock is still held
    close(m_calls);
  }
  if (m_lock >= 0) close(m_lock);
}

std::optional<std::string> SingleInstance::TakeCall() {
  if (m_calls < 0) return std::nullopt;
  char buffer[kMaxToken + 1];
  const ssize_t length = recv(m_calls, buffer, sizeof buffer, MSG_DONTWAIT);
  if (length < 0) return std::nullopt;
  std::string token(buffer, static_cast<std::size_t>(length));
  // Whatever else came on the socket still calls the game forward.
  if (!PlainToken(token)) token.clear();
  return token;
}

bool SingleInstance::BringRunningGameToFront() {
  const std::string lockPath = WaylandLockPath();
  if (!lockPath.empty()) {
    // Held by a running game when another holds it; a lock that cannot be
    // opened at all (no such file, a runtime folder not ours) says nothing.
    const int lock = open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
    if (lock < 0) return false;
    const bool held = flock(lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(lock);
    if (held) Call(CallsPath(lockPath));
    return held;
  }
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return false;
  ::Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const ::Window owner = XGetSelectionOwner(display, XInternAtom(display, kSelection, False));
  const bool running = owner != None;
  if (running) ActivateWindowsOf(display, PidOf(display, owner));
  XCloseDisplay(display);
  return running;
}
