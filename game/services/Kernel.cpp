/*
 * Keeps a process-wide registry of services and databases, finds them by type and decides when the
 * set counts as loaded. Awake files everything and starts the readiness poll; Start measures the
 * device and starts the delayed registration. Services then set their Initialized flags until the
 * poll finds them all set, or gives up, and OnKernelLoaded fires the event and runs the hooks. The
 * shared data sits in one KernelState, so static lookups work without a Kernel pointer and the
 * state outlives a destroyed one.
 */
#include "game/services/Kernel.h"

#include <cmath>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "game/services/AppFlyerController.h"
#include "game/services/FireBaseController.h"
#include "game/services/LogParameter.h"
#include "game/services/LogParameterValueRetriever.h"
#include "game/services/RemoteDatabase.h"
#include "game/services/SharedRemoteConfigController.h"
#include "game/services/UIDebugLog.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "Kernel";
constexpr double POLL_PERIOD = 5.0;
constexpr int REPORT_FROM = 3;  // 15 s
constexpr int TIME_OUT = 6;     // 30 s
// At a steady 60 frames per second this is one report every 300 s.
constexpr std::int64_t STATISTICS_FRAMES = 18000;

struct KernelState {
  // A vector rather than a map, because filing order matters: registration, CheckReady and
  // ResolveDirty walk it from the front.
  std::vector<std::pair<ServiceKey, eng::Ref<BaseService>>> services;
  std::map<std::type_index, std::shared_ptr<DataAsset>> databases;
  std::map<std::type_index, eng::Ref<BaseRemoteDatabaseScript>> remote;
  std::unique_ptr<BaseAction> loaded = std::make_unique<BaseAction>();
  std::unique_ptr<ILogParameterValueRetriever> dummy = std::make_unique<DummyLogParameterValueRetriever>();
  // Not owned; null means that the dummy answers.
  ILogParameterValueRetriever* retriever = nullptr;
  bool ready = false;
  // Lets Find tell a missing service (an error) from a lookup before any kernel woke (a debug
  // line).
  bool woken = false;
};

// Built on first use, so it is valid even when called during static initialization.
KernelState& State() {
  static KernelState state;
  return state;
}

// Runs `loaded` at most once, either when CheckReady holds or at the sixth period. From the third
// period on, each one also names the first service that is not ready. If the time-out comes with a
// service still missing, `loaded` runs while ready is false, and as the polling ends there,
// IsReady stays false afterwards.
eng::Routine WaitForOnKernelLoaded(eng::Ref<Kernel> self, std::function<void()> loaded) {
  double t = 0;
  int count = 0;
  // The first poll comes one frame after waking, when every service of the scene has been created.
  co_await eng::NextFrame();
  for (;;) {
    State().ready = Kernel::CheckReady(false, false);
    t += eng::Time::DeltaTime();
    if (t > POLL_PERIOD) {
      t = 0;
      ++count;
      if (count >= REPORT_FROM) Kernel::CheckReady(true, false);
      if (count == TIME_OUT) {
        Kernel::CheckReady(true, true);
        eng::Log::Error(MODULE, "time out CheckService ready");
        if (self.Get()) loaded();
        co_return;
      }
    }
    if (State().ready) {
      if (self.Get()) loaded();
      co_return;
    }
    co_await eng::NextFrame();
  }
}

// Walks the live registry, so a service's Register must not add or remove entries. When fireBase
// is filed as a service too, CheckRegister reaches it twice and has to stand that.
eng::Routine WaitForRegister(eng::Ref<Kernel> self) {
  co_await eng::Wait(1.0);
  for (const auto& [key, service] : State().services)
    if (BaseService* s = service.Get()) s->CheckRegister();
  if (Kernel* k = self.Get())
    if (FireBaseController* fb = k->fireBase.Get()) fb->CheckRegister();
}

}  // namespace

DeviceSegment Kernel::segment = DeviceSegment::low_end;
std::int32_t Kernel::ram = 0;

BaseAction& Kernel::KernelLoaded() { return *State().loaded; }
bool Kernel::IsReady() { return State().ready; }

bool Kernel::IsInternetConnection() {
  const eng::NetworkReachability r = eng::Device::Reachability();
  return r == eng::NetworkReachability::ViaCarrierDataNetwork || r == eng::NetworkReachability::ViaLocalAreaNetwork;
}

ILogParameterValueRetriever& Kernel::ParameterValueRetriever() {
  return State().retriever ? *State().retriever : *State().dummy;
}

const std::vector<std::pair<ServiceKey, eng::Ref<BaseService>>>& Kernel::Services() { return State().services; }

// Matches the exact type of the key; the name serves only for the message. A service that was
// filed but has since been destroyed gives null without a line.
BaseService* Kernel::Find(std::type_index type, const std::string& name) {
  for (const auto& [key, service] : State().services)
    if (key.type == type) return service.Get();
  if (State().woken)
    ResolveFailed(name, "no service is registered under it");
  else
    eng::Log::Debug(MODULE, "no kernel has started; " + name + " is not available");
  return nullptr;
}

void Kernel::ResolveFailed(const std::string& name, const std::string& why) {
  UIDebugLog::LogError("Resolve<" + name + ">: " + why, LogType::Service);
}

std::shared_ptr<DataAsset> Kernel::ResolveDatabase(std::type_index type) {
  // The local asset is used whenever the remote side has no entry, its script is gone or it has no
  // copy yet.
  if (auto it = State().remote.find(type); it != State().remote.end())
    if (BaseRemoteDatabaseScript* db = it->second.Get())
      if (auto copy = db->GetDatabase()) return copy;
  auto it = State().databases.find(type);
  return it != State().databases.end() ? it->second : nullptr;
}

// Stops at the first service that is not ready, so later ones are not named. A destroyed service
// counts as not ready, and an empty registry as ready.
bool Kernel::CheckReady(bool log, bool logFirebase) {
  for (const auto& [key, service] : State().services) {
    BaseService* s = service.Get();
    if (s && s->Initialized()) continue;
    if (log) UIDebugLog::Log(key.name + " is not ready " + key.name, LogType::Service);
    if (logFirebase)
      if (FireBaseController* fb = Resolve<FireBaseController>()) fb->LogEvent("service_not_ready", LogParameter("name", key.name));
    return false;
  }
  return true;
}

// The order matters: loading hooks run before anything is filed, local databases come before the
// remote ones that take them as origin, and the poll starts last, when the registry is complete.
void Kernel::Awake() {
  eng::GameObject::DontDestroyOnLoad(&gameObject());
  KernelState& s = State();
  s.ready = false;
  s.woken = true;
  for (OnServiceLoadingScript* hook : gameObject().GetComponents<OnServiceLoadingScript>()) hook->Register();
  s.databases.clear();
  for (const auto& db : databases) {
    if (!db) continue;
    // Filed under the object's dynamic type, so a lookup must name the concrete class, not a base.
    // A duplicate returns before the services are filed and the poll starts, so KernelLoaded does
    // not fire.
    if (!s.databases.emplace(typeid(*db), db).second) {
      eng::Log::Error(MODULE, "two databases of the type " + ShortTypeName(typeid(*db)) + "; the kernel stops waking");
      return;
    }
  }
  RegisterRemoteDatabases();
  eng::Ref<Kernel> self(this);
  // Repeats the registration above when the remote configuration comes in later;
  // RegisterRemoteDatabases clears its map first, so the second run finds no old entries.
  if (!FireBaseController::FireBaseRemoteReady())
    SharedRemoteConfigController::OnInitialized().Action += [self](bool) {
      if (Kernel* k = self.Get()) k->RegisterRemoteDatabases();
    };
  SharedRemoteConfigController::OnInitialized().Action += [self](bool finish) {
    if (Kernel* k = self.Get()) k->OnFireBaseInitialized(finish);
  };
  // A kernel built after an earlier one was destroyed (a new boot in the same process) files its own services
  // in place of the dead ones.
  std::erase_if(s.services, [](const auto& entry) { return !entry.second.Get(); });
  for (BaseService* service : gameObject().GetComponentsInChildren<BaseService>()) {
    const ServiceKey key = service->GetThisType();
    eng::Log::Info(MODULE, key.name);
    for (const auto& [existing, other] : s.services)
      if (existing.type == key.type) {
        eng::Log::Error(MODULE, "two services under " + key.name + "; the kernel stops waking");
        return;
      }
    s.services.emplace_back(key, eng::Ref<BaseService>(service));
    // A service with forceInitialized counts as ready from here on; the others hold the kernel
    // back until they call SetInitialized(true) themselves.
    service->SetInitialized(service->forceInitialized);
  }
  LoadParameterValueRetriever();
  StartRoutine(WaitForOnKernelLoaded(self, [self] {
    if (Kernel* k = self.Get()) k->OnKernelLoaded();
  }));
}

void Kernel::RegisterRemoteDatabases() {
  KernelState& s = State();
  s.remote.clear();
  for (const auto& ref : remoteDatabases) {
    BaseRemoteDatabaseScript* db = ref.Get();
    if (!db) continue;
    // Needs the local databases filed already; with none of this type the remote one is registered
    // with a null origin.
    auto origin = s.databases.find(db->GetDatabaseType());
    db->Register(origin != s.databases.end() ? origin->second : nullptr);
    db->LoadRemote();
    if (!s.remote.emplace(db->GetDatabaseType(), ref).second)
      eng::Log::Error(MODULE, "two remote databases of one type");
  }
}

void Kernel::LoadParameterValueRetriever() {
  State().retriever = nullptr;
  if (eng::GameObject* holder = parameterValueRetriever.Get())
    for (const auto& c : holder->Components())
      if (auto* r = dynamic_cast<ILogParameterValueRetriever*>(c.get())) {
        State().retriever = r;
        return;
      }
  eng::Log::Info(MODULE, "current game doesn't have CustomParameterRetriver'");
}

void Kernel::Start() {
  // Whole thousands, rounded down: 3900 MB gives 3 and mid_range_low, 2999 MB gives 2 and still
  // low_end.
  ram = eng::Device::SystemMemoryMB() / 1000;
  segment = ram <= 2 ? DeviceSegment::low_end
            : ram <= 4 ? DeviceSegment::mid_range_low
            : ram <= 6 ? DeviceSegment::mid_range_high
                       : DeviceSegment::high_end;
  StartRoutine(WaitForRegister(eng::Ref<Kernel>(this)));
}

void Kernel::Update() {
  // A running average that moves a tenth of the way to each new frame time, so a single slow frame
  // hardly shows. It starts at 0, hence the test before the division below.
  deltaTime_ += (eng::Time::UnscaledDeltaTime() - deltaTime_) * 0.1f;
  if (eng::Time::FrameCount() % STATISTICS_FRAMES != 0 || !State().ready || deltaTime_ <= 0) return;
  // Rounded down to a multiple of 3 to keep the number of distinct values small: 59 becomes 19 * 3
  // = 57.
  const int fps = static_cast<int>(1.0f / deltaTime_) / 3 * 3;
  if (FireBaseController* fb = fireBase.Get()) fb->LogEvent("statistics", "fps_value", std::to_string(fps));
}

void Kernel::OnDestroy() {
  KernelState& s = State();
  // The pointer refers to a component on another object, so it is dropped with the kernel and
  // ParameterValueRetriever falls back to the dummy. The registry stays; the next Awake removes
  // its dead entries.
  if (s.retriever) s.retriever = nullptr;
}

void Kernel::OnKernelLoaded() {
  BaseAction& loaded = KernelLoaded();
  // Listeners of the event run before the OnServiceLoadedScript hooks, which can rely on their
  // work.
  loaded.Action();
  loaded.Destroy();
  for (OnServiceLoadedScript* hook : gameObject().GetComponents<OnServiceLoadedScript>()) hook->Register();
}

void Kernel::OnFireBaseInitialized(bool finish) {
  // The flag is set on the first successful finish and blocks later ones, so the two properties
  // are not sent again. They use ram and segment, which Start fills.
  if (!finish || logSystemState_.Value() != 0) return;
  logSystemState_.SetValue(1);
  if (FireBaseController* fb = Resolve<FireBaseController>()) {
    fb->SetUserProperty("system_memory", std::to_string(ram));
    fb->SetUserProperty("device_segment", eng::EnumNames<DeviceSegment>::Name(segment));
  }
}

void Kernel::LogFirebase(EventNameEnum name) {
  if (FireBaseController* fb = Resolve<FireBaseController>()) fb->LogEvent(Name(name));
}

void Kernel::LogFirebase(EventNameEnum name, const std::vector<LogParameter>& logs) {
  if (FireBaseController* fb = Resolve<FireBaseController>()) fb->LogEvent(Name(name), logs);
}

// Flattens the parameters into text by key. A key given twice cancels the whole event, and a
// parameter that is not a string keeps its key with an empty value.
void Kernel::LogAppFlyer(EventNameEnumForAf name, const std::vector<LogParameter>& logs) {
  std::map<std::string, std::string> values;
  for (const LogParameter& p : logs) {
    const std::string value = p.type() == LogParameter::ParamType::StringType ? p.stringValue() : std::string();
    if (!values.emplace(p.stringKey(), value).second) {
      eng::Log::Error(MODULE, "the parameter " + p.stringKey() + " is given twice; the attribution event is not sent");
      return;
    }
  }
  if (AppFlyerController* af = Resolve<AppFlyerController>()) af->SendEvent(Name(name), values);
}

void Kernel::LogStartVideo(const std::string& placementName) {
  LogFirebase(EventNameEnum::show_video, {LogParameter(ParameterEnum::placement, placementName)});
  LogAppFlyer(EventNameEnumForAf::show_video,
              {LogParameter(ParameterEnum::placement, placementName), LogParameter(ParameterEnum::af_adrev_ad_type, "video")});
}

// `extra` should not hold placement, level or mode: with a second placement the Firebase event
// still goes out, but LogAppFlyer refuses af_ad_view because of the repeated key.
void Kernel::LogInterstitial(const std::string& placementName, const std::vector<LogParameter>& extra) {
  std::vector<LogParameter> list = extra;
  list.emplace_back(ParameterEnum::placement, placementName);
  list.emplace_back(ParameterEnum::level, ParameterValueRetriever().Level());
  list.emplace_back(ParameterEnum::mode, ParameterValueRetriever().Mode());
  LogFirebase(EventNameEnum::show_interstitial, list);
  // Added after the Firebase call, so only the attribution event carries the ad type.
  list.emplace_back(ParameterEnum::af_adrev_ad_type, "show_interstitial");
  LogAppFlyer(EventNameEnumForAf::af_ad_view, list);
  LogAppFlyer(EventNameEnumForAf::show_interstitial);
}

void Kernel::ResetStatics() {
  KernelState& s = State();
  s.services.clear();
  s.databases.clear();
  s.remote.clear();
  // Replaces the event object, so a reference taken from KernelLoaded earlier must not be used
  // after this.
  s.loaded = std::make_unique<BaseAction>();
  s.retriever = nullptr;
  s.ready = false;
  s.woken = false;
  segment = DeviceSegment::low_end;
  ram = 0;
}

}  // namespace game
