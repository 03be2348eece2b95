#pragma once
// Writes drawn canvases as PNG files under the asset folder and records each sprite's file, size,
// pivot and pixels-per-unit for the manifest assets/Sprites/sprites.json.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Vec.h"

namespace eng {
class Canvas;
}

namespace artgen {

class AssetWriter {
 public:
  explicit AssetWriter(std::filesystem::path assetRoot);

  // `resource` is the path under assets/ without extension ("Background/0"); a bare name ("bubble_blue")
  // goes under Sprites/. `pivot` is normalised, from the top-left corner, y down. False when the file
  // could not be written (logged).
  bool Save(const std::string& resource, const eng::Canvas& canvas, eng::Vec2 pivot = {0.5f, 0.5f},
            float pixelsPerUnit = 128.f);
  // Writes Sprites/sprites.json listing every image saved so far, in the order saved.
  bool WriteManifest() const;

  int Saved() const { return static_cast<int>(entries_.size()); }
  int Failures() const { return failures_; }

 private:
  struct Entry {
    std::string name;
    std::string file;
    int width, height;
    eng::Vec2 pivot;
    float pixelsPerUnit;
  };
  std::filesystem::path root_;
  std::vector<Entry> entries_;
  int failures_ = 0;
};

// The sprite families, one per source file.
void DrawBubbles(AssetWriter& out);
void DrawObstacles(AssetWriter& out);
void DrawUi(AssetWriter& out);
void DrawSpin(AssetWriter& out);
void DrawBackgrounds(AssetWriter& out);
void DrawEffects(AssetWriter& out);
void DrawFeatures(AssetWriter& out);
// The booster bullets drawn at bubble size for the launcher and the sidekick's hand (Bullets.cpp).
void DrawBullets(AssetWriter& out);
void DrawSideMenu(AssetWriter& out);

}  // namespace artgen
