#include "game/screens/GameScenes.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/CommandLine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/devtools/AutoPlayer.h"
#include "game/devtools/DevOverlay.h"
#include "game/devtools/ScreenTour.h"
#include "game/devtools/LevelEndRecorder.h"
#include "game/foundation/EffectTemplates.h"
#include "game/foundation/FoundationDataCheck.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/PoolTemplates.h"
#include "game/foundation/MainObjControl.h"
#include "game/play/CharacterTemplates.h"
#include "game/play/FeatureTemplates.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/grid/MapData.h"
#include "game/items/Item.h"
#include "game/play/HandleTop.h"
#include "game/screens/HandleLoading.h"
#include "game/screens/HomeScene.h"
#include "game/screens/Loading.h"
#include "game/screens/LocalizationManager.h"
#include "game/screens/MainScene.h"
#include "game/screens/MapHandle.h"
#include "game/screens/SelectMapScene.h"
#include "game/screens/StoryScene.h"
#include "game/services/QBLib.h"
#include "game/services/ServicesBoot.h"
#include "sdk/ads/Ads.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "GameScenes";
// Far above any level a designer writes; a file beyond it is not a level and is not read into memory.
constexpr std::size_t MAX_LEVEL_FILE_BYTES = 64u << 20;

struct RunOptions {
  std::optional<std::int32_t> level;
  std::string dumpFile;
  bool autoplay = false;
};

RunOptions& Options() {
  static RunOptions options;
  return options;
}

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(ch) < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", ch);
          out += buffer;
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

// Level files "level_<n>.json" of `dir`, supplied as "leveldragon/level_<n>" so that they are found before the
// packed ones. Only names of that exact form are read; the folder itself is the developer's choice. An entry of
// that name that is not a readable regular file (a FIFO, a device, a folder, a link that loops) is skipped with
// one line; nothing here throws or waits on it.
std::int32_t ProvideLevels(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::int32_t count = 0;
  fs::directory_iterator it(dir, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    constexpr std::string_view PREFIX = "level_";
    constexpr std::string_view SUFFIX = ".json";
    if (name.size() <= PREFIX.size() + SUFFIX.size() || !name.starts_with(PREFIX) || !name.ends_with(SUFFIX))
      continue;
    const std::string digits = name.substr(PREFIX.size(), name.size() - PREFIX.size() - SUFFIX.size());
    std::int32_t number = 0;
    const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (err != std::errc{} || end != digits.data() + digits.size() || number < 0) continue;
    // The reader opens without blocking and refuses whatever is not a regular file.
    std::string error;
    const std::optional<std::string> text = eng::Files::ReadLimited(entry.path().string(), MAX_LEVEL_FILE_BYTES, &error);
    if (!text) {
      eng::Log::Error(MODULE, "--levels: " + error + "; skipped");
      continue;
    }
    eng::Resources::Provide(MapData::LevelPath(number), *text);
    ++count;
  }
  if (ec) eng::Log::Error(MODULE, "--levels: cannot read the folder " + dir + ": " + ec.message());
  return count;
}

std::string Number(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}

}  // namespace

void RegisterScenes() {
  // Texts in the player's language (from the system locale; English when it has no table).
  eng::Localization::Shared().Init();
  PoolTemplates::Register();
  EffectTemplates::Register();
  CharacterTemplates::Register();
  FeatureTemplates::Register();
  MainAudio::RegisterTemplate();
  RegisterMapTemplates();
  FoundationDataCheck::Run();
  // The boot scene: the persistent loader and the boot script that opens the home screen through it (or the
  // gameplay scene, when a level was asked for on the command line).
  eng::SceneManager::Register("Loading", [](eng::Scene&) {
    Loading* loader = Loading::Create();
    // The service layer lives from the boot scene on, across every scene the flow loads.
    ServicesBoot::Create();
    QBLib::CreateIfMissing();
    LocalizationManager::CreateIfMissing();
    DevOverlay::Place();
    ScreenTour::PlaceIfRequested();
    auto* boot = eng::GameObject::Create("HandleLoading")->AddComponent<HandleLoading>();
    boot->load = loader;
    if (const std::optional<std::int32_t> level = Options().level) {
      boot->firstScene = MAIN_SCENE;
      boot->startLevel = *level;
    }
  });
  eng::SceneManager::Register("Home", [](eng::Scene&) { BuildHomeScene(); });
  eng::SceneManager::Register(std::string(GameManager::SCENE_STORY), [](eng::Scene&) { BuildStoryScene(); });
  eng::SceneManager::Register(std::string(GameManager::SCENE_SELECTMAP), [](eng::Scene&) { BuildSelectMapScene(); });
  eng::SceneManager::Register(MAIN_SCENE, [](eng::Scene&) {
    BuildMainScene();
    // The developer's tools of the run: the level's end for the snapshot, and the autoplayer.
    if (Options().autoplay || !Options().dumpFile.empty()) {
      auto* tools = eng::GameObject::Create("DevTools");
      tools->AddComponent<LevelEndRecorder>();
      if (Options().autoplay) tools->AddComponent<AutoPlayer>();
    }
  });
}

void AddOptions(eng::CommandLine& cli) {
  const std::int64_t maxLevel = GameDefine::MAX_LEVEL;
  cli.Value("--level", "N", "open the gameplay scene at level N (1 to " + std::to_string(maxLevel) + ")",
            [maxLevel](const std::string& value) {
              const std::optional<std::int64_t> level = eng::CommandLine::WholeInt(value, 1, maxLevel);
              if (!level) return eng::CommandLine::Not(eng::CommandLine::TakesInt(1, maxLevel), value);
              Options().level = static_cast<std::int32_t>(*level);
              return std::string();
            });
  cli.Value("--levels", "DIR", "read level files level_<n>.json from DIR first (file n is level n + 1)",
            [](const std::string& dir) {
              if (dir.empty()) return std::string("takes a folder of level_<n>.json files, not an empty text");
              if (std::string problem = eng::Files::FolderProblem(dir); !problem.empty()) return problem;
              const std::int32_t count = ProvideLevels(dir);
              if (count == 0) return "takes a folder of level_<n>.json files; " + dir + " holds none";
              eng::Log::Info(MODULE, "--levels: " + std::to_string(count) + " level files from " + dir);
              return std::string();
            });
  cli.Switch("--autoplay", "play the level through the launcher's input until it ends, then exit (with --level)",
             [] { Options().autoplay = true; });
  cli.Value("--remote-config", "FILE",
            "the remote values a fetch answers: a JSON object of key -> value (default: the built-in defaults)",
            [](const std::string& file) { return ServicesBoot::SetRemoteOverrides(file); });
  cli.Value("--ads", "MODE", "what ad requests get: test (test ads the player closes; the default) or none (no fill)",
            [](const std::string& mode) { return sdk::ads::AdsScript::SetFillMode(mode); });
  DevOverlay::AddOptions(cli);
  ScreenTour::AddOptions(cli);
  cli.Text("--dump", "FILE", "write a JSON snapshot of the grid, counters and store to FILE at exit",
           Options().dumpFile, eng::Files::WriteProblem);
}

std::optional<std::int32_t> RequestedLevel() { return Options().level; }
const std::string& DumpFile() { return Options().dumpFile; }
void ClearRunOptions() {
  Options() = {};
  DevOverlay::SetEnabled(false);
}

std::string DumpSnapshot() {
  std::ostringstream out;
  // The grid's cell codes by row and column (0 for an empty cell; a multi-cell item shows in each of its cells).
  out << "{\n  \"grid\": ";
  Map* map = MainObjControl::main ? MainObjControl::main->map.Get() : nullptr;
  if (!map) {
    out << "null";
  } else {
    out << "[";
    for (size_t r = 0; r < map->grid.size(); ++r) {
      out << (r ? ",\n    [" : "\n    [");
      for (size_t c = 0; c < map->grid[r].size(); ++c) {
        const Item* item = map->grid[r][c];
        out << (c ? ", " : "") << (item ? item->dataInfor.ID : 0);
      }
      out << "]";
    }
    out << "\n  ]";
  }
  out << ",\n";
  out << "  \"GameDefine\": {\"ROW\": " << GameDefine::ROW << ", \"COL\": " << GameDefine::COL
      << ", \"NUMBER_SHOTS\": " << GameDefine::NUMBER_SHOTS << ", \"START_NUMBER_SHOTS\": "
      << GameDefine::START_NUMBER_SHOTS << ", \"MOVE_BONUS\": " << GameDefine::MOVE_BONUS
      << ", \"NUMBER_SUCCESS\": " << GameDefine::NUMBER_SUCCESS << ", \"USE_BOOSTER_COUNT\": "
      << GameDefine::USE_BOOSTER_COUNT << ", \"GOLD_SCORE\": " << GameDefine::GOLD_SCORE
      << ", \"SILVER_SCORE\": " << GameDefine::SILVER_SCORE << ", \"BRONZE_SCORE\": " << GameDefine::BRONZE_SCORE
      << ", \"MAP_TOP\": " << Number(GameDefine::MAP_TOP) << ", \"MAP_LEFT\": " << Number(GameDefine::MAP_LEFT)
      << ", \"BOTTOM_UI\": " << Number(GameDefine::BOTTOM_UI) << ", \"PLAYED\": "
      << (GameDefine::PLAYED ? "true" : "false") << "},\n";
  out << "  \"GameState\": {\"state\": " << static_cast<int>(GameState::state)
      << ", \"stateIngame\": " << static_cast<int>(GameState::stateIngame)
      << ", \"playerBossSate\": " << static_cast<int>(GameState::playerBossSate) << "},\n";
  out << "  \"GameManager\": {\"mode\": " << GameManager::mode << ", \"modeGame\": "
      << static_cast<int>(GameManager::modeGame) << ", \"countTarget\": " << GameManager::countTarget << "},\n";
  // The level-select map, while it is the scene: the open popup, where the marker stands, and which level
  // buttons and whether the marker lie wholly inside the map's view.
  out << "  \"map\": ";
  if (const MapHandle* selectMap = MapHandle::mapHandle) {
    out << "{\"showPopup\": " << static_cast<int>(selectMap->showPopup) << ", \"makerLevel\": " << selectMap->makerLevel
        << ", \"makerClip\": " << Quote(selectMap->makerClip) << ", \"nextLevel\": "
        << (GameManager::NEXT_LEVEL ? "true" : "false") << ", \"levelsInView\": [";
    const std::vector<std::int32_t> seen = selectMap->LevelsInView();
    for (std::size_t i = 0; i < seen.size(); ++i) out << (i ? ", " : "") << seen[i];
    out << "], \"markerInView\": " << (selectMap->MarkerInView() ? "true" : "false");
    // The title of the level popup while it is open, so a run can tell which level's popup it is.
    const eng::RectTransform* levelPopup = selectMap->popupSelectLevel.Get();
    const eng::Text* title = selectMap->txtTileLevel.Get();
    out << ", \"levelPopup\": "
        << (levelPopup && title && levelPopup->gameObject().ActiveSelf() ? Quote(title->text) : std::string("null"))
        << "},\n";
  } else {
    out << "null,\n";
  }
  out << "  \"score\": " << (HandleTop::handleTop ? HandleTop::handleTop->score : 0) << ",\n";
  // The end of the last level played (null when no level started; "result" is "none" while it plays on).
  out << "  \"levelEnd\": " << LevelEndRecorder::LastJson() << ",\n";
  out << "  \"store\": {";
  bool first = true;
  for (const auto& [key, value] : eng::Prefs::Snapshot()) {
    out << (first ? "" : ", ") << Quote(key) << ": " << Quote(value);
    first = false;
  }
  out << "}\n}\n";
  return out.str();
}

void OnExit() {
  if (!Options().dumpFile.empty()) {
    std::ofstream file(Options().dumpFile, std::ios::binary | std::ios::trunc);
    file << DumpSnapshot();
    if (!file) eng::Log::Error(MODULE, "could not write the snapshot to " + Options().dumpFile);
  }
  eng::Prefs::Save();
}

}  // namespace game
