/*
 * Checks that a LogCapture keeps lines in order with their module, finds them by part of their
 * text and filters them by level.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

TEST(Log, CaptureSeesLinesAtOrAboveLevel) {
  eng::LogCapture cap;
  eng::Log::Info("grid", "UnKnow ID : 42");
  eng::Log::Error("grid", "Nothing to scroll!");
  EXPECT_EQ(cap.Count("UnKnow ID"), 1);
  EXPECT_TRUE(cap.Contains("scroll", eng::LogLevel::Error));
  EXPECT_FALSE(cap.Contains("UnKnow", eng::LogLevel::Warning));
  ASSERT_EQ(cap.Lines().size(), 2u);
  EXPECT_EQ(cap.Lines()[0].module, "grid");
}
