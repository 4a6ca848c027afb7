#pragma once

#include <cstdint>

#include "platform/DisplaySettings.h"
#include "platform/NativeWindow.h"
#include "shell/DisplayModeSwitcher.h"
#include "shell/FrameStepper.h"
#include "shell/GameTrace.h"
#include "shell/WindowModel.h"

// The window's mode, between the window model and the desktop: it samples
// what the desktop shows of the window, hands the model the player's keys,
// the focus and the frames, and carries out what the model asks for on the
// native window and the screen's mode. It owns the model and the display
// mode switcher and touches no GL, so the mode logic runs in tests without
// a picture.
class WindowModeControl {
 public:
  // `frames` is the frame clock the model's time is read from; `trace` is
  // told every phase the model enters. Both must outlive the control's use.
  WindowModeControl(NativeWindow& window, DisplaySettings& display, const FrameStepper& frames, GameTrace& trace,
                    bool fullscreen);

  // Before the window opens: fullscreen for the first layout, taken as the
  // window opens. Gives the layout the window opens with, its style and its
  // rectangle.
  WindowModel::Layout Start();
  // The window's rectangle for a layout, as the window model places it.
  static WindowRect RectOf(WindowModel::Layout layout);

  // The player's keys: F9 and F7.
  void ToggleFullscreen();
  void Minimize();
  void FocusGained();
  void FocusLost();
  // The desktop has put the window away.
  void SeenMinimized();
  // Once a frame, at the frame's own reading of the frame clock.
  void Tick(double reading);
  // The program ends: the desktop's mode back.
  void Close() { m_displayMode.Restore(); }

  // Whether the desktop shows the window, as the model is told it.
  bool Seen() const { return m_window.IsShown(); }
  // The player's choice: fullscreen or the captioned window.
  bool Fullscreen() const { return m_model.Fullscreen(); }
  // The layout the window is arranged as, and its picture sized for.
  WindowModel::Layout Shown() const { return m_model.Shown(); }

 private:
  // One of the model's entries for the player's keys and the focus.
  using Event = WindowModel::Requests (WindowModel::*)(std::uint32_t, const WindowModel::Sample&);
  // Tells the model of such an event now, with the window's state asked of
  // the window system, and carries out what it asks for.
  void Tell(Event event);
  // Carries out what the window model asked for at `now`.
  void CarryOut(const WindowModel::Requests& requests, std::uint32_t now);
  // Brings screen mode, border and rectangle in line with a layout.
  void Arrange(WindowModel::Layout layout, bool again);
  // Fullscreen in the fullscreen layout's mode (its placement's size at its
  // depth); where the screen refuses the mode or the output's own stands
  // for it, fullscreen at the screen's mode as it is.
  void EnterFullscreen();
  // Gives the desktop's mode back and asks for the window to be put away,
  // unless the window layer has put it away already.
  void PutAway(bool alreadyPutAway);
  // What the desktop shows of the window now, its drawable's size only when
  // `withSize` and the window manager's word on it (the focus, the minimise)
  // only when `withDesktopWord`: each costs round trips to the window system.
  WindowModel::Sample SampleWindow(bool withSize, bool withDesktopWord) const;
  // The same with the window's state asked of the window system now.
  WindowModel::Sample SampleWindowNow() const;
  // The frame clock now, as the model's time.
  std::uint32_t Now() const;
  // A reading of the frame clock as the model's time: milliseconds on a
  // 32-bit clock that wraps after 49 days (the model only ever looks at
  // differences).
  static std::uint32_t ModelTime(double reading);

  NativeWindow& m_window;
  const FrameStepper& m_frames;
  GameTrace& m_trace;
  WindowModel m_model;
  DisplayModeSwitcher m_displayMode;
};
