#include "engine/core/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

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
  // A folder that cannot be made shows as a lock file that cannot be opened.
  Files::MakeFolder(folder);
  const std::string file = (std::filesystem::path(folder) / FILE_NAME).string();
  // Close-on-exec: a program the game starts must not keep the folder locked after the game has ended.
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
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
  // A lock file an earlier build made 0644 is the player's like the rest of the folder.
  if (const std::string why = Files::MakePrivate(fd, file); !why.empty()) Log::Warning("lock", why);
  return Status::Held;
}

}  // namespace eng
