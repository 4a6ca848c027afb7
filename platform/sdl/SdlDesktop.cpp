#include "platform/sdl/SdlDesktop.h"

#include <SDL.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "platform/audio/MixerAudio.h"
#include "platform/sdl/SdlDisplaySettings.h"
#include "platform/sdl/SdlEventSource.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/WindowSystem.h"
#include "platform/session/SingleInstance.h"
#include "platform/session/VideoDrivers.h"
#include "platform/x11/DisplayLossExit.h"
#include "platform/x11/XErrorFilter.h"

namespace {
// The window's class on X11 and its application id on Wayland: the name of
// the program, of its desktop entry and of that entry's StartupWMClass.
constexpr const char* kWindowClass = "christmas-pegs";

constexpr const char* kNoDisplay = "no display found (is DISPLAY set? run it inside a desktop session)";

bool Set(const char* variable) {
  const char* value = SDL_getenv(variable);
  return value != nullptr && *value != '\0';
}

// Why the displays the environment names could not be opened, naming them.
std::string CannotOpen() {
  const char* error = SDL_GetError();
  if (Set("DISPLAY")) {
    const std::string display = SDL_getenv("DISPLAY");
    // A server that is there but refuses the connection (no authorisation)
    // differs from none at all; its socket tells them apart for a local one.
    std::string number = display.substr(display.rfind(':') + 1);
    number = number.substr(0, number.find('.'));
    const bool local = display.rfind(':', 0) == 0 || display.rfind("unix:", 0) == 0;
    const std::string socket = "/tmp/.X11-unix/X" + number;
    if (local && access(socket.c_str(), F_OK) == 0) {
      return "cannot open display " + display + ": the X server refused the connection (not authorised?)";
    }
    return "cannot open display " + display + ": " + (*error != '\0' ? error : "no X server answers");
  }
  return std::string("cannot open the Wayland display ") + SDL_getenv("WAYLAND_DISPLAY") + ": " + error;
}
}  // namespace

struct SdlDesktop::Parts {
  explicit Parts(SingleInstance& claim) : m_events(m_window, m_input, m_pads, &claim) {}
  void Start();
  ~Parts();
  Parts(const Parts&) = delete;
  Parts& operator=(const Parts&) = delete;

  DisplayLossExit m_displayLoss;  // first in, last out: it covers SDL's whole life
  bool m_ok = false;
  // In force while SDL's video runs: put in after SDL's own handler, so that
  // it chains to it, and taken out before SDL restores the one it found.
  std::optional<XErrorFilter> m_xErrors;
  std::string m_error;
  MixerAudio m_audio;  // outlives nothing that plays: the game is gone first
  SdlWindow m_window;
  SdlDisplaySettings m_display{m_window};
  SdlInput m_input{m_window.Pointer()};
  SdlGamepads m_pads;  // opened once the display is
  SdlEventSource m_events;
  MessageQueue m_queue;
  Desktop m_desktop{m_window, m_display, m_input, SystemClock::Instance(), m_audio, m_events, m_queue};
};

SdlDesktop::SdlDesktop(SingleInstance& claim) : m_parts(std::make_unique<Parts>(claim)) { m_parts->Start(); }

SdlDesktop::~SdlDesktop() = default;

bool SdlDesktop::Ok() const { return m_parts->m_ok; }

const std::string& SdlDesktop::Error() const { return m_parts->m_error; }

Desktop& SdlDesktop::Get() { return m_parts->m_desktop; }

void SdlDesktop::Parts::Start() {
  // A class the user set in the environment is left as it is.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
  // SDL gives the desktop's mode back and minimises a fullscreen window
  // that loses the focus before the game hears of the loss; the game's
  // window model takes that minimise as the desktop's own. It stays on
  // but for the moment of the game's own window change and on a desktop
  // that says it cannot minimise the window (see
  // NativeWindow::KeepThroughFocusLoss): there the game leaves fullscreen
  // itself as it hears of the loss.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1");
  // The drivers of the displays the environment names, the compositor's
  // own first in a Wayland session (see VideoDrivers); those the player
  // named in SDL_VIDEODRIVER are SDL's to read.
  const VideoDrivers drivers = VideoDrivers::FromEnvironment();
  const bool driverAskedFor = drivers.PlayerChose();
  if (!driverAskedFor) {
    const std::string ours = drivers.Ours();
    if (ours.empty() || !SDL_SetHint(SDL_HINT_VIDEODRIVER, ours.c_str())) {
      m_error = kNoDisplay;
      return;
    }
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    m_error = driverAskedFor ? std::string("cannot open the display: ") + SDL_GetError() : CannotOpen();
    return;
  }
  m_xErrors.emplace();
  m_window.UseSystem(WindowSystem::ForVideoDriver());
  // Without SDL's game-controller support the game is played as ever, with
  // the mouse and the keys.
  static_cast<void>(m_pads.Open());
  m_ok = true;
}

SdlDesktop::Parts::~Parts() {
  m_xErrors.reset();
  if (m_ok) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}
