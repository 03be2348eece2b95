#pragma once
// The in-level bar of the four boosters the player owns: Rainbow, Hawk_Eye (the aim preview), Fireball and
// Crusher. An entry unlocks from a fixed best level ("BestLevelFinish"), is granted once when it first unlocks
// ("First" + name, the grant added to what the player already owns), keeps its count in the store under the
// booster's name, and a tap loads the booster onto the bullet (or switches the aim preview on). Every use or
// refund is written at once.
//
// A tap on Rainbow, Fireball or Crusher while that kind is loaded cancels it; it is refunded only when this bar
// loaded it in the bullet's current load (a Rainbow from the free bar, a continue or a tutorial is not the
// player's to get back). Taps are refused while a special bullet from elsewhere is loaded or the sidekick's
// throw is under way, so a loaded booster is never overwritten and lost.
//
// A per-scene singleton: `booster` is set when the bar starts and cleared when it goes. Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/items/TypeItem.h"
#include "game/play/Bunllet.h"

namespace eng {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace game {

class Booster : public eng::Component {
 public:
  void DeclareWiring(eng::Wiring& w) const override;
  // The names are the count keys.
  enum class BoosterType : std::int32_t { Rainbow = 0, Hawk_Eye = 1, Fireball = 2, Crusher = 3 };
  struct Boosterinfor {
    std::string name;
    bool opened = false;
    eng::Ref<eng::GameObject> objLock;
    eng::Ref<eng::GameObject> objOpend;
    BoosterType type = BoosterType::Rainbow;
    eng::Ref<eng::Button> obj;
    eng::Ref<eng::Text> number;
    eng::Ref<eng::Image> bgNumber;
  };

  static inline Booster* booster = nullptr;

  static constexpr std::string_view BEST_LEVEL_KEY = "BestLevelFinish";
  static constexpr std::string_view FIRST_PREFIX = "First";
  // The store key of a booster's count ("Rainbow", "Hawk_Eye", "Fireball", "Crusher").
  static std::string_view KeyOf(BoosterType type);
  // The first level (B + 1, B the best level finished) at which the entry is unlocked.
  static std::int32_t UnlockLevel(BoosterType type);

  // The badge behind a count: a pill NUMBER_BADGE high whose width follows the count, round for one digit
  // (NUMBER_BADGE_ROUND, the art's own width) and widening up to NUMBER_BADGE_WIDEST, the bar's step, so that no
  // badge reaches its neighbour's. The art's caps (NUMBER_BADGE_CAP, its 9-slice borders) keep their shape and
  // its straight middle stretches. NUMBER_BADGE_PAD is kept clear inside each end for the number's outline and
  // the cap's curve. A count too long for the widest badge is written smaller inside it.
  static constexpr float NUMBER_BADGE = 40;
  static constexpr float NUMBER_BADGE_ROUND = 42;
  static constexpr float NUMBER_BADGE_WIDEST = 88;
  static constexpr float NUMBER_BADGE_CAP = 20;
  static constexpr float NUMBER_BADGE_PAD = 9;
  static constexpr int NUMBER_FONT = 28;
  // Writes `count` on `label` and sizes `badge` (the label's parent, which the label fills) to hold it.
  static void ShowNumber(eng::Text& label, eng::RectTransform& badge, std::int32_t count);

  // The counts; the values the scene sets are the first-time grants.
  std::int32_t colorCount = 1;
  std::int32_t directCount = 1;
  std::int32_t hukCount = 1;
  std::int32_t destroyCount = 1;
  // Sprite names: [0] behind a count, [1] when none is owned.
  std::array<std::string, 2> bgNumberBoost;
  // Rainbow, Hawk_Eye, Fireball, Crusher.
  std::vector<Boosterinfor> infor;
  std::map<BoosterType, Boosterinfor*> data;
  // The item kind of the bubble that the loaded booster replaced.
  TypeItem lastBunllet = TypeItem::None;
  Bunllet* bunllet = nullptr;

  void SetupData();
  void UpdateValue();
  void ColorBoosterClick();
  void DirectBoosterClick();
  void HukBoosterClick();
  void DestroyBoosterClick();
  // The count field of a booster.
  std::int32_t& CountOf(BoosterType type);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // The shared tap of Rainbow, Fireball and Crusher.
  void LoadOrCancel(BoosterType booster, Bunllet::Type kind);
  bool TapAllowed() const;
  void Write(BoosterType type);
  // The bullet load this bar made (Bunllet::loadSerial), and its kind; 0 when none stands.
  std::uint32_t loadedSerial_ = 0;
  Bunllet::Type loadedKind_ = Bunllet::Type::None;
};

}  // namespace game
