/*
 * Moves a layer by speed times direction each frame and, when looping, reuses its child sprites as
 * an endless row. Start sorts the pieces by who leaves the screen first and measures their span
 * and the screen's edges. Recycle relies on that order: it looks only at the front piece, and
 * rotates the list after each jump so the next to leave comes to the front.
 */
#include "game/foundation/ScrollSkyTranform.h"

#include "engine/core/Wiring.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneCamera.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/RendererExtensions.h"

namespace game {

void ScrollSkyTranform::Start() {
  if (!isLooping) return;
  backgroundPart.clear();
  for (eng::GameObject* child : transform().Children()) {
    if (auto* r = child->GetComponent<eng::SpriteRenderer>()) backgroundPart.emplace_back(r);
  }
  if (backgroundPart.empty()) {
    eng::Log::Error("ScrollSkyTranform", "Nothing to scroll!");
    return;
  }
  auto position = [](const eng::Ref<eng::SpriteRenderer>& r) { return r.Get()->transform().Position(); };
  const eng::Vec2 d = direction;
  // The key is the negated position along the direction. Moving left (x of -1), it equals x, so
  // the leftmost piece sorts first; equal x keys fall back to y.
  std::stable_sort(backgroundPart.begin(), backgroundPart.end(), [&](const auto& a, const auto& b) {
    const eng::Vec3 pa = position(a), pb = position(b);
    const float ka = -(pa.x * d.x), kb = -(pb.x * d.x);
    if (ka != kb) return ka < kb;
    return -(pa.y * d.y) < -(pb.y * d.y);
  });
  const eng::Vec3 first = position(backgroundPart.front()), last = position(backgroundPart.back());
  // Measured between piece positions, not outer edges: pieces at x 0, 6 and 12 give a span of 12.
  repeatableSize = {std::fabs(last.x - first.x), std::fabs(last.y - first.y)};
  eng::SceneCamera* cam = eng::SceneCamera::Main();
  if (!cam) {
    eng::Log::Warning("ScrollSkyTranform", "no main camera: the screen edges stay at 0");
    return;
  }
  dist = transform().Position().z - cam->transform().Position().z;
  const eng::Vec3 bottomLeft = cam->ViewportToWorldPoint({0, 0}, dist);
  leftBorder = bottomLeft.x;
  bottomBorder = bottomLeft.y;
  rightBorder = cam->ViewportToWorldPoint({1, 0}, dist).x;
  topBorder = cam->ViewportToWorldPoint({0, 1}, dist).y;
}

void ScrollSkyTranform::Update() {
  const float dt = eng::Time::DeltaTime();
  const eng::Vec3 m{speed.x * direction.x * dt, speed.y * direction.y * dt, 0};
  transform().Translate(m);
  if (isLinkedToCamera) {
    if (eng::SceneCamera* cam = eng::SceneCamera::Main()) cam->transform().Translate(m);
  }
  if (isLooping) Recycle();
}

void ScrollSkyTranform::Recycle() {
  // A direction component of 0 leaves its border at 0, which the test below never uses.
  const float bx = direction.x < 0 ? leftBorder : direction.x > 0 ? rightBorder : 0;
  const float by = direction.y < 0 ? bottomBorder : direction.y > 0 ? topBorder : 0;
  // A piece destroyed by someone else leaves the loop.
  std::erase_if(backgroundPart, [](const eng::Ref<eng::SpriteRenderer>& r) { return !r.Get(); });
  if (backgroundPart.empty()) return;
  eng::SpriteRenderer* piece = backgroundPart.front().Get();
  const eng::Vec3 p = piece->transform().Position();
  const bool passed = (direction.x < 0 && p.x < bx) || (direction.x > 0 && p.x > bx) ||
                      (direction.y < 0 && p.y < by) || (direction.y > 0 && p.y > by);
  if (!passed) return;
  eng::SceneCamera* cam = eng::SceneCamera::Main();
  // The edge test looks at the piece's position only, so part of the sprite may still be showing;
  // the jump waits until it is out of view.
  if (cam && RendererExtensions::IsVisibleFrom(*piece, cam->View())) return;
  const eng::Rect bounds = piece->WorldBounds();
  // Subtracting along the direction moves the piece back against the travel. With direction x of
  // -1, a piece at -10, a span of 12 and a width of 6, the new x is -10 + 18 = 8.
  piece->transform().SetPosition({p.x - (repeatableSize.x + bounds.width) * direction.x,
                                  p.y - (repeatableSize.y + bounds.height) * direction.y, p.z});
  // The moved piece becomes the last to leave, which keeps the list sorted without another sort.
  std::rotate(backgroundPart.begin(), backgroundPart.begin() + 1, backgroundPart.end());
}


void ScrollSkyTranform::DeclareWiring(eng::Wiring& w) const {
  // A layer that does not loop never reads its pieces, so it needs no child sprites.
  if (!isLooping) return;
  bool pieces = false;
  for (eng::GameObject* child : transform().Children()) pieces = pieces || child->GetComponent<eng::SpriteRenderer>();
  w.Check("backgroundPart", pieces, "has no child sprite to loop");
}

}  // namespace game
