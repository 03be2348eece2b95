/*
 * Turns canvases into PNG files and keeps an entry for each one written, from which the JSON
 * manifest is later built. Saving comes first and the manifest last, since the manifest holds only
 * what has been recorded by then. A failed image is logged and counted but leaves no entry, so the
 * manifest never lists it.
 */
#include "tools/artgen/AssetWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/gfx/Raster.h"

namespace artgen {
namespace {

// Four decimals keep the manifest readable and stable from run to run.
double Round4(float v) { return std::round(static_cast<double>(v) * 10000.0) / 10000.0; }

}  // namespace

AssetWriter::AssetWriter(std::filesystem::path assetRoot) : root_(std::move(assetRoot)) {}

bool AssetWriter::Save(const std::string& resource, const eng::Canvas& canvas, eng::Vec2 pivot, float pixelsPerUnit) {
  std::string relative = resource.find('/') == std::string::npos ? "Sprites/" + resource : resource;
  std::filesystem::path path = root_ / (relative + ".png");
  std::error_code ec;
  // The error code is not looked at: if the folder is missing, writing the PNG fails and is
  // reported below.
  std::filesystem::create_directories(path.parent_path(), ec);
  std::vector<std::uint8_t> pixels = canvas.ToRgba8();
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, canvas.Width(), canvas.Height(), 32, SDL_PIXELFORMAT_RGBA32);
  bool ok = surface != nullptr && !pixels.empty();
  if (ok) {
    SDL_LockSurface(surface);
    // Copied row by row because the surface's pitch may be larger than the canvas's width * 4
    // bytes.
    for (int y = 0; y < canvas.Height(); ++y) {
      std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch),
                  pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(canvas.Width()) * 4,
                  static_cast<size_t>(canvas.Width()) * 4);
    }
    SDL_UnlockSurface(surface);
    ok = IMG_SavePNG(surface, path.string().c_str()) == 0;
  }
  if (surface) SDL_FreeSurface(surface);
  if (!ok) {
    eng::Log::Error("artgen", "Could not write " + path.string() + ": " + SDL_GetError());
    ++failures_;
    return false;
  }
  // Only the "Sprites/" prefix (8 characters) is dropped: "bubble_blue" keeps that name, with file
  // "Sprites/bubble_blue.png", while "Background/0" stays whole.
  std::string name = relative.rfind("Sprites/", 0) == 0 ? relative.substr(8) : relative;
  entries_.push_back({name, relative + ".png", canvas.Width(), canvas.Height(), pivot, pixelsPerUnit});
  return true;
}

bool AssetWriter::WriteManifest() const {
  nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
  for (const Entry& e : entries_) {
    // A name saved twice keeps its first position but takes the later values. A pixelsPerUnit of
    // 270 / 11 is written as 24.5455.
    sprites[e.name] = {{"file", e.file},
                       {"width", e.width},
                       {"height", e.height},
                       {"pivot", {Round4(e.pivot.x), Round4(e.pivot.y)}},
                       {"pixelsPerUnit", Round4(e.pixelsPerUnit)}};
  }
  nlohmann::ordered_json doc = {
      {"about", "Drawn by tools/artgen. file: path under assets/. pivot: normalised from the top-left corner, "
                "y down. pixelsPerUnit: image pixels per world unit."},
      {"sprites", sprites}};
  // The Sprites folder is not created here; it exists once an image has been saved under it.
  std::filesystem::path path = root_ / "Sprites" / "sprites.json";
  std::ofstream file(path);
  file << doc.dump(1) << "\n";
  if (!file) {
    eng::Log::Error("artgen", "Could not write " + path.string());
    return false;
  }
  return true;
}

}  // namespace artgen
