#pragma once

#include "platform/DisplaySettings.h"

// Switches the screen to the game's mode and gives the desktop's mode back.
class DisplayModeSwitcher {
 public:
  explicit DisplayModeSwitcher(DisplaySettings& display) : m_display(&display) {}
  virtual ~DisplayModeSwitcher() { Restore(); }
  DisplayModeSwitcher(const DisplayModeSwitcher&) = delete;
  DisplayModeSwitcher& operator=(const DisplayModeSwitcher&) = delete;

  // True when fullscreen is in force at the requested size: the screen runs
  // in the mode or, where the window system changes no mode, the window
  // fills its output. False when the screen has no such mode (the window then
  // fills the screen as it is, and the picture is fitted into it) or the
  // change failed. A bitsPerPixel of -1 keeps the depth of the desktop's mode.
  [[nodiscard]] bool ChangeMode(int width, int height, int bitsPerPixel);
  // Gives the desktop's mode back if a change is in force; else does nothing.
  void Restore();
  bool Changed() const { return m_changed; }

 private:
  DisplaySettings* m_display;
  DisplayMode m_savedMode{};
  bool m_changed = false;
};
