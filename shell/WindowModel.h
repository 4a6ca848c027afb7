#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The window's mode as one state machine, apart from any window system: in
// go what the player asks for (F9, F7), what the desktop reports (focus,
// minimised or not, the drawable's size, its word on the focus and the
// minimise where it gives one) and the time; out come the requests
// to carry out. It keeps apart what the player chose (fullscreen or a
// window), what the game asked for and waits on, and what the desktop did:
//  - a minimise is asked for once and waited on for a short while; one the
//    desktop does not carry out is a state of its own (the game goes on in
//    its captioned window), never a change of the player's choice. Where
//    the desktop says it can minimise the window, the minimise is waited on
//    longer, and one not seen by then was undone before it showed. Where it
//    says it cannot, the minimise is not asked at all but refused at once,
//    and the window layer is kept from putting the window away itself on a
//    focus loss (weston carries out an X window's minimise it does not
//    offer, and then has no way to bring the window back);
//  - a focus that comes back after a real loss brings the player's choice
//    back;
//  - a focus loss soon after the game's own window change (a window manager
//    reframing the window takes the focus for a moment) is held, and taken
//    as real only if the focus does not come back;
//  - a second after each arrangement, a window the desktop left at another
//    size than asked is asked once more, and only once (a fullscreen window
//    smaller than its screen a few times); where the desktop decides the size itself
//    (a Wayland compositor's configure), never. A fullscreen window the
//    desktop shows in a frame is not fullscreen, whatever its size: it is
//    asked for the fullscreen state alone, in the mode as it stands;
//  - a held focus loss that the desktop gave to no other window (i3 drops
//    the focus as it rebuilds its outputs after a mode change) is asked
//    back once before it is taken as real;
//  - nothing is asked of a window the desktop does not show: an
//    arrangement wanted meanwhile is made when it is shown again.
class WindowModel {
 public:
  enum class Layout { Fullscreen, Windowed };
  enum class Phase {
    Shown,            // arranged as the shown layout
    MinimizeAsked,    // a minimise asked for, not yet seen
    Minimized,        // put away, by the game or by the desktop
    MinimizeRefused,  // the minimise did not come: the captioned window
  };

  struct Request {
    enum class Kind {
      Fullscreen,        // the fullscreen mode, no border, the mode's rectangle
      Windowed,          // the desktop's mode, the border, the window's rectangle
      Minimize,          // the desktop's mode back, then the window put away
      WithdrawMinimize,  // the minimise asked for is given up: the window is in use
      Activate,          // the desktop asked to give the window the focus
    };
    Kind kind;
    // Fullscreen only: the window is smaller than its screen although it may
    // still count as fullscreen (a window manager undid the fullscreen it
    // granted), so fullscreen is left and entered anew.
    bool again = false;
    // Fullscreen only, with `again`: the desktop shows the window in a frame,
    // having dropped the fullscreen state it granted (KWin 6 on a busy
    // machine, right after the mode changed), so the state alone is asked
    // for once more, in the mode as it stands: leaving and entering anew
    // changes the mode again, and KWin dropped the state again.
    bool restate = false;
    // Minimize only: the window layer has put the window away itself as it
    // told of the focus loss, so the desktop is not asked again (asked late
    // on a busy machine, a second minimise put away a window the player had
    // just brought back).
    bool alreadyPutAway = false;
    bool operator==(const Request&) const = default;
  };
  using Requests = std::vector<Request>;

  // What the desktop shows of the window now. A size of 0 is not known.
  struct Sample {
    bool shown = true;  // false while minimised or hidden
    int drawableWidth = 0;
    int drawableHeight = 0;
    // Whether another window has the desktop's focus, or nobody can tell (a
    // Wayland compositor names no active window); false when the desktop
    // says that no window has it.
    bool focusWithAnother = true;
    // Whether the desktop says it can minimise the window (an X window
    // manager lists the minimise among the window's allowed actions, or
    // does not); none where it has no way to say, or it was not asked.
    std::optional<bool> minimizeOffered = std::nullopt;
    // Whether the window layer minimised the window itself as it told of the
    // last focus loss, and the window has not been activated since.
    bool minimizedOnFocusLoss = false;
    // The size of the screen the window is on, as the drawable counts
    // pixels; 0 where not known.
    int screenWidth = 0;
    int screenHeight = 0;
    // Whether the desktop shows the window in a frame of its own (an X
    // window manager's frame extents); none where it does not say, or it
    // was not asked (with the size).
    std::optional<bool> framed = std::nullopt;
  };

  // Where a layout puts the window on the screen and how large it asks it
  // to be; the picture keeps this size whatever the drawable became.
  // Fullscreen covers the whole of its mode; the captioned window stands a
  // little off the screen's corner.
  struct Placement {
    int x;
    int y;
    int width;
    int height;
  };
  static constexpr Placement PlacementOf(Layout layout) {
    return layout == Layout::Fullscreen ? Placement{0, 0, 640, 480} : Placement{50, 50, 590, 430};
  }
  // The colour depth of the mode fullscreen asks for; the mode's size is the
  // fullscreen placement's.
  static constexpr int kFullscreenDepth = 16;
  // How long a window manager may take to minimise before the game takes it
  // as refused (weston offers no minimise for X windows, i3 none at all).
  static constexpr std::uint32_t kMinimizeWaitMs = 500;
  // The same for one that says it can minimise the window: on a busy
  // machine mutter took longer than the short wait, and the captioned window
  // then put up undid the minimise that came after all. Such a desktop does
  // not refuse: a minimise it has not shown by then was undone by the
  // player before it showed.
  static constexpr std::uint32_t kOfferedMinimizeWaitMs = 3000;
  // A window manager that gives a window a new frame (metacity, mutter)
  // takes its focus away while doing so and gives it back after; SDL reports
  // each change only once it has lasted 200 ms. A focus loss within this
  // time after the game's own change waits as long for the focus to return.
  static constexpr std::uint32_t kFocusHoldMs = 1000;
  // Any other focus loss of a window (not fullscreen) waits this long for
  // the focus to come back: a busy mutter reframing a window late took its
  // focus away for 2 ms.
  static constexpr std::uint32_t kFocusFlapMs = 300;
  // A desktop may take its time over the game's own change, and take the
  // focus as it carries it out (a busy GNOME resized a window three seconds
  // after it was asked): until the drawable's size answers the change, and
  // for this long at most, a focus loss is held as well.
  static constexpr std::uint32_t kAnswerWaitMs = 5000;
  // How long after an arrangement the window's size is looked at again.
  static constexpr std::uint32_t kSizeCheckMs = 1000;
  // How many times a fullscreen window left smaller than its screen is asked
  // again after an arrangement; a window of another size is asked once.
  static constexpr int kFullscreenAsks = 3;

  // `desktopDecidesSize`: the desktop decides the window's size itself, and
  // another is never asked again (a Wayland compositor).
  WindowModel(bool fullscreen, bool desktopDecidesSize);

  // The first arrangement, before the window exists: the player's choice.
  // The focus the window takes as it opens arranges it again, as every
  // focus gain after a loss does.
  Requests Start() const { return {ArrangeRequest(Sample{})}; }
  // F9: the other layout than the one shown.
  Requests ToggleFullscreen(std::uint32_t now, const Sample& sample);
  // F7, and a focus loss taken as real.
  Requests Minimize(std::uint32_t now, const Sample& sample);
  Requests FocusGained(std::uint32_t now, const Sample& sample);
  Requests FocusLost(std::uint32_t now, const Sample& sample);
  // Once a frame, seen or not.
  Requests Tick(std::uint32_t now, const Sample& sample);
  // The minimise asked for has reached the desktop: its time to answer
  // counts from `now`. (Leaving fullscreen on the way took a busy GNOME
  // half a second, and the minimise that came right after was taken for a
  // refused one.)
  void MinimizeCarriedOut(std::uint32_t now) {
    if (m_phase == Phase::MinimizeAsked) m_minimizeAskedAt = now;
  }
  // The desktop put the window away (minimised it), as it reports when it
  // happens: a minimise the player undoes at once is a minimise all the
  // same, not a refused one.
  void SeenMinimized();

  // The player's choice.
  bool Fullscreen() const { return m_chosen == Layout::Fullscreen; }
  // The layout the window has or is arranged for: the captioned window while
  // a minimise is refused, the player's choice otherwise.
  Layout Shown() const { return m_phase == Phase::MinimizeRefused ? Layout::Windowed : m_chosen; }
  Phase CurrentPhase() const { return m_phase; }
  // Whether a focus loss now would be held as the game's own change's.
  bool HoldsFocusLoss(std::uint32_t now) const {
    return m_ownChangeAt &&
           (now - *m_ownChangeAt < kFocusHoldMs || (m_unansweredSize && now - *m_ownChangeAt < kAnswerWaitMs));
  }
  // Whether the window layer must not put the window away on its own as it
  // tells of a focus loss: while a focus loss would be held, and on a
  // desktop that says it cannot minimise the window.
  bool KeepsThroughFocusLoss(std::uint32_t now) const { return HoldsFocusLoss(now) || m_minimizeWithheld; }
  // Whether Tick wants the drawable's size in its sample (reading it may
  // cost a round trip to the window system).
  bool NeedsSize() const { return m_sizeCheckFrom.has_value() || m_unansweredSize.has_value(); }
  // Whether Tick wants the desktop's word on the window (where the focus is,
  // whether it can minimise): once a held focus loss has lasted its time.
  bool NeedsDesktopWord(std::uint32_t now) const { return m_heldLoss && now - m_heldLoss->at >= m_heldLoss->forMs; }

 private:
  // Arranges the window as Shown(), or once it is shown again.
  Requests Arrange(std::uint32_t now, const Sample& sample);
  Request ArrangeRequest(const Sample& sample) const;
  // The game has changed the window itself: the change is on its way until
  // the drawable's size answers it.
  void OwnChange(std::uint32_t now, const Sample& sample);
  // Takes the desktop's word on the minimise where the sample has it.
  void Hear(const Sample& sample);
  // The drawable's size in `sample` answers the change on its way.
  void TakeAnswer(const Sample& sample);
  bool AsAsked(const Sample& sample) const;

  Layout m_chosen;
  const bool m_desktopDecidesSize;
  Phase m_phase = Phase::Shown;
  // Whether the window has the focus, as the desktop last said.
  bool m_focused = false;
  // An arrangement wanted while the window was not shown.
  bool m_arrangeWhenShown = false;
  // When the game last changed the window itself: arranged it or fell back.
  std::optional<std::uint32_t> m_ownChangeAt;
  // The drawable's size as that change was asked for, while the desktop has
  // not answered it: neither another size since nor the size asked.
  std::optional<Sample> m_unansweredSize;
  // When the pending minimise was asked for, and whether the desktop said
  // it can minimise the window.
  std::optional<std::uint32_t> m_minimizeAskedAt;
  bool m_minimizeOffered = false;
  // Whether the desktop last said it cannot minimise the window.
  bool m_minimizeWithheld = false;
  // A focus loss that waits for the focus to come back: since when, for how
  // long, and whether it came soon after the game's own change.
  struct HeldLoss {
    std::uint32_t at;
    std::uint32_t forMs;
    bool ownChange;
  };
  std::optional<HeldLoss> m_heldLoss;
  // Whether the focus was asked back since the player's last change.
  bool m_focusAskedBack = false;
  // The layout last asked of the desktop; none since a minimise, which
  // leaves fullscreen.
  std::optional<Layout> m_arranged;
  // When the last arrangement was asked for, while its size is still to be
  // looked at.
  std::optional<std::uint32_t> m_sizeCheckFrom;
  // How many times the window was asked again since the last arrangement.
  int m_sizeAsks = 0;
};
