#include "game/services/DailyQuests.h"

#include <array>

#include "engine/core/DateTime.h"
#include "engine/core/KeyValueStore.h"
#include "game/screens/Settings.h"

namespace game {
namespace {

constexpr std::array<std::string_view, 12> NAMES{
    "none",          "drop_the_monkey", "play_as_Quillo", "use_boosts",   "play_as_Pobbin",  "pop_bubbles",
    "play_as_Anubis", "complete_level", "play_as_Rulo",   "pop_bubbles_red", "play_as_Chick", "pop_bubbles_blue"};

constexpr const char* COMPLETED = "Completed";
constexpr const char* NEW = "New";
constexpr const char* FIRST_RUN_KEY = "_";

// A stored slot index is read within 0..MAX_COUNT: one outside the quest range is stepped back into it by the
// next rotation, and its kind (index + 1) is always a number.
std::int32_t SlotIndex(DailyQuests::Slot slot) {
  return Settings::ReadInt(DailyQuests::SlotKey(slot), 0, 0, Settings::MAX_COUNT);
}
TypeQuest KindOf(std::int32_t index) { return static_cast<TypeQuest>(index + 1); }
std::string CompletedKey(DailyQuests::Slot slot) { return DailyQuests::SlotKey(slot) + "_Completed"; }

}  // namespace

std::string DailyQuests::Name(TypeQuest kind) {
  const auto index = static_cast<std::int32_t>(kind);
  if (index >= 0 && index < static_cast<std::int32_t>(NAMES.size())) return std::string(NAMES[index]);
  return std::to_string(index);
}

std::string DailyQuests::ValueKey(TypeQuest kind) { return "Value_" + Name(kind); }

std::string DailyQuests::SlotKey(Slot slot) {
  switch (slot) {
    case Slot::DailyQuest: return "DailyQuest";
    case Slot::Quest_1: return "Quest_1";
    case Slot::Quest_2: return "Quest_2";
  }
  return "DailyQuest";
}

std::string DailyQuests::Today() {
  return eng::DateTime::Format(eng::DateTime::StartOfDay(eng::DateTime::NowTicks()));
}

void DailyQuests::Start() {
  GetQuest();
  SetListQuestDictionary();
  GetDailySpin();
}

void DailyQuests::SetValueQuest(TypeQuest kind) {
  if (!listQuest.contains(kind)) return;
  Settings::AddCount(ValueKey(kind), 1);
}

std::int32_t DailyQuests::GetValueQuest(std::int32_t slot) {
  const Slot s = slot == 1 ? Slot::Quest_1 : slot == 2 ? Slot::Quest_2 : Slot::DailyQuest;
  const TypeQuest kind = (slot >= 0 && slot <= 2) ? KindOf(SlotIndex(s)) : TypeQuest::drop_the_monkey;
  return GetValue(kind);
}

std::int32_t DailyQuests::GetValue(TypeQuest kind) { return Settings::GetCount(ValueKey(kind)); }

void DailyQuests::GetQuest() {
  // Each date has its own marks, so a date rolls over at most once however the clock moves: a clock set back
  // to a date already marked gives nothing again, and a date never seen before gives its roll-over.
  const std::string today = Today();
  if (eng::Prefs::GetInt(today) != 0) return;
  // The day's roll-over moves several slots and their flags: stored whole or not at all.
  eng::Prefs::Transaction tx;
  eng::Prefs::SetInt(today, 1);
  if (eng::Prefs::GetInt(FIRST_RUN_KEY) == 0) {
    eng::Prefs::SetInt(FIRST_RUN_KEY, 1);
    eng::Prefs::SetInt(SlotKey(Slot::DailyQuest), 0);
    eng::Prefs::SetInt(SlotKey(Slot::Quest_1), 1);
    eng::Prefs::SetInt(SlotKey(Slot::Quest_2), 2);
    return;
  }
  const std::string rotatedKey = std::string(FIRST_RUN_KEY) + today;
  if (!eng::Prefs::GetString(rotatedKey).empty()) return;
  eng::Prefs::SetString(rotatedKey, today);

  // The daily slot moves on every day and its new kind keeps whatever it had counted before.
  eng::Prefs::SetInt(SlotKey(Slot::DailyQuest), DailyQuest(SlotIndex(Slot::DailyQuest)));
  eng::Prefs::SetString(CompletedKey(Slot::DailyQuest), NEW);
  // The other two move on only once their reward was taken, and start their new kind from zero.
  for (Slot slot : {Slot::Quest_1, Slot::Quest_2}) {
    if (eng::Prefs::GetString(CompletedKey(slot)) != COMPLETED) continue;
    const std::int32_t current = SlotIndex(slot);
    const std::int32_t next = slot == Slot::Quest_1 ? Quest_1(current) : Quest_2(current);
    eng::Prefs::SetInt(SlotKey(slot), next);
    eng::Prefs::SetString(CompletedKey(slot), NEW);
    eng::Prefs::SetInt(ValueKey(KindOf(next)), 0);
  }
}

void DailyQuests::SetListQuestDictionary() {
  listQuest.clear();
  for (Slot slot : {Slot::DailyQuest, Slot::Quest_1, Slot::Quest_2})
    listQuest[KindOf(SlotIndex(slot))] = static_cast<std::int32_t>(slot);
}

void DailyQuests::GetDailySpin() {
  const std::string key = "DailySpin_" + Today();
  if (eng::Prefs::GetInt(key) != 0 || Settings::GetBestLevel() < DAILY_SPIN_FROM_LEVEL) return;
  eng::Prefs::Transaction tx;  // the spin and the date's mark together, so a date never gives two
  Settings::SetValueSpin(Settings::GetValueSpin() + 1);
  eng::Prefs::SetInt(key, 1);
}

std::int32_t DailyQuests::NextIndex(std::int32_t current, Slot a, Slot b) const {
  if (countQuest <= 0) return current;
  const std::int32_t heldA = SlotIndex(a), heldB = SlotIndex(b);
  // A stored index outside the range still steps into it.
  for (std::int32_t step = 1; step <= countQuest; ++step) {
    const std::int32_t candidate = (((current + step) % countQuest) + countQuest) % countQuest;
    if (candidate == current) break;
    if (candidate != heldA && candidate != heldB) return candidate;
  }
  return current;
}

std::int32_t DailyQuests::DailyQuest(std::int32_t current) const {
  return NextIndex(current, Slot::Quest_1, Slot::Quest_2);
}
std::int32_t DailyQuests::Quest_1(std::int32_t current) const {
  return NextIndex(current, Slot::DailyQuest, Slot::Quest_2);
}
std::int32_t DailyQuests::Quest_2(std::int32_t current) const {
  return NextIndex(current, Slot::DailyQuest, Slot::Quest_1);
}

}  // namespace game
