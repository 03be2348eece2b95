/*
 * Turns an enumeration's type name and a number into a member name. The game's enumerations are
 * entered once in the shared eng::EnumTypes registry, and an EnumList copies one type's members
 * into two parallel vectors that its lookups scan. Both constructors and Reload make sure the
 * registration has run, so callers need no set-up call.
 */
#include "game/devtools/EnumList.h"

#include "engine/core/EnumTypes.h"
#include "game/foundation/PoolItem.h"
#include "game/foundation/TypeAudio.h"
#include "game/items/ItemStatus.h"
#include "game/services/AdsPlatform.h"
#include "game/services/AnalyticsNames.h"
#include "game/services/Kernel.h"
#include "game/services/Purchaser.h"
#include "game/services/RemoteConfigKey.h"
#include "game/services/UIDebugLog.h"
#include "game/services/VeltoLogs.h"

namespace game {

// The strings are the lookup keys and carry no namespace: Velto::ShowRateOpenBy is found as
// "ShowRateOpenBy".
void RegisterGameEnumTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  eng::EnumTypes::Register<LogType>("LogType");
  eng::EnumTypes::Register<RemoteConfigKey>("RemoteConfigKey");
  eng::EnumTypes::Register<RemoteConfigDatabaseKey>("RemoteConfigDatabaseKey");
  eng::EnumTypes::Register<DataType>("DataType");
  eng::EnumTypes::Register<ParameterEnum>("ParameterEnum");
  eng::EnumTypes::Register<EventNameEnum>("EventNameEnum");
  eng::EnumTypes::Register<EventNameEnumForAf>("EventNameEnumForAf");
  eng::EnumTypes::Register<ParameterEnumForAf>("ParameterEnumForAf");
  eng::EnumTypes::Register<UserPropertyName>("UserPropertyName");
  eng::EnumTypes::Register<ParameterValue>("ParameterValue");
  eng::EnumTypes::Register<network_connect_type>("network_connect_type");
  eng::EnumTypes::Register<DeviceSegment>("DeviceSegment");
  eng::EnumTypes::Register<Velto::ShowRateOpenBy>("ShowRateOpenBy");
  eng::EnumTypes::Register<AdsPlatform>("AdsPlatform");
  eng::EnumTypes::Register<PoolItem>("PoolItem");
  eng::EnumTypes::Register<TypeAudio>("TypeAudio");
  eng::EnumTypes::Register<BuiltInEnumType>("BuiltInEnumType");
  eng::EnumTypes::Register<EnumFindBy>("EnumFindBy");
  // This type and the next spell out their members by hand, so a new enumerator must be added here
  // too before it can be found.
  eng::EnumTypes::Register("ItemStatus", [] {
    return std::vector<eng::EnumMember>{{"Active", static_cast<std::int32_t>(ItemStatus::Active)},
                                        {"Deactive", static_cast<std::int32_t>(ItemStatus::Deactive)}};
  });
  // The key equals the name of BuiltInEnumType::ProductSystemAction, so a list built from that
  // value finds these members.
  eng::EnumTypes::Register("ProductSystemAction", [] {
    return std::vector<eng::EnumMember>{{"NoAds", static_cast<std::int32_t>(ProductSystemAction::NoAds)},
                                        {"DoubleReward", static_cast<std::int32_t>(ProductSystemAction::DoubleReward)},
                                        {"Spin", static_cast<std::int32_t>(ProductSystemAction::Spin)},
                                        {"OpenBox", static_cast<std::int32_t>(ProductSystemAction::OpenBox)}};
  });
}

EnumList::EnumList(std::string enumTypeName) : typeName(std::move(enumTypeName)) {
  RegisterGameEnumTypes();
  // Passes the field, because the parameter has been moved from.
  Reload(typeName);
}

EnumList::EnumList(BuiltInEnumType type) : EnumList(eng::EnumNames<BuiltInEnumType>::Name(type)) {}

// An unknown type leaves the list as it was, including found and any earlier members. typeName is
// not changed by a reload.
void EnumList::Reload(const std::string& type) {
  RegisterGameEnumTypes();
  const std::optional<std::vector<eng::EnumMember>> members = eng::EnumTypes::Find(type);
  if (!members) return;
  found = true;
  // Both vectors are emptied and refilled together, since names[i] belongs to values[i].
  names.clear();
  values.clear();
  for (const eng::EnumMember& m : *members) {
    names.push_back(m.name);
    values.push_back(m.value);
  }
}

// When several members share a value, the one registered first wins.
std::string EnumList::GetName(std::int32_t value) const {
  if (!found) return "ErrNotFound_" + typeName;
  for (std::size_t i = 0; i < values.size(); ++i)
    if (values[i] == value) return names[i];
  return "ErrNotFound";
}

// Builds a fresh list on each call. For "BuiltInEnumType" and 10 it gives "ProductSystemAction",
// the tenth member after NONE. An unknown type leaves the list empty, so it ends in the same "not
// found" as an unmatched value.
std::string EnumList::GetName(const std::string& enumTypeName, std::int32_t value) {
  const EnumList list(enumTypeName);
  for (std::size_t i = 0; i < list.values.size(); ++i)
    if (list.values[i] == value) return list.names[i];
  return "not found";
}

}  // namespace game
