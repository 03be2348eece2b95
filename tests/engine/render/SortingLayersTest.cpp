/*
 * Checks how layer names map to indices in drawing order: the built-in names, the fallback for a
 * name that is not known, and the place where registered layers are inserted.
 */
#include "engine/render/SortingLayers.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

using eng::SortingLayers;

TEST(SortingLayers, BuiltInNamesAreInDrawingOrder) {
  SortingLayers layers;
  const char* names[] = {"Background", "Default", "Effect", "UI", "Overlay"};
  ASSERT_EQ(layers.Count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(layers.IndexOf(names[i]), i);
    EXPECT_EQ(layers.Name(i), names[i]);
  }
  EXPECT_EQ(layers.IndexOf("UI"), SortingLayers::BUILTIN_UI);
  // An index out of range gives the fallback layer's name.
  EXPECT_EQ(layers.Name(99), "Default");
}

TEST(SortingLayers, UnknownNameDrawsInDefaultAndLogsOnce) {
  eng::LogCapture log;
  SortingLayers layers;
  EXPECT_EQ(layers.IndexOf("Foreground"), SortingLayers::DEFAULT);
  EXPECT_EQ(layers.IndexOf("Foreground"), SortingLayers::DEFAULT);
  EXPECT_EQ(log.Count("Foreground", eng::LogLevel::Warning), 1);
  EXPECT_FALSE(layers.Has("Foreground"));
}

TEST(SortingLayers, RegisteredLayersGoJustBeforeUi) {
  SortingLayers layers;
  // A new layer takes UI's current index and pushes UI and Overlay up by one: UI goes from 3 to 4,
  // then to 5. An index of either kept from before a Register is therefore stale.
  EXPECT_EQ(layers.Register("Bubbles"), 3);
  EXPECT_EQ(layers.Register("Popups"), 4);
  EXPECT_EQ(layers.Register("Bubbles"), 3);  // already there
  EXPECT_EQ(layers.Register("Effect"), SortingLayers::EFFECT);
  EXPECT_EQ(layers.IndexOf("UI"), 5);
  EXPECT_EQ(layers.IndexOf("Overlay"), 6);
  EXPECT_EQ(layers.Count(), 7);
}

}  // namespace
