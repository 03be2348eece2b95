// The installations stand-in's id is made once per install (per data folder) and answered again by later runs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/DelayedCall.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "sdk/analytics/Installations.h"
#include "sdk/core/Background.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;

class InstallationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("installations-" + std::to_string(::getpid()));
    fs::remove_all(root);
    Installations::Reset();
  }
  void TearDown() override {
    Background::WaitIdle();
    eng::Paths::SetUserDataDir("");
    Installations::Reset();
    eng::MainThreadQueue::Reset();
    eng::DelayedCalls::Reset();
    fs::remove_all(root);
  }
  // A new run on `folder`: the stand-in forgets what it answered, then the id is asked for.
  std::string IdOfARunOn(const fs::path& folder) {
    eng::Paths::SetUserDataDir(folder.string());
    Installations::Reset();
    std::string id;
    Installations::GetIdAsync([&id](const IdResult& r) { id = r.id; });
    for (int i = 0; i < 4 && id.empty(); ++i) {
      Background::WaitIdle();
      eng::Time::Advance(1.0 / 60.0);
      eng::MainThreadQueue::Drain();
      eng::DelayedCalls::FirePass();
    }
    return id;
  }
  fs::path root;
};

TEST_F(InstallationsTest, TheIdIsKeptPerInstallAndMadeAgainOnlyWhenItsFileIsUnusable) {
  const std::string first = IdOfARunOn(root / "a");
  ASSERT_EQ(first.size(), 22u);
  EXPECT_EQ(IdOfARunOn(root / "a"), first) << "a later run of the same install";
  const fs::path file = root / "a" / Installations::ID_FILE;
  ASSERT_TRUE(fs::exists(file));
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Left readable by others by an earlier build: kept, and the owner's only from this run on.
  fs::permissions(file, fs::perms(0644));
  EXPECT_EQ(IdOfARunOn(root / "a"), first);
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "an id file left 0644";
  EXPECT_NE(IdOfARunOn(root / "b"), first) << "another install";

  // A damaged or foreign file: a new id, kept from then on.
  for (const char* damaged : {"", "short", "0123456789012345678901234", "abc def ghi jkl mno pqr"}) {
    std::ofstream(file, std::ios::trunc) << damaged;
    const std::string made = IdOfARunOn(root / "a");
    EXPECT_EQ(made.size(), 22u) << damaged;
    EXPECT_NE(made, damaged);
    EXPECT_EQ(IdOfARunOn(root / "a"), made) << damaged;
  }

  // A scripted id wins and leaves the kept one alone.
  Installations::Script script;
  script.id = "scripted-id";
  const std::string kept = IdOfARunOn(root / "a");
  Installations::SetScript(script);
  std::string answered;
  Installations::GetIdAsync([&answered](const IdResult& r) { answered = r.id; });
  Background::WaitIdle();
  eng::MainThreadQueue::Drain();
  eng::DelayedCalls::FirePass();
  EXPECT_EQ(answered, "scripted-id");
  EXPECT_EQ(IdOfARunOn(root / "a"), kept);
}

}  // namespace
}  // namespace sdk
