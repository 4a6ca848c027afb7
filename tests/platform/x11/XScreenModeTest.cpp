// gtest comes before Xlib's macros (None, Bool, ...), which the header
// under test brings and gtest uses as names.
#include <gtest/gtest.h>

#include "platform/x11/XScreenMode.h"

#include <utility>

#include "tests/support/PrivateXServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

std::pair<int, int> ScreenSize(::Display* display) {
  const int screen = DefaultScreen(display);
  return {DisplayWidth(display, screen), DisplayHeight(display, screen)};
}

void WriteDesktopGeometry(::Display* display, unsigned long width, unsigned long height) {
  const unsigned long size[] = {width, height};
  XChangeProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_DESKTOP_GEOMETRY", False),
                  XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(size), 2);
  XSync(display, False);
}

TEST(XScreenMode, LeavesTheScreenAloneWhereItRunsAtTheSizeOrHasNoModeOfIt) {
  PrivateXServer server("640x480x24");
  if (server.Display() == nullptr) GTEST_SKIP() << "Xvfb does not run here";
  ::Display* display = server.Display();

  // At the size already: done, and nothing to change.
  EXPECT_TRUE(SetXScreenMode(display, 640, 480, 60));
  EXPECT_EQ(ScreenSize(display), std::make_pair(640, 480));
  // No mode of the size on the output: refused, the screen as it was.
  EXPECT_FALSE(SetXScreenMode(display, 800, 600, 60));
  EXPECT_EQ(ScreenSize(display), std::make_pair(640, 480));
}

TEST(XScreenMode, WaitsForTheWindowManagersWordOnTheDesktopSize) {
  PrivateXServer server;
  if (server.Display() == nullptr) GTEST_SKIP() << "Xvfb does not run here";
  ::Display* display = server.Display();

  // No window manager writes the desktop's size: nothing to wait for.
  EXPECT_FALSE(AwaitXDesktopSize(display, 640, 480, 60000));
  WriteDesktopGeometry(display, 1024, 768);
  EXPECT_FALSE(AwaitXDesktopSize(display, 640, 480, 20));
  WriteDesktopGeometry(display, 640, 480);
  EXPECT_TRUE(AwaitXDesktopSize(display, 640, 480, 60000));
}

}  // namespace
