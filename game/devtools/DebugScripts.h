#pragma once
// Small developer components. The game's flow never refers to them: each acts when a scene or the developer's
// overlay places it (a level picker, a frame-time label, a reload key, a sprite-size probe, a grid-cell probe,
// the bubble's bounce off a triangle wall drawn as debug lines, a bounce-motion test, a sprite exporter, a
// tutorial-data reader and a rotation test).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec.h"

namespace eng {
class GameObject;
class InputField;
class Text;
class Transform;
class SpriteRenderer;
class Image;
class Texture;
struct Sprite;
}  // namespace eng

namespace game {

// Picks the level to play: shows the stored level, and LoadScene stores the typed number and opens the
// gameplay scene at once.
class UITestLevel : public eng::Component {
 public:
  eng::Ref<eng::InputField> levelInput;
  eng::Ref<eng::Text> levelTxt;

  // False (nothing stored, nothing loaded) when the text is not a whole decimal number of a level.
  bool LoadScene();
  // The level a text names: whole decimal, surrounding spaces allowed, 1 to the last level number.
  static std::optional<std::int32_t> ParseLevel(const std::string& text);

  void DeclareWiring(eng::Wiring& w) const override;

 protected:
  void Start() override;
};

// The smoothed frame time and rate, drawn as a screen label near the bottom.
class FPSDisplay : public eng::Component {
 public:
  float deltaTime = 0;  // seconds
  // "{ms:0.0} ms ({fps:0.} fps)".
  std::string LabelText() const;

 protected:
  void Update() override;
  void LateUpdate() override;
};

// Holding the back key reloads the active scene.
class Exittest : public eng::Component {
 protected:
  void Update() override;
};

// Logs the world height of its sprite when enabled.
class sdfdf : public eng::Component {
 protected:
  void OnEnable() override;
};

// Logs one grid cell's state and which of its six neighbours hold an item. Inactive until a developer enables it.
class CheckTest : public eng::Component {
 public:
  std::int32_t row = 0, col = 0;
  std::array<std::int32_t, 6> lR{}, lC1{}, lC2{};
  // The lines the last probe wrote.
  std::vector<std::string> Probe() const;

 protected:
  void Awake() override;
  void OnEnable() override;
};

// The bounce of a moving bubble off a triangle wall, as one-frame debug lines.
class Drawtest : public eng::Component {
 public:
  eng::Ref<eng::GameObject> from;  // where the moving bubble comes from
  eng::Vec2 p1, p2, p3;
  eng::Color color{0, 1, 0, 1};

  // True when the circle (centre p, radius r) meets the triangle abc; a centre exactly on an edge meets it.
  static bool CircleTriangle(eng::Vec2 p, float r, eng::Vec2 a, eng::Vec2 b, eng::Vec2 c);
  // The edge (as a vector) whose midpoint is nearest p: a-c first, then b-c, then a-b.
  static eng::Vec2 NearestEdge(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b, eng::Vec2 c);

 protected:
  void Update() override;
};

// Flies out along the up-right diagonal and back, each return starting a flight the other way, until friction
// has used the speed up.
class Test : public eng::Component {
 public:
  float speed01 = 0;
  float G = 0;
  float friction = 0;
  bool Moving() const { return running_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  bool BeginFlight();
  bool running_ = false;
  eng::Vec3 start_, direction_;
  float g_ = 0, f_ = 0, speed_ = 0, timer_ = 0, flight_ = 0;
};

// Writes a sprite's pixels as "Block <i>.png" under the data folder's `imageName` folder.
class SpriteExport : public eng::Component {
 public:
  std::string fileName;
  eng::Ref<eng::SpriteRenderer> render;
  std::string imageName = "sprites";
  std::int32_t width = 0, height = 0;

  // The path written, or "" when the sprite could not be read or written.
  std::string Create(const eng::Sprite& sprite, std::int32_t i);
  void SplitMultiSprite() {}
  void OpenDialog() {}
};

// Shows a tutorial picture and the texts of a tutorial record, read from the tutorial resources.
class LoadTextures : public eng::Component {
 public:
  std::string sImage;
  std::string txtDiscription;
  eng::Ref<eng::Image> imgTexture;

 protected:
  void Start() override;
};

// The R key turns tfGame by angleRotate degrees over timeMove seconds along curveMove.
class ConvertFile : public eng::Component {
 public:
  eng::AnimationCurve curveMove = eng::AnimationCurve::Linear(0, 0, 1, 1);
  float timeMove = 1;
  float angleRotate = 90;
  eng::Ref<eng::GameObject> tfGame;  // the object turned
  std::size_t RunningRotations() const { return rotations_.size(); }

 protected:
  void Update() override;

 private:
  struct Rotation {
    float from = 0, t = 0;
  };
  std::vector<Rotation> rotations_;
};

}  // namespace game
