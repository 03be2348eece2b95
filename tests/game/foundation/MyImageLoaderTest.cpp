// Pictures loaded from image bytes through the shared, counted cache.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/MyImageLoader.h"
#include "tests/game/foundation/HeadlessGraphics.h"

namespace game {
namespace {

constexpr const char* STAR = "Pics/deep/folder/star";

// Puts one real picture into the resources under made-up paths, points loaders at them and reads
// the cache's size and counts as loaders come and go.
class MyImageLoaderTest : public HeadlessGraphicsTest {
 protected:
  void SetUp() override {
    HeadlessGraphicsTest::SetUp();
    // Takes an existing picture, so the tests run real decoding. One copy gets a path with folders
    // and the other a flat name, because the texture's name is derived from the path.
    std::optional<std::vector<uint8_t>> png = eng::Resources::LoadBytes("Home/sparkle");
    ASSERT_TRUE(png.has_value());
    eng::Resources::Provide(STAR, *png);
    eng::Resources::Provide("flatstar", *png);
    eng::Resources::Provide("Pics/garbage", std::string_view("these bytes are no image"));
    // This is the cache the loaders themselves use, so the counts read from it are the ones they
    // keep.
    cache = MyImageLoader::TextureList();
    ASSERT_NE(cache, nullptr);
  }
  void TearDown() override {
    eng::Resources::ClearProvided();
    HeadlessGraphicsTest::TearDown();
  }
  // A UI image with a loader of `path`, loaded.
  MyImageLoader* Loader(const std::string& path, bool load = true) {
    auto* rt = eng::RectTransform::Create("Picture", nullptr);
    auto* image = rt->gameObject().AddComponent<eng::Image>();
    images.push_back(image);
    auto* loader = rt->gameObject().AddComponent<MyImageLoader>();
    // The path has to be set before Refresh, which reads it. With load false the loader exists but
    // holds no reference.
    loader->m_Path = path;
    if (load) loader->Refresh();
    return loader;
  }
  static eng::Image* ImageOf(MyImageLoader* l) { return l->gameObject().GetComponent<eng::Image>(); }
  // The frame completes the destruction, and with it the return of the loader's reference.
  void Destroy(MyImageLoader* l) {
    eng::GameObject::Destroy(&l->gameObject());
    Frames(1);
  }
  eng::TextureCache* cache = nullptr;
  std::vector<eng::Image*> images;
};

// Two loaders of one path give one cache entry with a count of 2. It drops to 1 and then 0 as they
// are destroyed, and only the last one takes the texture along.
TEST_F(MyImageLoaderTest, LoadersOfOnePathShareOneCountedTexture) {
  MyImageLoader* a = Loader(STAR);
  MyImageLoader* b = Loader(STAR);
  ASSERT_TRUE(a->Loaded() && b->Loaded());
  EXPECT_EQ(cache->Size(), 1u) << "decoded once";
  EXPECT_EQ(cache->RefCount(STAR), 2);
  // A weak pointer, because a strong one held by the test would keep the texture alive and hide
  // whether it was dropped.
  std::weak_ptr<eng::Texture> texture = ImageOf(a)->sprite->texture;
  EXPECT_EQ(ImageOf(b)->sprite->texture, texture.lock());
  EXPECT_EQ(texture.lock()->Name(), "star") << "named by the last segment of its path";
  EXPECT_EQ(ImageOf(a)->sprite->pivot.x, 0.5f);

  Destroy(a);
  EXPECT_EQ(cache->RefCount(STAR), 1);
  EXPECT_EQ(ImageOf(b)->sprite->texture, texture.lock()) << "the other loader still shows it";
  Destroy(b);
  EXPECT_EQ(cache->RefCount(STAR), 0);
  EXPECT_EQ(cache->Size(), 0u);
  EXPECT_TRUE(texture.expired()) << "the last holder's going drops the texture";
}

// If the idle loader gave back a reference it never took, the count would fall from 1 to 0 while
// the other loader still shows the picture.
TEST_F(MyImageLoaderTest, ALoaderThatNeverLoadedGivesNothingBack) {
  MyImageLoader* holder = Loader(STAR);
  MyImageLoader* idle = Loader(STAR, false);
  Destroy(idle);
  EXPECT_EQ(cache->RefCount(STAR), 1);
  EXPECT_TRUE(holder->Loaded());
}

// Refresh releases before it loads. For the only holder the count goes from 1 to 0, the texture is
// dropped, and the decoded replacement brings it back to 1. With a second holder the old texture
// would have stayed.
TEST_F(MyImageLoaderTest, RefreshOfTheOnlyHolderDecodesAgain) {
  MyImageLoader* only = Loader(STAR);
  std::weak_ptr<eng::Texture> first = ImageOf(only)->sprite->texture;
  only->Refresh();
  EXPECT_TRUE(first.expired()) << "released, so the old texture went";
  EXPECT_EQ(cache->RefCount(STAR), 1);
  EXPECT_NE(ImageOf(only)->sprite->texture, nullptr);
  // A second load without a release does not leave the first counted for ever.
  only->LoadTextureFromBytesFile(STAR);
  EXPECT_EQ(cache->RefCount(STAR), 1);
}

// Covers both ways to fail: a path with no bytes and bytes that are no picture. Neither may leave
// a cache entry or a count behind.
TEST_F(MyImageLoaderTest, MissingOrUndecodableBytesLeaveTheLoaderAsItWas) {
  for (const char* path : {"Pics/none", "Pics/garbage"}) {
    MyImageLoader* l = Loader(path);
    EXPECT_FALSE(l->Loaded()) << path;
    EXPECT_FALSE(ImageOf(l)->sprite.has_value()) << path;
    EXPECT_EQ(cache->RefCount(path), 0) << path;
  }
  EXPECT_EQ(cache->Size(), 0u) << "nothing is cached for bytes that do not decode";
  MyImageLoader* shown = Loader(STAR);
  // The failed load must not release the current reference first, or the picture would be lost
  // with nothing to replace it.
  shown->LoadTextureFromBytesFile("Pics/garbage");
  EXPECT_TRUE(shown->Loaded());
  EXPECT_TRUE(ImageOf(shown)->sprite.has_value()) << "a failed load keeps the picture shown";
  EXPECT_EQ(cache->RefCount(STAR), 1);
}

// With the SPRITE type the picture goes to the SpriteRenderer on the same object instead of a UI
// image.
TEST_F(MyImageLoaderTest, SpriteTargetsNativeSizeAndClear) {
  auto* obj = eng::GameObject::Create("World");
  auto* renderer = obj->AddComponent<eng::SpriteRenderer>();
  auto* onSprite = obj->AddComponent<MyImageLoader>();
  onSprite->m_Type = LoaderType::SPRITE;
  onSprite->m_Path = "flatstar";
  onSprite->Refresh();
  ASSERT_NE(renderer->GetSprite(), nullptr);
  EXPECT_EQ(renderer->GetSprite()->texture->Name(), "flatstar") << "a path without a slash names it whole";
  // Clear takes only the sprite off the renderer. The loader still counts as a holder of the
  // texture.
  onSprite->Clear();
  EXPECT_EQ(renderer->GetSprite(), nullptr);
  EXPECT_EQ(cache->RefCount("flatstar"), 1) << "clearing keeps the reference";

  MyImageLoader* native = Loader(STAR, false);
  // Has to be set before Refresh, which then sizes the rect to the picture's own 64 by 64.
  native->m_NativeSize = true;
  native->Refresh();
  const eng::Rect r = native->gameObject().GetComponent<eng::RectTransform>()->Rect();
  EXPECT_FLOAT_EQ(r.width, 64);
  EXPECT_FLOAT_EQ(r.height, 64);
}

}  // namespace
}  // namespace game
