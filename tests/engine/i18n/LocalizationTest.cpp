/*
 * Checks how text and sprite paths are looked up by key in a table loaded for one language at a
 * time. The first tests feed tables from memory through a loader that also records the paths asked
 * for, so they can tell a refused name from a table that was not found. The later ones use the
 * file loader with the assets on disk, to check which folder is read and what the shipped tables
 * contain. Some tests change environment variables or the asset folder, which belong to the whole
 * process, and put them back at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/i18n/Localization.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Serves tables from memory and records what was asked for.
struct FakeAssets {
  std::map<std::string, std::string> files;
  std::vector<std::string> asked;
  Localization::TextLoader Loader() {
    // The loader holds a pointer to this object, so the FakeAssets must outlive every Localization
    // made with it and must not be moved meanwhile.
    return [this](std::string_view path) -> std::optional<std::string> {
      // Recorded before the lookup, so that a request for a table that does not exist counts as
      // well.
      asked.emplace_back(path);
      auto it = files.find(std::string(path));
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
  }
};

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets.files["Localization/English"] =
        R"({"strings":{"Play":"Play","Level":"Level"},"sprites":{"Logo":"Localization/English/logo"}})";
    assets.files["Localization/Japanese"] = R"({"strings":{"Play":"プレイ"}})";
    // This is valid JSON, but "strings" is a list where an object is needed, so the damage lies in
    // the structure and not in the syntax.
    assets.files["Localization/Broken"] = R"({"strings":["Play"]})";
  }
  FakeAssets assets;
};

TEST_F(LocalizationTest, TranslatesByKeyInTheCurrentLanguage) {
  Localization loc(assets.Loader());
  EXPECT_EQ(loc.CurrentLanguage(), "");
  ASSERT_TRUE(loc.Init("Japanese"));
  EXPECT_EQ(loc.CurrentLanguage(), "Japanese");
  EXPECT_EQ(loc.GetLocalizeString("Play"), "プレイ");
  // Exactly one request shows that the constructor loads nothing and that English is not fetched
  // alongside. The path is asked for without a file extension.
  EXPECT_EQ(assets.asked, (std::vector<std::string>{"Localization/Japanese"}));
  ASSERT_TRUE(loc.SetCurrentLanguage("English"));
  EXPECT_EQ(loc.GetLocalizeString("Play"), "Play");
  EXPECT_EQ(loc.GetLocalizeSprite("Logo"), "Localization/English/logo");
}

TEST_F(LocalizationTest, MissingKeyReadsAsItselfAndLogsOncePerKeyAndLanguage) {
  Localization loc(assets.Loader());
  ASSERT_TRUE(loc.Init("Japanese"));
  LogCapture log;
  EXPECT_EQ(loc.GetLocalizeString("Level"), "Level");
  EXPECT_EQ(loc.GetLocalizeString("Level"), "Level");
  EXPECT_EQ(loc.GetLocalizeString("Score"), "Score");
  EXPECT_FALSE(loc.HasString("Level"));
  // A missing sprite reads as empty, unlike a missing string, which reads as its key.
  EXPECT_EQ(loc.GetLocalizeSprite("Logo"), "");
  EXPECT_EQ(loc.GetLocalizeSprite("Logo"), "");
  EXPECT_EQ(log.Count("'Level'", LogLevel::Warning), 1);
  EXPECT_EQ(log.Count("'Score'", LogLevel::Warning), 1);
  EXPECT_EQ(log.Count("sprite for key 'Logo'", LogLevel::Warning), 1);
  // English has "Level" and adds no warning. Going back to Japanese loads its table again, which
  // also forgets which keys were already reported.
  ASSERT_TRUE(loc.SetCurrentLanguage("English"));
  ASSERT_TRUE(loc.SetCurrentLanguage("Japanese"));
  loc.GetLocalizeString("Level");
  EXPECT_EQ(log.Count("'Level'", LogLevel::Warning), 2) << "a new table warns afresh";
}

TEST_F(LocalizationTest, FailedLoadsKeepTheCurrentTable) {
  Localization loc(assets.Loader());
  ASSERT_TRUE(loc.Init("English"));
  struct Case {
    const char* language;
    const char* logged;
    // False where the name itself must be turned down before any path is built from it and handed
    // to the loader.
    bool reachesLoader;
  } cases[] = {
      {"French", "no table", true},
      {"Broken", "damaged", true},
      {"../../secrets", "not a language name", false},
      {"", "not a language name", false},
  };
  for (const Case& c : cases) {
    assets.asked.clear();
    // Made anew for each case, so that an error logged by an earlier one cannot satisfy this
    // check.
    LogCapture log;
    EXPECT_FALSE(loc.SetCurrentLanguage(c.language)) << c.language;
    EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error)) << c.language;
    EXPECT_EQ(!assets.asked.empty(), c.reachesLoader) << c.language;
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    EXPECT_EQ(loc.GetLocalizeString("Play"), "Play");
  }
}

TEST_F(LocalizationTest, InitFallsBackToEnglishAndReportsTotalFailure) {
  Localization loc(assets.Loader());
  // There is no Klingon table, so Init goes on to English and still reports success. It fails only
  // when English cannot be loaded either, and even then lookups return the key.
  EXPECT_TRUE(loc.Init("Klingon"));
  EXPECT_EQ(loc.CurrentLanguage(), "English");
  FakeAssets empty;
  Localization none(empty.Loader());
  LogCapture log;
  EXPECT_FALSE(none.Init("English"));
  EXPECT_EQ(none.GetLocalizeString("Play"), "Play");
}

TEST(LocalizationLocaleTest, LanguageFromLocale) {
  struct Case {
    const char* locale;
    // Case does not matter and whatever follows the language part is ignored. A name that is too
    // short, such as "j", and a language without a mapping, such as "de", give English.
    const char* language;
  } cases[] = {{"ja", "Japanese"},       {"ja_JP.UTF-8", "Japanese"}, {"JA_JP", "Japanese"},
               {"en_US.UTF-8", "English"}, {"C", "English"},          {"", "English"},
               {"j", "English"},          {"de_DE", "English"}};
  for (const Case& c : cases) EXPECT_EQ(Localization::LanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST_F(LocalizationTest, EmptyLanguagePicksTheSystemLocale) {
  const char* saved = std::getenv("LANG");
  // The value is copied because setenv and unsetenv may invalidate the pointer that getenv
  // returned. The pointer is afterwards used only to tell an unset variable from one that was set.
  std::string old = saved ? saved : "";
  setenv("LANG", "ja_JP.UTF-8", 1);
  Localization loc(assets.Loader());
  EXPECT_TRUE(loc.Init(""));
  EXPECT_EQ(loc.CurrentLanguage(), "Japanese");
  unsetenv("LANG");
  EXPECT_EQ(Localization::SystemLanguage(), "English");
  if (saved) setenv("LANG", old.c_str(), 1);
}

TEST(LocalizationFilesTest, FileLoaderStaysInsideTheAssetFolder) {
  auto load = Localization::FileLoader();
  LogCapture log;
  EXPECT_FALSE(load("../CMakeLists.txt"));
  EXPECT_FALSE(load("/etc/hostname"));
  EXPECT_EQ(log.Count("refused", LogLevel::Error), 2);
  // A path inside the folder with no file behind it also gives nothing. The refusals are counted
  // before this call, so they cover just the two paths that lead outside.
  EXPECT_FALSE(load("Localization/NoSuchLanguage"));
  EXPECT_TRUE(load("Localization/English"));
  // The extension may be given or left off.
  EXPECT_TRUE(load("Localization/English.json"));
}

// The loader made before the assets are pointed elsewhere (as the shared instance is, at start-up) reads the
// folder every other asset comes from: the override, else $BUBBLE_ASSETS, else the build's folder.
TEST(LocalizationFilesTest, TheFileLoaderReadsTheAssetFolderOfEveryOtherAsset) {
  // The process id keeps test processes that run at the same time apart. Removing the folder first
  // clears what an earlier run with the same id may have left.
  const fs::path root = fs::temp_directory_path() / ("bubble-i18n-" + std::to_string(getpid()));
  fs::remove_all(root);
  const auto table = [&root](const std::string& folder, const std::string& play) {
    fs::create_directories(root / folder / "Localization");
    // The play text is pasted in without escaping, so it must hold no quotes or backslashes. The
    // temporary stream closes at the end of the statement, so the file is complete before anyone
    // loads it.
    std::ofstream(root / folder / "Localization" / "English.json") << R"({"strings":{"Play":")" << play << R"("}})";
    return (root / folder).string();
  };
  const std::string byFlag = table("flag", "Play from the flag"), byEnv = table("env", "Play from the environment");
  const char* saved = std::getenv("BUBBLE_ASSETS");
  const std::string old = saved ? saved : "";
  // One instance serves all the cases, so the folder has to be worked out at each load and not
  // when the loader is made.
  Localization loc;
  const struct {
    const char* name;
    std::string env, flag;
    std::string play;
  } cases[] = {{"$BUBBLE_ASSETS", byEnv, "", "Play from the environment"},
               {"the override over $BUBBLE_ASSETS", byEnv, byFlag, "Play from the flag"},
               {"the build's folder", "", "", "Play"}};
  for (const auto& c : cases) {
    if (c.env.empty()) unsetenv("BUBBLE_ASSETS");
    else setenv("BUBBLE_ASSETS", c.env.c_str(), 1);
    Paths::SetAssetDir(c.flag);
    // The language is already English from the second case on, so choosing the current language
    // again must still read the file.
    ASSERT_TRUE(loc.SetCurrentLanguage("English")) << c.name;
    EXPECT_EQ(loc.GetLocalizeString("Play"), c.play) << c.name;
  }
  Paths::SetAssetDir("");
  if (saved) setenv("BUBBLE_ASSETS", old.c_str(), 1);
  else unsetenv("BUBBLE_ASSETS");
  fs::remove_all(root);
}

// The shipped tables carry every key the game shows, in both languages.
TEST(LocalizationFilesTest, ShippedTablesHaveEveryGameKey) {
  const char* keys[] = {"Level",  "Full",       "WatchVideo", "NoVideo",     "Play",          "Settings",
                        "Continue", "Retry",    "Exit",       "Next",        "Replay",        "Map",
                        "OutOfMoves", "MoreLives", "LevelFailed", "LevelComplete", "Score", "Moves",
                        "Target", "Quit",       "Sound",      "Music",       "LoseLifeWarning", "UnlimitedLivesNoLoss"};
  // Two instances, because each holds one table and the texts are compared side by side.
  Localization english, japanese;
  ASSERT_TRUE(english.SetCurrentLanguage("English"));
  ASSERT_TRUE(japanese.SetCurrentLanguage("Japanese"));
  LogCapture log;
  for (const char* key : keys) {
    EXPECT_TRUE(english.HasString(key)) << key;
    EXPECT_TRUE(japanese.HasString(key)) << key;
    std::string ja = japanese.GetLocalizeString(key);
    EXPECT_NE(ja, english.GetLocalizeString(key)) << key;
    bool nonAscii = false;
    // In UTF-8 every character outside ASCII is made of bytes from 0x80 up. The loop variable is
    // unsigned because a signed char would never reach that value.
    for (unsigned char ch : ja) nonAscii |= ch >= 0x80;
    EXPECT_TRUE(nonAscii) << key << " is not Japanese text";
  }
  EXPECT_FALSE(log.Contains("no text", LogLevel::Warning));
}

// The privacy texts (the map's and the level's) say only what the game does: no screen sells anything, so
// neither offers a purchase, in any language.
TEST(LocalizationFilesTest, ThePrivacyTextsOfferNothingToBuy) {
  struct Case {
    const char* language;
    std::vector<std::string> buying;
  };
  for (const Case& c : {Case{"English", {"buy", "purchase", "no-ads"}}, Case{"Japanese", {"買", "購入", "広告なし"}}}) {
    Localization table;
    ASSERT_TRUE(table.SetCurrentLanguage(c.language));
    for (const char* key : {"PrivacyText", "PolicyText"}) {
      // A missing key would read as the key itself, which contains none of the words, and the
      // search below would then pass without having seen any text.
      ASSERT_TRUE(table.HasString(key)) << c.language << " " << key;
      const std::string text = table.GetLocalizeString(key);
      for (const std::string& word : c.buying)
        EXPECT_EQ(text.find(word), std::string::npos) << c.language << " " << key << ": " << text;
    }
  }
}

}  // namespace
