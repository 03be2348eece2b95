/*
 * Checks loading and unloading of scenes that are built by registered functions. The fixture
 * registers two scenes, and each creates a persistent Keeper, so that a second load has to deal
 * with a duplicate. Asynchronous operations are only queued by the call and complete as frames
 * run, while LoadSceneNow takes effect before it returns. Tests follow the operation's state, look
 * objects up by name and use Ref to notice when an object is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/WorldFixture.h"

using namespace eng;

namespace {

// A persistent singleton: a later copy destroys itself.
struct Keeper : Component {
  // Shared by all copies and by all tests in the process, which is why SetUp clears it.
  static inline Keeper* instance = nullptr;
  void Awake() override {
    if (instance && instance != this) {
      GameObject::Destroy(&gameObject());
      // Returns before claiming the slot, so the first copy stays the registered one.
      return;
    }
    instance = this;
    GameObject::DontDestroyOnLoad(&gameObject());
  }
  void OnDestroy() override {
    // Only the registered copy may clear the slot; without the check, a duplicate being destroyed
    // would wipe the pointer to the survivor.
    if (instance == this) instance = nullptr;
  }
};

struct Started : Component {
  static inline int starts = 0;
  void Start() override { ++starts; }
};

class SceneTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Keeper::instance = nullptr;
    Started::starts = 0;
    // Registered first, which gives this scene build index 0. The builder runs on each load, so
    // each load creates another keeper.
    SceneManager::Register("Loading", [](Scene&) {
      GameObject::Create("keeper")->AddComponent<Keeper>();
      GameObject::Create("loading-only");
    });
    SceneManager::Register("Home", [](Scene&) {
      GameObject::Create("keeper")->AddComponent<Keeper>();
      GameObject::Create("home-only")->AddComponent<Started>();
    });
  }
};

TEST_F(SceneTest, SingleLoadCompletesLaterKeepsPersistentDestroysTheRest) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Loading"));
  Keeper* first = Keeper::instance;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->gameObject().IsPersistent());
  auto op = SceneManager::LoadSceneAsync("Home");
  EXPECT_FALSE(op->IsDone());
  // The old scene stays in place until a frame has carried out the load.
  EXPECT_NE(GameObject::Find("loading-only"), nullptr);
  Frames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(SceneManager::ActiveScene()->Name(), "Home");
  EXPECT_EQ(GameObject::Find("loading-only"), nullptr);
  EXPECT_NE(GameObject::Find("home-only"), nullptr);
  // Allows time for the duplicate keeper's destruction before the objects are counted.
  Frames(1);
  EXPECT_EQ(Keeper::instance, first) << "the later copy destroyed itself";
  int keepers = 0;
  World::ForEachObject([&](GameObject& o) { keepers += o.Name() == "keeper"; });
  EXPECT_EQ(keepers, 1);
  EXPECT_EQ(Started::starts, 1);
}

TEST_F(SceneTest, HeldBackActivationStopsAtNinetyPercent) {
  SceneManager::LoadSceneNow("Loading");
  auto op = SceneManager::LoadSceneAsync("Home");
  op->SetAllowSceneActivation(false);
  // However many frames pass, progress stays at 0.9 until activation is allowed; then one frame
  // completes the load.
  Frames(5);
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  op->SetAllowSceneActivation(true);
  Frames(1);
  EXPECT_TRUE(op->IsDone());
}

TEST_F(SceneTest, AnUnloadDoesNotWaitBehindAHeldBackLoad) {
  SceneManager::LoadSceneNow("Loading");
  SceneManager::LoadSceneAsync("Home", LoadSceneMode::Additive);
  Frames(2);
  auto held = SceneManager::LoadSceneAsync("Loading", LoadSceneMode::Additive);
  held->SetAllowSceneActivation(false);
  auto later = SceneManager::LoadSceneAsync("Home", LoadSceneMode::Additive);
  // Refers to the "Home" opened above, not to the second one still queued behind the held load.
  // That is why the lookup below finds none once the unload is done.
  auto unload = SceneManager::UnloadSceneAsync("Home");
  Frames(3);
  EXPECT_TRUE(unload->IsDone()) << "the scene it removes is there already";
  EXPECT_EQ(SceneManager::GetSceneByName("Home"), nullptr);
  EXPECT_FALSE(later->IsDone()) << "loads still wait behind the held one";
  EXPECT_FALSE(held->IsDone());
}

TEST_F(SceneTest, TwoQuickLoadsBothRunInOrder) {
  SceneManager::LoadSceneNow("Loading");
  auto a = SceneManager::LoadSceneAsync("Home");
  auto b = SceneManager::LoadSceneAsync("Loading");
  // Each frame completes one load, so the second operation needs a frame of its own.
  Frames(1);
  EXPECT_TRUE(a->IsDone());
  EXPECT_FALSE(b->IsDone());
  Frames(1);
  EXPECT_TRUE(b->IsDone());
  EXPECT_EQ(SceneManager::ActiveScene()->Name(), "Loading");
}

TEST_F(SceneTest, ChildDetachedFromPersistentDiesWithActiveScene) {
  SceneManager::LoadSceneNow("Loading");
  GameObject* child = GameObject::Create("effect", &Keeper::instance->gameObject());
  EXPECT_TRUE(child->IsPersistent());
  // Persistence came from the parent. Without one, the child belongs to the active scene and goes
  // when that scene is replaced.
  child->transform().SetParent(nullptr);
  Ref<GameObject> ref(child);
  SceneManager::LoadSceneAsync("Home");
  Frames(1);
  EXPECT_FALSE(ref);
}

TEST_F(SceneTest, AdditiveLoadAndUnload) {
  SceneManager::LoadSceneNow("Loading");
  SceneManager::LoadSceneAsync("Home", LoadSceneMode::Additive);
  Frames(1);
  EXPECT_EQ(SceneManager::LoadedScenes().size(), 2u);
  EXPECT_EQ(SceneManager::ActiveScene()->Name(), "Loading");
  EXPECT_NE(GameObject::Find("loading-only"), nullptr);
  auto op = SceneManager::UnloadSceneAsync("Home");
  Frames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(GameObject::Find("home-only"), nullptr);
  EXPECT_EQ(SceneManager::NameOfBuildIndex(0), "Loading");
}

TEST_F(SceneTest, SyncLoadReloadsActiveSceneAtEndOfFrame) {
  SceneManager::LoadSceneNow("Home");
  GameObject* before = GameObject::Find("home-only");
  // The reload creates another object with the same name, so Find can't tell old from new; the Ref
  // turns false when the original is destroyed.
  Ref<GameObject> ref(before);
  SceneManager::LoadScene("Home");
  EXPECT_TRUE(ref);
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_NE(GameObject::Find("home-only"), nullptr);
}

// A reload of the same scene is a new scene with a higher number, whatever memory it lands in; the count goes
// on across a reset of the world, so a number read before it is never met again.
TEST_F(SceneTest, EachOpenedSceneHasAHigherNumberThanTheOneBefore) {
  // Read first because the count carries over from other tests. If it were 4, "Home" would get 5,
  // its reload 6 and the additive "Loading" 7.
  const std::uint64_t before = SceneManager::OpenedCount();
  ASSERT_TRUE(SceneManager::LoadSceneNow("Home"));
  const std::uint64_t first = SceneManager::ActiveScene()->Number();
  EXPECT_EQ(first, before + 1);
  EXPECT_EQ(SceneManager::OpenedCount(), first);
  SceneManager::LoadScene("Home");
  Frames(1);
  const Scene* reloaded = SceneManager::ActiveScene();
  ASSERT_EQ(reloaded->Name(), "Home");
  EXPECT_EQ(reloaded->Number(), first + 1);
  ASSERT_TRUE(SceneManager::LoadSceneNow("Loading", LoadSceneMode::Additive));
  EXPECT_EQ(SceneManager::GetSceneByName("Loading")->Number(), first + 2);
  EXPECT_EQ(SceneManager::ActiveScene()->Number(), first + 1) << "an additive load leaves the active scene";
  World::Reset();
  EXPECT_EQ(SceneManager::OpenedCount(), first + 2);
}

TEST_F(SceneTest, UnknownSceneIsAnErrorNotACrash) {
  auto op = SceneManager::LoadSceneAsync("Nowhere");
  // The operation is finished from the start, so code that waits for IsDone would not wait forever
  // on an unknown name.
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(SceneManager::LoadSceneNow("Nowhere"));
}

}  // namespace
