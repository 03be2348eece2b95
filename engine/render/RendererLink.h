#pragma once
// Engine-internal: the renderer that textures were created on. RenderDevice owns it; every texture shares it so
// that a texture outliving the device (held by a cache or a sprite) sees a null renderer and never frees a
// texture the renderer already destroyed. Main thread only.
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng::detail {

struct RendererLink {
  SDL_Renderer* renderer = nullptr;
  // Stretched copies let go of during a frame: a frame's draws are planned before they are issued, so a copy
  // stays alive until the next frame's batch starts (SpriteBatch::Draw frees these first).
  std::vector<SDL_Texture*> retired;
};

}  // namespace eng::detail
