// The game on a progress store it may read but not write (a read-only medium, no write permission): it
// starts from the stored progress, never from level 1, and says once per failed write that it could not save.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/KeyValueStore.h"
#include "tests/support/OtherUser.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ReadOnlyStoreRun, ProgressIsReadFromAStoreThatCannotBeWritten) {
  const fs::path dir = fs::temp_directory_path() / ("bubble-rostore-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const fs::path data = dir / "data", out = dir / "out";
  fs::create_directories(data);
  fs::create_directories(out);
  {
    eng::KeyValueStore store;
    ASSERT_EQ(store.Open((data / "progress.db").string()).status, eng::OpenStatus::Ok);
    store.SetInt("level", 2);
    store.SetInt("BestLevelFinish", 1);
    store.Close();
  }
  fs::permissions(data / "progress.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(out, fs::perms::all);
  // File modes do not bind root: the run then gives its rights up to be an ordinary user, who runs a copy of the
  // game beside the data (it may not reach the clone, in root's home folder say).
  const bool asOther = other_user::Needed();
  other_user::GameCopy copy;
  if (asOther) {
    fs::permissions(dir, fs::perms(0755));
    ASSERT_EQ(copy.Make(dir / "game"), "");
  }
  other_user::RunSpec run;
  run.argv = {std::string(BUBBLE_TEST_BIN_DIR) + "/bubble", "--headless", "--frames", "60", "--data-dir",
              data.string(), "--dump", (out / "dump.json").string()};
  run.log = out / "log.txt";
  run.asOther = asOther;
  run.needs = {{data / "progress.db", R_OK}, {out, W_OK | X_OK}};
  if (asOther) copy.Use(run);
  const pid_t game = other_user::Spawn(run);
  ASSERT_GE(game, 0);
  int status = 0;
  ASSERT_EQ(waitpid(game, &status, 0), game);
  const std::string log = ReadFile(out / "log.txt");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game ended with " << other_user::Ended(status)
                                                             << "\n" << log;
  const eng::JsonParseResult dump = eng::Json::Parse(ReadFile(out / "dump.json"));
  ASSERT_TRUE(dump.ok) << log;
  EXPECT_EQ(dump.value["store"]["level"].AsString(), "2") << log;
  EXPECT_EQ(dump.value["store"]["BestLevelFinish"].AsString(), "1") << log;
  EXPECT_NE(log.find("can be read but not written"), std::string::npos) << log;
  EXPECT_EQ(log.find("not an SQLite database"), std::string::npos) << log;
  EXPECT_EQ(log.find("Resource not found"), std::string::npos) << "the game ran with its assets\n" << log;

  fs::permissions(data, fs::perms::all);
  fs::permissions(data / "progress.db", fs::perms::all);
  eng::KeyValueStore store;
  ASSERT_EQ(store.Open((data / "progress.db").string()).status, eng::OpenStatus::Ok);
  EXPECT_EQ(store.GetInt("level"), 2) << "the file is as it was";
  store.Close();
  fs::remove_all(dir);
}

// A run as the other user that cannot reach the game (a clone in a folder of mode 0700, as root's home is) does
// not start it, and says which folder stopped it instead of leaving an empty log behind.
TEST(ReadOnlyStoreRun, ARunThatCannotReachTheGameSaysWhy) {
  const fs::path dir = fs::temp_directory_path() / ("bubble-unreached-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const fs::path locked = dir / "home", log = dir / "log.txt";
  fs::create_directories(locked);
  fs::permissions(dir, fs::perms(0755));
  // Root's own folder of mode 0700 stops the other user; this process's own one stops it only with no mode.
  fs::permissions(locked, other_user::Needed() ? fs::perms(0700) : fs::perms::none);
  const fs::path program = locked / "bubble";
  other_user::RunSpec run;
  run.argv = {program.string(), "--headless", "--frames", "1"};
  run.log = log;
  run.asOther = true;
  const pid_t child = other_user::Spawn(run);
  ASSERT_GE(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  fs::permissions(locked, fs::perms::owner_all);
  const std::string said = ReadFile(log);
  EXPECT_EQ(other_user::Ended(status), "exit code 126") << said;
  const std::string who = other_user::Needed() ? "user 65534" : "user " + std::to_string(::geteuid());
  EXPECT_EQ(said, who + " cannot reach " + program.string() + ": " + locked.string() + ": Permission denied\n");
  fs::remove_all(dir);
}

}  // namespace
