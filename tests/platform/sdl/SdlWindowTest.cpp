#include "platform/sdl/SdlWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/MessageQueue.h"
#include "platform/sdl/SdlDisplaySettings.h"
#include "platform/sdl/SdlEventSource.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/XServerSystem.h"
#include "tests/support/HeadlessGl.h"
#include "tests/support/PrivateXServer.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {
// A window system whose answers the test sets and whose calls it counts.
struct Script {
  bool borderTakes = true;          // SetBorder: the window is shown
  int swapsBeforeFill = 0;          // ReadyToFill: after so many pictures
  bool outputNeededToFill = false;  // ReadyToFill: once the output is known
  bool seenPutAway = false;
  bool pointerReady = true;
  bool fillsOutput = false;   // no mode changes: fullscreen fills the output
  std::vector<bool> borders;  // every SetBorder asked
  std::vector<int> filled;    // every Filled, with its display
  int seenPutAwayAsks = 0;
  int pointerTaken = 0;
  int pointerLetGo = 0;
  int pointerWaitsOver = 0;
};

class ScriptedSystem final : public WindowSystem {
 public:
  explicit ScriptedSystem(Script& script) : m_script(script) {}
  bool FillsOutput() const override { return m_script.fillsOutput; }
  bool SetBorder(bool bordered) override {
    m_script.borders.push_back(bordered);
    return m_script.borderTakes;
  }
  bool SeenPutAway() const override {
    ++m_script.seenPutAwayAsks;
    return m_script.seenPutAway;
  }
  bool ReadyToFill(int swaps, int output) const override {
    return swaps >= m_script.swapsBeforeFill && (!m_script.outputNeededToFill || output >= 0);
  }
  void Filled(int display) override { m_script.filled.push_back(display); }
  bool PointerReady() override { return m_script.pointerReady; }
  void PointerTaken() override { ++m_script.pointerTaken; }
  void PointerWaitOver() override { ++m_script.pointerWaitsOver; }
  int PointerLettingGo() override {
    ++m_script.pointerLetGo;
    return SDL_QUERY;
  }

 private:
  Script& m_script;
};

// An SdlWindow on SDL's offscreen driver with the scripted system, opened
// borderless at 640 x 480 and shown.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessGl::PrepareEnvironment();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = std::make_unique<SdlWindow>();
    window->UseSystem(std::make_unique<ScriptedSystem>(script));
  }
  void TearDown() override {
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void Open() {
    ASSERT_TRUE(window->Open("test", false, {0, 0, 640, 480})) << window->LastError();
    window->Show();
  }
  Uint32 Flags() const { return SDL_GetWindowFlags(window->Handle()); }
  bool Filling() const { return (Flags() & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP; }

  Script script;
  std::unique_ptr<SdlWindow> window;
};
}  // namespace

// A border asked for while the window is not shown (SDL would carry it out
// only as the window is mapped again, after the minimise) waits for the
// next activation, and is asked then once.
TEST_F(SdlWindowTest, ABorderTheWindowCannotTakeYetWaitsForTheActivation) {
  Open();
  script.borderTakes = false;
  window->SetCaptioned(true);
  EXPECT_TRUE(window->Captioned()) << "the border wanted counts at once";
  EXPECT_EQ(script.borders, (std::vector<bool>{true}));

  script.borderTakes = true;
  window->Activated();
  EXPECT_EQ(script.borders, (std::vector<bool>{true, true})) << "asked again as the window is activated";
  window->Activated();
  EXPECT_EQ(script.borders.size(), 2u) << "and only then";

  window->SetCaptioned(false);
  EXPECT_FALSE(window->Captioned());
  EXPECT_EQ(script.borders.back(), false);
}

// Where the window system fills the output only after pictures have been
// shown (a Wayland compositor that has not configured the window yet), the
// fill waits for them; leaving fullscreen before withdraws it.
TEST_F(SdlWindowTest, AFillWaitsUntilTheWindowSystemIsReady) {
  script.swapsBeforeFill = 2;
  Open();
  window->FillScreen();
  EXPECT_FALSE(Filling());
  EXPECT_TRUE(script.filled.empty());
  window->SwapBuffers();
  EXPECT_FALSE(Filling()) << "after one picture";
  window->SwapBuffers();
  EXPECT_TRUE(Filling()) << "after the second";
  EXPECT_EQ(script.filled.size(), 1u);

  window->FillScreen();
  EXPECT_EQ(script.filled.size(), 2u) << "a window filling already is only asked its size again";
  EXPECT_TRUE(Filling());
}

TEST_F(SdlWindowTest, AFillAskedBeforeTheWindowOpensOrWithdrawnFollowsTheLastWord) {
  script.outputNeededToFill = true;
  window->FillScreen();  // before the window exists
  Open();
  EXPECT_FALSE(Filling()) << "the output is not known yet";
  window->ShownOn(0);
  EXPECT_TRUE(Filling()) << "filled as the output is told";
  window->LeaveFullscreen();
  EXPECT_FALSE(Filling());

  script.swapsBeforeFill = 1;
  window->FillScreen();
  window->LeaveFullscreen();  // the player's F9 came first
  window->SwapBuffers();
  EXPECT_FALSE(Filling()) << "a fill withdrawn is not carried out later";
}

// SDL flags a minimise only once it has read the window manager's events;
// while a minimise asked for is in question, the window system is asked
// whether the window is put away already, and only then.
TEST_F(SdlWindowTest, AMinimiseIsSeenFromTheWindowSystemWhileItIsInQuestion) {
  Open();
  EXPECT_FALSE(window->Minimized());
  EXPECT_EQ(script.seenPutAwayAsks, 0) << "no minimise asked: the window system is not asked";

  script.seenPutAway = true;
  window->Minimize();
  EXPECT_TRUE(window->Minimized());
  EXPECT_FALSE(window->IsShown());
  EXPECT_GT(script.seenPutAwayAsks, 0);

  window->Activated();  // the player brought it back
  const int asks = script.seenPutAwayAsks;
  EXPECT_FALSE(window->Minimized());
  EXPECT_TRUE(window->IsShown());
  EXPECT_EQ(script.seenPutAwayAsks, asks);

  window->Minimize();
  window->WithdrawMinimize();  // the desktop never carried it out
  EXPECT_FALSE(window->Minimized());
}

// SDL minimises a fullscreen window itself on a focus loss unless the game
// keeps it through the loss: the window tells which it was.
TEST_F(SdlWindowTest, AFocusLossTellsWhetherSdlPutTheWindowAway) {
  Open();
  window->FocusLost();
  EXPECT_FALSE(window->MinimizedOnFocusLoss()) << "a window that is not fullscreen";

  window->FillScreen();
  ASSERT_TRUE(Filling());
  window->FocusLost();
  EXPECT_TRUE(window->MinimizedOnFocusLoss());
  window->Activated();
  EXPECT_FALSE(window->MinimizedOnFocusLoss());

  window->KeepThroughFocusLoss(true);
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS), "0");
  window->FocusLost();
  EXPECT_FALSE(window->MinimizedOnFocusLoss());
  window->KeepThroughFocusLoss(false);
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS), "1");
}

// From a minimise asked for until the window is activated again, the
// pointer is not taken, whatever the window system says of it, and the
// system is told that the wait is over. (Taking it is tried on an X
// server below: SDL's offscreen driver gives a window the focus on some
// releases and not on others.)
TEST_F(SdlWindowTest, ThePointerIsNotTakenWhileAMinimiseIsInQuestion) {
  Open();
  window->Minimize();
  EXPECT_FALSE(window->Pointer().Update());
  EXPECT_EQ(script.pointerTaken, 0);
  EXPECT_EQ(script.pointerWaitsOver, 1);
  EXPECT_FALSE(window->Pointer().Captured());
}

// SDL's events as the window's messages: keys by meaning, W A S D by their
// place on the keyboard; the left button only; the window's own events; a
// quit from a signal as a close.
TEST_F(SdlWindowTest, EventsBecomeTheWindowsMessages) {
  Open();
  SdlInput input(window->Pointer());
  SdlGamepads pads;
  SdlEventSource source(*window, input, pads, nullptr);
  MessageQueue queue;
  while (source.Pending()) source.TranslateOne(queue);  // what opening the window said
  queue.Clear();

  const Uint32 id = SDL_GetWindowID(window->Handle());
  const auto key = [id](Uint32 type, SDL_Scancode scancode, SDL_Keycode sym) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = id;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    return event;
  };
  const auto button = [id](Uint32 type, Uint8 which) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = id;
    event.button.button = which;
    return event;
  };
  const auto windowEvent = [id](SDL_WindowEventID what, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = id;
    event.window.event = what;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
  };
  struct Case {
    const char* name;
    SDL_Event event;
    std::vector<Message> messages;
  };
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  const Case cases[] = {
      {"F9", key(SDL_KEYDOWN, SDL_SCANCODE_F9, SDLK_F9), {Message::KeyDown(Key::F9)}},
      {"F7 up", key(SDL_KEYUP, SDL_SCANCODE_F7, SDLK_F7), {Message::KeyUp(Key::F7)}},
      {"W where an AZERTY keyboard prints Z", key(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_z), {Message::KeyDown(Key::Up)}},
      {"A where it prints Q", key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_q), {Message::KeyDown(Key::Left)}},
      {"the arrow right", key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT, SDLK_RIGHT), {Message::KeyDown(Key::Right)}},
      {"Return", key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN), {Message::KeyDown(Key::Select)}},
      {"the keypad's Enter", key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), {Message::KeyDown(Key::Select)}},
      {"Escape", key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), {Message::KeyDown(Key::Escape)}},
      {"another key", key(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x), {Message::KeyDown(Key::Other)}},
      {"the left button", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), {{MessageKind::LeftButtonDown}}},
      {"its release", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), {{MessageKind::LeftButtonUp}}},
      {"the right button", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), {}},
      {"the window's close", windowEvent(SDL_WINDOWEVENT_CLOSE), {{MessageKind::Close}}},
      {"a new size", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), {Message::Size(800, 600)}},
      {"the focus gained", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), {{MessageKind::FocusGained}}},
      {"the focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), {{MessageKind::FocusLost}}},
      {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), {{MessageKind::Minimized}}},
      // Restored with the focus, the window is as good as focused anew
      // (SDL's offscreen driver focuses a shown window on some releases).
      {"restored", windowEvent(SDL_WINDOWEVENT_RESTORED),
       window->Active() ? std::vector<Message>{{MessageKind::FocusGained}} : std::vector<Message>{}},
      {"a quit (SIGINT, SIGTERM)", quit, {{MessageKind::Close}}},
  };
  for (const Case& c : cases) {
    SDL_Event event = c.event;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << c.name << ": " << SDL_GetError();
    while (source.Pending()) source.TranslateOne(queue);
    std::vector<Message> messages;
    Message message;
    while (queue.Take(message)) messages.push_back(message);
    ASSERT_EQ(messages.size(), c.messages.size()) << c.name;
    for (std::size_t i = 0; i < messages.size(); ++i) {
      EXPECT_EQ(messages[i].kind, c.messages[i].kind) << c.name;
      EXPECT_EQ(messages[i].value, c.messages[i].value) << c.name;
      EXPECT_EQ(messages[i].height, c.messages[i].height) << c.name;
    }
  }
  EXPECT_TRUE(input.PollEscape()) << "Escape is latched for the frame that polls it";
}

// The screen's mode as the window's fullscreen: a mode is entered as the
// window's fullscreen; where the window system changes no modes, the
// output's own counts as the mode and the window is left as it is (filling
// the output is asked of the window). A reset leaves fullscreen.
TEST_F(SdlWindowTest, DisplaySettingsMakeTheWindowFullscreen) {
  Open();
  SdlDisplaySettings display(*window);
  SDL_DisplayMode desktop{};
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  const DisplayMode own{desktop.w, desktop.h, static_cast<int>(SDL_BITSPERPIXEL(desktop.format))};
  EXPECT_EQ(display.SavedMode(), own);
  EXPECT_EQ(display.CurrentMode(), own);
  EXPECT_EQ(display.Change(nullptr, ModeChange::Test), ModeChangeResult::Successful);

  // The screen's own mode, which every driver lists.
  EXPECT_EQ(display.Change(&own, ModeChange::Fullscreen), ModeChangeResult::Successful);
  // (SDL 3 counts fullscreen in the desktop's own mode as filling the screen.)
  EXPECT_NE(Flags() & SDL_WINDOW_FULLSCREEN, 0u);
  SDL_DisplayMode taken{};
  ASSERT_EQ(SDL_GetWindowDisplayMode(window->Handle(), &taken), 0);
  EXPECT_EQ(taken.w, desktop.w);
  EXPECT_EQ(taken.h, desktop.h);
  EXPECT_EQ(display.Change(nullptr, ModeChange::Reset), ModeChangeResult::Successful);
  EXPECT_EQ(Flags() & SDL_WINDOW_FULLSCREEN, 0u);

  // A mode the screen lacks is refused, the window left as it is. (SDL 2's
  // offscreen driver lists a single mode of 0 x 0 and takes any; SDL 3's
  // lists its own.)
  const DisplayMode game{640, 480, 16};
  SDL_DisplayMode listed{};
  if (SDL_GetDisplayMode(0, 0, &listed) == 0 && listed.w > 0 && (listed.w != 640 || listed.h != 480)) {
    EXPECT_EQ(display.Change(&game, ModeChange::Fullscreen), ModeChangeResult::Failed);
    EXPECT_EQ(Flags() & SDL_WINDOW_FULLSCREEN, 0u);
  }

  script.fillsOutput = true;
  EXPECT_EQ(display.Change(&game, ModeChange::Fullscreen), ModeChangeResult::Successful);
  EXPECT_EQ(Flags() & SDL_WINDOW_FULLSCREEN, 0u);
  window->FillScreen();
  EXPECT_EQ(display.Change(nullptr, ModeChange::Reset), ModeChangeResult::Successful);
  EXPECT_EQ(Flags() & SDL_WINDOW_FULLSCREEN, 0u) << "the reset leaves the fill too";
  EXPECT_EQ(display.Change(nullptr, ModeChange::Fullscreen), ModeChangeResult::Failed) << "no mode named";
}

namespace {
// An SdlWindow on SDL's x11 driver with the X server's own window system,
// on a private Xvfb, opened at 320 x 240 and shown.
class SdlWindowOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    if (server.Display() == nullptr) GTEST_SKIP() << "Xvfb does not run here";
    setenv("DISPLAY", server.Name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    HeadlessGl::PrepareEnvironment();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = std::make_unique<SdlWindow>();
    window->UseSystem(std::make_unique<XServerSystem>());
    ASSERT_TRUE(window->Open("test", false, {0, 0, 320, 240})) << window->LastError();
    window->Show();
  }
  void TearDown() override {
    if (server.Display() == nullptr) return;
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // The game's X window.
  ::Window XWindow() const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window->Handle(), &info) != SDL_TRUE) return None;
    return info.info.x11.window;
  }

  PrivateXServer server;
  std::unique_ptr<SdlWindow> window;
};
}  // namespace

// On an X server: a window without the focus does not take the pointer;
// the window that has it does (no other client can grab it then), a
// minimise asked for lets it go at once, and it is taken again once the
// window is in use anew.
TEST_F(SdlWindowOnX, ThePointerIsHeldOnlyWhileTheWindowIsInUse) {
  // Another client's window takes the focus.
  ::Display* other = server.Display();
  const ::Window another = XCreateSimpleWindow(other, DefaultRootWindow(other), 400, 300, 100, 100, 0, 0, 0);
  XMapWindow(other, another);
  XSync(other, False);
  for (int i = 0; i < 100 && window->Active(); ++i) {
    XSetInputFocus(other, another, RevertToParent, CurrentTime);
    XSync(other, False);
    SDL_PumpEvents();
    SDL_Delay(10);
  }
  ASSERT_FALSE(window->Active());
  EXPECT_FALSE(window->Pointer().Update()) << "not taken without the focus";
  EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
  // The focus given back as a window manager would (SDL 3 has no call of
  // its own that sets the X input focus).
  const ::Window game = XWindow();
  ASSERT_NE(game, None);
  for (int i = 0; i < 200 && !window->Active(); ++i) {
    XSetInputFocus(other, game, RevertToParent, CurrentTime);
    XSync(other, False);
    SDL_PumpEvents();
    SDL_Delay(10);
  }
  ASSERT_TRUE(window->Active()) << "the window never had the focus";
  // Whether another client could take the pointer now.
  const auto othersMayGrab = [this] {
    ::Display* other = server.Display();
    const int result = XGrabPointer(other, DefaultRootWindow(other), False, ButtonPressMask, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime);
    XUngrabPointer(other, CurrentTime);
    XSync(other, False);
    return result == GrabSuccess;
  };
  ASSERT_TRUE(othersMayGrab());

  EXPECT_TRUE(window->Pointer().Update());
  EXPECT_TRUE(window->Pointer().Captured());
  EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_TRUE);
  EXPECT_FALSE(othersMayGrab()) << "the game holds the pointer";

  window->Minimize();
  EXPECT_FALSE(window->Pointer().Update()) << "let go as the minimise is asked";
  EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
  EXPECT_TRUE(othersMayGrab());
  window->WithdrawMinimize();  // the minimise never came
  for (int i = 0; i < 50 && !window->Active(); ++i) {
    SDL_PumpEvents();
    SDL_Delay(10);
  }
  EXPECT_TRUE(window->Pointer().Update()) << "taken again with the window in use";
}

// A window manager may hold the window fullscreen after SDL has left
// fullscreen (KWin 6 gives a window back the state it had in a screen mode
// as that mode returns, and SDL never hears of it). Leaving fullscreen then
// asks the window manager to take the state away; a window it holds in no
// fullscreen state is left alone.
TEST_F(SdlWindowOnX, AFullscreenTheWindowManagerStillHoldsIsAskedAway) {
  const ::Window game = XWindow();
  ASSERT_NE(game, None);
  // A window manager from here on: it hears the state requests.
  ::Display* manager = server.Display();
  XSelectInput(manager, DefaultRootWindow(manager), SubstructureRedirectMask);
  XSync(manager, False);
  const Atom state = XInternAtom(manager, "_NET_WM_STATE", False);
  const Atom fullscreen = XInternAtom(manager, "_NET_WM_STATE_FULLSCREEN", False);
  const auto asked = [&] {
    std::vector<long> actions;
    XSync(manager, False);
    while (XPending(manager) > 0) {
      XEvent event{};
      XNextEvent(manager, &event);
      if (event.type == ClientMessage && event.xclient.window == game && event.xclient.message_type == state &&
          static_cast<Atom>(event.xclient.data.l[1]) == fullscreen) {
        actions.push_back(event.xclient.data.l[0]);
      }
    }
    return actions;
  };

  window->LeaveFullscreen();
  EXPECT_TRUE(asked().empty()) << "no state held, nothing asked";

  XChangeProperty(manager, game, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&fullscreen), 1);
  XSync(manager, False);
  window->LeaveFullscreen();
  EXPECT_EQ(asked(), std::vector<long>{0}) << "_NET_WM_STATE_REMOVE";
}
