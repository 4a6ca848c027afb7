#include "platform/assets/AssetPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {
// Works in another directory for the life of the object.
class ScopedWorkingDirectory {
 public:
  explicit ScopedWorkingDirectory(const fs::path& folder) : m_old(fs::current_path()) { fs::current_path(folder); }
  ~ScopedWorkingDirectory() { fs::current_path(m_old); }
  ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
  ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

 private:
  fs::path m_old;
};

// Where games start, in a temporary folder:
//   installed/  an install: games/ holds the program, share/games/christmas-pegs/Data/ its data;
//   build/      a build folder: shell/ holds the program and its Data/ (the source tree's);
//   bare/       a program with no data anywhere;
//   hostile/    a working directory with a Data/ of its own;
//   empty/      a working directory without one.
class AssetPath : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() / ("pegs-asset-path-" + std::to_string(::getpid()));
    for (const char* file :
         {"installed/share/games/christmas-pegs/Data/Flasche.bmp", "build/shell/Data/Flasche.bmp",
          "build/shell/Data/OnlyInBuild.bmp", "hostile/Data/Flasche.bmp", "hostile/Data/OnlyHostile.bmp"}) {
      fs::create_directories((m_root / file).parent_path());
      std::ofstream(m_root / file) << "x";
    }
    for (const char* folder : {"installed/games", "bare", "empty"}) fs::create_directories(m_root / folder);
  }
  void TearDown() override { fs::remove_all(m_root); }

  std::string Folder(const std::string& relative) const { return (m_root / relative).string() + "/"; }

  fs::path m_root;
};
}  // namespace

TEST_F(AssetPath, EachGameTakesItsAssetsFromItsOwnDataFolder) {
  const std::string installed = Folder("installed/games");
  const std::string build = Folder("build/shell");
  const std::string installedData = Folder("installed/share/games/christmas-pegs");
  const struct {
    const char* workingDirectory;
    std::string executableDir;  // empty: unknown
    const char* asked;
    std::string found;
  } cases[] = {
      // The installed game ignores the working directory's Data/, even for
      // a file only that one has, and names its own missing file.
      {"hostile", installed, "Data/Flasche.bmp", installedData + "Data/Flasche.bmp"},
      {"hostile", installed, "Data\\Flasche.bmp", installedData + "Data/Flasche.bmp"},
      {"hostile", installed, "Data/OnlyHostile.bmp", installedData + "Data/OnlyHostile.bmp"},
      {"empty", installed, "Data/Flasche.bmp", installedData + "Data/Flasche.bmp"},
      {"empty", installed, "Data/Nowhere.bmp", installedData + "Data/Nowhere.bmp"},
      // A build takes the working directory's Data/ when there is one, as it
      // is, and its own otherwise.
      {"hostile", build, "Data/Flasche.bmp", "Data/Flasche.bmp"},
      {"hostile", build, "Data/OnlyInBuild.bmp", "Data/OnlyInBuild.bmp"},
      {"empty", build, "Data/Flasche.bmp", build + "Data/Flasche.bmp"},
      {"empty", build, "Data\\OnlyInBuild.bmp", build + "Data/OnlyInBuild.bmp"},
      {"empty", build, "Data/Nowhere.bmp", build + "Data/Nowhere.bmp"},
      // With no data anywhere, or nowhere known to look, the name stays as
      // asked and opening it fails as it would have.
      {"hostile", Folder("bare"), "Data/Flasche.bmp", "Data/Flasche.bmp"},
      {"empty", Folder("bare"), "Data/Flasche.bmp", "Data/Flasche.bmp"},
      {"empty", "", "Data/Flasche.bmp", "Data/Flasche.bmp"},
      {"empty", installed, "/no/such/absolute.bmp", "/no/such/absolute.bmp"},
      {"empty", installed, "", ""},
  };
  for (const auto& c : cases) {
    const ScopedWorkingDirectory in(m_root / c.workingDirectory);
    EXPECT_EQ(ResolveAssetPath(c.asked, c.executableDir), c.found)
        << c.asked << " in " << c.workingDirectory << "/, program in " << c.executableDir;
  }
  EXPECT_EQ(ResolveAssetPath(nullptr, installed), "");
}
