#pragma once
// Packed resources by path under the asset folder (Paths::AssetDir()), written without extension:
// "leveldragon/level_0", "Levels/levelInfo", "Background/3".
//
// A missing resource logs "Resource not found: <path>" (warning) and gives nullopt. Paths that are
// absolute or hold a ".." segment are refused with a log line: a resource never comes from outside the
// asset folder. Resources given with Provide are found before any file. Loading is safe from any thread once
// start-up has set the asset folder.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Resources {
 public:
  // Text, trying the extensions ".json", ".txt", ".bytes", "" in that order. A leading UTF-8 byte
  // order mark is dropped.
  static std::optional<std::string> LoadText(std::string_view path);
  // Raw bytes, trying ".png", ".jpg", ".bytes", ".wav", ".json", ".txt", "" in that order.
  static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);
  // Whether LoadText or LoadBytes would find the resource (logs nothing when it is missing).
  static bool Exists(std::string_view path);
  // The size in bytes of the file (or provided resource) that LoadText would read, without reading it;
  // nullopt when there is none. Lets a reader refuse an oversized resource before it takes the memory.
  static std::optional<std::uintmax_t> TextSize(std::string_view path);

  // Supplies a resource without a file (tests and tools). `path` is matched as written, so
  // Provide("Levels/levelInfo", ...) answers LoadText("Levels/levelInfo"); a provided
  // "a.json" also answers "a", as a file would.
  static void Provide(std::string_view path, std::vector<std::uint8_t> bytes);
  static void Provide(std::string_view path, std::string_view text);
  static void ClearProvided();
};

}  // namespace eng
