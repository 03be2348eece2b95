#pragma once
// Engine-internal: the renderer that textures were created on. RenderDevice owns it; every texture shares it so
// that a texture outliving the device (held by a cache or a sprite) sees a null renderer and never frees a
// texture the renderer already destroyed. Main thread only.
struct SDL_Renderer;

namespace eng::detail {

struct RendererLink {
  SDL_Renderer* renderer = nullptr;
};

}  // namespace eng::detail
