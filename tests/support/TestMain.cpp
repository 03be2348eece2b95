#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  // No display or sound device is needed by any test.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  ::testing::InitGoogleTest(&argc, argv);
  // Keep test output readable; captures still see every line.
  eng::Log::SetStderr(std::getenv("BUBBLE_TEST_LOG") != nullptr);
  return RUN_ALL_TESTS();
}
