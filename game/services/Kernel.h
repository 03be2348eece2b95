#pragma once
// The root of the service layer. One Kernel sits on a persistent object of its own whose children carry the
// services (BaseService). When the kernel is created it files every service under its key, registers the
// databases, and starts polling readiness every frame; one second after it starts it calls each service's
// Register once. When every service reports Initialized (or after 30 s, with a "service_not_ready" event) it
// fires KernelLoaded once. Game code never waits for the kernel: it looks a service up at each call.
//
// Registration API (for new services): derive from BaseService, add the component to a child of the kernel
// object before the Kernel component is added (ServicesBoot builds that object), override Register for the
// one-time start, and set forceInitialized false when Register must finish something before the kernel counts
// the service as ready. Look it up with Kernel::Resolve<T>(), which answers null (with an error line) when no
// service was filed under T. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "game/services/BaseAction.h"
#include "game/services/BaseService.h"
#include "game/services/PlayerPrefInt.h"

namespace game {

class FireBaseController;
class ILogParameterValueRetriever;
class BaseRemoteDatabaseScript;
class DataAsset;
class LogParameter;
enum class EventNameEnum : std::int32_t;
enum class EventNameEnumForAf : std::int32_t;

enum class DeviceSegment : std::int32_t { low_end = 0, mid_range_low = 1, mid_range_high = 2, high_end = 3 };

// Hook points for game code: the kernel runs the first kind while it wakes and the second when it has loaded.
class OnServiceLoadingScript : public eng::Component {
 public:
  virtual void Register() = 0;
};
class OnServiceLoadedScript : public eng::Component {
 public:
  virtual void Register() = 0;
};

class Kernel : public eng::Component {
 public:
  eng::Ref<FireBaseController> fireBase;
  std::vector<std::shared_ptr<DataAsset>> databases;
  std::vector<eng::Ref<BaseRemoteDatabaseScript>> remoteDatabases;
  // The object whose component supplies level and mode to analytics; none: the stored user properties.
  eng::Ref<eng::GameObject> parameterValueRetriever;

  // The one-shot kernel-loaded event.
  static BaseAction& KernelLoaded();
  static bool IsReady();
  static bool IsInternetConnection();
  static ILogParameterValueRetriever& ParameterValueRetriever();
  static DeviceSegment segment;
  static std::int32_t ram;

  // The service filed under T, or null with an error line (a debug line when no kernel has woken).
  template <class T>
  static T* Resolve() {
    BaseService* service = Find(typeid(T), ShortTypeName(typeid(T)));
    if (!service) return nullptr;
    T* typed = dynamic_cast<T*>(service);
    if (!typed) ResolveFailed(ShortTypeName(typeid(T)), "the service filed under it is of another type");
    return typed;
  }
  // The first service, in filing order, that is a T (so a service filed under a base type is found by its
  // own type too); null when none is. Never logs.
  template <class T>
  static T* ResolveDirty() {
    for (const auto& [key, service] : Services())
      if (T* typed = dynamic_cast<T*>(service.Get())) return typed;
    return nullptr;
  }
  // The databases by type; a remote copy wins over the local asset while it exists.
  static std::shared_ptr<DataAsset> ResolveDatabase(std::type_index type);

  // The registry in filing order (tests and the service panel read it).
  static const std::vector<std::pair<ServiceKey, eng::Ref<BaseService>>>& Services();
  // Names the first service that is not ready (log) and reports it (logFirebase); true when all are.
  static bool CheckReady(bool log, bool logFirebase);

  // The kernel's direct analytics shortcuts.
  static void LogFirebase(EventNameEnum name);
  static void LogFirebase(EventNameEnum name, const std::vector<LogParameter>& logs);
  static void LogAppFlyer(EventNameEnumForAf name, const std::vector<LogParameter>& logs = {});
  static void LogStartVideo(const std::string& placementName);
  static void LogInterstitial(const std::string& placementName, const std::vector<LogParameter>& extra = {});

  // Back to the state before any kernel woke (tests).
  static void ResetStatics();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  virtual void LoadParameterValueRetriever();
  virtual void OnKernelLoaded();

 private:
  static BaseService* Find(std::type_index type, const std::string& name);
  static void ResolveFailed(const std::string& name, const std::string& why);
  void RegisterRemoteDatabases();
  void OnFireBaseInitialized(bool finish);

  float deltaTime_ = 0;
  PlayerPrefInt logSystemState_{"logSystemState"};
};

}  // namespace game

ENUM_NAMES(game::DeviceSegment, {game::DeviceSegment::low_end, "low_end"},
           {game::DeviceSegment::mid_range_low, "mid_range_low"}, {game::DeviceSegment::mid_range_high, "mid_range_high"},
           {game::DeviceSegment::high_end, "high_end"})
