#include "platform/sdl/WaylandSystem.h"

#include <gtest/gtest.h>

#include "tests/support/HeadlessGl.h"

namespace {
// A Wayland window's system over a window of SDL's offscreen driver, which
// has no relative mode: every warp moves SDL's pointer.
class WaylandSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessGl::PrepareEnvironment();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("test", 0, 0, 640, 480, SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    system.Attach(window);
  }
  void TearDown() override {
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SDL_Point SdlPointer() const {
    SDL_Point at{};
    SDL_GetMouseState(&at.x, &at.y);
    return at;
  }

  SDL_Window* window = nullptr;
  WaylandSystem system;
};
}  // namespace

// The pointer is given back where the capture began, whatever the motion
// read meanwhile made of SDL's idea of it (SDL warps there as it lets go),
// and only once: a later release without a capture moves nothing.
TEST_F(WaylandSystemTest, ThePointerIsGivenBackWhereTheCaptureBegan) {
  SDL_WarpMouseInWindow(window, 513, 385);
  system.PointerTaken();
  SDL_WarpMouseInWindow(window, 0, 0);  // a sweep to the top left, kept inside the window
  EXPECT_EQ(system.PointerLettingGo(), SDL_QUERY) << "the cursor as it was";
  EXPECT_EQ(SdlPointer().x, 513);
  EXPECT_EQ(SdlPointer().y, 385);

  SDL_WarpMouseInWindow(window, 20, 30);
  system.PointerLettingGo();
  EXPECT_EQ(SdlPointer().x, 20);
  EXPECT_EQ(SdlPointer().y, 30);
}
