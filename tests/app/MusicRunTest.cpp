// What a player hears with sound effects off, recorded through OpenAL Soft's wave-file output: the Home
// screen's music starts, the map restarts it, the app quits. No start, restart or quit may step the output
// further than the music's own sharpest move.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/KeyValueStore.h"
#include "tests/support/BubbleRun.h"

namespace {

namespace fs = std::filesystem;

// The music's own steps stay under 0.017 of full scale at these volumes; a click is well above.
constexpr double MAX_STEP = 0.02;

// Home's Play on the 540 x 960 screen (script pixels, origin bottom-left).
constexpr const char* SCRIPT = "4.0 tap 270 262\n";

TEST(MusicRun, HomeMapAndQuitWithSoundsOffNeverStepTheOutput) {
  const fs::path dir = fs::temp_directory_path() / ("bubble-musicrun-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  {
    eng::KeyValueStore store;
    ASSERT_EQ(store.Open((dir / "data" / "progress.db").string()).status, eng::OpenStatus::Ok);
    store.SetInt("is_firt_open_app", 1);
    store.SetInt("sound", 0);
    store.Close();
  }
  const fs::path wave = dir / "out.wav";
  std::ofstream(dir / "alsoft.conf") << "[general]\nsample-type = int16\n[wave]\nfile = " << wave.string() << "\n";
  std::ofstream(dir / "input.txt") << SCRIPT;
  const std::string cmd = "ALSOFT_DRIVERS=wave ALSOFT_CONF=" + (dir / "alsoft.conf").string() + " " +
                          BUBBLE_TEST_BIN_DIR + "/bubble --headless --seed 3 --frames 420 --input " +
                          (dir / "input.txt").string() + " --data-dir " + (dir / "data").string() +
                          " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  std::ifstream file(wave, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto clip = eng::AudioClip::FromWav(bytes, "recording");
  ASSERT_TRUE(clip) << "no readable recording at " << wave;
  const std::vector<std::int16_t>& s = clip->Samples();
  const std::size_t channels = static_cast<std::size_t>(clip->Channels());
  double peak = 0;
  double step = 0;
  double stepAt = 0;
  for (std::size_t i = channels; i < s.size(); ++i) {
    peak = std::max(peak, std::abs(s[i]) / 32768.0);
    const double d = std::abs(s[i] - s[i - channels]) / 32768.0;
    if (d > step) {
      step = d;
      stepAt = static_cast<double>(i / channels) / clip->SampleRate();
    }
  }
  EXPECT_GT(peak, 0.1) << "the music was heard";
  EXPECT_LE(std::abs(s[s.size() - 1]) / 32768.0, 0.001) << "the quit ends in silence";
  EXPECT_LE(step, MAX_STEP) << "a step of " << step << " at " << stepAt << " s of " << clip->Length() << " s";
  fs::remove_all(dir);
}

}  // namespace
