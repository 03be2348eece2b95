#pragma once
// Textures shared by path and counted: every Acquire of a path that returned a texture must be matched by one
// Release. A path whose bytes are missing or do not decode is not remembered, so a later Acquire tries again.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class RenderDevice;
class Texture;

class TextureCache {
 public:
  // Returns the bytes stored under a path, or nothing when there is no such resource.
  using ByteLoader = std::function<std::optional<std::vector<uint8_t>>(std::string_view path)>;

  // `device` must outlive the cache.
  TextureCache(RenderDevice& device, ByteLoader loader);

  // The texture for `path`, loading it on first use (named NameOf(path)); null (logged) when missing or
  // undecodable.
  std::shared_ptr<Texture> Acquire(const std::string& path);
  // Drops one reference; the cache forgets the texture at zero (holders keep theirs alive). Unknown path: logged.
  void Release(const std::string& path);

  int RefCount(const std::string& path) const;
  // The name a cached texture gets: the part of `path` after its last "/" (all of it without one).
  static std::string NameOf(std::string_view path);
  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::shared_ptr<Texture> texture;
    int refs = 0;
  };
  RenderDevice& device_;
  ByteLoader loader_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace eng
