/*
 * Turns an extensionless resource path into bytes by trying a list of extensions, first in a
 * mutex-guarded table of provided resources, then on disk. The public lookups refuse unsuitable
 * paths before they search. Locate does the search and leaves to its two callbacks what to do with
 * a hit, so loading, existence tests and size queries share one search order.
 */
#include "engine/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace eng {
namespace {

constexpr const char* MODULE = "resources";

// Order is priority: with both "a.json" and "a.txt" on disk, LoadText("a") reads "a.json". The
// final "" lets a caller give the full file name.
constexpr std::string_view TEXT_EXTENSIONS[] = {".json", ".txt", ".bytes", ""};
constexpr std::string_view BYTE_EXTENSIONS[] = {".png", ".jpg", ".bytes", ".wav", ".json", ".txt", ""};
constexpr std::string_view ALL_EXTENSIONS[] = {".json", ".txt", ".bytes", ".png", ".jpg", ".wav", ""};

using Bytes = std::vector<std::uint8_t>;

struct Provided {
  std::mutex mutex;
  std::unordered_map<std::string, Bytes> table;
};

Provided& ProvidedTable() {
  static Provided provided;
  return provided;
}

// A relative path with no ".." segment and no NUL byte; both '/' and '\' count as separators.
bool IsSafe(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  if (path.size() >= 2 && path[1] == ':') return false;  // a drive letter
  if (path.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  // Compares whole segments, so "a/../b" is refused at its second segment while "a..b" passes. The
  // last segment sets start to size + 1, which ends the loop.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// Returns true when the path is refused, so callers leave early on true.
bool Refuse(std::string_view path) {
  if (IsSafe(path)) return false;
  Log::Warning(MODULE, "Resource path refused (must be relative, inside the asset folder): " + std::string(path));
  return true;
}

// The first candidate of `path` with one of `extensions`: `provided(bytes)` for a provided resource,
// `file(path)` for each regular file in turn until one gives a value.
template <typename T, std::size_t N, typename OnProvided, typename OnFile>
std::optional<T> Locate(std::string_view path, const std::string_view (&extensions)[N], OnProvided provided,
                        OnFile file) {
  {
    // The table is searched with all extensions before the disk, so a provided "a.txt" wins over a
    // file "a.json". The callback runs under the lock and must not call Provide or ClearProvided,
    // which take the same mutex. The scope ends before the slower file access.
    Provided& p = ProvidedTable();
    std::lock_guard lock(p.mutex);
    for (std::string_view ext : extensions) {
      const auto it = p.table.find(std::string(path) + std::string(ext));
      if (it != p.table.end()) return provided(it->second);
    }
  }
  const std::filesystem::path root = Paths::AssetDir();
  for (std::string_view ext : extensions) {
    const std::filesystem::path candidate = root / (std::string(path) + std::string(ext));
    std::error_code ec;
    // The error_code overload turns a file system error into a skipped candidate instead of an
    // exception; folders are skipped too.
    if (!std::filesystem::is_regular_file(candidate, ec)) continue;
    if (std::optional<T> value = file(candidate)) return value;
  }
  return std::nullopt;
}

// The bytes of the first candidate found (left empty when `read` is false).
template <std::size_t N>
std::optional<Bytes> Find(std::string_view path, const std::string_view (&extensions)[N], bool read = true) {
  // With `read` false a hit still gives an engaged optional holding no bytes, so callers must test
  // has_value() and not the size.
  return Locate<Bytes>(
      path, extensions, [read](const Bytes& bytes) { return read ? bytes : Bytes(); },
      [read](const std::filesystem::path& file) -> std::optional<Bytes> {
        if (!read) return Bytes();
        std::ifstream in(file, std::ios::binary);
        // A file that cannot be opened yields no value, which makes Locate go on to the next
        // extension.
        if (!in) return std::nullopt;
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
          Log::Warning(MODULE, "Resource unreadable: " + file.string());
          return std::nullopt;
        }
        return bytes;
      });
}

}  // namespace

std::optional<std::string> Resources::LoadText(std::string_view path) {
  if (Refuse(path)) return std::nullopt;
  auto bytes = Find(path, TEXT_EXTENSIONS);
  if (!bytes) {
    Log::Warning(MODULE, "Resource not found: " + std::string(path));
    return std::nullopt;
  }
  std::size_t skip = 0;
  // Bytes EF BB BF 7B 7D give the text "{}"; a file of just the three mark bytes gives an empty
  // string, which still counts as found.
  if (bytes->size() >= 3 && (*bytes)[0] == 0xEF && (*bytes)[1] == 0xBB && (*bytes)[2] == 0xBF) skip = 3;
  return std::string(bytes->begin() + static_cast<std::ptrdiff_t>(skip), bytes->end());
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
  if (Refuse(path)) return std::nullopt;
  auto bytes = Find(path, BYTE_EXTENSIONS);
  if (!bytes) Log::Warning(MODULE, "Resource not found: " + std::string(path));
  return bytes;
}

bool Resources::Exists(std::string_view path) {
  if (Refuse(path)) return false;
  return Find(path, ALL_EXTENSIONS, false).has_value();
}

// Counts a leading byte order mark, so the result can be 3 more than the length of the text
// LoadText returns.
std::optional<std::uintmax_t> Resources::TextSize(std::string_view path) {
  if (Refuse(path)) return std::nullopt;
  return Locate<std::uintmax_t>(
      path, TEXT_EXTENSIONS, [](const Bytes& bytes) -> std::uintmax_t { return bytes.size(); },
      [](const std::filesystem::path& file) -> std::optional<std::uintmax_t> {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        if (ec) return std::nullopt;
        return size;
      });
}

void Resources::Provide(std::string_view path, std::vector<std::uint8_t> bytes) {
  Provided& p = ProvidedTable();
  std::lock_guard lock(p.mutex);
  // Providing the same path again replaces the earlier bytes.
  p.table[std::string(path)] = std::move(bytes);
}

void Resources::Provide(std::string_view path, std::string_view text) {
  Provide(path, Bytes(text.begin(), text.end()));
}

void Resources::ClearProvided() {
  Provided& p = ProvidedTable();
  std::lock_guard lock(p.mutex);
  p.table.clear();
}

}  // namespace eng
