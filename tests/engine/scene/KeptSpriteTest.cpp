#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/scene/Graphics.h"

using namespace eng;

namespace {

// Headless graphics: made sprites carry their metrics and no texture.
class KeptSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override { Graphics::Init(nullptr); }
  void TearDown() override { Graphics::Shutdown(); }
  static const Sprite* Make(const char* name, int width) {
    const std::vector<uint8_t> px(static_cast<size_t>(width) * 4 * 4, 255);
    return Graphics::MakeSprite(name, width, 4, px.data(), 100);
  }
};

TEST_F(KeptSpriteTest, AnswersAsTheLookupByName) {
  const Sprite* a = Make("kept_a", 4);
  const Sprite* b = Make("kept_b", 8);
  KeptSprite kept;
  EXPECT_EQ(kept.Get("kept_a"), a);
  EXPECT_EQ(kept.Get("kept_a"), a);
  EXPECT_EQ(kept.Get("kept_b"), b);
  EXPECT_EQ(kept.Get(""), nullptr);
}

// A kept pointer must never outlive the sprite it points to, nor hide one made under its name later.
TEST_F(KeptSpriteTest, LooksUpAgainOnceTheSpritesChanged) {
  Make("kept_a", 4);
  KeptSprite kept;
  ASSERT_NE(kept.Get("kept_a"), nullptr);

  const Sprite* remade = Make("kept_a", 8);
  EXPECT_EQ(kept.Get("kept_a"), remade);

  Graphics::Init(nullptr);
  const Sprite* afterInit = Make("kept_a", 16);
  EXPECT_EQ(kept.Get("kept_a"), afterInit);
  EXPECT_EQ(kept.Get("kept_a"), Graphics::GetSprite("kept_a"));
}

}  // namespace
