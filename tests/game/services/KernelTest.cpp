// The kernel on the boot scene's real service object, and on small fixtures where a service is slow or
// never ready.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/AppFlyerController.h"
#include "game/services/FacebookController.h"
#include "game/services/FireBaseController.h"
#include "game/services/Kernel.h"
#include "game/services/KernelLoadedView.h"
#include "game/services/Purchaser.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/VeltoAnalyticTracker.h"
#include "sdk/attribution/Attribution.h"
#include "game/services/ServicesFixture.h"

namespace game {
namespace {

// Clearing forceInitialized makes the kernel wait until SetInitialized(true) is called. The
// counter shows that Register still runs on a service that never becomes ready.
class SlowService : public BaseService {
 public:
  SlowService() { forceInitialized = false; }
  int registered = 0;
  void Register() override { ++registered; }
};

// A separate type gives this service its own key, so it can sit in one kernel beside SlowService.
// Two services of the same type would collide.
class OtherSlowService : public SlowService {};

// Counts how often a view hears that the kernel is loaded, to show that it happens once, and not
// at all after a timeout.
class CountingView : public KernelLoadedView {
 public:
  int loaded = 0;

 protected:
  void OnKernelLoaded() override { ++loaded; }
};

using KernelTest = ServicesTest;

// Follows a first launch in two steps: one frame, after which the kernel is ready but no service
// has registered, then just over a second, by which time registration, fetch and first-launch
// events are done.
TEST_F(KernelTest, BootObjectFilesItsServicesAndLoadsOnTheFirstPoll) {
  ::setenv("BUBBLE_MEMORY_MB", "5500", 1);
  Kernel* kernel = ServicesBoot::Create();
  ASSERT_NE(kernel, nullptr);
  // A second Create returns the existing kernel instead of building another service object.
  EXPECT_EQ(ServicesBoot::Create(), kernel);
  std::vector<std::string> names;
  for (const auto& [key, service] : Kernel::Services()) names.push_back(key.name);
  // The purchaser is filed under its base type's name, which decides how the lookups further down
  // behave.
  EXPECT_EQ(names, (std::vector<std::string>{"FireBaseController", "AppFlyerController", "FacebookController", "BasePurchaser",
                                               "AdsManager"}));
  int loaded = 0;
  // Subscribing has to come before the first frame, because the kernel announces itself on that
  // frame's poll.
  Kernel::KernelLoaded().Action += [&] { ++loaded; };
  Frames(1);
  // Every service is force-initialised, so the kernel is ready before any Register has run.
  EXPECT_TRUE(Kernel::IsReady());
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(sdk::Analytics::EventNames().empty());
  EXPECT_NE(Kernel::Resolve<FireBaseController>(), nullptr);
  EXPECT_NE(Kernel::Resolve<BasePurchaser>(), nullptr);
  // ResolveDirty finds the purchaser by its concrete type. Plain Resolve goes by the filed key, so
  // Resolve<Purchaser> below answers null and logs an error, although the same object exists under
  // BasePurchaser.
  EXPECT_NE(Kernel::ResolveDirty<Purchaser>(), nullptr);
  {
    eng::LogCapture log;
    EXPECT_EQ(Kernel::Resolve<Purchaser>(), nullptr);
    EXPECT_TRUE(log.Contains("Resolve<Purchaser>", eng::LogLevel::Error));
  }
  // Registers run one second in: the dependency check, analytics start, the first fetch and its activation.
  Seconds(1.1);
  // A few extra frames let the asynchronous answers, which arrive after the registers, be handled.
  Frames(4);
  EXPECT_TRUE(FireBaseController::DependencyStatusAvailable);
  EXPECT_EQ(SharedRemoteConfigController::FetchStatus, ConfigFetchStatus::Fetched);
  EXPECT_TRUE(FireBaseController::FireBaseRemoteReady());
  EXPECT_TRUE(Velto::VeltoAnalyticTracker::FirebaseReady());
  const auto events = sdk::Analytics::EventNames();
  EXPECT_EQ(Count(events, "app_loading"), 2);  // analytics start and the fetch completion
  EXPECT_EQ(Count(events, "my_first_open"), 1);
  EXPECT_TRUE(sdk::Attribution::Configured().started);
  EXPECT_EQ(Count(sdk::Attribution::EventNames(), "LaunchApp"), 1);
  EXPECT_EQ(eng::Prefs::GetInt("logSystemState", 0), 1);
  // The first launch sends the device's memory class, once, after the first successful fetch.
  std::vector<std::string> properties;
  for (const auto& call : sdk::Analytics::Calls())
    if (call.call == "user_property" && (call.name == "system_memory" || call.name == "device_segment"))
      properties.push_back(call.name + "=" + call.value);
  // The 5500 MB set at the top gives 5 when rounded down, which falls in mid_range_high.
  EXPECT_EQ(properties, (std::vector<std::string>{"system_memory=5", "device_segment=mid_range_high"}));
  ::unsetenv("BUBBLE_MEMORY_MB");
  // Kept across scene loads.
  EXPECT_TRUE(kernel->gameObject().IsPersistent());
}

TEST_F(KernelTest, SecondLaunchSendsNoFirstOpenAndNoDeviceProperties) {
  // These two values put the store in the state of a device that has launched before. They must be
  // set before Create, since the boot reads them to decide what to send.
  eng::Prefs::SetInt("my_first_open", 1);
  eng::Prefs::SetInt("logSystemState", 1);
  ServicesBoot::Create();
  Seconds(1.2);
  Frames(4);
  const auto events = sdk::Analytics::EventNames();
  EXPECT_GE(Count(events, "app_loading"), 1);
  EXPECT_EQ(Count(events, "my_first_open"), 0);
  for (const auto& call : sdk::Analytics::Calls()) EXPECT_NE(call.name, "device_segment");
}

// The three runs end at 14.5, 15.5 and 30.5 seconds: just before the first warning, just after it,
// and just after the timeout.
TEST_F(KernelTest, ANeverReadyServiceIsNamedFrom15sAndTimesOutAt30s) {
  eng::GameObject* root = eng::GameObject::Create("Kernel");
  eng::GameObject* fb = eng::GameObject::Create("FireBase", root);
  fb->AddComponent<FireBaseController>()->remoteConfigController = fb->AddComponent<RemoteConfigController>();
  auto* slow = eng::GameObject::Create("Slow", root)->AddComponent<SlowService>();
  eng::GameObject::Create("Other", root)->AddComponent<OtherSlowService>();
  // The kernel is added after its children because it collects the services as it wakes; a service
  // created later would not be there to file.
  root->AddComponent<Kernel>();
  auto* view = eng::GameObject::Create("view")->AddComponent<CountingView>();
  int loaded = 0;
  Kernel::KernelLoaded().Action += [&] { ++loaded; };
  eng::LogCapture log;
  Seconds(14.5);
  EXPECT_EQ(slow->registered, 1);
  EXPECT_EQ(log.Count("is not ready"), 0);
  Seconds(1);
  EXPECT_EQ(log.Count("SlowService is not ready SlowService"), 1);
  Seconds(15);
  // 15, 20, 25 and twice at 30 s; only the first service that is not ready is named.
  EXPECT_EQ(log.Count("SlowService is not ready SlowService"), 5);
  EXPECT_EQ(log.Count("OtherSlowService is not ready"), 0);
  EXPECT_TRUE(log.Contains("time out CheckService ready", eng::LogLevel::Error));
  // The timeout still announces KernelLoaded, so listeners are not left hanging, but IsReady stays
  // false and the view is not told. Code that needs working services must therefore check IsReady
  // and not rely on the event alone.
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(Kernel::IsReady());
  EXPECT_EQ(view->loaded, 0);
  EXPECT_EQ(Count(sdk::Analytics::EventNames(), "service_not_ready"), 1);
  // Ten more seconds show that the timeout ends the waiting: the announcement is not repeated.
  Seconds(10);
  EXPECT_EQ(loaded, 1);
}

TEST_F(KernelTest, AViewWaitsForTheKernelAndDuplicateServicesStopTheWaking) {
  eng::GameObject* root = eng::GameObject::Create("Kernel");
  auto* slow = eng::GameObject::Create("Slow", root)->AddComponent<SlowService>();
  root->AddComponent<Kernel>();
  auto* view = eng::GameObject::Create("view")->AddComponent<CountingView>();
  Seconds(2);
  EXPECT_EQ(view->loaded, 0);
  // Nothing else holds the kernel back, so this flag alone lets the next poll finish and notify
  // the view.
  slow->SetInitialized(true);
  Frames(2);
  EXPECT_TRUE(Kernel::IsReady());
  EXPECT_EQ(view->loaded, 1);
  Frames(2);
  EXPECT_EQ(view->loaded, 1);

  // Both resets are needed before the second half: the filed services are static, and those of the
  // first half would otherwise distort the count at the end.
  eng::World::Reset();
  ServicesBoot::ResetAll();
  eng::LogCapture log;
  // The kernel files the first SlowService, meets the second under the same key, and logs the
  // error while waking, with no frame run. One service stays filed.
  eng::GameObject* twice = eng::GameObject::Create("Kernel");
  eng::GameObject::Create("A", twice)->AddComponent<SlowService>();
  eng::GameObject::Create("B", twice)->AddComponent<SlowService>();
  twice->AddComponent<Kernel>();
  EXPECT_TRUE(log.Contains("two services under SlowService", eng::LogLevel::Error));
  EXPECT_EQ(Kernel::Services().size(), 1u);
}

// Gigabytes are rounded down, so 3999 MB counts as 3 and 7990 MB as 7. The cases give one size for
// each of the four segments.
TEST_F(KernelTest, MemorySizesGiveTheDeviceSegment) {
  struct Case {
    int megabytes;
    int ram;
    DeviceSegment segment;
  };
  for (const Case& c : {Case{2900, 2, DeviceSegment::low_end}, Case{3999, 3, DeviceSegment::mid_range_low},
                        Case{6500, 6, DeviceSegment::mid_range_high}, Case{7990, 7, DeviceSegment::high_end}}) {
    // The size must be set before the kernel is created, which is when it is measured; hence a
    // fresh world and kernel for each case.
    setenv("BUBBLE_MEMORY_MB", std::to_string(c.megabytes).c_str(), 1);
    eng::World::Reset();
    ServicesBoot::ResetAll();
    eng::GameObject::Create("Kernel")->AddComponent<Kernel>();
    Frames(1);
    EXPECT_EQ(Kernel::ram, c.ram) << c.megabytes;
    EXPECT_EQ(Kernel::segment, c.segment) << c.megabytes;
  }
  // The variable belongs to the process, so leaving it set would change the memory size seen by
  // later tests.
  unsetenv("BUBBLE_MEMORY_MB");
}

}  // namespace
}  // namespace game
