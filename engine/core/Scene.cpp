#include "engine/core/Scene.h"

#include <algorithm>
#include <deque>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace eng {
namespace {

struct Registered {
  std::string name;
  SceneManager::Builder builder;
};

struct PendingOp {
  std::shared_ptr<AsyncOperation> op;
  std::string name;
  LoadSceneMode mode;
  bool unload;
  int64_t frameRequested;
};

struct SceneState {
  std::vector<Registered> registry;
  std::vector<std::unique_ptr<Scene>> loaded;
  std::unique_ptr<Scene> persistent;
  Scene* active = nullptr;
  std::deque<PendingOp> pending;
  std::vector<PendingOp> endOfFrame;
};

SceneState& S() {
  static SceneState s;
  return s;
}

// Outside SceneState, so that Reset does not start the numbers again.
std::uint64_t& OpenedScenes() {
  static std::uint64_t opened = 0;
  return opened;
}

const Registered* FindRegistered(std::string_view name) {
  for (const auto& r : S().registry)
    if (r.name == name) return &r;
  return nullptr;
}

int IndexOf(std::string_view name) {
  auto& reg = S().registry;
  for (size_t i = 0; i < reg.size(); ++i)
    if (reg[i].name == name) return static_cast<int>(i);
  return -1;
}

std::vector<GameObject*> RootsOf(const Scene* scene) {
  std::vector<GameObject*> roots;
  World::ForEachObject([&](GameObject& o) {
    if (!o.transform().Parent() && o.GetScene() == scene) roots.push_back(&o);
  });
  return roots;
}

void DestroySceneObjects(const Scene* scene) {
  // Hooks of dying objects may detach children to the root of this scene: repeat until none is left.
  for (int guard = 0; guard < 16; ++guard) {
    std::vector<Ref<GameObject>> roots;
    for (GameObject* o : RootsOf(scene)) roots.emplace_back(o);
    if (roots.empty()) return;
    for (auto& r : roots)
      if (GameObject* o = r.Get()) GameObject::Destroy(o);
    World::FlushDestroys();
  }
}

// A new entry of the loaded list; Scene's fields are private, so SceneManager (its friend) fills them in.
Scene* MakeScene() {
  auto scene = std::make_unique<Scene>();
  Scene* raw = scene.get();
  S().loaded.push_back(std::move(scene));
  return raw;
}

}  // namespace

std::vector<GameObject*> Scene::RootObjects() const { return RootsOf(this); }

void SceneManager::Register(std::string name, Builder builder) {
  if (FindRegistered(name)) {
    Log::Warning("scene", "scene '" + name + "' registered twice; the later builder replaces it");
    for (auto& r : S().registry)
      if (r.name == name) r.builder = std::move(builder);
    return;
  }
  S().registry.push_back({std::move(name), std::move(builder)});
}

bool SceneManager::IsRegistered(std::string_view name) { return FindRegistered(name) != nullptr; }

std::string SceneManager::NameOfBuildIndex(int index) {
  auto& reg = S().registry;
  if (index < 0 || index >= static_cast<int>(reg.size())) return "";
  return reg[static_cast<size_t>(index)].name;
}

Scene* SceneManager::PersistentScene() {
  SceneState& s = S();
  if (!s.persistent) {
    s.persistent = std::make_unique<Scene>();
    s.persistent->name_ = "DontDestroyOnLoad";
    s.persistent->loaded_ = true;
  }
  return s.persistent.get();
}

Scene* SceneManager::ActiveScene() {
  SceneState& s = S();
  if (!s.active) {
    // Objects made before any scene is loaded go to an unnamed scene, replaced by the first load.
    Scene* scene = MakeScene();
    scene->number_ = ++OpenedScenes();
    scene->loaded_ = true;
    s.active = scene;
  }
  return s.active;
}

std::uint64_t SceneManager::OpenedCount() { return OpenedScenes(); }

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->loaded_ || scene == S().persistent.get()) return false;
  S().active = scene;
  return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (auto& sc : S().loaded)
    if (sc->name_ == name) return sc.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
  std::vector<Scene*> out;
  for (auto& sc : S().loaded) out.push_back(sc.get());
  return out;
}

struct SceneInternals {
static void Unload(Scene* scene) {
  SceneState& s = S();
  DestroySceneObjects(scene);
  scene->loaded_ = false;
  bool wasActive = s.active == scene;
  auto& v = s.loaded;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& p) { return p.get() == scene; }), v.end());
  if (wasActive) s.active = v.empty() ? nullptr : v.front().get();
}
  static void Finish(PendingOp& op) {
    if (op.unload) {
      if (Scene* sc = SceneManager::GetSceneByName(op.name))
        Unload(sc);
      else
        Log::Warning("scene", "unload of '" + op.name + "' which is not loaded");
    } else {
      SceneManager::LoadSceneNow(op.name, op.mode);
    }
    op.op->progress_ = 1;
    op.op->done_ = true;
    if (op.op->completed_) op.op->completed_();
  }
};

bool SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
  const Registered* reg = FindRegistered(name);
  if (!reg) {
    Log::Error("scene", "scene '" + std::string(name) + "' is not registered");
    return false;
  }
  SceneState& s = S();
  Builder builder = reg->builder;  // the registry may change while building
  if (mode == LoadSceneMode::Single) {
    World::FlushDestroys();
    std::vector<Scene*> old;
    for (auto& sc : s.loaded) old.push_back(sc.get());
    for (Scene* sc : old) SceneInternals::Unload(sc);
  }
  Scene* previous = s.active;
  Scene* scene = MakeScene();
  scene->number_ = ++OpenedScenes();
  scene->name_ = reg->name;
  scene->buildIndex_ = IndexOf(reg->name);
  scene->loaded_ = true;
  s.active = scene;
  if (builder) builder(*scene);
  if (mode == LoadSceneMode::Additive && previous && previous->loaded_) s.active = previous;
  Log::Info("scene", "loaded '" + reg->name + "'");
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  if (!FindRegistered(name)) {
    Log::Error("scene", "scene '" + std::string(name) + "' is not registered");
    op->done_ = true;
    op->progress_ = 1;
    return op;
  }
  S().pending.push_back({op, std::string(name), mode, false, Time::FrameCount()});
  return op;
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  if (!FindRegistered(name)) {
    Log::Error("scene", "scene '" + std::string(name) + "' is not registered");
    return;
  }
  S().endOfFrame.push_back({nullptr, std::string(name), mode, false, Time::FrameCount()});
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  S().pending.push_back({op, std::string(name), LoadSceneMode::Additive, true, Time::FrameCount()});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
  return UnloadSceneAsync(NameOfBuildIndex(buildIndex));
}

void SceneManager::ProcessLoads() {
  SceneState& s = S();
  while (!s.pending.empty()) {
    PendingOp& p = s.pending.front();
    if (p.frameRequested >= Time::FrameCount()) return;  // completes on a later frame
    if (!p.unload && !p.op->allowActivation_) {
      p.op->progress_ = 0.9f;  // ready, held back: later loads wait behind it
      // An unload removes a scene that is already there, so it need not wait for a scene still held back
      // (a story that lets the home screen in and unloads itself while the map stays held).
      std::vector<PendingOp> unloads;
      for (auto it = std::next(s.pending.begin()); it != s.pending.end();) {
        if (!it->unload || it->frameRequested >= Time::FrameCount()) {
          ++it;
          continue;
        }
        unloads.push_back(std::move(*it));
        it = s.pending.erase(it);
      }
      // Finishing may queue more operations, so it runs once the queue is no longer being walked.
      for (PendingOp& unload : unloads) SceneInternals::Finish(unload);
      return;
    }
    PendingOp op = std::move(p);
    s.pending.pop_front();
    SceneInternals::Finish(op);
    // One load per frame, so that each scene gets a frame to start.
    if (!op.unload) return;
  }
}

void SceneManager::ProcessEndOfFrameLoads() {
  std::vector<PendingOp> loads;
  loads.swap(S().endOfFrame);
  for (auto& l : loads) LoadSceneNow(l.name, l.mode);
}

void SceneManager::Reset() {
  SceneState& s = S();
  s.loaded.clear();
  s.persistent.reset();
  s.active = nullptr;
  s.pending.clear();
  s.endOfFrame.clear();
  s.registry.clear();
}

}  // namespace eng
