#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Paths.h"

namespace {

// Sets or unsets environment variables for one test and puts the old values back afterwards.
class PathsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    eng::Paths::SetUserDataDir("");
    eng::Paths::SetAssetDir("");
  }

  void Env(const std::string& name, const char* value) {
    if (saved_.count(name) == 0) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name.c_str(), value, 1);
    } else {
      unsetenv(name.c_str());
    }
  }

  std::map<std::string, std::optional<std::string>> saved_;
};

struct DataDirCase {
  const char* dataDir;
  const char* xdg;
  const char* home;
  const char* expected;
};

TEST_F(PathsTest, UserDataDirFollowsTheEnvironment) {
  const DataDirCase cases[] = {
      {"/d", "/x", "/h", "/d"},
      {nullptr, "/x", "/h", "/x/bubble"},
      {nullptr, nullptr, "/h", "/h/.local/share/bubble"},
      {"", "", "/h", "/h/.local/share/bubble"},
      {nullptr, nullptr, nullptr, "bubble-data"},
  };
  for (const DataDirCase& c : cases) {
    SCOPED_TRACE(c.expected);
    Env("BUBBLE_DATA_DIR", c.dataDir);
    Env("XDG_DATA_HOME", c.xdg);
    Env("HOME", c.home);
    EXPECT_EQ(eng::Paths::UserDataDir(), c.expected);
  }
}

TEST_F(PathsTest, OverridesWinUntilCleared) {
  Env("BUBBLE_DATA_DIR", "/env-data");
  Env("BUBBLE_ASSETS", "/env-assets");
  EXPECT_EQ(eng::Paths::AssetDir(), "/env-assets");
  eng::Paths::SetUserDataDir("/flag-data");
  eng::Paths::SetAssetDir("/flag-assets");
  EXPECT_EQ(eng::Paths::UserDataDir(), "/flag-data");
  EXPECT_EQ(eng::Paths::AssetDir(), "/flag-assets");
  eng::Paths::SetUserDataDir("");
  eng::Paths::SetAssetDir("");
  EXPECT_EQ(eng::Paths::UserDataDir(), "/env-data");
  Env("BUBBLE_ASSETS", nullptr);
  EXPECT_EQ(eng::Paths::AssetDir(), BUBBLE_ASSET_DIR);
}

// The data folder is the player's alone: made for its owner only; the game's own folder left readable by an
// earlier build is made so too, and a folder the player chose keeps the mode it has.
TEST_F(PathsTest, TheDataFolderIsMadeForItsOwnerAndAChosenOneKeepsItsMode) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("bubble-paths-" + std::to_string(::getpid()));
  fs::remove_all(root);
  struct Case {
    const char* name;
    const char* dataDirEnv;  // $BUBBLE_DATA_DIR below root, or nullptr
    const char* flag;        // the --data-dir override below root, or nullptr
    const char* xdg;         // $XDG_DATA_HOME below root, or nullptr
    bool exists;             // made 0755 before
    const char* folder;      // the data folder, below root
    int mode;
  } cases[] = {
      {"default, new", nullptr, nullptr, "xdg1", false, "xdg1/bubble", 0700},
      {"default, left 0755", nullptr, nullptr, "xdg2", true, "xdg2/bubble", 0700},
      {"flag, new", nullptr, "flag1/data", "xdg3", false, "flag1/data", 0700},
      {"flag, existing", nullptr, "flag2", "xdg4", true, "flag2", 0755},
      {"environment, new", "env1/data", nullptr, "xdg5", false, "env1/data", 0700},
      {"environment, existing", "env2", nullptr, "xdg6", true, "env2", 0755},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = root / c.folder;
    if (c.exists) {
      fs::create_directories(folder);
      fs::permissions(folder, fs::perms(0755));
    }
    Env("BUBBLE_DATA_DIR", c.dataDirEnv ? (root / c.dataDirEnv).c_str() : nullptr);
    Env("XDG_DATA_HOME", (root / c.xdg).c_str());
    eng::Paths::SetUserDataDir(c.flag ? (root / c.flag).string() : "");
    ASSERT_EQ(eng::Paths::UserDataDir(), folder.string());
    EXPECT_EQ(eng::Paths::MakeUserDataDir(), "");
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, static_cast<mode_t>(c.mode));
  }
  fs::remove_all(root);
}

}  // namespace
