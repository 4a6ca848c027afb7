#include "shell/WindowModel.h"

#include <algorithm>

WindowModel::WindowModel(bool fullscreen, bool desktopDecidesSize)
    : m_chosen(fullscreen ? Layout::Fullscreen : Layout::Windowed), m_desktopDecidesSize(desktopDecidesSize) {}

WindowModel::Requests WindowModel::ToggleFullscreen(std::uint32_t now, const Sample& sample) {
  Hear(sample);
  // F9 flips what the player sees: from the captioned window a refused
  // minimise left, that is fullscreen whatever was chosen before.
  m_chosen = Shown() == Layout::Fullscreen ? Layout::Windowed : Layout::Fullscreen;
  m_focusAskedBack = false;
  Requests out;
  if (m_phase == Phase::MinimizeAsked) out.push_back({Request::Kind::WithdrawMinimize});
  m_phase = Phase::Shown;
  const Requests arranged = Arrange(now, sample);
  out.insert(out.end(), arranged.begin(), arranged.end());
  return out;
}

WindowModel::Requests WindowModel::Minimize(std::uint32_t now, const Sample& sample) {
  Hear(sample);
  if (!sample.shown) m_phase = Phase::Minimized;
  // Already put away, or a minimise on its way: nothing at all.
  if (m_phase == Phase::Minimized || m_phase == Phase::MinimizeAsked) return {};
  m_heldLoss.reset();
  if (m_minimizeWithheld) {
    // The desktop says it cannot: refused without asking, and the game goes
    // on in the captioned window.
    if (m_phase == Phase::MinimizeRefused) return {};
    m_phase = Phase::MinimizeRefused;
    return Arrange(now, sample);
  }
  m_phase = Phase::MinimizeAsked;
  m_minimizeAskedAt = now;
  m_minimizeOffered = sample.minimizeOffered.value_or(false);
  m_sizeCheckFrom.reset();  // the window is put away, not sized
  m_unansweredSize.reset();
  m_arrangeWhenShown = false;
  m_arranged.reset();
  Request request{Request::Kind::Minimize};
  request.alreadyPutAway = sample.minimizedOnFocusLoss;
  return {request};
}

WindowModel::Requests WindowModel::FocusGained(std::uint32_t now, const Sample& sample) {
  Hear(sample);
  const std::optional<HeldLoss> held = m_heldLoss;
  m_heldLoss.reset();
  const bool wasFocused = m_focused;
  m_focused = true;
  const bool inUse = m_phase == Phase::Shown || m_phase == Phase::MinimizeRefused;
  // A second word of a focus the window had, or the focus back after a
  // moment: nothing new.
  if (inUse && (held ? !held->ownChange : wasFocused)) return {};
  // The focus back after the game's own change: the window is arranged
  // again as it is shown, the captioned fallback included.
  if (held && inUse) return Arrange(now, sample);
  // The focus back after a real loss, a minimise or a refused one: the
  // player's choice.
  Requests out;
  if (m_phase == Phase::MinimizeAsked) out.push_back({Request::Kind::WithdrawMinimize});
  m_phase = Phase::Shown;
  m_minimizeAskedAt.reset();
  m_focusAskedBack = false;
  const Requests arranged = Arrange(now, sample);
  out.insert(out.end(), arranged.begin(), arranged.end());
  return out;
}

WindowModel::Requests WindowModel::FocusLost(std::uint32_t now, const Sample& sample) {
  Hear(sample);
  m_focused = false;
  // The loss a minimise brings (SDL reports it late): asking once more
  // would minimise a window the player may have restored meanwhile.
  if (m_phase == Phase::MinimizeAsked || m_phase == Phase::Minimized) return {};
  if (m_heldLoss) return {};
  if (HoldsFocusLoss(now)) {
    // Most likely the game's own change: minimised only if the focus does
    // not come back.
    m_heldLoss = HeldLoss{now, kFocusHoldMs, true};
    return {};
  }
  if (m_phase == Phase::Shown && m_chosen == Layout::Windowed) {
    // Nothing has happened to the player's window yet: a loss the desktop
    // takes back at once costs nothing. (A fullscreen window SDL has put
    // away already, and the game follows at once; the captioned window of a
    // refused minimise gets the player's choice back with the focus.)
    m_heldLoss = HeldLoss{now, kFocusFlapMs, false};
    return {};
  }
  return Minimize(now, sample);
}

WindowModel::Requests WindowModel::Tick(std::uint32_t now, const Sample& sample) {
  Hear(sample);
  if (!sample.shown) {
    // Put away, by the game or by the desktop itself (SDL minimises a
    // fullscreen window that loses the focus before the game hears of it).
    SeenMinimized();
    return {};
  }
  if (m_arrangeWhenShown && (m_phase == Phase::Minimized || m_phase == Phase::Shown)) {
    // Shown again after an arrangement was wanted meanwhile (the focus can
    // come before the window is shown).
    m_phase = Phase::Shown;
    return Arrange(now, sample);
  }
  TakeAnswer(sample);
  switch (m_phase) {
    case Phase::Minimized:
      // Shown again. Without the focus the window stays as the desktop shows
      // it; the focus, when it comes, brings the player's choice back.
      return {};
    case Phase::MinimizeAsked: {
      const std::uint32_t wait = m_minimizeOffered ? kOfferedMinimizeWaitMs : kMinimizeWaitMs;
      if (now - *m_minimizeAskedAt < wait) return {};
      m_minimizeAskedAt.reset();
      Requests out{{Request::Kind::WithdrawMinimize}};
      if (!m_minimizeOffered) {
        // Refused: the game goes on in the captioned window, in use at once.
        m_phase = Phase::MinimizeRefused;
      } else if (m_focused) {
        // A desktop that can minimise and has shown nothing of it: the
        // player undid the minimise before it showed (GNOME plays it as an
        // animation, and Alt+Tab during it leaves the window as it was).
        // The window in use gets the player's choice back.
        m_phase = Phase::Shown;
      } else {
        // The same without the focus: the focus, when it comes, brings the
        // player's choice back.
        m_phase = Phase::Minimized;
        return out;
      }
      const Requests arranged = Arrange(now, sample);
      out.insert(out.end(), arranged.begin(), arranged.end());
      return out;
    }
    case Phase::Shown:
    case Phase::MinimizeRefused: break;
  }
  if (m_heldLoss && now - m_heldLoss->at >= m_heldLoss->forMs) {
    if (m_heldLoss->ownChange && !sample.focusWithAnother && !m_focusAskedBack) {
      // The desktop took the focus as it carried out the game's change and
      // gave it to no other window: the player is still with the game.
      // Asked back once, and held again.
      m_focusAskedBack = true;
      m_heldLoss->at = now;
      return {{Request::Kind::Activate}};
    }
    // The focus did not come back: the loss was real.
    m_heldLoss.reset();
    m_ownChangeAt.reset();
    m_unansweredSize.reset();
    return Minimize(now, sample);
  }
  if (m_sizeCheckFrom && now - *m_sizeCheckFrom >= kSizeCheckMs) {
    // A window manager can undo a fullscreen it has just granted (KWin, now
    // and then, for a window restored right after a minimise), or leave a
    // window at its fullscreen size when asked for the windowed one (sway's
    // Xwayland on a busy machine): such a window is asked once more. One
    // that then keeps another size (a tiling window manager's tile) keeps
    // it; only a fullscreen window smaller than its screen, which no desktop
    // means, is asked up to kFullscreenAsks times, a second apart.
    m_sizeCheckFrom.reset();
    if (AsAsked(sample)) return {};
    ++m_sizeAsks;
    const int asks = Shown() == Layout::Fullscreen ? kFullscreenAsks : 1;
    if (m_sizeAsks < asks) m_sizeCheckFrom = now;
    const Request request = ArrangeRequest(sample);
    OwnChange(now, sample);
    return {request};
  }
  return {};
}

void WindowModel::Hear(const Sample& sample) {
  if (sample.minimizeOffered) m_minimizeWithheld = !*sample.minimizeOffered;
}

void WindowModel::SeenMinimized() {
  m_phase = Phase::Minimized;
  m_unansweredSize.reset();
  m_minimizeAskedAt.reset();
  m_heldLoss.reset();
  m_sizeCheckFrom.reset();
}

WindowModel::Requests WindowModel::Arrange(std::uint32_t now, const Sample& sample) {
  if (!sample.shown) {
    // Nothing is asked of a window the desktop does not show.
    m_arrangeWhenShown = true;
    return {};
  }
  m_arrangeWhenShown = false;
  if (!m_desktopDecidesSize) m_sizeCheckFrom = now;
  m_sizeAsks = 0;
  const Request request = ArrangeRequest(sample);
  m_arranged = Shown();
  OwnChange(now, sample);
  return {request};
}

void WindowModel::OwnChange(std::uint32_t now, const Sample& sample) {
  m_ownChangeAt = now;
  const bool known = sample.drawableWidth > 0 && sample.drawableHeight > 0;
  if (known && !AsAsked(sample)) {
    m_unansweredSize = sample;
  } else {
    m_unansweredSize.reset();
  }
}

void WindowModel::TakeAnswer(const Sample& sample) {
  if (!m_unansweredSize || sample.drawableWidth <= 0 || sample.drawableHeight <= 0) return;
  const bool resized = sample.drawableWidth != m_unansweredSize->drawableWidth ||
                       sample.drawableHeight != m_unansweredSize->drawableHeight;
  if (resized || AsAsked(sample)) m_unansweredSize.reset();
}

WindowModel::Request WindowModel::ArrangeRequest(const Sample& sample) const {
  if (Shown() == Layout::Windowed) return {Request::Kind::Windowed};
  const bool again = !m_desktopDecidesSize && m_arranged == Layout::Fullscreen && !AsAsked(sample);
  return {Request::Kind::Fullscreen, again, again && sample.framed == true};
}

bool WindowModel::AsAsked(const Sample& sample) const {
  if (sample.drawableWidth <= 0 || sample.drawableHeight <= 0) return true;  // not known
  // Fullscreen covers the screen, which may be larger than the mode (a mode
  // refused, or the output filled as it is): the picture is fitted into it.
  // A window left at a tile's size inside a fullscreen frame (sway's
  // Xwayland, going fullscreen right after a tiled arrangement) is not.
  const Placement asked = PlacementOf(Shown());
  if (Shown() == Layout::Fullscreen) {
    // A framed window is not fullscreen, whatever its size.
    if (sample.framed == true) return false;
    const int width = std::max(asked.width, sample.screenWidth);
    const int height = std::max(asked.height, sample.screenHeight);
    return sample.drawableWidth >= width && sample.drawableHeight >= height;
  }
  return sample.drawableWidth == asked.width && sample.drawableHeight == asked.height;
}
