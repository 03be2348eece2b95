#include <gtest/gtest.h>

#include <cstdlib>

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
  ::testing::InitGoogleTest(&argc, argv);
  // Keep test output readable; captures still see every line.
  eng::Log::SetStderr(std::getenv("BUBBLE_TEST_LOG") != nullptr);
  return RUN_ALL_TESTS();
}
