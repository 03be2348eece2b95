#pragma once
// The camera of a scene, placed by its object's transform. The first enabled camera tagged
// "MainCamera" (or else the first enabled one) is the main camera.
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace eng {

class SceneCamera : public Component {
 public:
  float orthographicSize = 5;  // half the view height in world units
  Color background{0.08f, 0.1f, 0.16f, 1};

  static SceneCamera* Main();
  // The pure camera maths for the current screen.
  Camera View() const;
  Vec3 WorldToScreenPoint(Vec3 world) const { return View().WorldToScreen(world); }
  Vec3 ScreenToWorldPoint(Vec2 pixels, float depth = 0) const { return View().ScreenToWorld(pixels, depth); }
  Vec3 ViewportToWorldPoint(Vec2 viewport, float depth = 0) const { return View().ViewportToWorld(viewport, depth); }
  float Aspect() const { return View().Aspect(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
