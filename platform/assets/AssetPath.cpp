#include "platform/assets/AssetPath.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace {
bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder a relative asset name lies in: "Data" for "Data/Flasche.bmp",
// "." for a bare file name.
std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? "." : name.substr(0, slash);
}

// The installed data folder seen from the executable, with its trailing
// slash, when it exists; empty otherwise. Written without the detour
// through games/ (the executable's folder has no links in its path), so
// that a missing asset is named as the player would look for it.
std::string InstalledDataFolder(const std::string& executableDir) {
  const std::string folder = std::filesystem::path(executableDir + CP_DATA_FROM_BINARY).lexically_normal().string();
  return IsFolder(folder) ? folder + "/" : std::string();
}
}  // namespace

std::string ResolveAssetPath(const char* path) {
  std::string executableDir;
  if (char* base = SDL_GetBasePath()) {
    executableDir = base;
    SDL_free(base);
  }
  return ResolveAssetPath(path, executableDir);
}

std::string ResolveAssetPath(const char* path, const std::string& executableDir) {
  if (path == nullptr) return {};
  std::string name(path);
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.empty() || name.front() == '/' || executableDir.empty()) return name;

  const std::string installed = InstalledDataFolder(executableDir);
  if (!installed.empty()) return installed + name;
  if (IsFolder(FolderOf(name))) return name;
  const std::string beside = executableDir + name;
  return IsFolder(FolderOf(beside)) ? beside : name;
}
