/*
 * Works out the data and asset folders afresh on each call, from an override, then the
 * environment, then a fixed fallback, so a changed setting counts from the next call on.
 */
#include "engine/core/Paths.h"

#include <cstdlib>

#include "engine/core/Files.h"

#ifndef BUBBLE_ASSET_DIR
#define BUBBLE_ASSET_DIR "assets"
#endif

namespace eng {
namespace {

std::string& UserDataOverride() {
  static std::string dir;
  return dir;
}

std::string& AssetOverride() {
  static std::string dir;
  return dir;
}

// An environment variable that is set to a non-empty value.
const char* Env(const char* name) {
  const char* value = std::getenv(name);
  // Empty counts as unset: with HOME="" the data folder becomes "bubble-data", not
  // "/.local/share/bubble" at the root.
  return (value != nullptr && value[0] != '\0') ? value : nullptr;
}

}  // namespace

std::string Paths::UserDataDir() {
  if (!UserDataOverride().empty()) return UserDataOverride();
  if (const char* dir = Env("BUBBLE_DATA_DIR")) return dir;
  if (const char* xdg = Env("XDG_DATA_HOME")) return std::string(xdg) + "/bubble";
  if (const char* home = Env("HOME")) return std::string(home) + "/.local/share/bubble";
  return "bubble-data";
}

void Paths::SetUserDataDir(const std::string& dir) { UserDataOverride() = dir; }

std::string Paths::MakeUserDataDir() {
  const std::string dir = UserDataDir();
  // Repeats the first two choices of UserDataDir and must stay in step with them.
  const bool chosen = !UserDataOverride().empty() || Env("BUBBLE_DATA_DIR") != nullptr;
  return Files::MakeFolder(dir, !chosen);
}

std::string Paths::AssetDir() {
  if (!AssetOverride().empty()) return AssetOverride();
  if (const char* dir = Env("BUBBLE_ASSETS")) return dir;
  return BUBBLE_ASSET_DIR;
}

void Paths::SetAssetDir(const std::string& dir) { AssetOverride() = dir; }

}  // namespace eng
