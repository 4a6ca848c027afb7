#pragma once

#include "platform/EventSource.h"
#include "platform/process/HangupWatch.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/session/SingleInstance.h"

// Turns SDL events into the window's messages, those of game pads through
// the pads. A second start's call (`calls`, where there is one) brings the
// window forward.
class SdlEventSource final : public EventSource {
 public:
  SdlEventSource(SdlWindow& window, SdlInput& input, SdlGamepads& pads, SingleInstance* calls);
  bool Pending() override;
  void Wait(std::uint32_t milliseconds) override;
  void TranslateOne(MessageQueue& queue) override;

 private:
  SdlWindow& m_window;
  SdlInput& m_input;
  SdlGamepads& m_pads;
  SingleInstance* m_calls;
  HangupWatch m_hangup;
  bool m_hangupPending = false;
};
