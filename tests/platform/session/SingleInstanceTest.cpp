#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/session/SingleInstance.h"

namespace {
// Sets an environment variable for the life of the object, or unsets it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = getenv(name)) m_old = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (m_old) {
      setenv(m_name.c_str(), m_old->c_str(), 1);
    } else {
      unsetenv(m_name.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string m_name;
  std::optional<std::string> m_old;
};

// A runtime folder of the test's own, and a session on a Wayland
// compositor alone (no DISPLAY) that uses it.
class WaylandSession {
 public:
  explicit WaylandSession(const char* name)
      : m_runtime(MadeFolder(name)), m_folder("XDG_RUNTIME_DIR", m_runtime.c_str()) {}
  ~WaylandSession() { std::filesystem::remove_all(m_runtime); }
  WaylandSession(const WaylandSession&) = delete;
  WaylandSession& operator=(const WaylandSession&) = delete;
  const std::filesystem::path& Runtime() const { return m_runtime; }

 private:
  static std::filesystem::path MadeFolder(const char* name) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / (name + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder;
  }

  std::filesystem::path m_runtime;
  ScopedEnv m_noX{"DISPLAY", nullptr};
  ScopedEnv m_folder;
};
}  // namespace

// On a Wayland compositor alone (no DISPLAY) one game runs a display: a
// second start finds the first's claim while it lives, and only on the
// same display; a runtime folder that cannot be written stops nobody.
TEST(SingleInstance, OneGameAWaylandDisplay) {
  const WaylandSession session("pegs-runtime-");
  {
    const ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-7");
    EXPECT_FALSE(SingleInstance::BringRunningGameToFront()) << "nothing runs yet";
    {
      const SingleInstance first;
      EXPECT_TRUE(SingleInstance::BringRunningGameToFront());
      const ScopedEnv other("WAYLAND_DISPLAY", "/run/other/wayland-0");
      EXPECT_FALSE(SingleInstance::BringRunningGameToFront()) << "another compositor's display";
    }
    EXPECT_FALSE(SingleInstance::BringRunningGameToFront()) << "the first game has ended";
  }
  {
    const ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-7");
    const ScopedEnv nowhere("XDG_RUNTIME_DIR", "/proc/no-such-folder");
    const SingleInstance claim;
    EXPECT_FALSE(SingleInstance::BringRunningGameToFront());
  }
}

// In a Wayland session, where DISPLAY names the compositor's Xwayland, the
// game as a native Wayland client claims the Wayland display: a second start
// that would be one too finds it there. A game the player sent to Xwayland
// claims the X display instead (here one that does not answer: no claim).
TEST(SingleInstance, TheGameClaimsTheDisplayItShowsItselfOn) {
  const WaylandSession session("pegs-session-");
  const ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-5");
  const ScopedEnv xwayland("DISPLAY", ":64999");
  const struct {
    const char* asked;  // SDL_VIDEODRIVER; nullptr: unset
    bool claimsWayland;
  } cases[] = {{nullptr, true}, {"wayland,x11", true}, {"x11", false}, {"x11,wayland", false}};
  for (const auto& c : cases) {
    const ScopedEnv driver("SDL_VIDEODRIVER", c.asked);
    const SingleInstance first;
    EXPECT_EQ(SingleInstance::BringRunningGameToFront(), c.claimsWayland) << (c.asked ? c.asked : "(unset)");
    EXPECT_EQ(std::filesystem::exists(session.Runtime() / "christmas-pegs-wayland-5.lock"), c.claimsWayland)
        << (c.asked ? c.asked : "(unset)");
    std::filesystem::remove(session.Runtime() / "christmas-pegs-wayland-5.lock");
  }
}

// A second start on a Wayland display calls the running game forward and
// hands on its launcher's activation token, which it takes once; a token
// with control characters or bytes beyond ASCII is not passed on, but the
// call still comes.
TEST(SingleInstance, ASecondStartCallsTheRunningGameWithItsToken) {
  const WaylandSession session("pegs-calls-");
  const ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-3");
  const std::filesystem::path socket = session.Runtime() / "christmas-pegs-wayland-3.sock";
  {
    SingleInstance first;
    EXPECT_EQ(first.TakeCall(), std::nullopt) << "nobody called yet";
    const struct {
      const char* given;  // nullptr: none in the environment
      std::string passedOn;
    } cases[] = {
        {"7f3a9c2e-41d0-4b8e-9a55-1c2d3e4f5a6b", "7f3a9c2e-41d0-4b8e-9a55-1c2d3e4f5a6b"},
        {"gnome-shell/Christmas Pegs/1234-5-host_TIME1", "gnome-shell/Christmas Pegs/1234-5-host_TIME1"},
        {"token\nwith-a-line-break", ""},
        {"t\xC3\xB6ken", ""},
        {nullptr, ""},
        {"", ""},
    };
    for (const auto& c : cases) {
      const ScopedEnv token("XDG_ACTIVATION_TOKEN", c.given);
      EXPECT_TRUE(SingleInstance::BringRunningGameToFront());
      EXPECT_EQ(first.TakeCall(), std::optional<std::string>(c.passedOn))
          << (c.given != nullptr ? c.given : "no token");
      EXPECT_EQ(first.TakeCall(), std::nullopt) << "a call is taken once";
    }
    EXPECT_TRUE(std::filesystem::exists(socket));
  }
  EXPECT_FALSE(std::filesystem::exists(socket)) << "the ended game's socket is left behind";
  {
    // A socket an ended game left (it was killed) is the next game's.
    { const SingleInstance killed; }
    std::ofstream{socket} << "left behind";
    SingleInstance next;
    EXPECT_TRUE(SingleInstance::BringRunningGameToFront());
    EXPECT_EQ(next.TakeCall(), std::optional<std::string>(""));
  }
}
