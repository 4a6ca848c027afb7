#pragma once

#include <optional>

#include "platform/sdl/WindowSystem.h"

// The game's window as a Wayland compositor's client. The compositor
// decides the window's place and size (its configure is final), changes no
// mode for a client, hides a minimised window without saying so, and
// honours a launcher's activation token.
class WaylandSystem final : public WindowSystem {
 public:
  const char* Name() const override { return "wayland"; }
  // A compositor keeps a window that is not resizable at its size even when
  // it makes it fullscreen or tiles it (sway: the captioned 590 x 430 window
  // stayed so after F9). The picture is fitted into whatever size the
  // window gets, so here it may take any. On an output scaled by 2 the
  // drawable has the output's pixels, so that the picture is drawn sharp
  // rather than scaled up.
  Uint32 OpenFlags() const override { return SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI; }
  bool DesktopDecidesSize() const override { return true; }
  // SDL would only draw the mode's small picture and have it scaled up to
  // the output, blurred at any scale but 1: the window fills the output in
  // its own pixels instead, and the picture is fitted into it.
  bool FillsOutput() const override { return true; }
  void Attach(SDL_Window* window) override;
  void Place(const WindowRect& rect, int output) override;
  void PlaceOnOutput(int output) override;
  bool SeenPutAway() const override;
  void Swapped(Uint64 tookMs) override;
  bool ReadyToFill(int swaps, int output) const override;
  void FullscreenAsked(bool fullscreen) override;
  bool ComeForward(const std::string& token) override;
  void PointerTaken() override;
  int PointerLettingGo() override;

 private:
  // Where in the window the pointer was as the capture began: the
  // compositor holds its pointer there while the game has it.
  std::optional<SDL_Point> m_takenAt;

  // Pictures swapped before a fill asked for earlier is carried out, and
  // how long it waits for the output to be known where there are several.
  static constexpr int kSwapsBeforeFill = 2;
  static constexpr int kSwapsAwaitingOutput = 30;
  // A swap that waited this long for the compositor cannot have been shown.
  static constexpr Uint64 kUnshownSwapMs = 250;
  bool m_swapWentUnshown = false;

  // Whether the window, shown in a window, has a size the compositor gave
  // it rather than the one asked (a tile).
  bool SizedByCompositor() const;
  // The size last asked of the window: as it was opened, or placed since.
  int m_askedWidth = 0;
  int m_askedHeight = 0;
  // The size the window had as it was last asked to leave fullscreen: SDL
  // may report it until the compositor's word on the window comes in.
  int m_leftWidth = 0;
  int m_leftHeight = 0;
};
