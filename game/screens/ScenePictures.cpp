/*
 * Looks a scene up in a JSON table of picture names and, for the gameplay scene, adds the
 * background that fits the moment. The table is loaded on the first call and then kept.
 */
#include "game/screens/ScenePictures.h"

#include <optional>

#include "engine/core/DateTime.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/foundation/MainObjControl.h"
#include "game/grid/GameManager.h"
#include "game/screens/Settings.h"

namespace game {
namespace {

constexpr const char* MODULE = "loading";
constexpr const char* TABLE = "Data/scene_pictures";

const std::optional<eng::JsonValue>& Table() {
  // The initializer runs once, so a failed load is kept as well: it is logged a single time and
  // not tried again.
  static const std::optional<eng::JsonValue> table = []() -> std::optional<eng::JsonValue> {
    std::optional<std::string> text = eng::Resources::LoadText(TABLE);
    if (!text) {
      eng::Log::Warning(MODULE, std::string("no ") + TABLE + "; scenes load their pictures as they start");
      return std::nullopt;
    }
    eng::JsonParseResult parsed = eng::Json::Parse(*text);
    if (!parsed.ok) {
      eng::Log::Error(MODULE, std::string(TABLE) + " is not valid JSON: " + parsed.error.message);
      return std::nullopt;
    }
    return std::move(parsed.value);
  }();
  return table;
}

}  // namespace

std::vector<std::string> ScenePictures(std::string_view scene) {
  std::vector<std::string> names;
  if (const std::optional<eng::JsonValue>& table = Table()) {
    for (const eng::JsonValue& name : (*table)[std::string(scene)].Items()) names.push_back(name.AsString());
  }
  // Outside the table's block, so the background is still asked for when the table could not be
  // loaded. It depends on level and hour, which a fixed list cannot express.
  if (scene == GameManager::SCENE_MAINSCENE) {
    names.push_back(MainObjControl::BackgroundPath(Settings::GetLevel(), eng::DateTime::Hour(eng::DateTime::NowTicks())));
  }
  return names;
}

}  // namespace game
