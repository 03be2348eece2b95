#pragma once
// A copy of the game's assets to point the game at ($BUBBLE_ASSETS, or eng::Paths::SetAssetDir in process): it
// links to the shipped folders, but for one of its own: the Localization, where one text is changed in every
// language, or the level folder, which holds fewer levels.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Makes the folder `copy` (which must not exist yet) with links to every shipped folder but `own`, which is
// made empty for the caller to fill.
inline void LinkShippedFoldersBut(const std::filesystem::path& copy, const std::string& own) {
  namespace fs = std::filesystem;
  fs::create_directories(copy / own);
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(BUBBLE_ASSET_DIR)))
    if (entry.path().filename() != own) fs::create_directory_symlink(entry.path(), copy / entry.path().filename());
}

// Makes the copy at `copy` (which must not exist yet) with the text of `key` set to `text`; false when a
// shipped table lacks the key.
inline bool MakeAssetCopyWithText(const std::filesystem::path& copy, const std::string& key, const std::string& text) {
  namespace fs = std::filesystem;
  const fs::path shipped(BUBBLE_ASSET_DIR);
  LinkShippedFoldersBut(copy, "Localization");
  for (const fs::directory_entry& entry : fs::directory_iterator(shipped / "Localization")) {
    std::ifstream in(entry.path());
    std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string quoted = "\"" + key + "\": \"";
    const std::size_t at = table.find(quoted);
    if (at == std::string::npos) return false;
    const std::size_t from = at + quoted.size();
    table.replace(from, table.find('"', from) - from, text);
    std::ofstream(copy / "Localization" / entry.path().filename()) << table;
  }
  return true;
}

// Makes the copy at `copy` (which must not exist yet) whose level folder holds only the first `count` shipped
// level files, as a build that ships fewer levels than a player has won.
inline void MakeAssetCopyWithLevels(const std::filesystem::path& copy, int count) {
  namespace fs = std::filesystem;
  LinkShippedFoldersBut(copy, "leveldragon");
  for (int n = 0; n < count; ++n) {
    const std::string file = "level_" + std::to_string(n) + ".json";
    fs::create_symlink(fs::path(BUBBLE_ASSET_DIR) / "leveldragon" / file, copy / "leveldragon" / file);
  }
}
