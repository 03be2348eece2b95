#include "game/screens/Spin.h"

#include <cmath>
#include <numeric>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Wiring.h"
#include "engine/scene/Graphics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/MainAudio.h"
#include "game/screens/LiveHandler.h"
#include "game/screens/Settings.h"

namespace game {
namespace {

constexpr float SMALL_GLOW_STEP = 1.25f;
constexpr float BIG_GLOW_STEP = -1.0f;

void AddBoosters(std::initializer_list<const char*> names) {
  for (const char* name : names) Settings::AddCount(name, Spin::BOOSTERS_PER_REWARD);
}

void AddUnlimitedHour() {
  const bool running = Settings::GetUnLimitLive();
  Settings::SetTimeUnLimitLive(Settings::GetTimeUnLimitLive() + Spin::UNLIMITED_LIVES_TICKS);
  // A new period starts now; one already running is lengthened from its own start.
  if (!running) LiveHandler::SetTimeStamp(eng::DateTime::NowTicks());
  Settings::SetUnLimitLive(1);
}

// Why a stored pending reward names no segment, for the line that reports its removal. The store answers a
// typed read of a key of another type with the default, so two reads with different defaults tell the types
// apart.
std::string RefusalReason(const char* key) {
  if (eng::Prefs::GetInt(key, 0) == eng::Prefs::GetInt(key, 1))
    return "is out of the wheel's segments 0 to " + std::to_string(Spin::SEGMENTS - 1);
  if (eng::Prefs::GetString(key, "0") == eng::Prefs::GetString(key, "1")) return "is text, not a number";
  return "is a decimal number, not a whole one";
}

}  // namespace

std::int32_t Spin::PickReward(std::span<const std::int32_t> weights, std::int32_t x) {
  for (std::size_t j = 0; j < weights.size(); ++j) {
    if (x < weights[j]) return static_cast<std::int32_t>(j);
    x -= weights[j];
  }
  return weights.empty() ? 0 : static_cast<std::int32_t>(weights.size()) - 1;
}

std::int32_t Spin::RandomReward(std::span<const std::int32_t> weights) {
  std::int32_t sum = 0;
  for (std::int32_t w : weights) sum += std::max(w, 0);
  const std::int32_t x = sum > 0 ? eng::Random::Global().RangeInt(0, sum) : 0;
  return PickReward(weights, x);
}

float Spin::TurnDegrees(std::int32_t from, std::int32_t to) {
  return static_cast<float>(from - to) * SEGMENT_DEGREES + TURN_DEGREES;
}

void Spin::GrantReward(TypeReward type) {
  // A reward of several keys (the jackpot's boosters, coins and hour) is stored whole or not at all.
  eng::Prefs::Transaction tx;
  switch (type) {
    case TypeReward::crusher: AddBoosters({"Crusher"}); break;
    case TypeReward::infinite_live: AddUnlimitedHour(); break;
    case TypeReward::fire_ball: AddBoosters({"Fireball"}); break;
    case TypeReward::x3_booster: AddBoosters({"Rainbow", "Fireball", "Crusher"}); break;
    case TypeReward::long_shot: AddBoosters({"Hawk_Eye"}); break;
    case TypeReward::jackpot:
      AddBoosters({"Rainbow", "Fireball", "Crusher"});
      Settings::AddCoins(COINS_PER_REWARD);
      AddUnlimitedHour();
      break;
    case TypeReward::rainbown: AddBoosters({"Rainbow"}); break;
    case TypeReward::gold: Settings::AddCoins(COINS_PER_REWARD); break;
  }
}

std::optional<Spin::TypeReward> Spin::PendingReward() {
  if (!eng::Prefs::HasKey(PENDING_REWARD_KEY)) return std::nullopt;
  const std::int32_t segment = Settings::ReadInt(PENDING_REWARD_KEY, -1, -1, SEGMENTS);
  if (segment < 0 || segment >= SEGMENTS) return std::nullopt;
  return static_cast<TypeReward>(segment);
}

bool Spin::GrantPendingReward() {
  if (!eng::Prefs::HasKey(PENDING_REWARD_KEY)) return false;
  // The reward and the removal of its key together: a kill between them would grant it twice.
  eng::Prefs::Transaction tx;
  const std::optional<TypeReward> pending = PendingReward();
  if (pending) {
    GrantReward(*pending);
  } else {
    // A price was paid for what this names: the removal says what it held, so the loss can be traced.
    std::string held = eng::Prefs::Snapshot()[PENDING_REWARD_KEY];
    if (held.size() > 40) held = held.substr(0, 40) + "...";
    for (char& c : held)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    eng::Log::Warning("Spin", std::string("stored \"") + PENDING_REWARD_KEY + "\" holds \"" + held + "\", which " +
                                  RefusalReason(PENDING_REWARD_KEY) + ": removed, nothing granted");
  }
  eng::Prefs::DeleteKey(PENDING_REWARD_KEY);
  return pending.has_value();
}

void Spin::OnEnable() {
  StartRoutine(Blink());
  SetTextSpin();
}

void Spin::SetTextButtonSpin(const std::string& text) {
  if (eng::Text* t = txtButtonSpin.Get()) t->text = text;
}

std::string Spin::SpinText(std::int32_t spins) {
  return spins <= 0 ? "30 gold" : spins == 1 ? "spin" : "spin x" + std::to_string(spins);
}

void Spin::SetTextSpin() { SetTextButtonSpin(SpinText(Settings::GetValueSpin())); }

void Spin::ButtonSpin() {
  // A press while a spin runs is refused before anything is paid.
  if (isRotate) return;
  const std::int32_t n = Settings::GetValueSpin();
  if (n <= 0 && Settings::GetCoins() < SPIN_PRICE) return;
  const std::int32_t next = RandomReward(ratioReward);
  {
    // The price (a free spin, or coins when none is left) and the reward it buys are stored in one write.
    eng::Prefs::Transaction tx;
    // A reward still pending belongs to a wheel that went away mid-spin: it is granted before its key is reused.
    GrantPendingReward();
    if (n <= 0) Settings::AddCoins(-SPIN_PRICE);
    Settings::SetValueSpin(n - 1);
    eng::Prefs::SetInt(PENDING_REWARD_KEY, next);
  }
  isRotate = true;
  spinning_ = true;
  MainAudio::Play(TypeAudio::Button);

  StartRoutine(Chase());
  ScaleTo(objButtonSpin, 0.0f, false);

  angle = TurnDegrees(reward, next);
  reward = next;
  eng::RectTransform* wheel = objSpin.Get();
  if (!wheel) {
    ShowReward();
    return;
  }
  eng::Transform* t = &wheel->gameObject().transform();
  const float end = t->LocalRotation() - angle;
  eng::Ref<Spin> self(this);
  eng::Tween::To(
      &wheel->gameObject(), [t] { return t->LocalRotation(); }, [t](float z) { t->SetLocalRotation(z); }, end, time)
      .SetEase(eng::Ease::OutQuad)
      .OnComplete([self, t] {
        // Twenty turns a spin: keep the angle small so it stays exact.
        t->SetLocalRotation(std::fmod(t->LocalRotation(), 360.0f));
        Spin* spin = self.Get();
        if (!spin) return;
        spin->StartRoutine(spin->Blink());
        spin->ShowReward();
      });
}

void Spin::ShowReward() {
  isReward = true;
  if (eng::GameObject* panel = objPanelReward.Get()) panel->SetActive(true);
  if (eng::Image* image = imgReward.Get()) {
    if (const eng::Sprite* s = eng::Graphics::GetSprite(spriteReward[static_cast<std::size_t>(reward) % SEGMENTS]))
      image->sprite = *s;
  }
  if (eng::Text* amount = txtReward.Get()) amount->text = rewardAmounts[static_cast<std::size_t>(reward) % SEGMENTS];
  if (eng::RectTransform* claim = objButtonClaim.Get()) claim->gameObject().transform().SetLocalScale({0, 0, 0});
  if (eng::RectTransform* shown = objReward.Get()) shown->gameObject().transform().SetLocalScale({0, 0, 0});
  eng::Ref<Spin> self(this);
  ScaleTo(objReward, 1.0f, true, [self] {
    Spin* spin = self.Get();
    if (!spin) return;
    spin->ScaleTo(spin->objButtonClaim, 1.0f, true, [self] {
      if (Spin* s = self.Get()) s->isShowReward = true;
    });
  });
}

void Spin::ButtonClaim() {
  if (!isShowReward) return;
  isShowReward = false;
  MainAudio::Play(TypeAudio::Button);
  // What the press stored, which is the reward shown.
  GrantPendingReward();
  ScaleTo(objButtonClaim, 0.0f, false);
  eng::Ref<Spin> self(this);
  ScaleTo(objReward, 0.0f, false, [self] {
    Spin* spin = self.Get();
    if (!spin) return;
    if (eng::GameObject* panel = spin->objPanelReward.Get()) panel->SetActive(false);
    spin->isReward = false;
    isRotate = false;
    spin->spinning_ = false;
    spin->SetTextSpin();
    spin->ScaleTo(spin->objButtonSpin, 1.0f, true);
  });
}

void Spin::ScaleTo(const eng::Ref<eng::RectTransform>& target, float scale, bool outBack, std::function<void()> done) {
  eng::RectTransform* rt = target.Get();
  if (!rt) {
    if (done) done();
    return;
  }
  auto tween = eng::Tween::Scale(&rt->gameObject(), scale, POP_SECONDS).SetEase(outBack ? eng::Ease::OutBack : eng::Ease::InBack);
  if (done) tween.OnComplete(std::move(done));
}

void Spin::Update() {
  if (!isReward) return;
  if (eng::RectTransform* small = effectRewardSmall.Get()) {
    eng::Transform& t = small->gameObject().transform();
    t.SetLocalRotation(std::fmod(t.LocalRotation() + SMALL_GLOW_STEP, 360.0f));
  }
  if (eng::RectTransform* big = effectRewardBig.Get()) {
    eng::Transform& t = big->gameObject().transform();
    t.SetLocalRotation(std::fmod(t.LocalRotation() + BIG_GLOW_STEP, 360.0f));
  }
}

void Spin::OnDestroy() {
  // A wheel that goes away mid-spin must not block every later wheel of this run.
  if (spinning_) isRotate = false;
}

void Spin::SetLeds(bool oddOn) {
  for (std::size_t i = 0; i < objLed.size(); ++i) {
    if (eng::GameObject* led = objLed[i].Get()) led->SetActive((i % 2 == 1) == oddOn);
  }
}

eng::Routine Spin::Blink() {
  bool oddOn = true;
  while (!isRotate) {
    SetLeds(oddOn);
    oddOn = !oddOn;
    co_await eng::Wait(BLINK_STEP);
  }
}

eng::Routine Spin::Chase() {
  for (const auto& ref : objLed) {
    if (eng::GameObject* led = ref.Get()) led->SetActive(false);
  }
  while (isRotate && !objLed.empty()) {
    for (std::size_t i = 0; i < objLed.size(); ++i) {
      if (eng::GameObject* led = objLed[i].Get()) led->SetActive(true);
      const std::size_t before = i == 0 ? objLed.size() - 1 : i - 1;
      if (eng::GameObject* led = objLed[before].Get()) led->SetActive(false);
      co_await eng::Wait(CHASE_STEP);
    }
  }
}

void Spin::DeclareWiring(eng::Wiring& w) const {
  w.Ref("objSpin", objSpin);
  w.Ref("objButtonSpin", objButtonSpin);
  w.Ref("txtButtonSpin", txtButtonSpin);
  w.Ref("objPanelReward", objPanelReward);
  w.Ref("objReward", objReward);
  w.Ref("objButtonClaim", objButtonClaim);
  w.Ref("imgReward", imgReward);
  w.Ref("txtReward", txtReward);
  w.Check("objLed", !objLed.empty(), "holds no LED");
}

}  // namespace game
