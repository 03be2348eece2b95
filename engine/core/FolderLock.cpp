#include "engine/core/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace eng {

FolderLock::~FolderLock() { Release(); }

void FolderLock::Release() {
  if (fd_ < 0) return;
  close(fd_);  // closing the only descriptor of the file drops its lock
  fd_ = -1;
}

FolderLock::Status FolderLock::Acquire(const std::string& folder, std::string* error) {
  Release();
  const auto say = [error](const std::string& why) {
    if (error) *error = why;
  };
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string file = (std::filesystem::path(folder) / FILE_NAME).string();
  // Close-on-exec: a program the game starts must not keep the folder locked after the game has ended.
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A folder that cannot be written still takes a lock on a lock file that exists.
  if (fd < 0) fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    say("cannot open " + file + ": " + std::strerror(errno));
    return Status::Unlocked;
  }
  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int why = errno;
    close(fd);
    if (why == EWOULDBLOCK) {
      say(folder + " is in use by another game");
      return Status::InUse;
    }
    say("cannot lock " + file + ": " + std::strerror(why));
    return Status::Unlocked;
  }
  fd_ = fd;
  return Status::Held;
}

}  // namespace eng
