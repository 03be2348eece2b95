// Checks the synthesised sounds committed under assets/Audio: they load, they do not clip, they fit
// the size budget, and the music loops join seamlessly and begin and end at zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {

namespace fs = std::filesystem;

const fs::path AUDIO_DIR = fs::path(BUBBLE_ASSET_DIR) / "Audio";
constexpr int MAX_PEAK = static_cast<int>(0.95 * 32767);
// Sixteen steps of 16-bit PCM: 0.0005 of full scale.
constexpr int EDGE_EPSILON = 16;

std::map<std::string, std::shared_ptr<const eng::AudioClip>> LoadAll(std::uintmax_t& totalBytes) {
  std::map<std::string, std::shared_ptr<const eng::AudioClip>> clips;
  totalBytes = 0;
  for (const auto& entry : fs::directory_iterator(AUDIO_DIR)) {
    if (entry.path().extension() != ".wav") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    totalBytes += bytes.size();
    clips[entry.path().stem().string()] = eng::AudioClip::FromWav(bytes, entry.path().stem().string());
  }
  return clips;
}

}  // namespace

TEST(AudioAssets, EverySoundLoadsWithoutClippingWithinBudget) {
  std::uintmax_t total = 0;
  auto clips = LoadAll(total);
  const char* expected[] = {"bubble_pop_1", "bubble_pop_2", "bubble_pop_3", "glass_break", "stone_crack",
                            "wood_break", "bomb_explosion", "whoosh", "bounce", "land", "chime", "coin",
                            "button_click", "popup_open", "popup_close", "win_fanfare", "lose_sting", "combo_1",
                            "combo_2", "combo_3", "combo_4", "combo_5", "combo_6", "drop", "score_tick",
                            "creature_cheer", "creature_squeak", "bird_chirp", "cloud_puff", "honey_squish",
                            "lava_sizzle", "meteor", "rainbow_sparkle", "unlock", "heart", "warning_beep",
                            "music_home", "music_level", "music_win"};
  for (const char* name : expected) EXPECT_TRUE(clips.count(name)) << name << ".wav missing";
  for (const auto& [name, clip] : clips) {
    ASSERT_TRUE(clip) << name << " does not parse";
    EXPECT_EQ(clip->Channels(), 1) << name;
    EXPECT_TRUE(clip->SampleRate() == 44100 || clip->SampleRate() == 22050) << name;
    EXPECT_GT(clip->Length(), 0.02) << name;
    int peak = 0;
    for (std::int16_t s : clip->Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LE(peak, MAX_PEAK) << name << " clips";
    EXPECT_GT(peak, 3000) << name << " is nearly silent";
  }
  EXPECT_LT(total, 6u * 1024 * 1024);
}

TEST(AudioAssets, MusicLoopsAreSeamless) {
  std::uintmax_t total = 0;
  auto clips = LoadAll(total);
  for (const char* name : {"music_home", "music_level", "music_win"}) {
    ASSERT_TRUE(clips[name]) << name;
    const auto& s = clips[name]->Samples();
    EXPECT_GE(clips[name]->Length(), 8.0) << name;
    EXPECT_LE(clips[name]->Length(), 16.0) << name;
    // The step from the last sample back to the first must look like any ordinary step of the music.
    std::vector<int> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100),
                     steps.end());
    const int p99 = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::abs(s.front() - s.back()), p99) << name;
    // Started from silence or stopped at its end, the loop must not click: it begins and ends at 0, and
    // gets there as smoothly as the music moves.
    EXPECT_LE(std::abs(int{s.front()}), EDGE_EPSILON) << name << " begins off zero";
    EXPECT_LE(std::abs(int{s.back()}), EDGE_EPSILON) << name << " ends off zero";
    EXPECT_LE(std::abs(s[1] - s[0]), p99) << name;
    EXPECT_LE(std::abs(s[s.size() - 1] - s[s.size() - 2]), p99) << name;
    // And the loop must not start or end in a gap of silence.
    int edge = 0;
    for (std::size_t i = 0; i < 2205; ++i) edge = std::max({edge, std::abs(int{s[i]}), std::abs(int{s[s.size() - 1 - i]})});
    EXPECT_GT(edge, 1000) << name;
  }
}
