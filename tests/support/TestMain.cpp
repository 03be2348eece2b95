#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Keep test output readable; captures still see every line.
  eng::Log::SetStderr(std::getenv("BUBBLE_TEST_LOG") != nullptr);
  return RUN_ALL_TESTS();
}
