/*
 * Loads one language's table of texts and sprite paths from JSON and answers lookups by key. Init
 * picks a language and hands it to SetCurrentLanguage, which gets the text from the loader, parses
 * it into local maps and moves them into the members only once both are good, so a failed load
 * leaves the previous language in use. The getters read those maps and record missing keys in
 * warned_, so even const lookups write to the object.
 */
#include "engine/i18n/Localization.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace eng {
namespace {
constexpr std::string_view MODULE = "i18n";

// The name becomes part of a resource path, so dots and slashes are excluded: "pt-BR" passes,
// "../x" does not.
bool IsLanguageName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

// A path stays inside the asset folder: relative, and without ".." components.
bool IsSafeRelative(const std::filesystem::path& p) {
  // The two root checks catch Windows forms that is_absolute lets through: "C:x" has a root name
  // but no root directory, "\x" the reverse.
  if (p.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// An absent table counts as success and leaves `out` empty; only one that is present but not an
// object fails the load. Entries that are not strings are skipped.
bool ReadTable(const nlohmann::json& json, std::string_view name, std::map<std::string, std::string, std::less<>>& out) {
  auto it = json.find(name);
  if (it == json.end()) return true;
  if (!it->is_object()) return false;
  for (const auto& [key, value] : it->items())
    if (value.is_string()) out.emplace(key, value.get<std::string>());
  return true;
}

std::optional<std::string> ReadAsset(const std::filesystem::path& dir, std::string_view path) {
  std::filesystem::path relative(path);
  if (!IsSafeRelative(relative)) {
    Log::Error(MODULE, "refused to read '" + std::string(path) + "': not a path inside the asset folder");
    return std::nullopt;
  }
  // Operator += appends to the last component without a separator, so "Localization/English"
  // becomes "Localization/English.json"; /= would make a subfolder.
  if (!relative.has_extension()) relative += ".json";
  return ReadFile(dir / relative);
}

}  // namespace

// The folder is asked for at each read, not when the loader is made: the shared instance exists before the
// command line or a test points the assets elsewhere.
Localization::TextLoader Localization::FileLoader() {
  return [](std::string_view path) { return ReadAsset(Paths::AssetDir(), path); };
}

Localization::TextLoader Localization::FileLoader(std::string assetDir) {
  // The lambda owns its copy of the folder, so this loader stays on it even if Paths::AssetDir
  // changes later.
  return [dir = std::filesystem::path(std::move(assetDir))](std::string_view path) { return ReadAsset(dir, path); };
}

Localization::Localization(TextLoader loader) : loader_(std::move(loader)) {}

Localization& Localization::Shared() {
  static Localization instance;
  return instance;
}

bool Localization::Init(std::string_view language) {
  std::string wanted = language.empty() ? SystemLanguage() : std::string(language);
  if (SetCurrentLanguage(wanted)) return true;
  // When English itself was the language that failed, a second attempt would read the same table
  // again, so Init gives up.
  if (wanted != "English") {
    Log::Warning(MODULE, "falling back to English");
    return SetCurrentLanguage("English");
  }
  return false;
}

bool Localization::SetCurrentLanguage(std::string_view language) {
  if (!IsLanguageName(language)) {
    Log::Error(MODULE, "'" + std::string(language) + "' is not a language name");
    return false;
  }
  const std::string path = "Localization/" + std::string(language);
  std::optional<std::string> text = loader_ ? loader_(path) : std::nullopt;
  if (!text) {
    Log::Error(MODULE, "no table for language '" + std::string(language) + "' (" + path + ")");
    return false;
  }
  // The last argument turns exceptions off: malformed text yields a discarded value, which the
  // test below catches.
  nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  Table strings, sprites;
  if (json.is_discarded() || !json.is_object() || !ReadTable(json, "strings", strings) ||
      !ReadTable(json, "sprites", sprites)) {
    Log::Error(MODULE, "table for language '" + std::string(language) + "' is damaged (" + path + ")");
    return false;
  }
  language_ = language;
  strings_ = std::move(strings);
  sprites_ = std::move(sprites);
  // A key missing in one language may be present in the next: warn afresh.
  warned_.clear();
  return true;
}

std::string Localization::GetLocalizeString(std::string_view key) const {
  if (auto it = strings_.find(key); it != strings_.end()) return it->second;
  // The prefix keeps texts and sprites apart in the one set, so a key missing from both tables is
  // warned about once for each. insert().second is true only the first time.
  if (warned_.insert("text:" + std::string(key)).second)
    Log::Warning(MODULE, "no text for key '" + std::string(key) + "' in '" + language_ + "'");
  return std::string(key);
}

bool Localization::HasString(std::string_view key) const { return strings_.find(key) != strings_.end(); }

std::string Localization::GetLocalizeSprite(std::string_view key) const {
  if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
  if (warned_.insert("sprite:" + std::string(key)).second)
    Log::Warning(MODULE, "no sprite for key '" + std::string(key) + "' in '" + language_ + "'");
  return {};
}

std::string Localization::LanguageFromLocale(std::string_view locale) {
  return locale.size() >= 2 && (locale[0] == 'j' || locale[0] == 'J') && (locale[1] == 'a' || locale[1] == 'A')
             ? "Japanese"
             : "English";
}

std::string Localization::SystemLanguage() {
  // getenv returns null when LANG is unset, and a string_view must not be built from null.
  const char* lang = std::getenv("LANG");
  return LanguageFromLocale(lang ? lang : "");
}

}  // namespace eng
