#pragma once
// A copy of the game's assets to point the game at ($BUBBLE_ASSETS, or eng::Paths::SetAssetDir in process): it
// links to the shipped folders, but for its own Localization, where one text is changed in every language.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Makes the copy at `copy` (which must not exist yet) with the text of `key` set to `text`; false when a
// shipped table lacks the key.
inline bool MakeAssetCopyWithText(const std::filesystem::path& copy, const std::string& key, const std::string& text) {
  namespace fs = std::filesystem;
  const fs::path shipped(BUBBLE_ASSET_DIR);
  fs::create_directories(copy / "Localization");
  for (const fs::directory_entry& entry : fs::directory_iterator(shipped))
    if (entry.path().filename() != "Localization") fs::create_directory_symlink(entry.path(), copy / entry.path().filename());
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
