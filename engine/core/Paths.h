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
  // Makes UserDataDir ready for the player's files, which no other user may read: a missing folder is created
  // for its owner only (0700). The game's own folder (under $XDG_DATA_HOME or $HOME, or "bubble-data") that an
  // earlier build left readable by others is made owner-only too; a folder the player chose (the override or
  // $BUBBLE_DATA_DIR) and that exists keeps its mode. "" when the folder is there, else the reason.
  static std::string MakeUserDataDir();

  // Root of the packed assets: the override of SetAssetDir, else $BUBBLE_ASSETS, else the folder
  // fixed at build time (the repository's assets/).
  static std::string AssetDir();
  // Overrides AssetDir; "" removes the override.
  static void SetAssetDir(const std::string& dir);
};

}  // namespace eng
