// artgen: draws every sprite of the game in code and writes the PNGs and Sprites/sprites.json into
// the asset folder given as the first argument (default: the repository's assets/).
#include <SDL.h>
#include <SDL_image.h>

#include <optional>
#include <string>

#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"
#include "tools/artgen/AssetWriter.h"

int main(int argc, char** argv) {
  std::string root = BUBBLE_ASSET_DIR;
  eng::CommandLine cli("artgen", "[ASSET_DIR]");
  cli.Positional("ASSET_DIR", "where to write the sprites and Sprites/sprites.json (default: the repository's assets/)",
                 root);
  if (const std::optional<int> code = cli.ParseForMain(argc, argv)) return *code;
  if (IMG_Init(IMG_INIT_PNG) == 0) {
    eng::Log::Error("artgen", std::string("SDL_image has no PNG support: ") + IMG_GetError());
    return 1;
  }
  artgen::AssetWriter out(root);
  artgen::DrawBubbles(out);
  artgen::DrawObstacles(out);
  artgen::DrawUi(out);
  artgen::DrawSpin(out);
  artgen::DrawBackgrounds(out);
  artgen::DrawEffects(out);
  artgen::DrawFeatures(out);
  artgen::DrawBullets(out);
  artgen::DrawSideMenu(out);
  bool manifest = out.WriteManifest();
  IMG_Quit();
  eng::Log::Info("artgen", "Wrote " + std::to_string(out.Saved()) + " images to " + root);
  return (out.Failures() == 0 && manifest) ? 0 : 1;
}
