#include "shell/GameWindow.h"

#include <GL/gl.h>

#include <cstdlib>
#include <ctime>

#include "gfx/SceneSetup.h"
#include "shell/ViewportFit.h"

namespace {
constexpr const char* kCaption = "Christmas Pegs";
constexpr const char* kIconPath = "Data/Icon.bmp";
// The display's rate when the desktop does not say.
constexpr int kAssumedRefreshHz = 60;

const char* const kWindowTexturePaths[4] = {
    "Data/BaumOben.bmp",
    "Data/BaumStamm.bmp",
    "Data/Snowflake.bmp",
    "Data/Flasche.bmp",
};
}  // namespace

GameWindow::GameWindow(Desktop& desktop, bool fullscreen)
    : Window(desktop),
      m_sound(desktop.audio),
      m_frames(desktop.clock),
      m_mode(desktop.window, desktop.display, m_frames, m_trace, fullscreen) {
  m_play.Intro().PhaseTimer().UseClock(desktop.clock);
  std::srand(static_cast<unsigned>(std::time(nullptr)));
}

GameWindow::~GameWindow() {
  // The drawable goes first; the members follow in reverse order, the scene
  // objects while the GL context is still current.
  m_pClientDC.reset();
}

bool GameWindow::CreateMainWindow() {
  // The first layout's fullscreen (the screen's mode) is asked first and
  // taken as the window opens, with the layout's style and rectangle.
  const WindowModel::Layout layout = m_mode.Start();
  const bool created =
      Create(kCaption, layout == WindowModel::Layout::Fullscreen ? WindowStyle::Popup : WindowStyle::Captioned,
             WindowModeControl::RectOf(layout));
  if (!created) return false;
  SetIcon(kIconPath);
  Show();
  BringToFront();
  Focus();
  m_desktop.input.ShowSystemCursor(false);
  return true;
}

int GameWindow::OnCreate() {
  m_pClientDC = std::make_unique<DrawSurface>(m_desktop.window);
  // Without a GL context there is nothing the game could show.
  if (!m_glContext.CreateContext(m_pClientDC.get(), 0)) return -1;
  SetupScene();
  return 0;
}

void GameWindow::SetupScene() {
  ApplyRestingGlState();
  for (int i = 0; i < 4; ++i) {
    // A missing picture leaves its texture blank: untextured drawing.
    static_cast<void>(m_textures[i].LoadMipmapped(kWindowTexturePaths[i], GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, false));
  }
  m_play.Setup(&m_textures[0], &m_textures[1], &m_textures[2], &m_sound, m_pClientDC.get());
  m_frames.Init();
}

void GameWindow::StartSound() {
  if (m_soundStarted) return;
  m_soundStarted = true;
  m_sound.Init(this);
  m_sound.PlayStream(0, false);
}

void GameWindow::OnSize(int width, int height) {
  DefaultProcessing();
  // Minimised: the size message of the restore comes later.
  if (width <= 0 || height <= 0) return;
  m_fittedTo.reset();
  FitPicture();
}

void GameWindow::FitPicture() {
  // The picture keeps the size the window model gives the layout shown.
  // Whatever size the window manager or compositor gave the drawable
  // (tiling, a panel, a refused or emulated mode change), the whole picture
  // is fitted in, undistorted and centred, with black bars.
  int drawableWidth = 0;
  int drawableHeight = 0;
  m_desktop.window.DrawableSize(drawableWidth, drawableHeight);
  const WindowModel::Layout layout = m_mode.Shown();
  const FittedTo now{drawableWidth, drawableHeight, layout == WindowModel::Layout::Fullscreen};
  if (m_fittedTo == now) return;
  m_fittedTo = now;
  const WindowModel::Placement picture = WindowModel::PlacementOf(layout);
  ApplyProjection(picture.width, picture.height);
  const ViewportRect viewport = FitViewport(picture.width, picture.height, drawableWidth, drawableHeight);
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  m_renderer.Fit(drawableWidth, drawableHeight);
  m_trace.Viewport(drawableWidth, drawableHeight, viewport.x, viewport.y, viewport.width, viewport.height);
}

void GameWindow::OnClose() {
  m_mode.Close();
  m_desktop.queue.PostQuit(0);
  m_desktop.input.ShowSystemCursor(true);
  DefaultProcessing();
}

void GameWindow::OnSystemCommand(SystemCommand command) {
  // The screen saver and monitor power saving stay off while the game runs.
  if (command == SystemCommand::ScreenSave || command == SystemCommand::MonitorPower) return;
  DefaultProcessing();
}

void GameWindow::OnKeyDown(Key key) {
  if (key == Key::F7) {
    m_play.PutBack();
    m_mode.Minimize();
  } else if (key == Key::F9) {
    m_mode.ToggleFullscreen();
  } else {
    float x = m_play.CursorX();
    float y = m_play.CursorY();
    const BottleSteering::Command command = m_steering.Press(key, m_play.State(), m_play.Dragging(), x, y);
    m_play.SetCursor(x, y);
    Obey(command);
  }
  DefaultProcessing();
}

void GameWindow::OnKeyUp(Key key) {
  m_steering.Release(key);
  DefaultProcessing();
}

void GameWindow::OnPadRemoved() {
  // A tree the pad lifted must not stay stuck to the bottle.
  m_steering.ReleaseAll();
  m_play.PutBack();
  DefaultProcessing();
}

void GameWindow::Obey(BottleSteering::Command command) {
  switch (command) {
    case BottleSteering::Command::None: break;
    case BottleSteering::Command::SkipIntro: SkipIntro(); break;
    case BottleSteering::Command::Lift: m_play.Lift(); break;
    case BottleSteering::Command::Drop: m_play.Drop(); break;
    case BottleSteering::Command::PutBack: m_play.PutBack(); break;
    case BottleSteering::Command::Quit: PostClose(); break;
  }
}

void GameWindow::SkipIntro() {
  if (m_play.SkipIntro()) m_desktop.clock.Sleep(500);
}

void GameWindow::PostClose() {
  m_desktop.queue.Post({MessageKind::Close});
  m_closing = true;
}

void GameWindow::OnFocusGained() {
  DefaultProcessing();
  m_trace.Focus(true);
  m_mode.FocusGained();
}

void GameWindow::OnFocusLost() {
  DefaultProcessing();
  m_trace.Focus(false);
  m_steering.ReleaseAll();
  m_play.PutBack();
  m_mode.FocusLost();
}

void GameWindow::OnMinimized() {
  DefaultProcessing();
  m_mode.SeenMinimized();
}

void GameWindow::OnLeftButtonDown() {
  m_trace.Button(true, m_play.CursorX(), m_play.CursorY());
  m_play.Lift();
  DefaultProcessing();
}

void GameWindow::OnLeftButtonUp() {
  m_trace.Button(false, m_play.CursorX(), m_play.CursorY());
  m_play.Drop();
  DefaultProcessing();
}

void GameWindow::StepFrame() {
  AdvanceFrame();
  FitPicture();
  m_renderer.Draw(m_play, m_textures[3]);
  if (m_pClientDC) m_pClientDC->SwapBuffers();
  StartSound();
  if (!m_trace.Enabled()) return;
  if (!m_holesTraced) {
    m_holesTraced = true;
    FrameRenderer::TraceHoles(m_trace);
  }
  m_trace.Frame(m_play.State(), m_play.CursorX(), m_play.CursorY(), m_play.Board().CountPegs());
}

void GameWindow::AdvanceFrame() { StepOnce(BeginFrame()); }

void GameWindow::RestFrame() {
  StartSound();
  // The time since the last frame is stepped through in display periods, as
  // a watched game would have stepped it, so that what happens unseen is
  // what would have happened on the screen. Nothing is drawn.
  FrameStepper::Rest(BeginFrame(), DisplayPeriod(), [this](float dt) { return StepOnce(dt); });
  m_trace.Rest();
}

float GameWindow::DisplayPeriod() const {
  const int hz = m_desktop.window.RefreshRate();
  return 1000.0f / static_cast<float>(hz > 0 ? hz : kAssumedRefreshHz);
}

float GameWindow::BeginFrame() {
  int dx = 0;
  int dy = 0;
  m_desktop.input.ReadMouseDelta(dx, dy);
  m_trace.Mouse(m_desktop.input.PointerCaptured(), dx, dy);
  m_play.MoveCursor(320 + dx, 240 + dy);
  if (dx != 0 || dy != 0) m_steering.MouseMoved();

  double reading = 0.0;
  const float dt = m_frames.Next(reading);
  m_mode.Tick(reading);

  const bool escape = m_desktop.input.PollEscape();
  if (m_steering.TakesEscape(escape, m_play.Dragging())) {
    m_play.PutBack();
  } else if (escape) {
    if (m_play.State() == StateIntro) {
      SkipIntro();
    } else {
      PostClose();
    }
  }
  return dt;
}

bool GameWindow::StepOnce(float dt) {
  float x = m_play.CursorX();
  float y = m_play.CursorY();
  m_steering.Update(dt, x, y);
  m_play.SetCursor(x, y);
  if (m_play.Step(dt) == GamePlay::Next::Quit) {
    m_desktop.queue.PostQuit(0);
    return false;
  }
  return !m_closing;
}
