#include "game/foundation/FoundationDataCheck.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/PoolItem.h"
#include "game/foundation/PoolObj.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "DataCheck";

template <class E>
std::string NameOf(E value) {
  return eng::EnumNames<E>::Name(value);
}

void CheckPools(const std::vector<InputObj>& pools, std::vector<std::string>& problems) {
  std::map<PoolItem, int> rows;
  for (const InputObj& row : pools) {
    if (++rows[row.type] == 2) problems.push_back("pool table: more than one row for " + NameOf(row.type));
    if (row.templateObj.empty()) {
      problems.push_back("pool table: " + NameOf(row.type) + " has no template");
    } else if (!eng::Templates::Has(row.templateObj)) {
      problems.push_back("pool table: " + NameOf(row.type) + " names template \"" + row.templateObj +
                         "\", which is not registered");
    }
    if (row.firstInstant < 0)
      problems.push_back("pool table: " + NameOf(row.type) + " has a negative first-instance count");
  }
  for (const auto& [type, name] : eng::EnumNames<PoolItem>::Table()) {
    if (type != PoolItem::none && !rows.count(type))
      problems.push_back("pool table: no row for " + std::string(name));
  }
}

void CheckAudio(const AudioTableobj& audio, std::vector<std::string>& problems) {
  std::map<TypeAudio, int> rows;
  for (const InputAudio& row : audio.listInputAudio) {
    if (++rows[row.type] == 2) problems.push_back("audio table: more than one row for " + NameOf(row.type));
    if (row.audioClip.empty()) {
      problems.push_back("audio table: " + NameOf(row.type) + " has no clip");
    } else if (!eng::Resources::Exists("Audio/" + row.audioClip)) {
      problems.push_back("audio table: " + NameOf(row.type) + " names clip \"" + row.audioClip +
                         "\", which is missing from Audio/");
    }
    if (MainAudio::IsBGMusic(row.type) && !row.loop)
      problems.push_back("audio table: music track " + NameOf(row.type) + " does not loop");
  }
  for (const auto& [type, name] : eng::EnumNames<TypeAudio>::Table()) {
    if (!rows.count(type)) problems.push_back("audio table: no row for " + std::string(name));
  }
}

}  // namespace

std::vector<std::string> FoundationDataCheck::Check(const std::vector<InputObj>& pools, const AudioTableobj& audio) {
  std::vector<std::string> problems;
  CheckPools(pools, problems);
  CheckAudio(audio, problems);
  for (const std::string& problem : problems) eng::Log::Warning(MODULE, problem);
  return problems;
}

std::vector<std::string> FoundationDataCheck::Run() {
  std::optional<std::vector<InputObj>> pools = PoolObj::LoadTable();
  std::optional<AudioTableobj> audio = AudioTableobj::Load();
  std::vector<std::string> problems;
  if (!pools) problems.push_back("pool table: cannot be read");
  if (!audio) problems.push_back("audio table: cannot be read");
  if (!problems.empty()) {
    for (const std::string& problem : problems) eng::Log::Warning(MODULE, problem);
    return problems;
  }
  return Check(*pools, *audio);
}

}  // namespace game
