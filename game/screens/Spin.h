#pragma once
// The lucky wheel on a panel of the level-select map. A spin costs one free spin ("Spin"), or 30 coins when
// none is left; the wheel turns for `time` seconds (out-quad) and stops on a reward drawn by the weights of
// `ratioReward`; the player takes it with Claim. Enabling the component starts the LEDs' blinking and shows
// the price; while a spin runs (until its reward is claimed) no other spin can start, on any wheel
// (`isRotate`), and nothing is paid for a press that is refused. Seconds of scaled game time. Main thread only.
//
// The reward is drawn at the press and stored there with the price, in one write, as the pending reward
// ("spin_reward_pending", the segment index): a quit, kill or crash while the wheel turns or the reward waits
// for Claim loses neither. Claim grants the pending reward and clears it in one write; the boot grants one
// that an earlier run left (HandleLoading), so a reward paid for is granted exactly once.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
class Image;
class RectTransform;
class Routine;
class Text;
}  // namespace eng

namespace game {

class Spin : public eng::Component {
 public:
  // The wheel's segments in index order, 45 degrees each, clockwise from the top.
  enum class TypeReward : std::int32_t {
    crusher = 0,
    infinite_live = 1,
    fire_ball = 2,
    x3_booster = 3,
    long_shot = 4,
    jackpot = 5,
    rainbown = 6,
    gold = 7,
  };
  static constexpr int SEGMENTS = 8;
  static constexpr float SEGMENT_DEGREES = 45.0f;
  // Twenty whole turns before the wheel settles.
  static constexpr float TURN_DEGREES = 7200.0f;
  static constexpr std::int32_t SPIN_PRICE = 30;
  static constexpr std::int32_t BOOSTERS_PER_REWARD = 3;
  static constexpr std::int32_t COINS_PER_REWARD = 50;
  static constexpr std::int64_t UNLIMITED_LIVES_TICKS = 36'000'000'000;  // one hour
  static constexpr float BLINK_STEP = 0.5f;
  static constexpr float CHASE_STEP = 0.075f;
  static constexpr float POP_SECONDS = 0.5f;
  // The segment drawn at a press and not yet granted; absent when none waits.
  static constexpr const char* PENDING_REWARD_KEY = "spin_reward_pending";

  // The wheel.
  eng::Ref<eng::RectTransform> objSpin;
  // The last turn, degrees.
  float angle = 0.0f;
  float time = 5.0f;
  // The segment the wheel rests on.
  std::int32_t reward = 0;
  bool isSpin = true;
  // A spin is under way on some wheel, from the press until its reward is claimed.
  static inline bool isRotate = false;
  std::array<std::string, SEGMENTS> spriteReward{"spin_hammer", "ui_heart", "meteor",         "bubble_rainbow",
                                                 "spin_aim",    "ui_star_full", "rainbow", "ui_coin"};
  std::array<std::int32_t, SEGMENTS> ratioReward{15, 15, 15, 8, 15, 2, 15, 15};
  // The lit bulbs around the wheel, in order.
  std::vector<eng::Ref<eng::GameObject>> objLed;
  eng::Ref<eng::RectTransform> objButtonSpin;
  eng::Ref<eng::Text> txtButtonSpin;
  eng::Ref<eng::RectTransform> effectRewardSmall, effectRewardBig;
  eng::Ref<eng::GameObject> objPanelReward;
  eng::Ref<eng::RectTransform> objReward, objButtonClaim;
  eng::Ref<eng::Image> imgReward;
  // What the reward panel says under the reward's picture: how much of what, one text per segment.
  eng::Ref<eng::Text> txtReward;
  std::array<std::string, SEGMENTS> rewardAmounts;
  // The reward panel is shown; the claim button is ready.
  bool isReward = false;
  bool isShowReward = false;

  void ButtonSpin();
  void ButtonClaim();
  void SetTextButtonSpin(const std::string& text);
  // The spin button's text for a player holding `spins` free spins: "30 gold" without any, "spin" with one,
  // "spin x" + n with more.
  static std::string SpinText(std::int32_t spins);
  // The button's text for the spins held now.
  void SetTextSpin();

  // A weighted draw: a uniform x in 0..sum-1 through PickReward.
  static std::int32_t RandomReward(std::span<const std::int32_t> weights);
  // The segment that x falls in when the weights are laid end to end in index order; the last index when x
  // lies beyond them all.
  static std::int32_t PickReward(std::span<const std::int32_t> weights, std::int32_t x);
  // The turn from segment `from` to segment `to`: twenty turns plus the segments between, degrees about -z.
  static float TurnDegrees(std::int32_t from, std::int32_t to);
  // Adds what segment `type` gives to the store.
  static void GrantReward(TypeReward type);
  // The reward a press stored and no claim has granted yet; none when the key is missing or damaged.
  static std::optional<TypeReward> PendingReward();
  // Grants the pending reward and removes its key, in one transaction. False when none was pending (a damaged
  // key is removed and grants nothing).
  static bool GrantPendingReward();

  // A spin of this wheel is running or its reward waits for Claim: the panel must stay open.
  bool Busy() const { return spinning_ || isReward; }

  void DeclareWiring(eng::Wiring& w) const override;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowReward();
  void ScaleTo(const eng::Ref<eng::RectTransform>& target, float scale, bool outBack, std::function<void()> done = {});
  void SetLeds(bool oddOn);
  eng::Routine Blink();
  eng::Routine Chase();
  // This wheel set isRotate and has not claimed yet.
  bool spinning_ = false;
};

}  // namespace game
