#pragma once
// Shows a picture stored as raw image bytes under a resource path on its own object's UI image or sprite
// renderer. Decoded textures sit in one cache that every loader shares for the whole run
// (eng::Graphics::LoadedTextures), counted by the loaders that show them: loaders of the same path share one
// texture, and it is dropped when the last of them lets go. A loader holds at most one reference, to its
// `m_Path`, and gives it back when its object is destroyed. Bytes that are missing or do not decode leave the
// loader as it was and cache nothing. Without a render device nothing loads. Main thread only.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace eng {
class Texture;
class TextureCache;
}  // namespace eng

namespace game {

enum class LoaderType { SPRITE = 0, IMAGE = 1 };

class MyImageLoader : public eng::Component {
 public:
  static constexpr float PIXELS_PER_UNIT = 100;

  MyImageLoader() = default;
  ~MyImageLoader() override;

  LoaderType m_Type = LoaderType::IMAGE;
  std::string m_Path;
  // For IMAGE: size the image to the picture's pixels after loading.
  bool m_NativeSize = false;

  // The cache every loader shares; null without a render device.
  static eng::TextureCache* TextureList();
  // The cache's texture for `path`, loading it on first use; takes one reference when it returns one.
  static std::shared_ptr<eng::Texture> GetTextureFromCache(const std::string& path);
  // Gives back one reference to `path`; the texture is dropped with the last.
  static void RemoveTexture(const std::string& path);

  // Shows the picture at `path` on the target (centre pivot, 100 pixels per unit), taking one reference.
  // A reference this loader already holds is given back once the new picture is shown.
  void LoadTextureFromBytesFile(const std::string& path);
  // Gives back the held reference, if any, and loads m_Path again (decoding anew when it was the last).
  void Refresh();
  // Takes the picture off the target; the reference stays held.
  void Clear();
  bool Loaded() const { return m_Loaded; }
  const eng::Sprite& Picture() const { return sprite_; }

 protected:
  void DeclareWiring(eng::Wiring& w) const override;
  void OnDestroy() override;

 private:
  void Show(const eng::Sprite* sprite);

  bool m_Loaded = false;
  // The path the held reference belongs to.
  std::string loadedPath_;
  eng::Sprite sprite_;
};

}  // namespace game
