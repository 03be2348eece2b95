/*
 * Hands out one decoded texture per path and counts its users. A first Acquire takes the loader's
 * bytes through Texture::FromBytes into the map; later ones only raise the count. Release lowers
 * it and drops the entry at zero, after which the next Acquire loads and decodes again.
 */
#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace eng {

TextureCache::TextureCache(RenderDevice& device, ByteLoader loader) : device_(device), loader_(std::move(loader)) {}

std::shared_ptr<Texture> TextureCache::Acquire(const std::string& path) {
  if (auto it = entries_.find(path); it != entries_.end()) {
    ++it->second.refs;
    return it->second.texture;
  }
  std::optional<std::vector<uint8_t>> bytes = loader_ ? loader_(path) : std::nullopt;
  if (!bytes) {
    Log::Warning("render", "texture not found: " + path);
    return nullptr;
  }
  std::shared_ptr<Texture> texture = Texture::FromBytes(device_, *bytes, path.c_str());
  if (!texture) return nullptr;
  texture->SetName(NameOf(path));
  entries_.emplace(path, Entry{texture, 1});
  return texture;
}

void TextureCache::Release(const std::string& path) {
  auto it = entries_.find(path);
  if (it == entries_.end()) {
    Log::Warning("render", "TextureCache::Release of a texture not held: " + path);
    return;
  }
  // After two Acquires the first Release leaves refs at 1; the second erases the entry and with it
  // the map's own shared pointer.
  if (--it->second.refs <= 0) entries_.erase(it);
}

std::string TextureCache::NameOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

int TextureCache::RefCount(const std::string& path) const {
  auto it = entries_.find(path);
  return it == entries_.end() ? 0 : it->second.refs;
}

}  // namespace eng
