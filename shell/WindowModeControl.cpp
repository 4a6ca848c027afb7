#include "shell/WindowModeControl.h"

WindowModeControl::WindowModeControl(NativeWindow& window, DisplaySettings& display, const FrameStepper& frames,
                                     GameTrace& trace, bool fullscreen)
    : m_window(window),
      m_frames(frames),
      m_trace(trace),
      m_model(fullscreen, window.DesktopDecidesSize()),
      m_displayMode(display) {}

WindowModel::Layout WindowModeControl::Start() {
  // The first arrangement comes from the window model as every later one
  // does. Before the window exists only the screen's mode is set.
  // (The frame clock starts with the scene: the model's time is 0 until then.)
  CarryOut(m_model.Start(), 0);
  return m_model.Shown();
}

WindowRect WindowModeControl::RectOf(WindowModel::Layout layout) {
  const WindowModel::Placement placement = WindowModel::PlacementOf(layout);
  return {placement.x, placement.y, placement.width, placement.height};
}

void WindowModeControl::ToggleFullscreen() { Tell(&WindowModel::ToggleFullscreen); }

void WindowModeControl::Minimize() { Tell(&WindowModel::Minimize); }

void WindowModeControl::FocusGained() { Tell(&WindowModel::FocusGained); }

void WindowModeControl::FocusLost() { Tell(&WindowModel::FocusLost); }

void WindowModeControl::Tell(Event event) {
  const std::uint32_t now = Now();
  CarryOut((m_model.*event)(now, SampleWindowNow()), now);
}

void WindowModeControl::SeenMinimized() {
  m_model.SeenMinimized();
  m_trace.Phase(m_model.CurrentPhase());
}

void WindowModeControl::Tick(double reading) {
  // The model goes by the frame's own reading of the clock.
  const std::uint32_t now = ModelTime(reading);
  CarryOut(m_model.Tick(now, SampleWindow(m_model.NeedsSize(), m_model.NeedsDesktopWord(now))), now);
}

std::uint32_t WindowModeControl::Now() const { return ModelTime(m_frames.Now()); }

std::uint32_t WindowModeControl::ModelTime(double reading) {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(reading));
}

WindowModel::Sample WindowModeControl::SampleWindow(bool withSize, bool withDesktopWord) const {
  WindowModel::Sample sample;
  sample.shown = m_window.IsShown();
  if (withSize) {
    m_window.DrawableSize(sample.drawableWidth, sample.drawableHeight);
    m_window.ScreenSize(sample.screenWidth, sample.screenHeight);
    sample.framed = m_window.Framed();
  }
  sample.minimizedOnFocusLoss = m_window.MinimizedOnFocusLoss();
  if (withDesktopWord) {
    sample.focusWithAnother = m_window.FocusWithAnother();
    sample.minimizeOffered = m_window.MinimizeOffered();
  }
  return sample;
}

WindowModel::Sample WindowModeControl::SampleWindowNow() const {
  // The player's keys and the focus are rare: the window system is asked
  // itself. A desktop that hides the window takes its focus first, and a
  // focus loss read before the window's state would look like one of a
  // window still shown.
  WindowModel::Sample sample = SampleWindow(true, true);
  sample.shown = m_window.IsShownNow();
  return sample;
}

void WindowModeControl::CarryOut(const WindowModel::Requests& requests, std::uint32_t now) {
  m_window.KeepThroughFocusLoss(m_model.KeepsThroughFocusLoss(now));
  m_trace.Phase(m_model.CurrentPhase());
  for (const WindowModel::Request& request : requests) {
    switch (request.kind) {
      case WindowModel::Request::Kind::Fullscreen:
        // The state alone where the window system can ask for it; otherwise
        // fullscreen is entered anew.
        if (!(request.restate && m_window.AskFullscreenAgain())) {
          Arrange(WindowModel::Layout::Fullscreen, request.again);
        }
        break;
      case WindowModel::Request::Kind::Windowed: Arrange(WindowModel::Layout::Windowed, false); break;
      case WindowModel::Request::Kind::Minimize:
        PutAway(request.alreadyPutAway);
        // The answer is waited on from when the minimise was asked: giving
        // the mode back may have taken a while.
        m_model.MinimizeCarriedOut(Now());
        break;
      case WindowModel::Request::Kind::WithdrawMinimize: m_window.WithdrawMinimize(); break;
      case WindowModel::Request::Kind::Activate: m_window.Raise(); break;
    }
  }
}

void WindowModeControl::EnterFullscreen() {
  const WindowModel::Placement fullscreen = WindowModel::PlacementOf(WindowModel::Layout::Fullscreen);
  const bool inMode = m_displayMode.ChangeMode(fullscreen.width, fullscreen.height, WindowModel::kFullscreenDepth);
  // Without the mode, or where the output's own is the game's, the window
  // fills the screen as it is, and the picture is fitted into it.
  if (!inMode || m_window.FillsOutput()) m_window.FillScreen();
}

void WindowModeControl::Arrange(WindowModel::Layout layout, bool again) {
  if (!m_window.IsOpen()) {
    // Before the window exists: fullscreen is taken as it opens, with the
    // layout's style and rectangle.
    if (layout == WindowModel::Layout::Fullscreen) EnterFullscreen();
    return;
  }
  if (layout == WindowModel::Layout::Fullscreen) {
    // The style first: a window already fullscreen keeps the style it had.
    if (m_window.Captioned()) m_window.SetCaptioned(false);
    // A window manager left the window smaller than its screen: fullscreen is
    // entered anew rather than taken as granted.
    // (A window that fills the output is only asked its size again.)
    if (again && !m_window.FillsOutput()) m_window.LeaveFullscreen();
    EnterFullscreen();
    m_window.Place(RectOf(WindowModel::Layout::Fullscreen));
  } else {
    m_displayMode.Restore();
    // A window that filled the screen without the mode change leaves that
    // fullscreen too.
    m_window.LeaveFullscreen();
    if (!m_window.Captioned()) m_window.SetCaptioned(true);
    m_window.Place(RectOf(WindowModel::Layout::Windowed));
  }
}

void WindowModeControl::PutAway(bool alreadyPutAway) {
  m_displayMode.Restore();
  if (alreadyPutAway) {
    m_window.TakeAsMinimized();
  } else {
    m_window.Minimize();
  }
}
