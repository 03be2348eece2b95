#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  // No display or sound device is needed by any test.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  // Mesa's software GL (the headless GL renderer) rasterises on the drawing thread and keeps no shader cache on
  // disk: no driver threads or cache writes are left winding down when the process exits, where the leak
  // checker walks every thread (a worker caught mid-exit crashed it), and tests write nothing to $HOME.
  setenv("LP_NUM_THREADS", "0", 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  // The player's data of a test process (the services' event file, the installation id) goes to a folder of
  // its own, removed at the end, never to the user's data folder.
  std::string dataDir;
  if (!std::getenv("BUBBLE_DATA_DIR")) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bubble-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) {
      dataDir = pattern;
      setenv("BUBBLE_DATA_DIR", dataDir.c_str(), 1);
    }
  }
  ::testing::InitGoogleTest(&argc, argv);
  // Keep test output readable; captures still see every line.
  eng::Log::SetStderr(std::getenv("BUBBLE_TEST_LOG") != nullptr);
  const int result = RUN_ALL_TESTS();
  if (!dataDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  return result;
}
