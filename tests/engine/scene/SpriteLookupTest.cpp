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

}  // namespace
