// The game on a progress store it may read but not write (a read-only medium, no write permission): it
// starts from the stored progress, never from level 1, and says once per failed write that it could not save.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/KeyValueStore.h"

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
  // File modes do not bind root: the run then gives its rights up to be an ordinary user.
  const std::string as = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const std::string cmd = as + BUBBLE_TEST_BIN_DIR + "/bubble --headless --frames 60 --data-dir " + data.string() +
                          " --dump " + (out / "dump.json").string() + " > " + (out / "log.txt").string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  const std::string log = ReadFile(out / "log.txt");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << "\n" << log;
  const eng::JsonParseResult dump = eng::Json::Parse(ReadFile(out / "dump.json"));
  ASSERT_TRUE(dump.ok) << log;
  EXPECT_EQ(dump.value["store"]["level"].AsString(), "2") << log;
  EXPECT_EQ(dump.value["store"]["BestLevelFinish"].AsString(), "1") << log;
  EXPECT_NE(log.find("can be read but not written"), std::string::npos) << log;
  EXPECT_EQ(log.find("not an SQLite database"), std::string::npos) << log;

  fs::permissions(data, fs::perms::all);
  fs::permissions(data / "progress.db", fs::perms::all);
  eng::KeyValueStore store;
  ASSERT_EQ(store.Open((data / "progress.db").string()).status, eng::OpenStatus::Ok);
  EXPECT_EQ(store.GetInt("level"), 2) << "the file is as it was";
  store.Close();
  fs::remove_all(dir);
}

}  // namespace
