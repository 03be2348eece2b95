// The data folder under the running game: one game per folder, a file-size limit that makes writes fail
// without ending the game, and files no other user may read.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/KeyValueStore.h"
#include "tests/support/BubbleRun.h"

namespace {

namespace fs = std::filesystem;

const std::string BUBBLE = std::string(BUBBLE_TEST_BIN_DIR) + "/bubble";

RunResult Execute(const std::string& args) {
  const std::string cmd = BUBBLE + " " + args + " 2>&1";
  return RunCommand(cmd);
}

// Starts the game in the background, its output thrown away; -1 when it cannot.
pid_t Start(const std::string& data, int frames) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  std::freopen("/dev/null", "w", stdout);
  std::freopen("/dev/null", "w", stderr);
  const std::string f = std::to_string(frames);
  execl(BUBBLE.c_str(), BUBBLE.c_str(), "--headless", "--frames", f.c_str(), "--seed", "2", "--data-dir", data.c_str(),
        static_cast<char*>(nullptr));
  _exit(127);
}

class DataFolderRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bubble-folder-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    data = (dir / "data").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::string data;
};

// A second game on a folder in use is refused in one line with code 2 and touches nothing; the first plays
// on; once the first is killed, a new game starts on the folder (the lock went with the process).
TEST_F(DataFolderRun, ASecondGameOnAFolderInUseIsRefusedAndTheFolderIsFreeAfterACrash) {
  const pid_t first = Start(data, 1'000'000);
  ASSERT_GT(first, 0);
  // The store is opened only once the folder is held.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(fs::path(data) / "progress.db") && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(fs::path(data) / "progress.db"));

  const RunResult second = Execute("--headless --frames 30 --data-dir " + data);
  EXPECT_EQ(second.code, 2);
  EXPECT_EQ(second.output, "bubble: the data folder " + data + " is in use by another game\n");

  EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0) << "the first game still runs";
  kill(first, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  ASSERT_TRUE(WIFSIGNALED(status));

  const RunResult after = Execute("--headless --frames 30 --data-dir " + data);
  EXPECT_EQ(after.code, 0) << after.output;
  eng::KeyValueStore store;
  ASSERT_EQ(store.Open(data + "/progress.db").status, eng::OpenStatus::Ok);
  EXPECT_EQ(store.GetInt("level", 0), 1) << "the first game's progress is whole";
}

// The mode bits of `path` (links not followed); -1 when there is nothing.
int Mode(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

// Every entry of `folder` whose mode is not `mode`, as "name 0644" lines; "" when there is none.
std::string NotOfMode(const fs::path& folder, int mode) {
  std::string odd;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const int m = Mode(entry.path());
    if (m != mode) {
      char octal[8];
      std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(m));
      odd += entry.path().filename().string() + " " + octal + "\n";
    }
  }
  return odd;
}

// Files an earlier build left readable by every user (it wrote them under a umask of 022): the store with the
// journal of a game that ended with it open, the event file and its rotated copy, the installation id and the
// lock. Once the game runs on the folder every one of them is its owner's only, the store's journal files too,
// and after the game ends as well; the folder the player chose keeps its own mode, and the progress is whole.
TEST_F(DataFolderRun, FilesAnEarlierBuildLeftReadableByOthersAreTheOwnersOnlyOnceTheGameRuns) {
  fs::create_directories(data);
  fs::permissions(data, fs::perms(0755));
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    auto* store = new eng::KeyValueStore;  // never closed: the journal stays beside the store
    if (store->Open(data + "/progress.db").status != eng::OpenStatus::Ok) _exit(1);
    store->SetInt("Coins", 321);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ofstream(data + "/events.jsonl") << "{\"seq\":1}\n";
  std::ofstream(data + "/events.jsonl.1") << "{\"seq\":1}\n";
  std::ofstream(data + "/installation_id") << "abcdefghijklmnopqrstuv";
  std::ofstream(data + "/progress.lock");
  const char* const files[] = {"progress.db", "progress.db-wal", "progress.db-shm", "events.jsonl", "events.jsonl.1",
                               "installation_id", "progress.lock"};
  for (const char* file : files) {
    ASSERT_TRUE(fs::exists(fs::path(data) / file)) << file;
    fs::permissions(fs::path(data) / file, fs::perms(0644));
  }

  // The game is killed once it has made every one of them private, so the journal files are still there.
  const pid_t game = Start(data, 1'000'000);
  ASSERT_GT(game, 0);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (!NotOfMode(data, 0600).empty() && waitpid(game, nullptr, WNOHANG) == 0 &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kill(game, SIGKILL);
  ASSERT_EQ(waitpid(game, &status, 0), game);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the game still ran";
  for (const char* file : files) EXPECT_EQ(Mode(fs::path(data) / file), 0600) << file;
  EXPECT_EQ(NotOfMode(data, 0600), "");

  const RunResult after = Execute("--headless --frames 30 --data-dir " + data);
  EXPECT_EQ(after.code, 0) << after.output;
  EXPECT_EQ(NotOfMode(data, 0600), "") << "after a run that ended";
  EXPECT_EQ(Mode(data), 0755) << "a folder the player chose keeps its mode";
  eng::KeyValueStore store;
  ASSERT_EQ(store.Open(data + "/progress.db").status, eng::OpenStatus::Ok);
  EXPECT_EQ(store.GetInt("Coins", 0), 321) << "the journal's write is kept";
}

// A data folder the game makes is its owner's only, and so is every file the game puts in it.
TEST_F(DataFolderRun, AFolderTheGameMakesAndItsFilesAreTheOwnersOnly) {
  const std::string made = (dir / "new" / "data").string();
  const RunResult r = Execute("--headless --frames 120 --data-dir " + made);
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(Mode(made), 0700);
  EXPECT_TRUE(fs::exists(fs::path(made) / "progress.db"));
  EXPECT_TRUE(fs::exists(fs::path(made) / "events.jsonl"));
  EXPECT_EQ(NotOfMode(made, 0600), "");
}

// Under a file-size limit smaller than the store's shared-memory index the game is not killed by the signal:
// each write that fails is logged and kept, and the game runs to its end.
TEST_F(DataFolderRun, AFileSizeLimitMakesWritesFailAndLogInsteadOfEndingTheGame) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 24 * 1024;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(120);
    const std::string log = (dir / "run.log").string();
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execl(BUBBLE.c_str(), BUBBLE.c_str(), "--headless", "--frames", "60", "--data-dir", data.c_str(), "--log",
          log.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  FILE* f = std::fopen((dir / "run.log").c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::string log;
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, f)) log.append(buf, n);
  std::fclose(f);
  EXPECT_NE(log.find("kept in memory and retried on the next write"), std::string::npos) << log.substr(0, 2000);
}

// The real game on a store whose quest slots, quest counter, best level, coins and level hold INT_MAX (the
// values that stopped the sanitizer build at boot and at the level's start): it boots, opens the level and
// runs on.
TEST_F(DataFolderRun, AStoreAtTheIntegerLimitBootsAndStartsALevel) {
  {
    eng::KeyValueStore store;
    ASSERT_EQ(store.Open(data + "/progress.db").status, eng::OpenStatus::Ok);
    store.SetInt("_", 1);
    for (const char* key : {"Quest_1", "Quest_2", "DailyQuest", "BestLevelFinish", "Value_play_as_Quillo", "Coins",
                            "Rainbow", "StarChest", "current_live"})
      store.SetInt(key, 2147483647);
  }
  const RunResult r = Execute("--headless --level 1 --frames 400 --seed 5 --data-dir " + data);
  EXPECT_EQ(r.code, 0) << r.output.substr(0, 3000);
  EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output.substr(0, 3000);
  EXPECT_NE(r.output.find("loaded 'MainScene_Dorv'"), std::string::npos);
}

}  // namespace
