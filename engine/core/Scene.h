#pragma once
// Scenes are registered by name as builder functions. A single-mode load completes on a
// later frame: every object that is not persistent is destroyed, then the new scene is
// built; its components start on the frame after they were created.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

class Scene {
 public:
  const std::string& Name() const { return name_; }
  int BuildIndex() const { return buildIndex_; }
  bool IsLoaded() const { return loaded_; }
  // This scene's place in the order scenes were opened in the process: one more than the scene opened before
  // it (a reload of the same name included), never reused. A scene is told from the one before it by this
  // number, not by its address: an unloaded scene's memory may hold the next scene.
  std::uint64_t Number() const { return number_; }
  // Root objects of this scene, in creation order.
  std::vector<GameObject*> RootObjects() const;

 private:
  friend class SceneManager;
  friend class World;
  friend struct SceneInternals;
  std::string name_;
  int buildIndex_ = -1;
  std::uint64_t number_ = 0;
  bool loaded_ = false;
};

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous load or unload. Progress stops at 0.9 while activation is
// not allowed; it reaches 1 and IsDone when the scene is built (or unloaded).
class AsyncOperation {
 public:
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  bool AllowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  // Called once when done (on the main thread, during the frame's load phase).
  void OnCompleted(std::function<void()> callback) { completed_ = std::move(callback); }

 private:
  friend class SceneManager;
  friend struct SceneInternals;
  float progress_ = 0;
  bool done_ = false;
  bool allowActivation_ = true;
  std::function<void()> completed_;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  // Build indices follow registration order: register "Loading" first.
  static void Register(std::string name, Builder builder);
  static bool IsRegistered(std::string_view name);
  static std::string NameOfBuildIndex(int index);

  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  // Loads at the end of the current frame (reloading the active scene is allowed).
  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);

  static Scene* ActiveScene();
  // Scenes opened so far in the process (the Number of the latest; Reset keeps counting): a scene whose Number
  // is above a count read earlier was opened after that read.
  static std::uint64_t OpenedCount();
  static bool SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(std::string_view name);
  static std::vector<Scene*> LoadedScenes();
  // The pseudo-scene that holds persistent objects.
  static Scene* PersistentScene();
  // Builds a scene at once (start-up and tests); same as a completed single load.
  static bool LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);

  // Frame loop only: carries out due loads and unloads.
  static void ProcessLoads();
  static void ProcessEndOfFrameLoads();
  static void Reset();
};

}  // namespace eng
