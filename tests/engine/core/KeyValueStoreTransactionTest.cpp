#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "tests/support/KillAtWrite.h"
#include "tests/support/RawStoreRows.h"

namespace fs = std::filesystem;
using testing_support::KillAtWrite;

namespace {

class StoreTransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("bubble-kvt-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "prefs.db").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // What the file holds, read by a fresh store.
  std::map<std::string, std::string> Stored() const {
    eng::KeyValueStore store;
    EXPECT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
    return store.Snapshot();
  }

  fs::path dir_;
  std::string path_;
};

// A change of several keys: two raised, one new, one removed.
void Change(eng::KeyValueStore& store) {
  store.SetInt("StarChest", 11);
  store.SetInt("NumberStar5", 3);
  store.SetInt("BestLevelFinish", 5);
  store.DeleteKey("gift");
  store.SetString("time_stamp", "638000000000000000");
}

void Before(eng::KeyValueStore& store) {
  store.SetInt("StarChest", 8);
  store.SetInt("BestLevelFinish", 4);
  store.SetInt("gift", 1);
  store.SetString("time_stamp", "0");
}

// Kills a process at every write it makes while changing several keys at once. In one transaction the file
// always holds the change whole or not at all; written key by key, some kill leaves a part of it.
TEST_F(StoreTransactionTest, AKillAtAnyWriteLeavesTheChangeWholeOrAbsent) {
  struct Case {
    const char* name;
    bool grouped;
  };
  for (const Case c : {Case{"one transaction", true}, Case{"key by key", false}}) {
    SCOPED_TRACE(c.name);
    std::map<std::string, std::string> before, after;
    {
      fs::remove_all(dir_);
      eng::KeyValueStore store;
      ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
      Before(store);
      before = store.Snapshot();
      Change(store);
      after = store.Snapshot();
    }
    int kills = 0, partial = 0;
    for (int n = 1;; ++n) {
      ASSERT_LT(n, 200) << "the change never finished";
      fs::remove_all(dir_);
      {
        eng::KeyValueStore store;
        ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
        Before(store);
      }
      const KillAtWrite::End end = KillAtWrite::RunKilledAt(n, [&](auto arm) {
        auto* store = new eng::KeyValueStore;  // dies with the process
        if (store->Open(path_).status != eng::OpenStatus::Ok) return false;
        arm();
        if (c.grouped) {
          eng::KeyValueStore::Transaction tx(*store);
          Change(*store);
        } else {
          Change(*store);
        }
        return true;
      });
      ASSERT_NE(end, KillAtWrite::End::Failed) << "write " << n;
      const std::map<std::string, std::string> stored = Stored();
      if (end == KillAtWrite::End::Finished) {
        EXPECT_EQ(stored, after);
        break;
      }
      ++kills;
      if (stored != before && stored != after) ++partial;
      if (c.grouped) {
        EXPECT_TRUE(stored == before || stored == after) << "killed at write " << n;
      }
    }
    EXPECT_GT(kills, 0);
    if (!c.grouped) {
      EXPECT_GT(partial, 0) << "the kill harness must see a change written in pieces";
    }
  }
}

// Nested transactions land at the outermost end; reads inside see the new values; another reader of the file
// sees none of them before the end, and a save inside one writes nothing of it.
TEST_F(StoreTransactionTest, NestedTransactionsCommitOnceAtTheOutermostEnd) {
  eng::KeyValueStore store;
  ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
  store.SetInt("level", 1);
  {
    eng::KeyValueStore::Transaction outer(store);
    store.SetInt("level", 2);
    {
      eng::KeyValueStore::Transaction inner(store);
      store.SetInt("Coins", 40);
      EXPECT_TRUE(store.InTransaction());
    }
    EXPECT_TRUE(store.InTransaction());
    EXPECT_EQ(store.GetInt("level"), 2);
    EXPECT_TRUE(store.Save());
    const auto mid = Stored();
    EXPECT_EQ(mid.at("level"), "1");
    EXPECT_EQ(mid.count("Coins"), 0u);
  }
  EXPECT_FALSE(store.InTransaction());
  const auto end = Stored();
  EXPECT_EQ(end.at("level"), "2");
  EXPECT_EQ(end.at("Coins"), "40");
}

// Past a file-size limit (the signal ignored, as the game does) a transaction's commit fails: one error line
// names its keys, all of them stay held, and the next write once there is room brings them all to the file.
TEST_F(StoreTransactionTest, ACommitPastTheFileSizeLimitIsLoggedOnceAndRetriedWhole) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    eng::LogCapture cap;
    eng::KeyValueStore store;
    if (store.Open(path_).status != eng::OpenStatus::Ok) _exit(10);
    for (int i = 0; i < 40; ++i) store.SetInt("filler" + std::to_string(i), i);
    std::error_code ec;
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t hard = limit.rlim_max;
    limit.rlim_cur = std::max(fs::file_size(path_ + "-wal", ec), fs::file_size(path_, ec));
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(11);
    {
      eng::KeyValueStore::Transaction tx(store);
      store.SetInt("Coins", 20);
      store.SetInt("current_live", 5);
    }
    if (cap.Count("", eng::LogLevel::Error) != 1) _exit(12);
    if (cap.Count("key \"Coins\", key \"current_live\"", eng::LogLevel::Error) != 1) _exit(13);
    if (store.GetInt("Coins") != 20) _exit(14);
    limit.rlim_cur = hard;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(15);
    store.SetInt("level", 3);
    if (cap.Count("", eng::LogLevel::Error) != 1) _exit(16);
    _exit(0);  // killed in effect: no close, no save
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died of a signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  const auto stored = Stored();
  EXPECT_EQ(stored.at("Coins"), "20");
  EXPECT_EQ(stored.at("current_live"), "5");
  EXPECT_EQ(stored.at("level"), "3");
}

// Values an edited or damaged file may hold, read through the typed getters: numbers saturate at the type's
// limits, a value of another kind reads as the default, nothing is undefined.
// Rows an edited or damaged file holds: a number beyond its type's range reads as the nearest value the type
// holds; a value stored in a form its type is never written in (a real or text under the integer type, a
// number under the string type, a NULL outside a float), and a row of an unknown type, read as absent.
TEST_F(StoreTransactionTest, StoredValuesAtTheLimitsReadWithinTheirType) {
  {
    eng::KeyValueStore store;
    ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
  }
  struct Row {
    const char* key;
    int type;            // the store's type column: 0 int, 1 float, 2 text
    const char* value;   // an SQL literal
    bool held;           // HasKey(key)
    int asInt;           // GetInt(key, -7)
    float asFloat;       // GetFloat(key, -7)
    const char* asText;  // GetString(key, "def")
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Row rows[] = {
      {"int_max", 0, "2147483647", true, 2147483647, -7, "def"},
      {"int_min", 0, "-2147483648", true, std::numeric_limits<int>::min(), -7, "def"},
      {"int64", 0, "9223372036854775807", true, 2147483647, -7, "def"},
      {"int64_min", 0, "-9223372036854775808", true, std::numeric_limits<int>::min(), -7, "def"},
      {"huge_real_as_int", 0, "1e300", false, -7, -7, "def"},
      {"tiny_real_as_int", 0, "-1e300", false, -7, -7, "def"},
      {"text_as_int", 0, "'abc'", false, -7, -7, "def"},
      {"null_as_int", 0, "NULL", false, -7, -7, "def"},
      {"blob_as_int", 0, "x'35'", false, -7, -7, "def"},
      {"huge_real", 1, "1e300", true, -7, inf, "def"},
      {"tiny_real", 1, "-1e300", true, -7, -inf, "def"},
      {"int_as_real", 1, "3", true, -7, 3.0f, "def"},
      {"blob_as_real", 1, "x'35'", false, -7, -7, "def"},
      {"int_as_text", 2, "12", false, -7, -7, "def"},
      {"text_as_text", 2, "'abc'", true, -7, -7, "abc"},
      {"empty_blob_as_text", 2, "x''", true, -7, -7, ""},
      {"unknown_type", 9, "1", false, -7, -7, "def"},
  };
  std::vector<testing_support::RawStoreRow> raw;
  for (const Row& r : rows) raw.push_back({r.key, r.type, r.value});
  testing_support::WriteRawStoreRows(path_, raw);

  eng::LogCapture log;
  eng::KeyValueStore store;
  ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    EXPECT_EQ(store.HasKey(r.key), r.held);
    EXPECT_EQ(store.GetInt(r.key, -7), r.asInt);
    EXPECT_EQ(store.GetFloat(r.key, -7), r.asFloat);
    EXPECT_EQ(store.GetString(r.key, "def"), r.asText);
  }
  EXPECT_EQ(log.Count("", eng::LogLevel::Warning), 2);
  EXPECT_EQ(log.Count("skipped 1 value(s) of unknown type", eng::LogLevel::Warning), 1);
  EXPECT_EQ(log.Count("skipped 7 value(s) not stored as their type", eng::LogLevel::Warning), 1);
}

}  // namespace
