#pragma once
// Names of an enumeration chosen by its type name, for the developer's inspector annotations: an int field is
// shown as the member of that type with its value. Types take part through eng::EnumTypes; the game's own are
// registered by RegisterGameEnumTypes (done on the first lookup).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"

namespace game {

// The enumerations of the service layer and the game that annotations name by number; a value's name is the
// type name looked up.
enum class BuiltInEnumType : std::int32_t {
  GameMainEvent = -2,
  GameActionEvent = -1,
  NONE = 0,
  EffectEnum, ShopItemKey, MiscEnum, QuestEnum, AchievementEnum, AdsItemKey, RewardEnum, SortingEnum,
  SubscriptionKey, ProductSystemAction, ProductGameAction, ItemTypeEnum, InScreenPopupEnum, CustomGameCondition,
  ToggleEventEnum, SoundEnum, MusicEnum, GameRootButtonEnum, GameState, MiniPopEnum, NavigationEnum,
  NavigateDialogEnum, ToggleLink, ScreenEnum, PoolItemEnum, TextUpdateKey, DifficultyLevel, GameCheckerEnum,
  AfterInCallBackEnum, ParameterGameActionEnum, CustomPlayerDataProperty, CustomDailyDataProperty,
  CustomWeeklyDataProperty, CustomSessionDataProperty, CustomWaveDataProperty, GlobalError, SkillEnum,
  GameSaveKey, TutorialActionEnum, TutorialActionParam, TutorialEnableFlag, TutorialMiniAction, LogPlacement,
  LogItemType, RewardTypeFlag, RemoteConfigKey, TutorialSkipType, Shortcut, AnimationTriggerEnum,
  AnimationSequenceEnum, CustomProductEnum, CustomTimeSettingEnum, QuestTabEnum, UpgradeTabEnum, ShopTabEnum,
  TutorialButtonEnum, EventEnum, LocationEnum, GameLocationEnum, PlayMode, RandomItem, UnlockConditionEnum,
  AnimationSpriteSheetEnum, CurveEnum,
};

// How an annotation finds its enumeration.
enum class EnumFindBy : std::int32_t { BuiltInEnumType = 0 };

struct BuiltInEnumTypeHelper {
  // A key unique across the built-in enumerations while `index` stays below 10000.
  static std::int32_t ToUniversalKey(BuiltInEnumType type, std::int32_t index) {
    return index + static_cast<std::int32_t>(type) * 10000;
  }
};

class EnumList {
 public:
  EnumList() = default;
  explicit EnumList(std::string enumTypeName);
  explicit EnumList(BuiltInEnumType type);

  std::string typeName;
  std::vector<std::string> names;
  std::vector<std::int32_t> values;
  bool found = false;

  // The first member with `value`; "ErrNotFound" when none has it; "ErrNotFound_" + typeName when the type was
  // not found.
  std::string GetName(std::int32_t value) const;
  std::string GetRawName(std::int32_t value) const { return GetName(value); }
  // Refills from the registered type `type` (when it names one).
  void Reload(const std::string& type);
  // Builds a list for `enumTypeName`: the member with `value`, or "not found".
  static std::string GetName(const std::string& enumTypeName, std::int32_t value);
};

// Registers the game's and the service layer's enumerations by their type names (once).
void RegisterGameEnumTypes();

}  // namespace game

ENUM_NAMES(game::BuiltInEnumType, {game::BuiltInEnumType::GameMainEvent, "GameMainEvent"},
           {game::BuiltInEnumType::GameActionEvent, "GameActionEvent"}, {game::BuiltInEnumType::NONE, "NONE"},
           {game::BuiltInEnumType::EffectEnum, "EffectEnum"}, {game::BuiltInEnumType::ShopItemKey, "ShopItemKey"},
           {game::BuiltInEnumType::MiscEnum, "MiscEnum"}, {game::BuiltInEnumType::QuestEnum, "QuestEnum"},
           {game::BuiltInEnumType::AchievementEnum, "AchievementEnum"},
           {game::BuiltInEnumType::AdsItemKey, "AdsItemKey"}, {game::BuiltInEnumType::RewardEnum, "RewardEnum"},
           {game::BuiltInEnumType::SortingEnum, "SortingEnum"},
           {game::BuiltInEnumType::SubscriptionKey, "SubscriptionKey"},
           {game::BuiltInEnumType::ProductSystemAction, "ProductSystemAction"},
           {game::BuiltInEnumType::ProductGameAction, "ProductGameAction"},
           {game::BuiltInEnumType::ItemTypeEnum, "ItemTypeEnum"},
           {game::BuiltInEnumType::InScreenPopupEnum, "InScreenPopupEnum"},
           {game::BuiltInEnumType::CustomGameCondition, "CustomGameCondition"},
           {game::BuiltInEnumType::ToggleEventEnum, "ToggleEventEnum"},
           {game::BuiltInEnumType::SoundEnum, "SoundEnum"}, {game::BuiltInEnumType::MusicEnum, "MusicEnum"},
           {game::BuiltInEnumType::GameRootButtonEnum, "GameRootButtonEnum"},
           {game::BuiltInEnumType::GameState, "GameState"}, {game::BuiltInEnumType::MiniPopEnum, "MiniPopEnum"},
           {game::BuiltInEnumType::NavigationEnum, "NavigationEnum"},
           {game::BuiltInEnumType::NavigateDialogEnum, "NavigateDialogEnum"},
           {game::BuiltInEnumType::ToggleLink, "ToggleLink"}, {game::BuiltInEnumType::ScreenEnum, "ScreenEnum"},
           {game::BuiltInEnumType::PoolItemEnum, "PoolItemEnum"},
           {game::BuiltInEnumType::TextUpdateKey, "TextUpdateKey"},
           {game::BuiltInEnumType::DifficultyLevel, "DifficultyLevel"},
           {game::BuiltInEnumType::GameCheckerEnum, "GameCheckerEnum"},
           {game::BuiltInEnumType::AfterInCallBackEnum, "AfterInCallBackEnum"},
           {game::BuiltInEnumType::ParameterGameActionEnum, "ParameterGameActionEnum"},
           {game::BuiltInEnumType::CustomPlayerDataProperty, "CustomPlayerDataProperty"},
           {game::BuiltInEnumType::CustomDailyDataProperty, "CustomDailyDataProperty"},
           {game::BuiltInEnumType::CustomWeeklyDataProperty, "CustomWeeklyDataProperty"},
           {game::BuiltInEnumType::CustomSessionDataProperty, "CustomSessionDataProperty"},
           {game::BuiltInEnumType::CustomWaveDataProperty, "CustomWaveDataProperty"},
           {game::BuiltInEnumType::GlobalError, "GlobalError"}, {game::BuiltInEnumType::SkillEnum, "SkillEnum"},
           {game::BuiltInEnumType::GameSaveKey, "GameSaveKey"},
           {game::BuiltInEnumType::TutorialActionEnum, "TutorialActionEnum"},
           {game::BuiltInEnumType::TutorialActionParam, "TutorialActionParam"},
           {game::BuiltInEnumType::TutorialEnableFlag, "TutorialEnableFlag"},
           {game::BuiltInEnumType::TutorialMiniAction, "TutorialMiniAction"},
           {game::BuiltInEnumType::LogPlacement, "LogPlacement"},
           {game::BuiltInEnumType::LogItemType, "LogItemType"},
           {game::BuiltInEnumType::RewardTypeFlag, "RewardTypeFlag"},
           {game::BuiltInEnumType::RemoteConfigKey, "RemoteConfigKey"},
           {game::BuiltInEnumType::TutorialSkipType, "TutorialSkipType"},
           {game::BuiltInEnumType::Shortcut, "Shortcut"},
           {game::BuiltInEnumType::AnimationTriggerEnum, "AnimationTriggerEnum"},
           {game::BuiltInEnumType::AnimationSequenceEnum, "AnimationSequenceEnum"},
           {game::BuiltInEnumType::CustomProductEnum, "CustomProductEnum"},
           {game::BuiltInEnumType::CustomTimeSettingEnum, "CustomTimeSettingEnum"},
           {game::BuiltInEnumType::QuestTabEnum, "QuestTabEnum"},
           {game::BuiltInEnumType::UpgradeTabEnum, "UpgradeTabEnum"},
           {game::BuiltInEnumType::ShopTabEnum, "ShopTabEnum"},
           {game::BuiltInEnumType::TutorialButtonEnum, "TutorialButtonEnum"},
           {game::BuiltInEnumType::EventEnum, "EventEnum"}, {game::BuiltInEnumType::LocationEnum, "LocationEnum"},
           {game::BuiltInEnumType::GameLocationEnum, "GameLocationEnum"},
           {game::BuiltInEnumType::PlayMode, "PlayMode"}, {game::BuiltInEnumType::RandomItem, "RandomItem"},
           {game::BuiltInEnumType::UnlockConditionEnum, "UnlockConditionEnum"},
           {game::BuiltInEnumType::AnimationSpriteSheetEnum, "AnimationSpriteSheetEnum"},
           {game::BuiltInEnumType::CurveEnum, "CurveEnum"})
ENUM_NAMES(game::EnumFindBy, {game::EnumFindBy::BuiltInEnumType, "BuiltInEnumType"})
