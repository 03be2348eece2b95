#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Graphics.h"

using namespace eng;

namespace {

// Headless graphics: made sprites carry their metrics and no texture.
class SpriteLookupTest : public ::testing::Test {
 protected:
  void SetUp() override { Graphics::Init(nullptr); }
  void TearDown() override { Graphics::Shutdown(); }
  static const Sprite* Make(const char* name, int width) {
    const std::vector<uint8_t> px(static_cast<size_t>(width) * 4 * 4, 255);
    return Graphics::MakeSprite(name, width, 4, px.data(), 100);
  }
};

// The lookup by a view of a longer name finds the sprite without a key being built from it, and a sprite made
// again under its name, or after Init, is the one found.
TEST_F(SpriteLookupTest, AnswersTheSpriteTheNameGivesNow) {
  const Sprite* a = Make("lookup_a", 4);
  const Sprite* b = Make("lookup_b", 8);
  const std::string longer = "lookup_a_and_more";
  EXPECT_EQ(Graphics::GetSprite(std::string_view(longer).substr(0, 8)), a);
  EXPECT_EQ(Graphics::GetSprite("lookup_b"), b);

  const Sprite* remade = Make("lookup_a", 8);
  EXPECT_EQ(Graphics::GetSprite("lookup_a"), remade);
  EXPECT_EQ(remade->source.width, 8);

  Graphics::Init(nullptr);
  const Sprite* afterInit = Make("lookup_a", 16);
  EXPECT_EQ(Graphics::GetSprite("lookup_a"), afterInit);
  EXPECT_EQ(afterInit->source.width, 16);
}

// Queued sprites load a few per step (always at least one, so a queue cannot stall), each once: a queued name
// already loaded is not loaded again, and a new queue replaces what was still waiting.
TEST_F(SpriteLookupTest, PrefetchLoadsQueuedSpritesAtLeastOneAStep) {
  std::vector<std::string> loads;
  Graphics::SetLoadObserver([&](std::string_view name) { loads.emplace_back(name); });
  Graphics::GetSprite("bubble_red");
  Graphics::Prefetch({"bubble_blue", "bubble_red", "bubble_green", "bubble_yellow"});
  EXPECT_EQ(Graphics::PrefetchPending(), 4u);
  Graphics::PrefetchStep(0);
  EXPECT_EQ(Graphics::PrefetchPending(), 3u);
  Graphics::Prefetch({"bubble_purple"});
  EXPECT_EQ(Graphics::PrefetchPending(), 1u);
  Graphics::PrefetchStep(1000);
  EXPECT_EQ(Graphics::PrefetchPending(), 0u);
  Graphics::PrefetchStep(1000);
  Graphics::SetLoadObserver({});
  EXPECT_EQ(loads, (std::vector<std::string>{"bubble_red", "bubble_blue", "bubble_purple"}));
}

}  // namespace
