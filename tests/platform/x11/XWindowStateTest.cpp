// gtest comes before Xlib's macros (None, Bool, ...), which the header
// under test brings and gtest uses as names.
#include <gtest/gtest.h>

#include "platform/x11/XWindowState.h"

#include <optional>
#include <string>
#include <vector>

#include "tests/support/PrivateXServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

::Window NewWindow(::Display* display) {
  return XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 20, 300, 200, 0, 0, 0);
}

// The frame a window manager says it draws around the window.
TEST(XWindowState, TellsTheFrameTheWindowManagerDraws) {
  struct Case {
    const char* name;
    std::vector<unsigned long> extents;  // left, right, top, bottom; none: no property
    std::optional<bool> framed;
  };
  const Case cases[] = {
      {"no word of a frame", {}, std::nullopt},
      {"a title bar and thin sides", {1, 1, 36, 1}, true},
      {"no frame (fullscreen)", {0, 0, 0, 0}, false},
      {"a property of the wrong length", {0, 1}, std::nullopt},
  };
  PrivateXServer server;
  if (server.Display() == nullptr) GTEST_SKIP() << "Xvfb does not run here";
  ::Display* display = server.Display();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ::Window window = NewWindow(display);
    if (!c.extents.empty()) {
      XChangeProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(c.extents.data()),
                      static_cast<int>(c.extents.size()));
    }
    XSync(display, False);
    EXPECT_EQ(XWindowState(display, window).Framed(), c.framed);
  }
}

// The requests reach the window manager as the EWMH asks a client to send
// them: a _NET_WM_STATE message on the root window, adding or removing the
// fullscreen state, from an application.
TEST(XWindowState, AsksTheWindowManagerForTheFullscreenStateOrItsEnd) {
  PrivateXServer server;
  if (server.Display() == nullptr) GTEST_SKIP() << "Xvfb does not run here";
  ::Display* game = server.Display();
  ::Display* manager = XOpenDisplay(server.Name().c_str());
  ASSERT_NE(manager, nullptr);
  XSelectInput(manager, DefaultRootWindow(manager), SubstructureRedirectMask);
  XSync(manager, False);
  const ::Window window = NewWindow(game);
  XSync(game, False);

  for (const bool fullscreen : {true, false}) {
    SCOPED_TRACE(fullscreen ? "into fullscreen" : "out of fullscreen");
    ASSERT_TRUE(XWindowState(game, window).AskFullscreen(fullscreen));
    XEvent event{};
    do XNextEvent(manager, &event);
    while (event.type != ClientMessage);
    EXPECT_EQ(event.xclient.window, window);
    EXPECT_EQ(event.xclient.message_type, XInternAtom(manager, "_NET_WM_STATE", False));
    EXPECT_EQ(event.xclient.data.l[0], fullscreen ? 1 : 0) << "_NET_WM_STATE_ADD or _REMOVE";
    EXPECT_EQ(static_cast<Atom>(event.xclient.data.l[1]), XInternAtom(manager, "_NET_WM_STATE_FULLSCREEN", False));
    EXPECT_EQ(event.xclient.data.l[2], 0);
    EXPECT_EQ(event.xclient.data.l[3], 1) << "from an application";
  }
  XCloseDisplay(manager);
}

}  // namespace
