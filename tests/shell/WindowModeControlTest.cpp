#include "shell/WindowModeControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeDesktop.h"

using Calls = std::vector<std::string>;

namespace {
// The window's mode on a fake window and screen, with no picture: started
// as the game starts it (the screen's mode, the window opened, shown and
// given the focus), then driven by frames of 16 ms, keys and focus changes.
class WindowModeControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock.step = 16000;  // each reading of the clock 16 ms on: one per frame
    display.window = &window;
    Start(true);
  }

  void Start(bool fullscreen) {
    control = std::make_unique<WindowModeControl>(window, display, frames, trace, fullscreen);
    const WindowModel::Layout layout = control->Start();
    window.open = true;
    window.captioned = layout == WindowModel::Layout::Windowed;
    window.rect = WindowModeControl::RectOf(layout);
    window.shown = true;
    frames.Init();
    control->FocusGained();
  }

  // Frames for `ms` milliseconds, each ticking the model at its own reading.
  void Run(int ms) {
    for (int passed = 0; passed < ms; passed += 16) {
      double reading = 0.0;
      static_cast<void>(frames.Next(reading));
      control->Tick(reading);
    }
  }

  FakeNativeWindow window;
  FakeDisplaySettings display;
  ScriptedClock clock;
  FrameStepper frames{clock};
  GameTrace trace;
  std::unique_ptr<WindowModeControl> control;
};

// Each test starts the game its own way.
class WindowModeControlStart : public WindowModeControlTest {
 protected:
  void SetUp() override {
    clock.step = 16000;
    display.window = &window;
  }
};
}  // namespace

TEST_F(WindowModeControlStart, FullscreenSetsTheModeBeforeTheWindowOpensAndOnTheFirstFocus) {
  Start(true);
  EXPECT_EQ(display.calls, (Calls{"Fullscreen 640x480x16", "Fullscreen 640x480x16"}));
  EXPECT_EQ(window.styleChanges, 0) << "the window opened with its style";
  EXPECT_EQ(window.rect.width, 640);
}

// Fullscreen is asked of the window in its own right: in the game's mode
// where the screen has it, filling the screen as it is where it refuses
// the mode, and filling the output where the window system changes no
// modes.
TEST(WindowModeControlFullscreen, FillsTheScreenWhereTheModeDoesNotCome) {
  struct Case {
    const char* name;
    bool failChange;
    bool fillsOutput;
    int fills;  // at the start: as the window opens and as it takes the focus
  };
  const Case cases[] = {
      {"the mode taken", false, false, 0},
      {"the mode refused", true, false, 2},
      {"no modes: the output's own", false, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeNativeWindow window;
    FakeDisplaySettings display;
    ScriptedClock clock;
    FrameStepper frames{clock};
    GameTrace trace;
    display.failChange = c.failChange;
    window.fillsOutput = c.fillsOutput;
    WindowModeControl control(window, display, frames, trace, true);
    static_cast<void>(control.Start());
    window.open = true;
    window.shown = true;
    control.FocusGained();
    EXPECT_EQ(window.fills, c.fills);
    control.ToggleFullscreen();
    control.ToggleFullscreen();
    EXPECT_EQ(window.fills, c.fills + c.fills / 2) << "and once more for F9";
  }
}

TEST_F(WindowModeControlStart, WindowedLeavesTheModeAloneUntilF9) {
  Start(false);
  EXPECT_TRUE(display.calls.empty());
  EXPECT_EQ(window.rect.x, 50);
  EXPECT_EQ(window.rect.width, 590);

  control->ToggleFullscreen();
  EXPECT_TRUE(control->Fullscreen());
  EXPECT_EQ(display.calls, (Calls{"Fullscreen 640x480x16"}));
  EXPECT_FALSE(window.captioned);
  EXPECT_EQ(window.rect.width, 640);
  EXPECT_EQ(display.captionedAtFullscreen.back(), false)
      << "the caption goes before fullscreen: a fullscreen window keeps the style it had";
}

TEST_F(WindowModeControlTest, F9LeavesFullscreenWhereverItWasEntered) {
  control->ToggleFullscreen();
  EXPECT_FALSE(control->Fullscreen());
  EXPECT_EQ(display.current, display.desktop);
  EXPECT_EQ(window.fullscreensLeft, 1) << "a window that filled the screen without the mode leaves that too";
  EXPECT_TRUE(window.captioned);
  EXPECT_EQ(window.rect.width, 590);
  const int changes = window.styleChanges;
  control->FocusGained();
  EXPECT_EQ(window.styleChanges, changes) << "the style is written only when it differs";
}

// A minimise refused leaves the captioned window in use (no border changed
// while the window might be put away), one F9 from it gives fullscreen
// back, and a fullscreen left smaller than its screen is left and entered
// anew, a few times and no more.
TEST_F(WindowModeControlTest, ARefusedMinimiseLeavesAPlayableCaptionedWindow) {
  window.refuseMinimize = true;
  control->Minimize();
  EXPECT_EQ(display.current, display.desktop);
  Run(1600);
  EXPECT_EQ(window.styleChangesWhileMinimized, 0);
  EXPECT_EQ(window.minimizesWithdrawn, 1);
  EXPECT_TRUE(control->Fullscreen()) << "the player's choice stays";
  EXPECT_EQ(control->Shown(), WindowModel::Layout::Windowed);
  EXPECT_TRUE(window.captioned);
  EXPECT_EQ(window.rect.width, 590);

  control->ToggleFullscreen();
  EXPECT_EQ(display.current, (DisplayMode{640, 480, 16}));
  EXPECT_FALSE(window.captioned);

  window.drawable = {0, 0, 590, 430};
  const int left = window.fullscreensLeft;
  Run(1500);
  EXPECT_EQ(window.fullscreensLeft, left + 1);
  Run(10000);
  EXPECT_EQ(window.fullscreensLeft, left + WindowModel::kFullscreenAsks);
  EXPECT_EQ(display.calls.back(), "Fullscreen 640x480x16");
}

TEST_F(WindowModeControlTest, F7AndFocusLossMinimiseAndGiveTheModeBack) {
  control->Minimize();
  EXPECT_TRUE(window.minimized);
  EXPECT_EQ(display.current, display.desktop);

  display.calls.clear();
  control->FocusLost();
  control->Minimize();
  EXPECT_TRUE(display.calls.empty()) << "already minimised: nothing at all";

  window.minimized = false;
  control->FocusGained();
  EXPECT_EQ(display.current, (DisplayMode{640, 480, 16}));
}

TEST_F(WindowModeControlTest, F7WhenWindowedMakesNoDisplayCall) {
  control->ToggleFullscreen();
  display.calls.clear();
  control->Minimize();
  EXPECT_TRUE(window.minimized);
  EXPECT_TRUE(display.calls.empty());
}

// A window manager that reframes the window for F9 takes its focus for a
// moment, on a busy machine for longer than SDL waits before it reports the
// loss. The window layer must not minimise the fullscreen window then; the
// model decides whether the loss is real.
TEST_F(WindowModeControlTest, TheWindowIsKeptThroughAFocusLossWhileTheGameChangesIt) {
  Run(1500);
  EXPECT_FALSE(window.keptThroughFocusLoss) << "well after the start";
  control->ToggleFullscreen();
  control->ToggleFullscreen();
  EXPECT_TRUE(window.keptThroughFocusLoss);
  control->FocusLost();
  EXPECT_FALSE(window.minimized);
  Run(1500);
  EXPECT_TRUE(window.minimized) << "the focus did not come back: the loss was real";
  EXPECT_FALSE(window.keptThroughFocusLoss);
}

// SDL minimises a fullscreen window itself as it tells of a focus loss: the
// desktop's mode comes back and the window is taken as minimised, with no
// second minimise, which a busy desktop carried out after the player had
// brought the window back.
TEST_F(WindowModeControlTest, AWindowTheWindowLayerPutAwayIsNotMinimisedAgain) {
  Run(1500);
  window.minimizedOnFocusLoss = true;
  control->FocusLost();
  EXPECT_EQ(window.minimizesAsked, 0);
  EXPECT_EQ(window.minimizesTaken, 1);
  EXPECT_EQ(display.current, display.desktop);
}

// Going fullscreen right after a tiled arrangement, sway's Xwayland left the
// window at the tile's size inside its fullscreen frame. A window that fills
// the output is asked its size again; leaving fullscreen on the way would
// only have it tiled anew.
TEST_F(WindowModeControlTest, AFillingWindowLeftSmallIsAskedAgainWithoutLeavingFullscreen) {
  window.fillsOutput = true;
  window.screen = {0, 0, 1024, 768};
  window.drawable = {0, 0, 1020, 741};
  display.calls.clear();
  Run(1500);
  ASSERT_FALSE(display.calls.empty()) << "asked again";
  EXPECT_EQ(display.calls.front(), "Fullscreen 640x480x16");
  EXPECT_EQ(window.fullscreensLeft, 0);
}

// KWin 6 on a busy machine dropped the fullscreen state it had just granted
// and framed the window, again after every change of the mode that
// followed. A framed fullscreen window is asked for the state alone, the
// mode kept; where the window system cannot ask so, fullscreen is entered
// anew.
TEST_F(WindowModeControlTest, AFramedFullscreenWindowIsAskedForTheStateInTheModeAsItStands) {
  for (const bool canAsk : {true, false}) {
    SCOPED_TRACE(canAsk ? "the state asked" : "no such request");
    window.asksFullscreenAgain = canAsk;
    window.framed = false;
    Start(true);
    window.fullscreenAskedAgain = 0;
    window.fullscreensLeft = 0;
    window.screen = {0, 0, 640, 480};
    window.drawable = {0, 0, 1024, 768};  // the desktop's size, framed
    window.framed = true;
    display.calls.clear();
    Run(1100);
    EXPECT_EQ(window.fullscreenAskedAgain, 1);
    EXPECT_EQ(display.calls.empty(), canAsk) << "the mode changed only where the state cannot be asked";
    EXPECT_EQ(window.fullscreensLeft, canAsk ? 0 : 1);
    window.framed = false;
    Run(3000);
    EXPECT_EQ(window.fullscreenAskedAgain, 1) << "a window no longer framed is left as it is";
  }
}

// mutter, reframing the window on a busy machine, hid it and took its focus
// seconds after F9; the focus loss came before the window's state, and a
// minimise asked of the hidden window made the reframe a real minimise.
TEST_F(WindowModeControlTest, AFocusLossOfAWindowTheDesktopHidIsNoMinimiseOfTheGame) {
  control->ToggleFullscreen();
  Run(2000);
  window.hiddenUnread = true;
  control->FocusLost();
  EXPECT_EQ(window.minimizesAsked, 0);
  window.hiddenUnread = false;  // shown again, with the focus
  control->FocusGained();
  Run(16);
  EXPECT_FALSE(control->Fullscreen());
  EXPECT_TRUE(window.captioned);
  EXPECT_EQ(window.minimizesAsked, 0);
}

// A window the desktop put away itself is asked nothing (the window layer
// gives the desktop's mode back as it hides a fullscreen window); shown
// again with the focus, it gets the game's mode back.
TEST_F(WindowModeControlTest, AMinimiseTheDesktopMadeIsTakenAsItIs) {
  Run(1500);
  display.calls.clear();
  window.minimized = true;
  control->FocusLost();
  control->SeenMinimized();
  EXPECT_FALSE(control->Seen());
  EXPECT_EQ(window.minimizesAsked, 0);
  EXPECT_TRUE(display.calls.empty());
  window.minimized = false;
  control->FocusGained();
  EXPECT_TRUE(control->Seen());
  EXPECT_EQ(display.calls, (Calls{"Fullscreen 640x480x16"}));
}
