#pragma once
// The next-bubble queue below the launcher: the next bubble's data, its reload into the launcher and its
// colour draw from the colours left on the board. This holds what the launcher relies on; the reload arc,
// the third queue bubble and the no-three-in-a-row rule join with the queue.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/foundation/ItemsData.h"
#include "game/play/Bunllet.h"

namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace game {

class Map;
class SpriteManager;

class PreloadBubble : public eng::Component {
 public:
  enum class State : std::int32_t { Stop = 0, Move = 1 };

  Bunllet* bunllet = nullptr;
  Map* map = nullptr;
  SpriteManager* sprites = nullptr;
  eng::Ref<eng::SpriteRenderer> render;
  // Resting scale of the next bubble (the loaded bubble is scale 1).
  float scale = 0.8f;
  // Queued bubbles after the loaded one, less one: 1 for the next bubble alone, 2 with a third bubble.
  std::int32_t preloadBubbleCount = 1;

  State state = State::Stop;
  ItemsData myData;
  Bunllet::Type type = Bunllet::Type::Normal;
  eng::Ref<eng::GameObject> chirld;

  // The level's first colours: the launcher's from `kind` (None: a colour on the board), then the next.
  void CheckLiveOnStart(TypeItem kind);
  // Moves the next bubble into the launcher and draws a new next bubble. `delay` is in seconds.
  void Jump(float delay);
  void SetSprite(const ItemsData& data);
  void Hide();
  void ResetLive();
  // A plain colour still on the board (the seven plain colours when the board has none).
  TypeItem DrawColour() const;

  // After the grid has been built.
  int ExecutionOrder() const override { return 100; }

 protected:
  void Awake() override;
  // Loads the level's first colours once the grid is built.
  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
