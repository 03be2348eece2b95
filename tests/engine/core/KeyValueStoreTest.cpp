#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "tests/support/OtherUser.h"
#include "tests/support/RawStoreRows.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  ASSERT_EQ(from.size(), to.size()) << "a patch must keep every record's length";
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// A fresh folder per test, removed afterwards.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("bubble-kv-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "prefs.db").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A store file of ours holding a few values, closed (its journal folded into the main file).
  void MakeStoreFile() {
    eng::KeyValueStore store;
    ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
    store.SetInt("level", 3);
    store.SetString("name", "ann");
    store.Close();
    ASSERT_FALSE(fs::exists(path_ + "-wal"));
  }

  fs::path dir_;
  std::string path_;
};

struct Sample {
  std::string key;
  enum { INT, FLOAT, STRING } type;
  int i = 0;
  float f = 0.0f;
  std::string s;
};

Sample Int(std::string key, int v) { return {std::move(key), Sample::INT, v, 0.0f, {}}; }
Sample Float(std::string key, float v) { return {std::move(key), Sample::FLOAT, 0, v, {}}; }
Sample Str(std::string key, std::string v) { return {std::move(key), Sample::STRING, 0, 0.0f, std::move(v)}; }

std::vector<Sample> Samples() {
  return {
      Int("level", 42),
      Int("neg", -7),
      Int("max", std::numeric_limits<int>::max()),
      Int("min", std::numeric_limits<int>::min()),
      Float("half", 0.5f),
      Float("tiny", std::numeric_limits<float>::denorm_min()),
      Float("big", std::numeric_limits<float>::max()),
      Float("inf", -std::numeric_limits<float>::infinity()),
      Float("nan", std::numeric_limits<float>::quiet_NaN()),
      Float("third", 1.0f / 3.0f),
      Str("empty", ""),
      Str("utf8", "h\xC3\xA9llo \xE2\x9C\x93"),
      Str("nul", std::string("a\0b", 3)),
      Str("bad-utf8", "\xFF\xFE"),
      Str("long", std::string(200000, 'x')),
      Str("'; DROP TABLE bubble_kv; --", "still here"),
      Int("", 5),
      Int(std::string("k\0ey", 4), 6),
      Int("NumberStar12", 3),
  };
}

void ExpectSamples(const eng::KeyValueStore& store) {
  for (const Sample& s : Samples()) {
    SCOPED_TRACE("key '" + s.key + "'");
    ASSERT_TRUE(store.HasKey(s.key));
    switch (s.type) {
      case Sample::INT: EXPECT_EQ(store.GetInt(s.key, 99), s.i); break;
      case Sample::FLOAT:
        if (std::isnan(s.f)) {
          EXPECT_TRUE(std::isnan(store.GetFloat(s.key, 99.0f)));
        } else {
          EXPECT_EQ(store.GetFloat(s.key, 99.0f), s.f);
        }
        break;
      case Sample::STRING: EXPECT_EQ(store.GetString(s.key, "default"), s.s); break;
    }
  }
}

TEST_F(KeyValueStoreTest, ValuesRoundTripThroughTheFile) {
  {
    eng::KeyValueStore store;
    const eng::OpenResult r = store.Open(path_);
    EXPECT_EQ(r.status, eng::OpenStatus::Ok);
    EXPECT_TRUE(r.Persistent());
    EXPECT_TRUE(store.IsOpen());
    for (const Sample& s : Samples()) {
      switch (s.type) {
        case Sample::INT: store.SetInt(s.key, s.i); break;
        case Sample::FLOAT: store.SetFloat(s.key, s.f); break;
        case Sample::STRING: store.SetString(s.key, s.s); break;
      }
    }
    ExpectSamples(store);
    EXPECT_TRUE(store.Save());
  }
  eng::KeyValueStore reopened;
  ASSERT_EQ(reopened.Open(path_).status, eng::OpenStatus::Ok);
  ExpectSamples(reopened);
}

TEST_F(KeyValueStoreTest, AKeyHoldsOneTypeAtATime) {
  eng::KeyValueStore store;
  ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
  store.SetInt("k", 5);
  EXPECT_EQ(store.GetString("k", "def"), "def");
  EXPECT_EQ(store.GetFloat("k", 1.5f), 1.5f);
  store.SetString("k", "text");
  EXPECT_EQ(store.GetInt("k", 7), 7);
  EXPECT_EQ(store.GetString("k"), "text");
  store.SetFloat("k", 2.25f);
  EXPECT_EQ(store.GetString("k", "def"), "def");
  store.Close();

  ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
  EXPECT_EQ(store.GetFloat("k"), 2.25f);
  EXPECT_EQ(store.GetInt("k", -1), -1);
  EXPECT_EQ(store.GetString("k", "def"), "def");
}

TEST_F(KeyValueStoreTest, MissingKeysGiveTheDefault) {
  eng::KeyValueStore store;
  ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
  EXPECT_FALSE(store.HasKey("Coins"));
  EXPECT_EQ(store.GetInt("Coins"), 0);
  EXPECT_EQ(store.GetInt("Coins", 100), 100);
  EXPECT_EQ(store.GetFloat("Coins"), 0.0f);
  EXPECT_EQ(store.GetString("Coins"), "");
  EXPECT_EQ(store.GetString("Coins", "none"), "none");
}

TEST_F(KeyValueStoreTest, DeletesReachTheFile) {
  eng::KeyValueStore store;
  ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.SetString("c", "3");
  store.DeleteKey("a");
  store.DeleteKey("never-set");
  EXPECT_FALSE(store.HasKey("a"));
  store.Close();

  ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("b"), 2);
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("b"));
  store.SetInt("after", 9);
  store.Close();

  ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_EQ(store.GetInt("after"), 9);
}

TEST_F(KeyValueStoreTest, OpenCreatesFoldersAndAcceptsAnEmptyFile) {
  const std::string nested = (dir_ / "a" / "b" / "c" / "prefs.db").string();
  eng::KeyValueStore store;
  EXPECT_EQ(store.Open(nested).status, eng::OpenStatus::Ok);
  EXPECT_EQ(store.Path(), nested);
  EXPECT_TRUE(fs::exists(nested));

  // A zero-byte file is an empty database, not a damaged one.
  WriteFile(path_, "");
  eng::LogCapture cap;
  EXPECT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
  EXPECT_EQ(cap.Count("", eng::LogLevel::Warning), 0);
  store.SetInt("x", 1);
  EXPECT_EQ(store.GetInt("x"), 1);
}

TEST_F(KeyValueStoreTest, ANameLikeAUriIsJustAFile) {
  const fs::path cwd = fs::current_path();
  fs::current_path(dir_);
  {
    eng::KeyValueStore store;
    EXPECT_EQ(store.Open("file:kv.db?mode=memory").status, eng::OpenStatus::Ok);
    store.SetInt("x", 1);
  }
  fs::current_path(cwd);
  EXPECT_TRUE(fs::exists(dir_ / "file:kv.db?mode=memory"));
}

TEST_F(KeyValueStoreTest, OpeningAnotherFileReplacesTheValues) {
  const std::string other = (dir_ / "other.db").string();
  eng::KeyValueStore store;
  ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
  store.SetInt("first", 1);
  ASSERT_EQ(store.Open(other).status, eng::OpenStatus::Ok);
  EXPECT_FALSE(store.HasKey("first"));
  store.SetInt("second", 2);
  ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
  EXPECT_EQ(store.GetInt("first"), 1);
  EXPECT_FALSE(store.HasKey("second"));
}

TEST_F(KeyValueStoreTest, ValuesSurviveAKilledProcess) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ready[0]);
    // Never destroyed: the process dies with the store open.
    auto* store = new eng::KeyValueStore;
    char ok = store->Open(path_).status == eng::OpenStatus::Ok ? 1 : 0;
    store->SetInt("level", 12);
    store->SetString("name", "saved");
    if (!store->Save()) ok = 0;
    store->SetFloat("volume", 0.25f);  // written at once, never explicitly saved
    store->SetInt("level", 13);
    if (write(ready[1], &ok, 1) != 1) _exit(2);
    for (;;) pause();
  }
  close(ready[1]);
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  close(ready[0]);
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_EQ(ok, 1) << "the child could not open or save its store";
  // The journal was never folded in: this really is a crash, not a clean close.
  EXPECT_TRUE(fs::exists(path_ + "-wal"));

  eng::LogCapture cap;
  eng::KeyValueStore store;
  ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
  EXPECT_EQ(store.GetInt("level"), 13);
  EXPECT_EQ(store.GetString("name"), "saved");
  EXPECT_EQ(store.GetFloat("volume"), 0.25f);
  EXPECT_EQ(cap.Count("", eng::LogLevel::Warning), 0);
}

struct DamageCase {
  const char* name;
  const char* reason;  // part of the logged reason, showing which check caught the file
  void (*damage)(const std::string& path);
};

void Garbage(const std::string& path) { WriteFile(path, "this is not a database, just a few words"); }

void LongGarbage(const std::string& path) {
  std::string bytes(8192, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919u + 13u) % 251u);
  WriteFile(path, bytes);
  WriteFile(path + "-wal", "stale journal of the garbage file");
}

void TruncatedStore(const std::string& path) {
  std::string bytes = ReadFile(path);
  bytes.resize(bytes.size() / 2 + 10);
  WriteFile(path, bytes);
}

// An SQLite database of someone else: another table and no marker of ours. It is made from one of our
// files by renaming the table in place (same length, so every record stays valid) and clearing the marker.
void ForeignDatabase(const std::string& path) {
  std::string bytes = ReadFile(path);
  ReplaceAll(bytes, "bubble_kv", "foreign_t");
  bytes.replace(68, 4, std::string(4, '\0'));  // application id
  bytes.replace(60, 4, std::string(4, '\0'));  // user version
  WriteFile(path, bytes);
}

void MarkerWithoutTable(const std::string& path) {
  std::string bytes = ReadFile(path);
  ReplaceAll(bytes, "bubble_kv", "foreign_t");
  WriteFile(path, bytes);
}

void WrongMarker(const std::string& path) {
  std::string bytes = ReadFile(path);
  bytes.replace(68, 4, "ABCD");
  WriteFile(path, bytes);
}

void NewerVersion(const std::string& path) {
  std::string bytes = ReadFile(path);
  bytes.replace(60, 4, std::string("\0\0\0\x07", 4));
  WriteFile(path, bytes);
}

TEST_F(KeyValueStoreTest, DamagedOrForeignFilesAreMovedAsideAndReplaced) {
  const DamageCase cases[] = {
      {"garbage", "not an SQLite database", Garbage},
      {"long garbage with a journal", "not an SQLite database", LongGarbage},
      {"truncated store", "", TruncatedStore},
      {"foreign database", "unknown schema marker", ForeignDatabase},
      {"marker without table", "no key-value table", MarkerWithoutTable},
      {"wrong marker", "unknown schema marker", WrongMarker},
      {"newer version", "unknown schema version 7", NewerVersion},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    MakeStoreFile();
    c.damage(path_);
    const std::string damagedBytes = ReadFile(path_);

    eng::LogCapture cap;
    eng::KeyValueStore store;
    const eng::OpenResult r = store.Open(path_);
    ASSERT_EQ(r.status, eng::OpenStatus::Recovered) << r.error;
    EXPECT_TRUE(r.Persistent());
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    EXPECT_EQ(r.movedTo.rfind(path_ + ".damaged-", 0), 0u) << r.movedTo;
    EXPECT_EQ(ReadFile(r.movedTo), damagedBytes) << "the damaged file is kept as it was";
    EXPECT_EQ(cap.Count("", eng::LogLevel::Warning), 1);
    EXPECT_EQ(cap.Count(path_, eng::LogLevel::Warning), 1);

    // The game goes on with an empty store in the same place.
    EXPECT_FALSE(store.HasKey("level"));
    store.SetInt("level", 8);
    store.Close();
    ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
    EXPECT_EQ(store.GetInt("level"), 8);
  }
}

TEST_F(KeyValueStoreTest, RepeatedDamageGetsDistinctNames) {
  std::vector<std::string> moved;
  for (int i = 0; i < 2; ++i) {
    Garbage(path_);
    eng::KeyValueStore store;
    const eng::OpenResult r = store.Open(path_);
    ASSERT_EQ(r.status, eng::OpenStatus::Recovered);
    moved.push_back(r.movedTo);
  }
  EXPECT_NE(moved[0], moved[1]);
  EXPECT_TRUE(fs::exists(moved[0]));
  EXPECT_TRUE(fs::exists(moved[1]));
}

// A value the file holds in a form its type is never written in (a foreign tool's or a damaged disk's) is
// refused at Open with one warning naming the key and the mismatch: the key reads as absent, so nothing is
// read from it, the rest of the file is used, and the next write of the key replaces the row.
TEST_F(KeyValueStoreTest, AValueNotStoredAsItsTypeIsRefusedWithALine) {
  struct Case {
    const char* what;
    testing_support::RawStoreRow row;
    const char* mismatch;  // in the warning
  };
  const Case cases[] = {
      {"a blob in a plain number key", {"Coins", 0, "x'35'"}, "integer stored as a blob"},
      {"a blob in the pending spin reward", {"spin_reward_pending", 0, "x'35'"}, "integer stored as a blob"},
      {"text in a number key", {"Coins", 0, "'5'"}, "integer stored as text"},
      {"a real in a number key", {"Coins", 0, "5.0"}, "integer stored as a real"},
      {"NULL in a number key", {"Coins", 0, "NULL"}, "integer stored as NULL"},
      {"a blob in a float key", {"sn_ltv_iap", 1, "x'35'"}, "float stored as a blob"},
      {"text in a float key", {"sn_ltv_iap", 1, "'0.5'"}, "float stored as text"},
      {"a number in a string key", {"time_stamp", 2, "638000000000000000"}, "string stored as an integer"},
      {"NULL in a string key", {"time_stamp", 2, "NULL"}, "string stored as NULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    MakeStoreFile();
    testing_support::WriteRawStoreRows(path_, {c.row});
    const std::string& key = c.row.key;

    eng::LogCapture cap;
    eng::KeyValueStore store;
    ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok) << "the file itself is sound";
    EXPECT_FALSE(store.HasKey(key));
    EXPECT_EQ(store.GetInt(key, -1), -1);
    EXPECT_EQ(store.GetFloat(key, -1.0f), -1.0f);
    EXPECT_EQ(store.GetString(key, "def"), "def");
    EXPECT_EQ(store.GetInt("level"), 3) << "the other values are read";
    EXPECT_EQ(store.GetString("name"), "ann");
    EXPECT_EQ(cap.Count("", eng::LogLevel::Warning), 1);
    EXPECT_EQ(cap.Count(path_ + ": skipped 1 value(s) not stored as their type: \"" + key + "\" (" + c.mismatch + ")",
                        eng::LogLevel::Warning),
              1);

    store.SetInt(key, 2);
    store.Close();
    cap.Clear();
    ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
    EXPECT_EQ(store.GetInt(key, -1), 2) << "a write replaces the refused row";
    EXPECT_EQ(cap.Count("", eng::LogLevel::Warning), 0);
  }
}

TEST_F(KeyValueStoreTest, AnUnusablePathLeavesAWorkingMemoryStore) {
  WriteFile(dir_ / "file", "x");
  eng::LogCapture cap;
  eng::KeyValueStore store;
  const eng::OpenResult r = store.Open((dir_ / "file" / "sub" / "prefs.db").string());
  EXPECT_EQ(r.status, eng::OpenStatus::Failed);
  EXPECT_FALSE(r.Persistent());
  EXPECT_FALSE(r.error.empty());
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(cap.Count("cannot be used", eng::LogLevel::Error), 1);
  EXPECT_EQ(ReadFile(dir_ / "file"), "x");

  store.SetString("s", "kept");
  EXPECT_EQ(store.GetString("s"), "kept");
  EXPECT_TRUE(store.Save());
}

// What a store can tell of what it keeps, as a game that must end at once says it: whether a file takes its
// values (and why none does) and how many of the values held no file has.
TEST_F(KeyValueStoreTest, AStoreSaysWhetherAFileKeepsItsValues) {
  WriteFile(dir_ / "file", "x");
  struct Case {
    const char* name;
    bool open;  // Open is called, with `path`
    std::string path;
    bool file;  // a file takes the values
  };
  const Case cases[] = {
      {"a file it makes", true, path_, true},
      {"no folder can be made for it", true, (dir_ / "file" / "sub" / "prefs.db").string(), false},
      {"an empty path", true, "", false},
      {"never opened", false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::LogCapture cap;
    eng::KeyValueStore store;
    const eng::OpenResult r = c.open ? store.Open(c.path) : eng::OpenResult{};
    store.SetInt("level", 2);
    store.SetString("name", "ann");
    EXPECT_EQ(store.IsOpen(), c.file);
    EXPECT_EQ(store.Unsaved(), c.file ? 0u : 2u) << "values no file has";
    const bool failed = c.open && !c.file;
    EXPECT_EQ(store.OpenError().empty(), !failed) << store.OpenError();
    if (failed) {
      EXPECT_EQ(store.OpenError(), r.error);
    }
    store.Close();
    EXPECT_EQ(store.OpenError().empty(), !failed) << "a store closed still tells what its run could keep";
  }

  // A store that could not be opened and then is: its file keeps what it is given.
  eng::LogCapture cap;
  eng::KeyValueStore store;
  EXPECT_EQ(store.Open((dir_ / "file" / "prefs.db").string()).status, eng::OpenStatus::Failed);
  EXPECT_NE(store.OpenError(), "");
  ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
  EXPECT_EQ(store.OpenError(), "");
  store.SetInt("coins", 5);
  EXPECT_EQ(store.Unsaved(), 0u);
}

// The store holds the player's progress: the file, its journal and the journal's index are the owner's only,
// whether this run makes them (under the usual umask of 022) or an earlier one left them 0644.
TEST_F(KeyValueStoreTest, TheStoreAndItsJournalFilesAreTheOwnersOnly) {
  struct Umask {
    mode_t old = ::umask(022);
    ~Umask() { ::umask(old); }
  } usual;
  const auto mode = [](const std::string& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
  };
  const std::string fresh = (dir_ / "new" / "prefs.db").string();
  {
    eng::KeyValueStore store;
    ASSERT_EQ(store.Open(fresh).status, eng::OpenStatus::Ok);
    store.SetInt("level", 2);
    for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_EQ(mode(fresh + suffix), 0600) << "made: " << suffix;
    EXPECT_EQ(mode((dir_ / "new").string()), 0700) << "the folder it made";
  }

  // Left by a process that ended with the store open: the journal holds the last write.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto* store = new eng::KeyValueStore;  // never closed
    if (store->Open(path_).status != eng::OpenStatus::Ok) _exit(1);
    store->SetInt("level", 7);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    ASSERT_TRUE(fs::exists(path_ + suffix)) << suffix;
    fs::permissions(path_ + suffix, fs::perms(0644));
  }
  eng::LogCapture cap;
  eng::KeyValueStore store;
  ASSERT_EQ(store.Open(path_).status, eng::OpenStatus::Ok);
  for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_EQ(mode(path_ + suffix), 0600) << "left 0644: " << suffix;
  EXPECT_EQ(store.GetInt("level"), 7) << "the journal's write is kept";
  EXPECT_EQ(cap.Count("", eng::LogLevel::Warning), 0);
}

TEST_F(KeyValueStoreTest, ADirectoryAtThePathIsNotMovedAside) {
  fs::create_directories(path_);
  eng::KeyValueStore store;
  EXPECT_EQ(store.Open(path_).status, eng::OpenStatus::Failed);
  EXPECT_TRUE(fs::is_directory(path_));
}

TEST_F(KeyValueStoreTest, PrefsWarnsOnceWhenUsedBeforeOpen) {
  eng::Prefs::Close();
  {
    eng::LogCapture cap;
    eng::Prefs::SetInt("level", 4);
    EXPECT_EQ(eng::Prefs::GetInt("level"), 4);
    EXPECT_TRUE(eng::Prefs::HasKey("level"));
    EXPECT_EQ(cap.Count("before Prefs::Open", eng::LogLevel::Warning), 1);
  }
  eng::LogCapture cap;
  ASSERT_EQ(eng::Prefs::Open(path_).status, eng::OpenStatus::Ok);
  EXPECT_FALSE(eng::Prefs::HasKey("level")) << "values held before Open are not the file's";
  eng::Prefs::SetInt("level", 5);
  eng::Prefs::SetFloat("music", 0.5f);
  eng::Prefs::SetString("name", "bo");
  eng::Prefs::SetInt("gone", 1);
  eng::Prefs::DeleteKey("gone");
  EXPECT_TRUE(eng::Prefs::Save());
  EXPECT_EQ(&eng::Prefs::Store(), &eng::Prefs::Store());
  EXPECT_EQ(eng::Prefs::Store().Path(), path_);
  eng::Prefs::Close();
  EXPECT_EQ(cap.Count("", eng::LogLevel::Warning), 0);

  ASSERT_EQ(eng::Prefs::Open(path_).status, eng::OpenStatus::Ok);
  EXPECT_EQ(eng::Prefs::GetInt("level"), 5);
  EXPECT_EQ(eng::Prefs::GetFloat("music"), 0.5f);
  EXPECT_EQ(eng::Prefs::GetString("name"), "bo");
  EXPECT_FALSE(eng::Prefs::HasKey("gone"));
  eng::Prefs::DeleteAll();
  EXPECT_FALSE(eng::Prefs::HasKey("level"));
  eng::Prefs::Close();
}

}  // namespace

namespace {

// Opens the store file afresh and checks that it holds `values`.
void ExpectStoredInts(const std::string& path, std::initializer_list<std::pair<const char*, int>> values) {
  eng::KeyValueStore store;
  ASSERT_EQ(store.Open(path).status, eng::OpenStatus::Ok);
  for (const auto& [key, value] : values) EXPECT_EQ(store.GetInt(key, -1), value) << key;
}

// Everything left to read on `fd`, up to its end.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  return text;
}

// Runs `body` in a child process, after `prepare` (the child's own set-up, such as giving up rights), and
// returns what it reported: "" when every check held. A child's failed check cannot reach the parent's
// test results, so each check appends its message instead.
template <typename Body>
std::string InChild(Body body) {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid < 0) return "no fork";
  if (pid == 0) {
    close(out[0]);
    const std::string report = body();
    if (!report.empty() && write(out[1], report.data(), report.size()) < 0) _exit(3);
    _exit(report.empty() ? 0 : 1);
  }
  close(out[1]);
  const std::string report = ReadAll(out[0]);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return "the child died: " + report;
  return WEXITSTATUS(status) == 0 ? "" : report.empty() ? "the child failed" : report;
}

#define CHILD_CHECK(report, condition) \
  if (!(condition)) (report) += std::string("failed: ") + #condition + "\n"

}  // namespace

// A folder it may not write in, empty (the store cannot be made there): nothing it holds is kept, and it says why.
TEST_F(KeyValueStoreTest, AStoreInAReadOnlyEmptyFolderKeepsNothingAndSaysWhy) {
  const fs::path folder = dir_ / "read-only";
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms(0555));
  fs::permissions(dir_, fs::perms(0755));
  const std::string report = InChild([&] {
    // File modes do not bind root: the child gives its rights up to be an ordinary user.
    if (other_user::Needed() && !other_user::Become()) return std::string("cannot become user 65534");
    if (std::string why = other_user::ReachProblem(folder, R_OK | X_OK); !why.empty()) return why;
    std::string r;
    eng::LogCapture cap;
    eng::KeyValueStore store;
    const eng::OpenResult opened = store.Open((folder / "prefs.db").string());
    CHILD_CHECK(r, opened.status == eng::OpenStatus::Failed);
    CHILD_CHECK(r, !store.IsOpen());
    CHILD_CHECK(r, !store.OpenError().empty() && store.OpenError() == opened.error);
    store.SetInt("level", 4);
    CHILD_CHECK(r, store.Unsaved() == 1);
    CHILD_CHECK(r, cap.Count("cannot be used", eng::LogLevel::Error) == 1);
    return r;
  });
  fs::permissions(folder, fs::perms::all);
  EXPECT_EQ(report, "");
  EXPECT_TRUE(fs::is_empty(folder)) << "nothing was made in it";
}

// A store on a medium the game may read but not write (read-only mount, no write permission) keeps the
// player's progress: it is read, writes stay in memory with one line each, and once the file can be written
// again the next write brings everything held to it.
TEST_F(KeyValueStoreTest, AStoreThatCannotBeWrittenIsReadAndWritesAreRetried) {
  MakeStoreFile();
  fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  std::string report;
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(toParent[0]);
    close(toChild[1]);
    // File modes do not bind root: the child gives its rights up to be an ordinary user.
    std::string r;
    if (other_user::Needed() && !other_user::Become()) r += "cannot become user 65534\n";
    r += other_user::ReachProblem(path_, R_OK);
    if (!r.empty()) {
      if (write(toParent[1], r.data(), r.size()) < 0) _exit(3);
      _exit(4);
    }
    {
      eng::LogCapture cap;
      eng::KeyValueStore store;
      const eng::OpenResult opened = store.Open(path_);
      CHILD_CHECK(r, opened.status == eng::OpenStatus::ReadOnly);
      CHILD_CHECK(r, !opened.Persistent());
      CHILD_CHECK(r, store.OpenError().empty());
      CHILD_CHECK(r, store.GetInt("level") == 3);
      CHILD_CHECK(r, store.GetString("name") == "ann");
      CHILD_CHECK(r, cap.Count("can be read but not written", eng::LogLevel::Warning) == 1);
      CHILD_CHECK(r, cap.Count("", eng::LogLevel::Error) == 0);
      store.SetInt("level", 4);
      store.SetInt("coins", 50);
      CHILD_CHECK(r, store.GetInt("level") == 4);
      CHILD_CHECK(r, cap.Count("cannot write key \"level\"", eng::LogLevel::Error) == 1);
      CHILD_CHECK(r, cap.Count("cannot write key \"coins\"", eng::LogLevel::Error) == 1);
      CHILD_CHECK(r, cap.Count("retried on the next write", eng::LogLevel::Error) == 2);
      CHILD_CHECK(r, !store.Save());
      CHILD_CHECK(r, store.Unsaved() == 2);

      // The parent makes the file writable; the next write takes everything held along.
      char go = 0;
      if (write(toParent[1], "w", 1) != 1 || read(toChild[0], &go, 1) != 1) _exit(5);
      cap.Clear();
      store.SetInt("lives", 2);
      CHILD_CHECK(r, cap.Count("", eng::LogLevel::Error) == 0);
      CHILD_CHECK(r, cap.Count("can be written again", eng::LogLevel::Info) == 1);
      store.Close();
    }
    if (!r.empty() && write(toParent[1], r.data(), r.size()) < 0) _exit(3);
    _exit(r.empty() ? 0 : 1);
  }
  close(toParent[1]);
  close(toChild[0]);
  char step = 0;
  ASSERT_EQ(read(toParent[0], &step, 1), 1) << "the child stopped before its writes";
  ASSERT_EQ(step, 'w') << "the child stopped before its writes: " << step << ReadAll(toParent[0]);
  fs::permissions(dir_, fs::perms::all);
  fs::permissions(path_, fs::perms::all);
  ASSERT_EQ(write(toChild[1], "g", 1), 1);
  report = ReadAll(toParent[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
  EXPECT_EQ(report, "");

  ExpectStoredInts(path_, {{"level", 4}, {"coins", 50}, {"lives", 2}});
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << "nothing moved aside";
}

// A disk that fills during play: the write that fails is logged and kept; once there is room, the next
// write stores it too.
TEST_F(KeyValueStoreTest, WritesOnAFullDiskAreRetriedOnTheNextWrite) {
  const std::string report = InChild([&] {
    std::string r;
    // Past the file size limit a write fails as on a full disk; the signal it raises is ignored, as the
    // game's would be by the error it gets back.
    signal(SIGXFSZ, SIG_IGN);
    eng::LogCapture cap;
    eng::KeyValueStore store;
    CHILD_CHECK(r, store.Open(path_).status == eng::OpenStatus::Ok);
    for (int i = 0; i < 40; ++i) store.SetInt("filler" + std::to_string(i), i);
    std::error_code ec;
    const auto wal = static_cast<rlim_t>(fs::file_size(path_ + "-wal", ec));
    const auto main = static_cast<rlim_t>(fs::file_size(path_, ec));
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t hard = limit.rlim_max;
    limit.rlim_cur = std::max(wal, main);
    CHILD_CHECK(r, setrlimit(RLIMIT_FSIZE, &limit) == 0);
    store.SetInt("level", 7);
    CHILD_CHECK(r, store.GetInt("level") == 7);
    CHILD_CHECK(r, cap.Count("cannot write key \"level\"", eng::LogLevel::Error) == 1);
    limit.rlim_cur = hard;
    CHILD_CHECK(r, setrlimit(RLIMIT_FSIZE, &limit) == 0);
    cap.Clear();
    store.SetInt("coins", 9);
    CHILD_CHECK(r, cap.Count("", eng::LogLevel::Error) == 0);
    store.Close();
    return r;
  });
  EXPECT_EQ(report, "");
  ExpectStoredInts(path_, {{"level", 7}, {"coins", 9}, {"filler39", 39}});
}
