// gtest comes before Xlib's macros (None, Bool, ...), which the header
// under test brings and gtest uses as names.
#include <gtest/gtest.h>

#include "platform/x11/XManagerStandIn.h"

#include <string>
#include <vector>

#include "platform/x11/XErrorFilter.h"
#include "tests/support/PrivateXServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

::Window NewWindow(::Display* display) {
  return XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 20, 300, 200, 0, 0, 0);
}

void NameWindow(::Display* display, ::Window on, const char* property, ::Window named) {
  const unsigned long item = named;
  XChangeProperty(display, on, XInternAtom(display, property, False), XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&item), 1);
}

std::vector<std::string> StateNames(::Display* display, ::Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<std::string> names;
  XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type,
                     &format, &count, &after, &data);
  if (type == XA_ATOM) {
    const auto* atoms = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      char* name = XGetAtomName(display, atoms[i]);
      names.emplace_back(name);
      XFree(name);
    }
  }
  if (data != nullptr) XFree(data);
  return names;
}

void SetState(::Display* display, ::Window window, const char* name) {
  const unsigned long atom = XInternAtom(display, name, False);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&atom), 1);
}

struct Geometry {
  int x, y;
  unsigned width, height;
};

Geometry GeometryOf(::Display* display, ::Window window) {
  ::Window root = None;
  Geometry g{};
  unsigned border = 0;
  unsigned depth = 0;
  XGetGeometry(display, window, &root, &g.x, &g.y, &g.width, &g.height, &border, &depth);
  return g;
}

// The window manager the server runs, as the root window tells it.
enum class Manager { Absent, Running, Gone };

void Install(::Display* display, Manager manager) {
  if (manager == Manager::Absent) return;
  const ::Window check = NewWindow(display);
  NameWindow(display, check, "_NET_SUPPORTING_WM_CHECK", check);
  NameWindow(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", check);
  // A window manager that ends leaves its word on the root window behind.
  if (manager == Manager::Gone) XDestroyWindow(display, check);
  XSync(display, False);
}

TEST(XManagerStandIn, StandsInForTheFullscreenStateOnlyWhereNoWindowManagerRuns) {
  struct Case {
    const char* name;
    Manager manager;
    bool standsIn;
  };
  const Case cases[] = {
      {"a bare server", Manager::Absent, true},
      {"a window manager's check window that names itself", Manager::Running, false},
      {"the check window of a window manager that has ended", Manager::Gone, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrivateXServer server;
    if (server.Display() == nullptr) GTEST_SKIP() << "Xvfb does not run here";
    ::Display* display = server.Display();
    // The game runs with it: a read of a window that has gone is no fault.
    const XErrorFilter errors;
    Install(display, c.manager);
    const ::Window window = NewWindow(display);
    SetState(display, window, "_NET_WM_STATE_ABOVE");
    XManagerStandIn standIn(display, window);
    EXPECT_EQ(standIn.ManagerRuns(), !c.standsIn);

    EXPECT_EQ(standIn.MarkFullscreen(true), c.standsIn);
    const std::vector<std::string> above{"_NET_WM_STATE_ABOVE"};
    const std::vector<std::string> aboveFull{"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_FULLSCREEN"};
    EXPECT_EQ(StateNames(display, window), c.standsIn ? aboveFull : above);
    // Marked already: nothing new for SDL to read.
    EXPECT_FALSE(standIn.MarkFullscreen(true));
    standIn.Cover(0, 0, 640, 480);
    const Geometry covered = GeometryOf(display, window);
    EXPECT_EQ(
        std::vector<int>({covered.x, covered.y, static_cast<int>(covered.width), static_cast<int>(covered.height)}),
        c.standsIn ? std::vector<int>({0, 0, 640, 480}) : std::vector<int>({10, 20, 300, 200}));

    EXPECT_EQ(standIn.MarkFullscreen(false), c.standsIn);
    EXPECT_EQ(StateNames(display, window), above);
  }
}

}  // namespace
