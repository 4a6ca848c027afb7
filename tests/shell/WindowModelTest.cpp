#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "shell/WindowModel.h"

using Layout = WindowModel::Layout;
using Phase = WindowModel::Phase;
using Kind = WindowModel::Request::Kind;

// The model's phases and layouts by name in failure messages.
void PrintTo(Phase phase, std::ostream* out) {
  switch (phase) {
    case Phase::Shown: *out << "Shown"; break;
    case Phase::MinimizeAsked: *out << "MinimizeAsked"; break;
    case Phase::Minimized: *out << "Minimized"; break;
    case Phase::MinimizeRefused: *out << "MinimizeRefused"; break;
  }
}
void PrintTo(Layout layout, std::ostream* out) { *out << (layout == Layout::Fullscreen ? "Fullscreen" : "Windowed"); }

namespace {
// A window manager as the window model meets it: it carries out the model's
// requests in its own way and reports what it shows.
struct SimulatedDesktop {
  // How this window manager behaves.
  bool refusesMinimize = false;
  int minimizeDelayMs = 0;                  // how long a minimise takes
  int undoesFullscreens = 0;                // grants the next ones, then leaves the window small
  bool keepsNextWindowLarge = false;        // leaves the window at its fullscreen size
  int ignoresRequests = 0;                  // carries out the next ones late, by hand
  std::optional<WindowModel::Sample> tile;  // gives every window this size
  bool focusWithAnother = true;             // false: the desktop names no window focused
  bool grantsActivation = true;
  // Whether it lists the minimise among the window's allowed actions; none
  // where it has no such list.
  std::optional<bool> offersMinimize;
  int leaveFullscreenMs = 0;  // how long the way out of fullscreen keeps F7's minimise
  // The window layer puts a fullscreen window away itself as it tells of a
  // focus loss, unless kept through it (SDL's minimise on focus loss).
  bool layerPutsAwayOnFocusLoss = false;
  int screenWidth = 0;  // 0: not known; fullscreen fills 1024 x 768
  int screenHeight = 0;

  bool shown = true;
  int width = 640;
  int height = 480;
  // The layout last asked for, carried out or not; none since a minimise,
  // which gives the desktop's mode back.
  std::optional<Layout> arranged;
  std::optional<std::uint32_t> minimizesAt;
  bool activationGranted = false;   // the focus to be given at the next frame
  bool putAwayOnFocusLoss = false;  // by the window layer, since the last activation
  std::vector<WindowModel::Request> requests;

  WindowModel::Sample Sample() const {
    return {shown, width, height, focusWithAnother, offersMinimize, putAwayOnFocusLoss, screenWidth, screenHeight};
  }

  void CarryOut(const WindowModel::Requests& out, std::uint32_t now) {
    for (const WindowModel::Request& request : out) {
      requests.push_back(request);
      if (request.kind == Kind::Fullscreen) arranged = Layout::Fullscreen;
      if (request.kind == Kind::Windowed) arranged = Layout::Windowed;
      if (request.kind == Kind::Minimize) arranged.reset();
      if (ignoresRequests > 0) {
        --ignoresRequests;
        continue;
      }
      switch (request.kind) {
        case Kind::Fullscreen:
          if (undoesFullscreens > 0) {
            --undoesFullscreens;
            Size(590, 430);
          } else {
            SizeAs(Layout::Fullscreen);
          }
          break;
        case Kind::Windowed:
          if (keepsNextWindowLarge) {
            keepsNextWindowLarge = false;
          } else {
            SizeAs(Layout::Windowed);
          }
          break;
        case Kind::Minimize:
          // One the window layer made itself is not asked again.
          if (!refusesMinimize && !request.alreadyPutAway) {
            minimizesAt = now + static_cast<std::uint32_t>(minimizeDelayMs);
          }
          break;
        case Kind::WithdrawMinimize: break;
        case Kind::Activate: activationGranted = grantsActivation; break;
      }
    }
  }
  // From now on the desktop carries out every request at once and as asked,
  // and the last arrangement asked for is carried out so too.
  void Cooperate() {
    refusesMinimize = false;
    minimizeDelayMs = 0;
    undoesFullscreens = 0;
    keepsNextWindowLarge = false;
    ignoresRequests = 0;
    tile.reset();
    grantsActivation = true;
    if (arranged) SizeAs(*arranged);
  }
  // A layout carried out as asked: fullscreen fills the 1024 x 768 screen.
  void SizeAs(Layout layout) {
    if (layout == Layout::Fullscreen) {
      Size(screenWidth > 0 ? screenWidth : 1024, screenHeight > 0 ? screenHeight : 768);
    } else {
      Size(590, 430);
    }
  }
  void Size(int w, int h) {
    width = tile ? tile->drawableWidth : w;
    height = tile ? tile->drawableHeight : h;
  }
  // The desktop's own doing as time passes.
  void Advance(std::uint32_t now) {
    if (minimizesAt && now >= *minimizesAt) {
      shown = false;
      minimizesAt.reset();
    }
  }
  int Count(Kind kind) const {
    int n = 0;
    for (const auto& r : requests) n += r.kind == kind ? 1 : 0;
    return n;
  }
};

// The model on a simulated desktop, with the clock in the test's hand and a
// frame every 16 ms.
struct Session {
  explicit Session(bool fullscreen = true, bool desktopDecidesSize = false) : model(fullscreen, desktopDecidesSize) {
    Gain();  // the focus taken at start
  }
  void Frames(std::uint32_t ms) {
    const std::uint32_t end = now + ms;
    while (now < end) {
      now += 16;
      desk.Advance(now);
      if (desk.activationGranted) {
        desk.activationGranted = false;
        desk.focusWithAnother = true;
        Gain();
      }
      desk.CarryOut(model.Tick(now, desk.Sample()), now);
    }
  }
  void F9() { desk.CarryOut(model.ToggleFullscreen(now, desk.Sample()), now); }
  void F7() {
    const WindowModel::Requests out = model.Minimize(now, desk.Sample());
    if (out.empty()) return;
    now += static_cast<std::uint32_t>(desk.leaveFullscreenMs);
    desk.CarryOut(out, now);
    model.MinimizeCarriedOut(now);
  }
  void Gain() {
    focused = true;
    desk.putAwayOnFocusLoss = false;
    desk.CarryOut(model.FocusGained(now, desk.Sample()), now);
  }
  void Lose() {
    focused = false;
    if (desk.layerPutsAwayOnFocusLoss && desk.shown && desk.arranged == Layout::Fullscreen &&
        !model.KeepsThroughFocusLoss(now)) {
      // As SDL does before the game hears of the loss: the desktop's mode
      // back, and the window minimised.
      desk.putAwayOnFocusLoss = true;
      desk.arranged.reset();
      if (!desk.refusesMinimize && desk.offersMinimize != false) desk.shown = false;
    }
    desk.CarryOut(model.FocusLost(now, desk.Sample()), now);
  }
  // The player shows the window again (a task bar, Alt+Tab).
  void Restore() {
    desk.shown = true;
    Gain();
  }

  std::uint32_t now = 5000;
  bool focused = false;  // whether the window has the focus, as last told
  SimulatedDesktop desk;
  WindowModel model;
};
}  // namespace

TEST(WindowModel, StartsAsChosenAndF9FlipsWhatIsShown) {
  Session fullscreen;
  EXPECT_EQ(fullscreen.desk.requests, (WindowModel::Requests{{Kind::Fullscreen}}));
  fullscreen.F9();
  EXPECT_FALSE(fullscreen.model.Fullscreen());
  // Nothing more: the key was pressed in the window, which keeps the focus.
  // An activation asked for besides (SDL's carries no time stamp) made
  // mutter take the focus away.
  EXPECT_EQ(fullscreen.desk.requests, (WindowModel::Requests{{Kind::Fullscreen}, {Kind::Windowed}}));
  fullscreen.F9();
  EXPECT_TRUE(fullscreen.model.Fullscreen());
  EXPECT_EQ(fullscreen.desk.requests.back(), WindowModel::Request{Kind::Fullscreen});

  Session windowed(false);
  EXPECT_EQ(windowed.desk.requests, (WindowModel::Requests{{Kind::Windowed}}));
  windowed.Gain();
  EXPECT_EQ(windowed.desk.requests.size(), 1u) << "a second word of the focus it has asks nothing";
}

// What a minimise comes to, by how the window manager answers it.
TEST(WindowModel, AMinimiseIsWaitedOnAndARefusalIsAStateOfItsOwn) {
  struct Case {
    const char* name;
    std::optional<bool> offered;  // the window manager says it can minimise
    bool refuses;
    int delayMs;
    Phase phase;         // five seconds after F7
    int withdrawn;       // minimises given up
    int windowed;        // captioned windows asked for
    int fullscreen = 0;  // fullscreen asked for again
    int leaveFullscreenMs = 0;
  };
  const Case cases[] = {
      {"minimised at once", std::nullopt, false, 0, Phase::Minimized, 0, 0},
      {"minimised a little late", std::nullopt, false, 300, Phase::Minimized, 0, 0},
      {"refused", std::nullopt, true, 0, Phase::MinimizeRefused, 1, 1},
      {"minimised after the game gave up waiting", std::nullopt, false, 800, Phase::Minimized, 1, 1},
      {"offered, and minimised late on a busy machine", true, false, 1500, Phase::Minimized, 0, 0},
      // A busy compositor took half a second to let the window out of
      // fullscreen before the minimise reached it.
      {"minimised a little late after a slow way out of fullscreen", std::nullopt, false, 300, Phase::Minimized, 0, 0,
       0, 600},
      // GNOME's minimise animation, and Alt+Tab back while it plays: the
      // window manager shows nothing of the minimise, nor of the way back.
      {"offered, and undone before it showed", true, true, 0, Phase::Shown, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.desk.offersMinimize = c.offered;
    s.desk.refusesMinimize = c.refuses;
    s.desk.minimizeDelayMs = c.delayMs;
    s.desk.leaveFullscreenMs = c.leaveFullscreenMs;
    s.Frames(2000);
    s.F7();
    s.F7();  // a second F7 while the first is on its way
    s.Frames(5000);
    EXPECT_EQ(s.desk.Count(Kind::Minimize), 1);
    EXPECT_EQ(s.model.CurrentPhase(), c.phase);
    EXPECT_EQ(s.desk.Count(Kind::WithdrawMinimize), c.withdrawn);
    EXPECT_EQ(s.desk.Count(Kind::Windowed), c.windowed);
    EXPECT_EQ(s.desk.Count(Kind::Fullscreen), 1 + c.fullscreen) << "the start's and any asked again";
    EXPECT_TRUE(s.model.Fullscreen()) << "the player's choice stays";

    // Back with the focus: fullscreen, as chosen.
    s.desk.shown = true;
    s.Lose();
    s.Frames(100);
    s.Gain();
    EXPECT_EQ(s.model.CurrentPhase(), Phase::Shown);
    EXPECT_EQ(s.model.Shown(), Layout::Fullscreen);
    EXPECT_EQ(s.desk.requests.back(), WindowModel::Request{Kind::Fullscreen});
  }
}

// A window manager that says it cannot minimise the window (no minimise
// among its allowed actions, or no list at all: weston carries out an X
// window's minimise all the same, and has no way back to it) is not asked:
// F7 and a focus loss give the captioned window at once, and the window
// layer keeps the window through a focus loss rather than put it away.
TEST(WindowModel, AMinimiseTheDesktopWithholdsIsNotAsked) {
  for (const bool byFocusLoss : {false, true}) {
    SCOPED_TRACE(byFocusLoss ? "another window takes the focus" : "F7");
    Session s;
    s.desk.offersMinimize = false;
    s.Frames(2000);
    EXPECT_TRUE(s.model.KeepsThroughFocusLoss(s.now));
    if (byFocusLoss) {
      s.Lose();
    } else {
      s.F7();
    }
    EXPECT_EQ(s.model.CurrentPhase(), Phase::MinimizeRefused);
    EXPECT_EQ(s.desk.requests.back(), WindowModel::Request{Kind::Windowed});
    s.F7();
    s.Frames(3000);
    EXPECT_EQ(s.desk.Count(Kind::Minimize), 0);
    EXPECT_EQ(s.desk.Count(Kind::Windowed), 1) << "a second F7 changes nothing";
    EXPECT_EQ(s.model.CurrentPhase(), Phase::MinimizeRefused);
    EXPECT_TRUE(s.model.Fullscreen()) << "the player's choice stays";
    if (byFocusLoss)
      s.Gain();
    else
      s.F9();
    EXPECT_EQ(s.model.CurrentPhase(), Phase::Shown);
    EXPECT_EQ(s.desk.requests.back(), WindowModel::Request{Kind::Fullscreen});
  }
  // A desktop with no word on it (a Wayland compositor) is asked, and is
  // let put the window away on a focus loss.
  Session unsaid;
  unsaid.Frames(2000);
  EXPECT_FALSE(unsaid.model.KeepsThroughFocusLoss(unsaid.now));
  unsaid.F7();
  EXPECT_EQ(unsaid.desk.Count(Kind::Minimize), 1);
}

// The refused minimise's captioned window is in use at once; a focus that
// stays with it changes nothing, and one F9 gives fullscreen back.
// The same undone minimise with the focus elsewhere: nothing is arranged
// until the focus comes back.
TEST(WindowModel, AnOfferedMinimiseNotSeenWithoutTheFocusWaitsForIt) {
  Session s;
  s.desk.offersMinimize = true;
  s.desk.refusesMinimize = true;
  s.F7();
  s.Frames(100);
  s.Lose();
  s.Frames(4000);
  EXPECT_EQ(s.model.CurrentPhase(), Phase::Minimized);
  EXPECT_EQ(s.desk.requests.back(), WindowModel::Request{Kind::WithdrawMinimize});
  s.Gain();
  EXPECT_EQ(s.desk.requests.back(), WindowModel::Request{Kind::Fullscreen});
}

TEST(WindowModel, FromARefusedMinimiseOneF9GivesFullscreen) {
  for (const bool chosenFullscreen : {true, false}) {
    SCOPED_TRACE(chosenFullscreen ? "chosen fullscreen" : "chosen windowed");
    Session s(chosenFullscreen);
    s.desk.refusesMinimize = true;
    s.F7();
    s.Frames(600);
    ASSERT_EQ(s.model.CurrentPhase(), Phase::MinimizeRefused);
    EXPECT_EQ(s.model.Shown(), Layout::Windowed);
    s.Gain();  // a stray word of the focus the window kept
    EXPECT_EQ(s.model.Shown(), Layout::Windowed);
    s.F9();
    EXPECT_EQ(s.model.Shown(), Layout::Fullscreen);
    EXPECT_TRUE(s.model.Fullscreen());
    EXPECT_EQ(s.desk.requests.back(), WindowModel::Request{Kind::Fullscreen});
  }
}

// Another window takes the focus, the minimise is refused (i3, weston's
// Xwayland) and the game falls back to its captioned window; the player
// clicks back into the game: fullscreen, as chosen, and F9 goes to a window.
TEST(WindowModel, TheFocusBackAfterARefusedMinimiseBringsTheChoiceBack) {
  Session s;
  s.desk.refusesMinimize = true;
  s.Frames(2000);
  s.Lose();
  s.Frames(2000);
  ASSERT_EQ(s.model.CurrentPhase(), Phase::MinimizeRefused);
  s.Gain();
  EXPECT_EQ(s.model.Shown(), Layout::Fullscreen);
  s.F9();
  EXPECT_EQ(s.model.Shown(), Layout::Windowed);
  EXPECT_FALSE(s.model.Fullscreen());
}

// A window manager that reframes a window for a new border (metacity,
// mutter) takes the focus away and gives it back: that must not minimise the
// game, while a focus loss that lasts, or comes on its own, still does.
TEST(WindowModel, AFocusLossTheGameCausedItselfIsHeld) {
  struct Case {
    const char* name;
    std::uint32_t lostAfterF9Ms;
    int focusBackAfterMs;  // -1: never
    bool minimised;
  };
  const Case cases[] = {
      {"lost while the border changes, back soon", 0, 300, false},
      {"lost while the border changes, back late on a busy machine", 200, 700, false},
      {"lost while the border changes and not given back", 0, -1, true},
      {"lost well after the change: the player switched away", 3000, -1, true},
      // A busy mutter reframing the window late takes its focus for a moment.
      {"lost well after the change, back at once", 3000, 2, false},
      {"lost well after the change, back too late to be a moment", 3000, 400, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.F9();
    s.Frames(c.lostAfterF9Ms);
    s.Lose();
    if (c.focusBackAfterMs >= 0) {
      s.Frames(static_cast<std::uint32_t>(c.focusBackAfterMs));
      s.Gain();
    }
    s.Frames(2000);
    EXPECT_EQ(s.desk.Count(Kind::Minimize), c.minimised ? 1 : 0);
    EXPECT_FALSE(s.model.Fullscreen());
  }
}

// A second word of the loss while one is held (SDL tells a loss again as
// the window manager moves the focus on) neither starts the hold anew nor
// minimises twice: the hold runs out as the first loss began it, and the
// focus back ends it.
TEST(WindowModel, ASecondFocusLossWhileOneIsHeldChangesNothing) {
  for (const bool comesBack : {false, true}) {
    SCOPED_TRACE(comesBack ? "the focus comes back" : "the focus stays away");
    Session s;
    s.F9();
    s.Lose();
    s.Frames(WindowModel::kFocusHoldMs / 2);
    s.Lose();
    if (comesBack) {
      s.Frames(100);
      s.Gain();
    }
    s.Frames(WindowModel::kFocusHoldMs / 2 + 100);
    EXPECT_EQ(s.desk.Count(Kind::Minimize), comesBack ? 0 : 1) << "the hold counts from the first loss";
    s.Frames(3000);
    EXPECT_EQ(s.desk.Count(Kind::Minimize), comesBack ? 0 : 1);
  }
}

// F9 while a minimise waits for the desktop's answer: the minimise is given
// up, the other layout arranged, and no refusal follows when the wait would
// have run out (it would have put the captioned window over the player's
// new choice).
TEST(WindowModel, F9WhileAMinimiseWaitsGivesItUp) {
  Session s;
  s.desk.refusesMinimize = true;
  s.Frames(2000);
  s.F7();
  s.Frames(100);
  ASSERT_EQ(s.model.CurrentPhase(), Phase::MinimizeAsked);
  s.F9();
  EXPECT_EQ(s.model.CurrentPhase(), Phase::Shown);
  EXPECT_FALSE(s.model.Fullscreen());
  const WindowModel::Requests last(s.desk.requests.end() - 2, s.desk.requests.end());
  EXPECT_EQ(last, (WindowModel::Requests{{Kind::WithdrawMinimize}, {Kind::Windowed}}));
  s.Frames(WindowModel::kOfferedMinimizeWaitMs + 1000);
  EXPECT_EQ(s.model.CurrentPhase(), Phase::Shown);
  EXPECT_EQ(s.desk.Count(Kind::WithdrawMinimize), 1);
  EXPECT_EQ(s.desk.Count(Kind::Windowed), 1);
  EXPECT_EQ(s.desk.Count(Kind::Minimize), 1);
}

TEST(WindowModel, AFocusTheDesktopGaveToNoOtherWindowIsAskedBackOnce) {
  struct Case {
    const char* name;
    bool focusWithAnother;
    bool grantsActivation;
    int activations;
    bool minimised;
  };
  const Case cases[] = {
      {"the focus given to another window: the loss is real", true, true, 0, true},
      {"the focus given to no window, and back when asked", false, true, 1, false},
      {"the focus given to no window, and not back when asked", false, false, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.desk.grantsActivation = c.grantsActivation;
    s.F9();
    s.Frames(200);
    s.desk.focusWithAnother = c.focusWithAnother;
    s.Lose();
    s.Frames(4000);
    EXPECT_EQ(s.desk.Count(Kind::Activate), c.activations);
    EXPECT_EQ(s.desk.Count(Kind::Minimize), c.minimised ? 1 : 0);
    EXPECT_FALSE(s.model.Fullscreen());
  }
}

// The player restores the game from the task bar right after F7, on a busy
// machine before any frame saw it minimised: the desktop's report of the
// minimise keeps it from passing for a refused one, and the focus coming
// back brings fullscreen, not the captioned window of a refusal.
TEST(WindowModel, AMinimiseUndoneBeforeAnyFrameSawItIsNoRefusal) {
  Session s;
  s.desk.refusesMinimize = true;  // no frame ever samples the window unshown
  s.F7();
  s.model.SeenMinimized();
  s.Frames(1000);
  EXPECT_EQ(s.model.CurrentPhase(), Phase::Minimized);
  EXPECT_EQ(s.desk.Count(Kind::Windowed), 0);
  s.Lose();
  s.Gain();
  EXPECT_EQ(s.desk.requests.back(), WindowModel::Request{Kind::Fullscreen});
  EXPECT_EQ(s.model.Shown(), Layout::Fullscreen);
}

// SDL reports a focus loss a fifth of a second late. A player who restores
// the game at once after F7 must not see it minimised again by the loss of
// that F7's own minimise; a loss after the focus came back still minimises.
TEST(WindowModel, TheLateFocusLossOfItsOwnMinimiseDoesNotMinimiseAgain) {
  Session s;
  s.F7();
  s.Frames(32);
  ASSERT_EQ(s.model.CurrentPhase(), Phase::Minimized);
  s.desk.shown = true;  // restored from the task bar before the loss is told
  s.Lose();
  s.Frames(2000);
  EXPECT_EQ(s.desk.Count(Kind::Minimize), 1);
  s.Gain();
  EXPECT_EQ(s.model.Shown(), Layout::Fullscreen);
  s.Frames(3000);
  s.Lose();
  EXPECT_EQ(s.desk.Count(Kind::Minimize), 2);
}

// A window manager that undoes the fullscreen it granted, or leaves the
// window at its fullscreen size when asked for the windowed one: a second
// later the game asks once more, and only once. Where the desktop's size is
// final (a Wayland compositor's tile, at any scale), never.
TEST(WindowModel, AWindowLeftAtAnotherSizeIsAskedOnceMore) {
  struct Case {
    const char* name;
    bool fullscreen;
    int undone;  // how many of the next fullscreens are undone; the next window left large
    std::optional<WindowModel::Sample> tile;
    bool desktopDecidesSize;
    WindowModel::Requests asked;  // after the arrangement
  };
  const WindowModel::Sample tile{true, 508, 357};
  const Case cases[] = {
      {"fullscreen granted", true, 0, {}, false, {}},
      {"fullscreen undone", true, 1, {}, false, {{Kind::Fullscreen, true}}},
      {"fullscreen undone again after the second look",
       true,
       2,
       {},
       false,
       {{Kind::Fullscreen, true}, {Kind::Fullscreen, true}}},
      {"fullscreen never kept: three looks, no more",
       true,
       100,
       {},
       false,
       {{Kind::Fullscreen, true}, {Kind::Fullscreen, true}, {Kind::Fullscreen, true}}},
      {"window as asked", false, 0, {}, false, {}},
      {"window left at the fullscreen size", false, 1, {}, false, {{Kind::Windowed}}},
      {"window in a tile of an X tiling window manager", false, 0, tile, false, {{Kind::Windowed}}},
      {"window in a Wayland compositor's tile", false, 0, tile, true, {}},
      {"fullscreen on a Wayland output at scale 2", true, 0, WindowModel::Sample{true, 512, 384}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(!c.fullscreen, c.desktopDecidesSize);
    s.Frames(2000);
    s.desk.undoesFullscreens = c.undone;
    s.desk.keepsNextWindowLarge = c.undone > 0;
    s.desk.tile = c.tile;
    s.F9();
    const std::size_t before = s.desk.requests.size();
    s.Frames(5000);
    const WindowModel::Requests asked(s.desk.requests.begin() + static_cast<std::ptrdiff_t>(before),
                                      s.desk.requests.end());
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(s.model.Fullscreen(), c.fullscreen);
  }
}

// Fullscreen covers the screen: a window larger than the mode but smaller
// than the screen it fills (left at a tile's size) is asked again; where the
// screen's size is not known, the mode's is the measure.
TEST(WindowModel, AFullscreenWindowSmallerThanItsScreenIsAskedAgain) {
  struct Case {
    int width, height, screenWidth, screenHeight;
    bool askedAgain;
  };
  for (const Case c : {Case{1020, 741, 1024, 768, true}, Case{1024, 768, 1024, 768, false},
                       Case{640, 480, 640, 480, false}, Case{1020, 741, 0, 0, false}, Case{600, 480, 0, 0, true}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " on " + std::to_string(c.screenWidth));
    WindowModel model(true, false);
    WindowModel::Sample sample;
    sample.drawableWidth = c.width;
    sample.drawableHeight = c.height;
    sample.screenWidth = c.screenWidth;
    sample.screenHeight = c.screenHeight;
    ASSERT_EQ(model.FocusGained(0, sample), (WindowModel::Requests{{Kind::Fullscreen}}));
    const WindowModel::Requests out = model.Tick(WindowModel::kSizeCheckMs, sample);
    const WindowModel::Requests again{{Kind::Fullscreen, true}};
    EXPECT_EQ(out, c.askedAgain ? again : WindowModel::Requests{});
  }
}

// A desktop that shows a window asked fullscreen in a frame has dropped the
// fullscreen state, whatever the window's size (KWin, as the mode changes:
// left at the desktop's size, or at the mode's in the middle of it): the
// state alone is asked for again, in the mode as it stands. A frame nobody
// tells of is no reason.
TEST(WindowModel, AFullscreenWindowTheDesktopFramesIsAskedForTheStateAgain) {
  struct Case {
    int width, height;
    std::optional<bool> framed;
    WindowModel::Requests asked;
  };
  const WindowModel::Requests restate{{Kind::Fullscreen, true, true}};
  for (const Case& c : {Case{1024, 768, true, restate}, Case{640, 480, true, restate}, Case{640, 480, false, {}},
                        Case{640, 480, std::nullopt, {}}, Case{600, 480, false, {{Kind::Fullscreen, true}}}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " framed " +
                 (c.framed ? std::to_string(*c.framed) : "unknown"));
    WindowModel model(true, false);
    WindowModel::Sample sample;
    sample.drawableWidth = c.width;
    sample.drawableHeight = c.height;
    sample.screenWidth = 640;
    sample.screenHeight = 480;
    sample.framed = c.framed;
    ASSERT_EQ(model.FocusGained(0, sample), (WindowModel::Requests{{Kind::Fullscreen}}));
    EXPECT_EQ(model.Tick(WindowModel::kSizeCheckMs, sample), c.asked);
  }
}

// Each arrangement has its own second look: one asked once more does not
// leave the next without its own (an F9, or a focus gain, within the second
// after a re-ask).
TEST(WindowModel, EachArrangementGetsItsOwnSecondLook) {
  Session s;
  s.desk.undoesFullscreens = 1;
  s.F9();
  s.F9();
  s.Frames(1100);
  ASSERT_EQ(s.desk.requests.back(), (WindowModel::Request{Kind::Fullscreen, true}));
  s.Frames(300);
  s.desk.undoesFullscreens = 1;
  s.F9();
  s.F9();
  const std::size_t before = s.desk.requests.size();
  s.Frames(1100);
  ASSERT_EQ(s.desk.requests.size(), before + 1);
  EXPECT_EQ(s.desk.requests.back(), (WindowModel::Request{Kind::Fullscreen, true}));
}

// F7 soon after F9: the window left fullscreen for the minimise, and a
// window manager that refuses it (i3) leaves it shown. That is the
// minimise's doing, not a fullscreen undone: it is not asked back.
TEST(WindowModel, AWindowPutAwayIsNotAskedBack) {
  Session s;
  s.desk.refusesMinimize = true;
  s.F9();
  s.F9();
  s.Frames(700);
  s.F7();
  s.desk.Size(590, 430);
  s.Frames(450);
  EXPECT_EQ(s.desk.Count(Kind::Fullscreen), 2) << "the start and the second F9 only";
}

// SDL minimises a fullscreen window that loses the focus before the game
// hears of the loss (kept on: without it i3 hands the focus straight back to
// a window still fullscreen). The model finds the window put away: it asks
// for no minimise of its own, and the focus back brings fullscreen.
TEST(WindowModel, AWindowTheDesktopPutAwayIsNotMinimisedAgain) {
  Session s;
  s.Frames(2000);
  s.desk.shown = false;
  s.Lose();
  s.Frames(500);
  EXPECT_EQ(s.desk.Count(Kind::Minimize), 0);
  EXPECT_EQ(s.model.CurrentPhase(), Phase::Minimized);
  s.Restore();
  EXPECT_EQ(s.model.Shown(), Layout::Fullscreen);
  EXPECT_EQ(s.desk.requests.back(), WindowModel::Request{Kind::Fullscreen});
}

// A window shown again without the focus stays as the desktop shows it:
// nothing is asked of it until the focus comes.
TEST(WindowModel, AWindowRestoredWithoutTheFocusWaitsForIt) {
  Session s;
  s.F7();
  s.Frames(100);
  s.Lose();
  const std::size_t before = s.desk.requests.size();
  s.desk.shown = true;
  s.Frames(2000);
  EXPECT_EQ(s.desk.requests.size(), before);
  s.Gain();
  EXPECT_EQ(s.desk.requests.back(), WindowModel::Request{Kind::Fullscreen});
}

// A busy GNOME resized the window three seconds after F9 and took its focus
// as it did: a focus loss while the desktop has not answered the game's own
// change is held like one right after it, and the focus back keeps the
// window; a loss that lasts is still a real one.
TEST(WindowModel, AFocusLossBeforeTheDesktopAnsweredTheGamesChangeIsHeld) {
  for (const bool focusComesBack : {true, false}) {
    Session s;
    s.Frames(2000);
    s.desk.ignoresRequests = 2;  // the F9 and its second ask
    s.F9();
    s.Frames(3000);
    ASSERT_EQ(s.desk.Count(Kind::Windowed), 2);
    ASSERT_TRUE(s.model.HoldsFocusLoss(s.now)) << "no answer yet";
    s.desk.Size(590, 430);  // the answer, and the focus taken with it
    s.Lose();
    if (focusComesBack) s.Gain();
    s.Frames(1500);
    EXPECT_EQ(s.desk.Count(Kind::Minimize), focusComesBack ? 0 : 1) << focusComesBack;
    EXPECT_FALSE(s.model.Fullscreen());
  }
  Session s;  // once answered, the hold is a second long again
  s.Frames(2000);
  s.F9();
  s.Frames(1200);
  EXPECT_FALSE(s.model.HoldsFocusLoss(s.now));
}

// The focus can come before the desktop tells that the window is shown
// again (an X window manager's focus ahead of its state): the arrangement
// then waits for the window to be shown, whatever phase the focus left.
TEST(WindowModel, AnArrangementWaitingForTheWindowIsMadeOnceItIsShown) {
  for (const bool refusedFirst : {false, true}) {
    Session s;
    s.desk.refusesMinimize = refusedFirst;
    s.F7();
    if (refusedFirst) {
      s.Frames(600);
      ASSERT_EQ(s.model.CurrentPhase(), Phase::MinimizeRefused);
    }
    s.desk.shown = false;  // put away, late or at once
    s.Frames(100);
    s.Lose();
    s.Gain();  // the focus, while the window still counts as put away
    s.desk.shown = true;
    s.Frames(100);
    EXPECT_EQ(s.model.Shown(), Layout::Fullscreen) << refusedFirst;
    EXPECT_EQ(s.desk.requests.back(), WindowModel::Request{Kind::Fullscreen}) << refusedFirst;
  }
}

// Thousands of seeded sequences of the player's keys, focus changes and
// window managers of every temper. After every step: nothing but a
// withdrawal is asked of a window the desktop does not show; at most one
// minimise waits for an answer, and none is asked of a window the window
// layer put away itself; the player's choice changes only with F9;
// each input brings a bounded number of requests; once the desktop is
// quiet, the model asks nothing more; and once the desktop cooperates and
// the player comes back to the game, the window shows the player's choice.
TEST(WindowModel, InvariantsHoldOnEveryDesktop) {
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    std::mt19937 random(seed);
    const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    Session s(chance(70), chance(20));
    s.desk.refusesMinimize = chance(30);
    s.desk.grantsActivation = chance(50);
    if (chance(70)) s.desk.offersMinimize = chance(70);
    s.desk.layerPutsAwayOnFocusLoss = chance(50);
    const int screens[][2] = {{0, 0}, {640, 480}, {1024, 768}, {1920, 1080}};
    const auto& screen = screens[random() % 4];
    s.desk.screenWidth = screen[0];
    s.desk.screenHeight = screen[1];
    s.desk.minimizeDelayMs = static_cast<int>(random() % 2000);
    if (chance(20)) s.desk.tile = WindowModel::Sample{true, 700, 500};
    bool chosen = s.model.Fullscreen();
    for (int step = 0; step < 60; ++step) {
      const bool shownBefore = s.desk.shown;
      const Phase phaseBefore = s.model.CurrentPhase();
      const bool shownFullscreen = s.model.Shown() == Layout::Fullscreen;
      const std::size_t before = s.desk.requests.size();
      switch (random() % 11) {
        case 0:
          s.F9();
          chosen = !shownFullscreen;
          break;
        case 1: s.F7(); break;
        case 2: s.Lose(); break;
        case 3: s.Gain(); break;
        case 4: s.desk.shown = true; break;  // restored without the focus
        case 5: s.desk.undoesFullscreens = static_cast<int>(1 + random() % 4); break;
        case 6: s.desk.keepsNextWindowLarge = true; break;
        case 7: s.model.SeenMinimized(); break;  // minimised and restored between two frames
        case 8: s.desk.focusWithAnother = !s.desk.focusWithAnother; break;
        default: s.Frames(16 * (1 + random() % 80)); break;
      }
      const WindowModel::Requests made(s.desk.requests.begin() + static_cast<std::ptrdiff_t>(before),
                                       s.desk.requests.end());
      // At most: a second look, a held focus loss taken as real, its refusal
      // (a withdrawal and the captioned window) and that window's second look.
      ASSERT_LE(made.size(), 5u) << "seed " << seed << " step " << step;
      for (const auto& request : made) {
        if (!shownBefore) {
          ASSERT_EQ(request.kind, Kind::WithdrawMinimize) << "seed " << seed << " step " << step;
        }
        if (request.kind == Kind::Minimize) {
          ASSERT_NE(phaseBefore, Phase::MinimizeAsked) << "seed " << seed << " step " << step;
          // A window the window layer put away itself is not minimised a
          // second time, and any other is.
          ASSERT_EQ(request.alreadyPutAway, s.desk.putAwayOnFocusLoss) << "seed " << seed << " step " << step;
        }
      }
      ASSERT_EQ(s.model.Fullscreen(), chosen) << "seed " << seed << " step " << step;
    }
    // The desktop goes quiet: the model settles once a held focus loss has
    // run out, the focus been asked back, and the last looks at the window's
    // size are over.
    s.Frames(WindowModel::kAnswerWaitMs + WindowModel::kFocusHoldMs +
             WindowModel::kSizeCheckMs * (WindowModel::kFullscreenAsks + 1));
    const std::size_t settled = s.desk.requests.size();
    s.Frames(5000);
    ASSERT_EQ(s.desk.requests.size(), settled) << "seed " << seed;

    // The desktop turns cooperative, and the player comes back to the game:
    // from another window (a window that kept the focus through a refused
    // minimise stays the captioned window in use until the focus leaves it),
    // restoring it and giving it the focus. Once the holds and waits have run
    // out, the window shows the player's choice at its size, in use.
    s.desk.Cooperate();
    if (s.focused) {
      s.Lose();
      s.Frames(2 * WindowModel::kFocusHoldMs);
    }
    s.Restore();
    s.Frames(WindowModel::kAnswerWaitMs + WindowModel::kFocusHoldMs +
             WindowModel::kSizeCheckMs * (WindowModel::kFullscreenAsks + 1));
    const Layout choice = s.model.Fullscreen() ? Layout::Fullscreen : Layout::Windowed;
    ASSERT_TRUE(s.desk.shown && s.focused) << "seed " << seed;
    ASSERT_EQ(s.model.CurrentPhase(), Phase::Shown) << "seed " << seed;
    ASSERT_EQ(s.model.Shown(), choice) << "seed " << seed;
    ASSERT_EQ(s.desk.arranged, choice) << "seed " << seed;
    // Fullscreen covers the whole screen, which may be larger than the mode.
    const WindowModel::Placement asked = WindowModel::PlacementOf(choice);
    const bool fits = choice == Layout::Fullscreen ? s.desk.width >= std::max(asked.width, s.desk.screenWidth) &&
                                                         s.desk.height >= std::max(asked.height, s.desk.screenHeight)
                                                   : s.desk.width == asked.width && s.desk.height == asked.height;
    ASSERT_TRUE(fits) << "seed " << seed << ": " << s.desk.width << " x " << s.desk.height;
  }
}
