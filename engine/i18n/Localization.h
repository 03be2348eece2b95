#pragma once
// Translated texts and sprite paths by key for the current language. Each language is one JSON
// file, assets/Localization/<Language>.json:
//   {"strings": {"Play": "Play", ...}, "sprites": {"Logo": "Localization/English/logo", ...}}
// The file is read through a loader so the resource module can be plugged in; the loader is
// asked for "Localization/<Language>" (a resource path, without extension). Main thread only.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace eng {

class Localization {
 public:
  // Returns the text at a resource path, or nullopt when there is none.
  using TextLoader = std::function<std::optional<std::string>(std::string_view path)>;

  // Reads <assetDir>/<path>.json (or <assetDir>/<path> when the path has an extension). Refuses
  // absolute paths and ".." components. The no-argument form reads the folder every other asset comes from
  // (Paths::AssetDir: $BUBBLE_ASSETS when set), as it is at each read.
  static TextLoader FileLoader();
  static TextLoader FileLoader(std::string assetDir);

  explicit Localization(TextLoader loader = FileLoader());

  // Loads `language`, or the system language when it is "" (see SystemLanguage). When that
  // table cannot be loaded, falls back to "English". False when no table could be loaded.
  bool Init(std::string_view language = "");
  // Loads another language's table. A name other than letters, digits, '_' and '-', or a
  // missing or damaged file, logs one line, keeps the current table and returns false.
  bool SetCurrentLanguage(std::string_view language);
  // "" before a table is loaded.
  const std::string& CurrentLanguage() const { return language_; }

  // The text of `key`, or the key itself when the table lacks it (logged once per key).
  std::string GetLocalizeString(std::string_view key) const;
  bool HasString(std::string_view key) const;
  // The sprite resource path of `key`, or "" when the table lacks it (logged once per key).
  std::string GetLocalizeSprite(std::string_view key) const;

  // "ja", "ja_JP.UTF-8", ... give "Japanese"; anything else (also "") gives "English".
  static std::string LanguageFromLocale(std::string_view locale);
  // LanguageFromLocale of the LANG environment variable.
  static std::string SystemLanguage();

  // The instance the game shares (file loader until the game installs another with SetLoader).
  static Localization& Shared();
  void SetLoader(TextLoader loader) { loader_ = std::move(loader); }

 private:
  using Table = std::map<std::string, std::string, std::less<>>;

  TextLoader loader_;
  std::string language_;
  Table strings_;
  Table sprites_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace eng
