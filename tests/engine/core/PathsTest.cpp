#include <gtest/gtest.h>

#include <cstdlib>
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

}  // namespace
