#include "engine/core/FolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class FolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("bubble-lock-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(FolderLockTest, OneHolderAtATimeAndTheFolderIsFreeOnceLetGo) {
  eng::FolderLock first, second;
  ASSERT_EQ(first.Acquire((dir_ / "data").string()), eng::FolderLock::Status::Held);
  EXPECT_TRUE(fs::exists(dir_ / "data" / eng::FolderLock::FILE_NAME)) << "the folder and its lock file are made";
  std::string why;
  EXPECT_EQ(second.Acquire((dir_ / "data").string(), &why), eng::FolderLock::Status::InUse);
  EXPECT_NE(why.find("in use"), std::string::npos) << why;
  EXPECT_FALSE(second.Held());
  first.Release();
  EXPECT_EQ(second.Acquire((dir_ / "data").string()), eng::FolderLock::Status::Held);
}

// The lock file is the player's like the rest of the folder: made 0600, and one left 0644 by an earlier build
// becomes so; a folder made for it is the owner's only.
TEST_F(FolderLockTest, TheLockFileAndTheFolderMadeForItAreTheOwnersOnly) {
  const auto mode = [](const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
  };
  const fs::path data = dir_ / "data", file = data / eng::FolderLock::FILE_NAME;
  {
    eng::FolderLock lock;
    ASSERT_EQ(lock.Acquire(data.string()), eng::FolderLock::Status::Held);
    EXPECT_EQ(mode(file), 0600);
    EXPECT_EQ(mode(data), 0700);
  }
  fs::permissions(file, fs::perms(0644));
  eng::FolderLock lock;
  ASSERT_EQ(lock.Acquire(data.string()), eng::FolderLock::Status::Held);
  EXPECT_EQ(mode(file), 0600);
}

// A holder that dies without letting go (a crash, a kill) leaves the folder free.
TEST_F(FolderLockTest, AKilledHolderLeavesTheFolderFree) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ready[0]);
    auto* lock = new eng::FolderLock;  // never let go
    const char held = lock->Acquire(dir_.string()) == eng::FolderLock::Status::Held ? 1 : 0;
    if (write(ready[1], &held, 1) != 1) _exit(2);
    for (;;) pause();
  }
  close(ready[1]);
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  close(ready[0]);
  ASSERT_EQ(held, 1);
  eng::FolderLock lock;
  EXPECT_EQ(lock.Acquire(dir_.string()), eng::FolderLock::Status::InUse);
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_EQ(lock.Acquire(dir_.string()), eng::FolderLock::Status::Held);
}

// A folder where no lock file can be made is used without the lock, and says why.
TEST_F(FolderLockTest, APathThatIsNoFolderIsUsedUnlocked) {
  fs::create_directories(dir_);
  const fs::path file = dir_ / "plain";
  { std::FILE* f = std::fopen(file.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
  eng::FolderLock lock;
  std::string why;
  EXPECT_EQ(lock.Acquire(file.string(), &why), eng::FolderLock::Status::Unlocked);
  EXPECT_FALSE(why.empty());
}

}  // namespace
