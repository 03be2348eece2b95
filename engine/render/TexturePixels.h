#pragma once
// Reading a texture's pixels back from the renderer, and writing RGBA pixels as a PNG file: the developer's
// sprite export and picture checks. The read draws the region into a scratch target and reads that, so it works
// for every texture the device made, whatever its access mode. Main thread only.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Rect.h"

namespace eng {

class RenderDevice;
class Texture;

// The pixels of `region` (texture pixels, origin top-left, rows from the top), 4 bytes each (RGBA). Nullopt with a
// log line when the region leaves the texture or is empty, or the device cannot read.
std::optional<std::vector<std::uint8_t>> ReadTexturePixels(RenderDevice& device, const Texture& texture, int x, int y,
                                                           int width, int height);

// Writes `rgba` (width*height pixels, rows from the top) as a PNG; false with a log line on failure.
bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace eng
