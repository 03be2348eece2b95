#pragma once
// One process per data folder: an advisory lock (flock) on a lock file inside the folder, held for as long as
// the FolderLock lives. The operating system drops it when the process ends in any way, so a crash never
// leaves the folder locked, and a second process that asks for it is told at once instead of waiting.
#include <string>

namespace eng {

class FolderLock {
 public:
  enum class Status {
    Held,       // this process holds the folder
    InUse,      // another process holds it
    Unlocked,   // no lock file could be made or opened (a read-only folder): the folder is used unlocked
  };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock of `folder` (creating the folder and its lock file when missing), without waiting. A lock
  // held already is let go first. `error` says why for InUse and Unlocked.
  Status Acquire(const std::string& folder, std::string* error = nullptr);
  void Release();
  bool Held() const { return fd_ >= 0; }

  // The lock file's name inside the folder.
  static constexpr const char* FILE_NAME = "progress.lock";

 private:
  int fd_ = -1;
};

}  // namespace eng
