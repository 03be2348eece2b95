/*
 * Moves a picture from the shared texture cache onto the object's own image or sprite renderer and
 * keeps the cache's reference count in step. A load acquires the texture, wraps it in sprite_,
 * shows it and then records the path it owes a release for. m_Loaded and loadedPath_ form that
 * record together, and Refresh, OnDestroy and the destructor all settle it from the same pair.
 */
#include "game/foundation/MyImageLoader.h"

#include "engine/core/Wiring.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace game {

eng::TextureCache* MyImageLoader::TextureList() { return eng::Graphics::LoadedTextures(); }

std::shared_ptr<eng::Texture> MyImageLoader::GetTextureFromCache(const std::string& path) {
  eng::TextureCache* cache = TextureList();
  return cache ? cache->Acquire(path) : nullptr;
}

void MyImageLoader::RemoveTexture(const std::string& path) {
  eng::TextureCache* cache = TextureList();
  // A path with no counted reference is left alone, so a surplus call does not reach Release.
  if (cache && cache->RefCount(path) > 0) cache->Release(path);
}

void MyImageLoader::Show(const eng::Sprite* sprite) {
  switch (m_Type) {
    case LoaderType::IMAGE:
      if (auto* image = gameObject().GetComponent<eng::Image>()) {
        if (sprite) {
          image->sprite = *sprite;
          if (m_NativeSize) image->SetNativeSize();
        } else {
          image->sprite.reset();
        }
      }
      break;
    case LoaderType::SPRITE:
      if (auto* renderer = gameObject().GetComponent<eng::SpriteRenderer>()) renderer->SetSprite(sprite);
      break;
  }
}

void MyImageLoader::LoadTextureFromBytesFile(const std::string& path) {
  // Acquired before the old reference is given back below: loading the same path again takes this
  // loader's share from 1 to 2 and back to 1, so the texture is not dropped in between.
  std::shared_ptr<eng::Texture> texture = GetTextureFromCache(path);
  if (!texture) return;
  sprite_ = eng::Sprite::FromTexture(std::move(texture), PIXELS_PER_UNIT);
  sprite_.pivot = {0.5f, 0.5f};
  Show(&sprite_);
  // A second load without a release would keep the first picture counted for ever.
  if (m_Loaded) RemoveTexture(loadedPath_);
  m_Loaded = true;
  loadedPath_ = path;
}

void MyImageLoader::Refresh() {
  if (m_Loaded) {
    RemoveTexture(loadedPath_);
    // Cleared before the load, which would otherwise release loadedPath_ a second time.
    m_Loaded = false;
  }
  LoadTextureFromBytesFile(m_Path);
}

void MyImageLoader::Clear() { Show(nullptr); }

// A loader that loaded while its object had never been active gets no OnDestroy; it gives back here.
MyImageLoader::~MyImageLoader() {
  if (m_Loaded) RemoveTexture(loadedPath_);
}

void MyImageLoader::OnDestroy() {
  if (m_Loaded) RemoveTexture(loadedPath_);
  // The destructor makes the same check later and must not give the reference back twice.
  m_Loaded = false;
}


void MyImageLoader::DeclareWiring(eng::Wiring& w) const {
  w.Check("m_Path", !m_Path.empty(), "is empty");
  // Looks for the same component that Show will ask for, because Show does nothing when it is
  // absent.
  const bool target = m_Type == LoaderType::IMAGE ? gameObject().GetComponent<eng::Image>() != nullptr
                                                   : gameObject().GetComponent<eng::SpriteRenderer>() != nullptr;
  w.Check("m_Type", target, "has no image or sprite renderer to show on");
}

}  // namespace game
