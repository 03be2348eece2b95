#include <gtest/gtest.h>

#include "engine/core/KeyValueStore.h"
#include "game/screens/Settings.h"

TEST(SettingsTest, MissingKeysAreCreatedWithOne) {
  for (const char* key : {"level", "sound", "music"}) eng::Prefs::DeleteKey(key);
  EXPECT_EQ(game::Settings::GetLevel(), 1);
  EXPECT_TRUE(eng::Prefs::HasKey("level"));
  EXPECT_EQ(game::Settings::GetSound(), 1);
  EXPECT_EQ(game::Settings::GetMusic(), 1);
  EXPECT_TRUE(eng::Prefs::HasKey("sound") && eng::Prefs::HasKey("music"));

  game::Settings::SetLevel(12);
  game::Settings::SetSound(0);
  game::Settings::SetMusic(0);
  EXPECT_EQ(game::Settings::GetLevel(), 12);
  EXPECT_EQ(game::Settings::GetSound(), 0);
  EXPECT_EQ(game::Settings::GetMusic(), 0);
  for (const char* key : {"level", "sound", "music"}) eng::Prefs::DeleteKey(key);
}
