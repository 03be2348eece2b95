/*
 * Checks the order in which a component's lifecycle hooks are called, and what handles and lookups
 * report while objects are switched off, destroyed or reused. Probe components append their name
 * and the hook to the shared list g_calls, and the tests compare that list with an exact sequence.
 * Awake and OnEnable are logged during AddComponent or SetActive, while Start, Update and the end
 * of a destroy show up only after Frames has run, so the place of each Frames call matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/WorldFixture.h"

using namespace eng;

namespace {

// One list for all probes, so the order between different components can be compared too.
std::vector<std::string> g_calls;

class Probe : public Component {
 public:
  explicit Probe(std::string name, int order = 0) : name_(std::move(name)), order_(order) {}
  int ExecutionOrder() const override { return order_; }
  int updates = 0;

 protected:
  void Awake() override { g_calls.push_back(name_ + ".Awake"); }
  void OnEnable() override { g_calls.push_back(name_ + ".OnEnable"); }
  void Start() override { g_calls.push_back(name_ + ".Start"); }
  // Logs the first call only, which keeps the expected lists short however many frames run; the
  // counter still sees them all.
  void Update() override {
    ++updates;
    if (updates == 1) g_calls.push_back(name_ + ".Update");
  }
  void OnDisable() override { g_calls.push_back(name_ + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(name_ + ".OnDestroy"); }
  void OnApplicationFocus(bool f) override { g_calls.push_back(name_ + (f ? ".Focus" : ".Unfocus")); }
  void OnApplicationPause(bool p) override { g_calls.push_back(name_ + (p ? ".Pause" : ".Resume")); }

 private:
  std::string name_;
  int order_;
};

using Calls = std::vector<std::string>;

class Lifecycle : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The list outlives a test, so entries from the one before would break the exact comparisons.
    g_calls.clear();
  }
};

TEST_F(Lifecycle, OrderFromCreationToDestroy) {
  GameObject* o = GameObject::Create("o");
  o->AddComponent<Probe>("a");
  EXPECT_EQ(g_calls, (Calls{"a.Awake", "a.OnEnable"}));
  Frames(1);
  EXPECT_EQ(g_calls, (Calls{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
  g_calls.clear();
  GameObject::Destroy(o);
  EXPECT_TRUE(g_calls.empty()) << "destroy is deferred to the end of the frame";
  Frames(1);
  EXPECT_EQ(g_calls, (Calls{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, StartsRunAfterAllAwakesInExecutionOrder) {
  GameObject* o = GameObject::Create("o");
  o->AddComponent<Probe>("late", 10);
  o->AddComponent<Probe>("first", -100);
  o->AddComponent<Probe>("mid", 0);
  // Drops the Awake and OnEnable entries, which were logged as the components were added.
  g_calls.clear();
  Frames(1);
  // Orders -100, 0 and 10 decide, not the order of adding, and all Starts come before the first
  // Update.
  EXPECT_EQ(g_calls, (Calls{"first.Start", "mid.Start", "late.Start", "first.Update", "mid.Update", "late.Update"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationOnly) {
  GameObject* parent = GameObject::Create("p");
  // Switched off before the child exists, so the probe is added under an inactive parent and even
  // its Awake has to wait.
  parent->SetActive(false);
  GameObject* child = GameObject::Create("c", parent);
  auto* probe = child->AddComponent<Probe>("c");
  Frames(2);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (Calls{"c.Awake", "c.OnEnable"}));
  Frames(1);
  // Off and on again between two frames logs OnDisable and OnEnable, but no second Awake or Start.
  // The count ends at 2, one update for each frame run while active.
  parent->SetActive(false);
  parent->SetActive(true);
  Frames(1);
  EXPECT_EQ(g_calls, (Calls{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.OnDisable", "c.OnEnable"}));
  EXPECT_EQ(probe->updates, 2);
}

TEST_F(Lifecycle, DisabledComponentAwakesButIsNotEnabledOrStarted) {
  GameObject* o = GameObject::Create("o");
  // The object must be inactive here, or AddComponent would log OnEnable before SetEnabled(false)
  // could prevent it.
  o->SetActive(false);
  auto* p = o->AddComponent<Probe>("a");
  p->SetEnabled(false);
  o->SetActive(true);
  Frames(1);
  EXPECT_EQ(g_calls, (Calls{"a.Awake"}));
  p->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(g_calls, (Calls{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(Lifecycle, DestroyTakesChildrenAndHandlesReadNull) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root);
  child->AddComponent<Probe>("c");
  Ref<GameObject> rootRef(root), childRef(child);
  Ref<Probe> probeRef(child->GetComponent<Probe>());
  Frames(1);
  GameObject::Destroy(root);
  // The raw pointer may still be used because the object lives until the frame ends; after the
  // next Frames only the handles are asked.
  EXPECT_TRUE(root->IsDestroying());
  EXPECT_TRUE(childRef) << "still alive until the end of the frame";
  Frames(1);
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(probeRef);
  // Call on a dead handle has to return false without running the function, whose body would fail
  // the test.
  EXPECT_FALSE(probeRef.Call([](Probe&) { FAIL(); }));
  EXPECT_EQ(World::ObjectCount(), 0);
}

TEST_F(Lifecycle, RecycledSlotDoesNotReviveOldHandle) {
  GameObject* a = GameObject::Create("a");
  Ref<GameObject> old(a);
  GameObject::Destroy(a);
  Frames(1);
  GameObject* b = GameObject::Create("b");  // likely reuses the slot
  // If b did take the slot, a handle that compared slots alone would now mistake b for a.
  EXPECT_FALSE(old);
  EXPECT_TRUE(Ref<GameObject>(b));
}

TEST_F(Lifecycle, PooledUseGenerationTellsReuseApart) {
  GameObject* o = GameObject::Create("pooled");
  auto* p = o->AddComponent<Probe>("p");
  UseRef<Probe> chosen(p);
  EXPECT_EQ(chosen.Get(), p);
  o->SetActive(false);
  // The object is never destroyed, so a check for being alive would still accept the old
  // reference; a UseRef made after the bump finds p again.
  o->BumpUseGeneration();  // handed out again
  o->SetActive(true);
  EXPECT_EQ(chosen.Get(), nullptr);
  EXPECT_EQ(UseRef<Probe>(p).Get(), p);
}

TEST_F(Lifecycle, RemovingAComponentAtRunTime) {
  GameObject* o = GameObject::Create("o");
  auto* p = o->AddComponent<Probe>("a");
  Frames(1);
  g_calls.clear();
  GameObject::Destroy(p);
  // The lookup stops finding the component at once, while its hooks and its removal from the list
  // are checked after a frame.
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr) << "a component being destroyed is no longer found";
  Frames(1);
  EXPECT_EQ(g_calls, (Calls{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_TRUE(o->Components().empty());
}

TEST_F(Lifecycle, BackgroundAndForegroundOrder) {
  GameObject* o = GameObject::Create("o");
  o->AddComponent<Probe>("a");
  GameObject* off = GameObject::Create("off");
  off->AddComponent<Probe>("off");
  // This probe has already been awake and enabled, so its silence below comes from being inactive,
  // not from never having woken.
  off->SetActive(false);
  g_calls.clear();
  World::EnterBackground();
  World::EnterForeground();
  // Coming back mirrors going away: focus is lost before the pause and regained after the resume.
  EXPECT_EQ(g_calls, (Calls{"a.Unfocus", "a.Pause", "a.Resume", "a.Focus"}));
}

struct Base : Component {};
struct Derived : Base {};

TEST_F(Lifecycle, FindComponentsByBaseTypeAndInChildren) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root);
  GameObject* b = GameObject::Create("b", a);
  auto* d = b->AddComponent<Derived>();
  auto* base = a->AddComponent<Base>();
  // The component on b was added first, yet the one on a wins because a is nearer to root.
  EXPECT_EQ(root->GetComponentInChildren<Base>(), base) << "depth first, nearer first";
  EXPECT_EQ(b->GetComponent<Base>(), d);
  EXPECT_EQ(root->GetComponentsInChildren<Base>().size(), 2u);
  b->SetActive(false);
  // Inactive objects are skipped unless true is passed.
  EXPECT_EQ(root->GetComponentsInChildren<Derived>().size(), 0u);
  EXPECT_EQ(root->GetComponentsInChildren<Derived>(true).size(), 1u);
  // The search starts at the object itself, and finds d although b is switched off.
  EXPECT_EQ(b->GetComponentInParent<Base>(), d);
  EXPECT_EQ(root->FindChild("a"), a);
}

}  // namespace
