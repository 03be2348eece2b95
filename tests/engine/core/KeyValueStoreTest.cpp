#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"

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
