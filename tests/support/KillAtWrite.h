#pragma once
// Kills the calling process (SIGKILL) just before its Nth write to any SQLite file: what a kill at that moment
// leaves on disk (everything written before it reached the operating system, which keeps it). Meant for a
// forked child: Install() makes a counting file system SQLite's default in this process, Arm(n) starts the
// count. The shared-memory index is not counted: SQLite rebuilds it from the journal after a crash.
//
// RunKilledAt(n, body) forks, runs `body` in the child with the n-th write fatal, and tells how the child
// ended. A change is tested at every write by running it with n = 1, 2, ... until a child finishes alive.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace testing_support {

class KillAtWrite {
 public:
  // Makes the counting file system the default for every connection opened from now on in this process.
  static void Install() {
    if (base_ != nullptr) return;
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "kill-at-write";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.xOpen = Open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  // The n-th write from now kills the process (n >= 1); 0 never does.
  static void Arm(int n) {
    left_ = n;
    armed_ = n > 0;
  }

  enum class End { Killed, Finished, Failed };
  // Forks; the child installs the counting file system, runs `body(arm)` where `arm()` starts the count of
  // n writes (call it after the set-up that must not count), and exits 0 when `body` returns true. A child
  // that hangs is ended by an alarm after 30 s and counts as failed.
  template <typename Body>
  static End RunKilledAt(int n, Body body) {
    const pid_t pid = fork();
    if (pid < 0) return End::Failed;
    if (pid == 0) {
      alarm(30);
      Install();
      const bool ok = body([n] { Arm(n); });
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return End::Failed;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return End::Killed;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return End::Finished;
    return End::Failed;
  }

 private:
  struct File {
    sqlite3_file base;  // must be first: SQLite sees this
    sqlite3_file* real;
  };

  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = base_->xOpen(base_, name, file->real, flags, outFlags);
    file->base.pMethods = rc == SQLITE_OK && file->real->pMethods != nullptr ? Methods(file->real->pMethods) : nullptr;
    return rc;
  }

  // One forwarding table per kind of real file (SQLite's unix files use a few).
  static const sqlite3_io_methods* Methods(const sqlite3_io_methods* real) {
    static const sqlite3_io_methods* reals[8] = {};
    static sqlite3_io_methods ours[8] = {};
    for (int i = 0; i < 8; ++i) {
      if (reals[i] == real) return &ours[i];
      if (reals[i] != nullptr) continue;
      reals[i] = real;
      ours[i] = *real;
      ours[i].xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
      ours[i].xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); };
      ours[i].xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        if (armed_ && --left_ <= 0) raise(SIGKILL);
        return Real(f)->pMethods->xWrite(Real(f), b, n, o);
      };
      ours[i].xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return Real(f)->pMethods->xTruncate(Real(f), s); };
      ours[i].xSync = [](sqlite3_file* f, int fl) { return Real(f)->pMethods->xSync(Real(f), fl); };
      ours[i].xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); };
      ours[i].xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
      ours[i].xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
      ours[i].xCheckReservedLock = [](sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); };
      ours[i].xFileControl = [](sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); };
      ours[i].xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
      ours[i].xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
      if (real->iVersion >= 2) {
        ours[i].xShmMap = [](sqlite3_file* f, int r, int s, int e, void volatile** p) {
          return Real(f)->pMethods->xShmMap(Real(f), r, s, e, p);
        };
        ours[i].xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return Real(f)->pMethods->xShmLock(Real(f), o, n, fl); };
        ours[i].xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        ours[i].xShmUnmap = [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); };
      }
      if (real->iVersion >= 3) {
        ours[i].xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return Real(f)->pMethods->xFetch(Real(f), o, n, p); };
        ours[i].xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); };
      }
      return &ours[i];
    }
    std::abort();  // more kinds of file than SQLite has
  }

  static inline sqlite3_vfs* base_ = nullptr;
  static inline sqlite3_vfs vfs_{};
  static inline int left_ = 0;
  static inline bool armed_ = false;
};

}  // namespace testing_support
