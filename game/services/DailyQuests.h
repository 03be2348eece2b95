#pragma once
// The daily quests, a component of the persistent services holder (QBLib): three quest slots (the daily slot
// and two others) that hold distinct quest indices, rotated once per calendar day when the component starts,
// the progress counters of the three current kinds ("Value_" + the kind's name), and the daily free spin of
// the wheel. The day is the local calendar day of eng::DateTime (tests set its override). A day change while
// the app keeps running takes effect at the next start. Each date keeps its own marks (its roll-over, its
// rotation, its spin), so whatever the clock does a date gives its roll-over and its spin at most once.
// Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace game {

// Quest kinds; the value names form the progress keys. A slot's index i holds kind i + 1.
enum class TypeQuest : std::int32_t {
  none = 0,
  drop_the_monkey = 1,
  play_as_Quillo = 2,
  use_boosts = 3,
  play_as_Pobbin = 4,
  pop_bubbles = 5,
  play_as_Anubis = 6,
  complete_level = 7,
  play_as_Rulo = 8,
  pop_bubbles_red = 9,
  play_as_Chick = 10,
  pop_bubbles_blue = 11,
};

class DailyQuests : public eng::Component {
 public:
  // The slots; the value is the slot number.
  enum class Slot : std::int32_t { DailyQuest = 0, Quest_1 = 1, Quest_2 = 2 };
  // From this best level on, each day grants one free spin.
  static constexpr std::int32_t DAILY_SPIN_FROM_LEVEL = 22;

  // Number of quest indices the slots rotate over.
  std::int32_t countQuest = 12;
  // The kinds of the three current slots, each to its slot number (filled by SetListQuestDictionary).
  std::map<TypeQuest, std::int32_t> listQuest;

  // "pop_bubbles" for TypeQuest::pop_bubbles; the decimal value for a number no kind names.
  static std::string Name(TypeQuest kind);
  // "Value_" + Name(kind).
  static std::string ValueKey(TypeQuest kind);
  // "DailyQuest", "Quest_1", "Quest_2".
  static std::string SlotKey(Slot slot);
  // The day's text D: the local date at midnight, "yyyy-MM-dd 00:00:00".
  static std::string Today();

  // Counts one step of `kind` when it is one of the three current kinds; any other kind changes nothing.
  void SetValueQuest(TypeQuest kind);
  // The progress of the kind held by slot 0, 1 or 2 (any other number reads kind 1).
  static std::int32_t GetValueQuest(std::int32_t slot);
  // The stored progress of `kind` (0 when never counted).
  static std::int32_t GetValue(TypeQuest kind);

  // The day's roll-over: once per day, the daily slot moves on and each completed other slot moves on with
  // its new kind's counter reset; the very first run sets the slots 0, 1, 2.
  void GetQuest();
  // Reads the three slots into listQuest.
  void SetListQuestDictionary();
  // One free spin per day once the best level has reached DAILY_SPIN_FROM_LEVEL.
  void GetDailySpin();
  // The next index for a slot: after its current one, cyclically, the first that neither other slot holds;
  // the current one when every index is held.
  std::int32_t DailyQuest(std::int32_t current) const;
  std::int32_t Quest_1(std::int32_t current) const;
  std::int32_t Quest_2(std::int32_t current) const;

 protected:
  void Start() override;

 private:
  std::int32_t NextIndex(std::int32_t current, Slot a, Slot b) const;
};

}  // namespace game
