#include "platform/sdl/SdlEventSource.h"

#include <SDL.h>

#include <string>

#include "platform/process/Diagnostics.h"

namespace {
// W A S D by their place on the keyboard, whatever its layout prints there;
// the other keys by what they mean.
Key KeyOf(const SDL_Keysym& key) {
  switch (key.scancode) {
    case SDL_SCANCODE_W: return Key::Up;
    case SDL_SCANCODE_A: return Key::Left;
    case SDL_SCANCODE_S: return Key::Down;
    case SDL_SCANCODE_D: return Key::Right;
    default: break;
  }
  switch (key.sym) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_F7: return Key::F7;
    case SDLK_F9: return Key::F9;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_SPACE:
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Select;
    default: return Key::Other;
  }
}
// For the trace: what SDL said of the window's state and of the pointer's
// coming and going, in the order it said it; the game's own reading of it
// may come a frame later.
const char* StateEventName(Uint8 event) {
  switch (event) {
    case SDL_WINDOWEVENT_SHOWN: return "shown";
    case SDL_WINDOWEVENT_HIDDEN: return "hidden";
    case SDL_WINDOWEVENT_MINIMIZED: return "minimised";
    case SDL_WINDOWEVENT_RESTORED: return "restored";
    case SDL_WINDOWEVENT_FOCUS_GAINED: return "focus gained";
    case SDL_WINDOWEVENT_FOCUS_LOST: return "focus lost";
    case SDL_WINDOWEVENT_ENTER: return "pointer entered";
    case SDL_WINDOWEVENT_LEAVE: return "pointer left";
    default: return nullptr;
  }
}
}  // namespace

SdlEventSource::SdlEventSource(SdlWindow& window, SdlInput& input, SdlGamepads& pads, SingleInstance* calls)
    : m_window(window), m_input(input), m_pads(pads), m_calls(calls) {
  // Pointer motion is read as a displacement once per frame; its events
  // would only fill the queue.
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  SDL_EventState(SDL_TEXTINPUT, SDL_IGNORE);
  SDL_EventState(SDL_TEXTEDITING, SDL_IGNORE);
  SDL_EventState(SDL_KEYMAPCHANGED, SDL_IGNORE);
}

bool SdlEventSource::Pending() {
  if (m_hangup.Take()) m_hangupPending = true;
  if (m_hangupPending) return true;
  if (m_calls != nullptr) {
    if (const std::optional<std::string> token = m_calls->TakeCall()) m_window.ComeForward(*token);
  }
  SDL_PumpEvents();
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

void SdlEventSource::Wait(std::uint32_t milliseconds) {
  if (m_hangupPending) return;
  // SDL waits on the X connection itself; a signal or a hang-up is seen at
  // the latest when the time is up.
  SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds));
}

void SdlEventSource::TranslateOne(MessageQueue& queue) {
  if (m_hangupPending) {
    m_hangupPending = false;
    queue.Post({MessageKind::Close});
    return;
  }
  SDL_Event event;
  if (SDL_PollEvent(&event) == 0) return;
  if (m_pads.Translate(event, queue)) return;
  switch (event.type) {
    case SDL_QUIT:  // also what SIGINT and SIGTERM become
      queue.Post({MessageKind::Close});
      break;
    case SDL_WINDOWEVENT:
      if (const char* name = StateEventName(event.window.event)) {
        Diagnostics::Trace(std::string("sdl ") + name + "\n");
      }
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: queue.Post({MessageKind::Close}); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: queue.Post(Message::Size(event.window.data1, event.window.data2)); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          m_window.Activated();
          queue.Post({MessageKind::FocusGained});
          break;
        case SDL_WINDOWEVENT_RESTORED:
          // SDL reports a focus change only when its state differs after
          // a short delay, so a window minimised and restored quickly can
          // come back without a focus event: restored with focus, it is as
          // good as focused anew. (This reads SDL's events as they are meant;
          // what a focus gain brings is the window model's.)
          if (m_window.Active()) {
            m_window.Activated();
            queue.Post({MessageKind::FocusGained});
          }
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          m_window.FocusLost();
          queue.Post({MessageKind::FocusLost});
          break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: m_window.ShownOn(event.window.data1); break;
        // Told as it happens: a minimise the player undoes at once may be
        // over before any frame looks.
        case SDL_WINDOWEVENT_MINIMIZED: queue.Post({MessageKind::Minimized}); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN: {
      const Key key = KeyOf(event.key.keysym);
      if (key == Key::Escape) m_input.LatchEscape();
      queue.Post(Message::KeyDown(key));
      break;
    }
    case SDL_KEYUP: queue.Post(Message::KeyUp(KeyOf(event.key.keysym))); break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) queue.Post({MessageKind::LeftButtonDown});
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) queue.Post({MessageKind::LeftButtonUp});
      break;
    default: break;
  }
}
