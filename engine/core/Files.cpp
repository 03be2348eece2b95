#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace eng {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Owns a file descriptor.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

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
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come; fstat on the open descriptor
  // then tells what was opened, with no gap in which the name could be swapped.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.Get() < 0) return fail("cannot open " + path + ": " + std::strerror(errno));
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) return fail("cannot read " + path + ": " + std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return fail(path + " is a folder, not a file");
  if (!S_ISREG(info.st_mode)) return fail(path + " is not a regular file");
  std::string content;
  char buffer[64 * 1024];
  while (content.size() <= maxBytes) {
    const ssize_t n = ::read(fd.Get(), buffer, std::min(sizeof buffer, maxBytes + 1 - content.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail("cannot read " + path + ": " + std::strerror(errno));
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  if (content.size() > maxBytes) return fail(path + " is larger than " + SizeText(maxBytes));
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

namespace {

// Takes the permissions of group and others from what `fd` has open, when it is a regular file or, with
// `folders`, a folder.
std::string TakeOthersAway(int fd, const std::string& path, bool folders) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return "cannot make " + path + " private: " + std::strerror(errno);
  if (!S_ISREG(info.st_mode) && !(folders && S_ISDIR(info.st_mode))) return {};
  if ((info.st_mode & 077) == 0) return {};
  if (::fchmod(fd, info.st_mode & 0700) != 0) return "cannot make " + path + " private: " + std::strerror(errno);
  return {};
}

// Opened, not named, so the mode changed is that of the file looked at; O_NOFOLLOW leaves a link alone and
// O_NONBLOCK keeps a FIFO from waiting for a writer.
constexpr int LOOK_FLAGS = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

}  // namespace

std::string Files::MakePrivate(const std::string& path, bool create) {
  Descriptor fd(::open(path.c_str(), LOOK_FLAGS));
  if (fd.Get() < 0 && errno == ENOENT) {
    // Made as 0600 (or less, under a stricter umask), and closed at once.
    if (create) {
      const Descriptor made(::open(path.c_str(), LOOK_FLAGS | O_CREAT | O_EXCL, 0600));
    }
    return {};
  }
  if (fd.Get() < 0 && errno == ELOOP) return {};
  if (fd.Get() < 0) return "cannot make " + path + " private: " + std::strerror(errno);
  return TakeOthersAway(fd.Get(), path, false);
}

std::string Files::MakePrivate(int fd, const std::string& path) { return TakeOthersAway(fd, path, false); }

std::string Files::MakeFolder(const std::string& path, bool makePrivate) {
  // "a/b/" names the folder b: without the trailing separators mkdir makes b itself.
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    // Every folder made here is 0700, the ones above too: mkdir's mode is only ever narrowed by the umask, where
    // create_directories' default would leave a umask of 000 a folder anyone may write. The missing ones are
    // made from the top down; a parent that cannot be made shows in the folder's own mkdir below.
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path above = std::filesystem::path(folder).parent_path();
         !above.empty() && !std::filesystem::is_directory(above, ec); above = above.parent_path()) {
      missing.push_back(above);
      if (above == above.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) ::mkdir(it->c_str(), 0700);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
      return "cannot create folder " + folder + ": " + std::strerror(errno);
    if (!std::filesystem::is_directory(folder, ec)) return "cannot create folder " + folder + ": not a folder";
  }
  if (!makePrivate) return {};
  Descriptor fd(::open(folder.c_str(), LOOK_FLAGS | O_DIRECTORY));
  // A link to a folder is the player's own arrangement: followed to use it, not changed through it.
  if (fd.Get() < 0 && errno == ELOOP) return {};
  if (fd.Get() < 0) return "cannot make " + folder + " private: " + std::strerror(errno);
  return TakeOthersAway(fd.Get(), folder, true);
}

std::string Files::FolderProblem(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return "cannot read " + path + ": no such folder";
  if (ec) return "cannot read " + path + ": " + ec.message();
  if (status.type() != std::filesystem::file_type::directory) return "cannot read " + path + ": not a folder";
  std::filesystem::directory_iterator it(path, ec);
  if (ec) return "cannot read " + path + ": " + ec.message();
  return {};
}

}  // namespace eng
