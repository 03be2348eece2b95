// Bounded reads and write checks on user-named files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Files.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder under the system's temporary directory. The process id keeps
// test processes that run at the same time apart; tests within one process reuse the same path, so
// SetUp clears it before making it.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("files-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The stream is a temporary, closed at the end of the statement, so the text is on file before
  // the next line reads it.
  void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  fs::path dir;
};

TEST_F(FilesTest, ReadsUpToTheLimitAndRefusesBeyondIt) {
  Write(dir / "a", "12345");
  // The limit is inclusive: five bytes pass a limit of 5, while a limit of 4 refuses the file
  // instead of returning its first four bytes.
  EXPECT_EQ(Files::ReadLimited((dir / "a").string(), 5), "12345");
  std::string error;
  EXPECT_EQ(Files::ReadLimited((dir / "a").string(), 4, &error), std::nullopt);
  EXPECT_NE(error.find("is larger than 4 bytes"), std::string::npos) << error;
  EXPECT_EQ(Files::ReadLimited((dir / "none").string(), 5, &error), std::nullopt);
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  EXPECT_EQ(Files::ReadLimited(dir.string(), 5, &error), std::nullopt);
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

TEST_F(FilesTest, WhatIsNotARegularFileIsRefusedWithoutWaitingOnIt) {
  // A FIFO with no writer would block an ordinary open for ever; an endless device would fill memory.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // A link that names itself can't be resolved, so this case fails at opening rather than at the
  // check of the file's kind.
  fs::create_symlink("loop", dir / "loop");
  fs::create_symlink("/dev/zero", dir / "zero-link");
  struct Case {
    std::string path;
    std::string says;
  } cases[] = {
      {(dir / "fifo").string(), "is not a regular file"},
      {"/dev/zero", "is not a regular file"},
      {"/dev/null", "is not a regular file"},
      {(dir / "zero-link").string(), "is not a regular file"},
      {(dir / "loop").string(), "cannot open"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Files::ReadLimited(c.path, 1u << 20, &error), std::nullopt) << c.path;
    // Accepts a message that starts with the reason or one that holds the path followed by it.
    EXPECT_EQ(error.rfind(c.says, 0) == 0 || error.find(c.path + " " + c.says) != std::string::npos, true)
        << c.path << ": " << error;
    // The message has to stay on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST_F(FilesTest, WriteCheckLeavesFilesAsTheyWere) {
  EXPECT_EQ(Files::WriteProblem((dir / "new.txt").string()), "");
  // Asking whether a new file could be written must not leave one behind.
  EXPECT_FALSE(fs::exists(dir / "new.txt"));
  Write(dir / "old.txt", "keep");
  EXPECT_EQ(Files::WriteProblem((dir / "old.txt").string()), "");
  // Opening with truncation to test for write access would empty the file, so its content is read
  // back.
  EXPECT_EQ(Files::ReadLimited((dir / "old.txt").string(), 100), "keep");
  EXPECT_NE(Files::WriteProblem((dir / "no" / "x.txt").string()).find("No such file"), std::string::npos);
  EXPECT_NE(Files::WriteProblem(dir.string()).find("it is a folder"), std::string::npos);
}

TEST_F(FilesTest, FolderCheck) {
  EXPECT_EQ(Files::FolderProblem(dir.string()), "");
  Write(dir / "f", "x");
  EXPECT_NE(Files::FolderProblem((dir / "f").string()).find("not a folder"), std::string::npos);
  EXPECT_NE(Files::FolderProblem((dir / "none").string()).find("no such folder"), std::string::npos);
  fs::create_symlink("loop", dir / "loop");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_NE(Files::FolderProblem((dir / "loop").string()).find("symbolic links"), std::string::npos);
  EXPECT_NE(Files::FolderProblem((dir / "fifo").string()).find("not a folder"), std::string::npos);
  EXPECT_NE(Files::FolderProblem("/dev/null").find("not a folder"), std::string::npos);
}

// The mode bits of `path` itself (a link is not followed); -1 when there is nothing.
int Mode(const fs::path& path) {
  struct stat info {};
  // The mask keeps the permission, set-id and sticky bits and drops the file type, so results
  // compare directly with octal modes such as 0644.
  return ::lstat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

// Under the usual umask of 022, which gives others read access to whatever is made without a mode.
class PrivateFilesTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    // umask returns the mask it replaces. The mask belongs to the whole process, so TearDown has
    // to put it back or later tests would run under this one.
    oldMask = ::umask(022);
  }
  void TearDown() override {
    ::umask(oldMask);
    FilesTest::TearDown();
  }
  mode_t oldMask = 0;
};

TEST_F(PrivateFilesTest, WhatOthersCouldReadBecomesTheOwnersOnlyAndNothingElseChanges) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  Write(dir / "target", "x");
  fs::permissions(dir / "target", fs::perms(0644));
  fs::create_symlink("target", dir / "link");
  fs::create_directories(dir / "folder");
  fs::permissions(dir / "folder", fs::perms(0755));
  // For regular files the expected mode is the old one without its group and other bits: 0660
  // becomes 0600, and 0444 becomes 0400, so a read-only file does not turn writable. The FIFO, the
  // folder and the link keep what they have; 0777 is the mode Linux reports for a symbolic link.
  struct Case {
    std::string name;
    int before;  // the mode it is given first, -1: left as made
    bool create;
    int after;  // -1: still nothing there
  } cases[] = {
      {"shared", 0644, false, 0600},   {"group", 0660, false, 0600},   {"readonly", 0444, false, 0400},
      {"private", 0600, false, 0600},  {"missing", -1, false, -1},     {"made", -1, true, 0600},
      {"fifo", -1, false, 0644},       {"folder", -1, false, 0755},    {"link", -1, true, 0777},
  };
  for (const Case& c : cases) {
    const fs::path path = dir / c.name;
    if (c.before >= 0) {
      Write(path, "x");
      // Set explicitly because the umask applies to files being made: under 022 a file can't be
      // created as 0660, but it can be changed to it.
      fs::permissions(path, fs::perms(c.before));
    }
    // An empty string means no problem, also for a missing file that is not to be made and for the
    // kinds left alone.
    EXPECT_EQ(Files::MakePrivate(path.string(), c.create), "") << c.name;
    EXPECT_EQ(Mode(path), c.after) << c.name;
  }
  EXPECT_EQ(Mode(dir / "target"), 0644) << "a link's target is not changed through it";
  EXPECT_EQ(Files::ReadLimited((dir / "shared").string(), 10), "x") << "the content is kept";
  // A file made by the call starts empty.
  EXPECT_EQ(fs::file_size(dir / "made"), 0u);
}

TEST_F(PrivateFilesTest, AFolderMadeIsTheOwnersOnlyAndOneThatExistsKeepsItsMode) {
  // Each folder made is 0700, the ones above the folder asked for too, under the usual umask as under none.
  for (const mode_t mask : {mode_t{022}, mode_t{0}}) {
    // to_string prints decimal, so the mask 022 shows up as 18 here and in the folder name below.
    SCOPED_TRACE("umask " + std::to_string(mask));
    ::umask(mask);
    // One folder per mask, so the second pass makes its own folders instead of finding those of
    // the first.
    const fs::path top = dir / ("umask-" + std::to_string(mask));
    fs::create_directories(top);
    // Under a mask of 0 the folder would be made open to everyone; fixing its mode gives both
    // passes the same starting point to compare with.
    fs::permissions(top, fs::perms(0755));
    // The trailing slash must be accepted and not be taken for one more, nameless folder.
    EXPECT_EQ(Files::MakeFolder((top / "a" / "b" / "c").string() + "/"), "");
    for (const fs::path& made : {top / "a", top / "a" / "b", top / "a" / "b" / "c"})
      EXPECT_EQ(Mode(made), 0700) << made;
    EXPECT_EQ(Mode(top), 0755) << "a folder above that was there keeps its mode";
  }
  ::umask(022);
  const fs::path deep = dir / "a" / "b" / "c";
  EXPECT_EQ(Files::MakeFolder(deep.string()), "");
  // 0750 differs from the 0700 that MakeFolder gives, so the next call would show if it touched an
  // existing folder.
  fs::permissions(deep, fs::perms(0750));
  EXPECT_EQ(Files::MakeFolder(deep.string()), "");
  EXPECT_EQ(Mode(deep), 0750);
  EXPECT_EQ(Files::MakeFolder(deep.string(), true), "");
  EXPECT_EQ(Mode(deep), 0700) << "asked to, a folder that exists is made private too";
  Write(dir / "file", "x");
  // A regular file stands in the way, first as the folder itself and then as its parent; both must
  // be reported, not replaced.
  EXPECT_NE(Files::MakeFolder((dir / "file").string()).find("cannot create folder"), std::string::npos);
  EXPECT_NE(Files::MakeFolder((dir / "file" / "sub").string()).find("cannot create folder"), std::string::npos);
}

}  // namespace
}  // namespace eng
