#include "engine/core/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace eng {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// "4 MiB" for whole mebibytes, else "N bytes".
std::string SizeText(std::size_t bytes) {
  constexpr std::size_t MIB = std::size_t{1} << 20;
  if (bytes >= MIB && bytes % MIB == 0) return std::to_string(bytes / MIB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

std::optional<std::string> Files::ReadLimited(const std::string& path, std::size_t maxBytes, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return fail(path + " is a folder, not a file");
  FilePtr f(std::fopen(path.c_str(), "rb"));
  if (!f) return fail("cannot open " + path + ": " + std::strerror(errno));
  std::string content;
  char buffer[64 * 1024];
  while (content.size() <= maxBytes) {
    const std::size_t n = std::fread(buffer, 1, std::min(sizeof buffer, maxBytes + 1 - content.size()), f.get());
    if (n == 0) break;
    content.append(buffer, n);
  }
  if (content.size() > maxBytes) return fail(path + " is larger than " + SizeText(maxBytes));
  if (std::ferror(f.get())) return fail("cannot read " + path + ": " + std::strerror(errno));
  return content;
}

std::string Files::WriteProblem(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return "cannot write " + path + ": it is a folder";
  const bool existed = std::filesystem::exists(path, ec);
  // Append mode: an existing file keeps its content.
  FilePtr f(std::fopen(path.c_str(), "ab"));
  if (!f) return "cannot write " + path + ": " + std::strerror(errno);
  f.reset();
  if (!existed) std::filesystem::remove(path, ec);
  return {};
}

std::string Files::FolderProblem(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return "cannot read " + path + ": no such folder";
  if (!std::filesystem::is_directory(path, ec)) return "cannot read " + path + ": not a folder";
  std::filesystem::directory_iterator it(path, ec);
  if (ec) return "cannot read " + path + ": " + ec.message();
  return {};
}

}  // namespace eng
