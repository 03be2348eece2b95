#pragma once
// Where the program keeps the player's data and finds its packed assets.
// Main thread only: the overrides are plain process-wide settings made at start-up.
#include <string>

namespace eng {

class Paths {
 public:
  // Folder of the player's data (the key-value store lives here). The first that applies:
  // the override of SetUserDataDir, $BUBBLE_DATA_DIR, $XDG_DATA_HOME/bubble, $HOME/.local/share/bubble,
  // and "bubble-data" (relative to the working folder) when none of these is set. The folder is not created here.
  static std::string UserDataDir();
  // Overrides UserDataDir (the executable's --data-dir flag); "" removes the override.
  static void SetUserDataDir(const std::string& dir);

  // Root of the packed assets: the override of SetAssetDir, else $BUBBLE_ASSETS, else the folder
  // fixed at build time (the repository's assets/).
  static std::string AssetDir();
  // Overrides AssetDir; "" removes the override.
  static void SetAssetDir(const std::string& dir);
};

}  // namespace eng
