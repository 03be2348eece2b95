#include <algorithm>

#include "engine/core/Wiring.h"
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneCamera.h"
#include "engine/ui/RectTransform.h"
#include "game/play/ClockClockMobCtr.h"
#include "game/play/ObjectiveBossCtr.h"
#include "game/play/InGameBoosterAds.h"
#include "game/play/TutorialManager.h"
#include "game/foundation/CameraControl.h"
#include "game/foundation/MainAudio.h"
#include "game/foundation/SafeAreaCanvas.h"
#include "game/foundation/ScreenInfo.h"
#include "game/foundation/SpriteManager.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameManager.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/grid/MapData.h"
#include "game/grid/MyMatth.h"
#include "game/items/Item.h"
#include "game/foundation/MainObjControl.h"
#include "game/play/Gun.h"
#include "game/play/MapMove.h"
#include "game/play/PreloadBubble.h"
#include "game/play/SwingTop.h"
#include "game/screens/HudLayout.h"
#include "game/screens/Loading.h"
#include "game/screens/Settings.h"
#include "game/services/QBLib.h"

namespace game {

namespace {

constexpr const char* LOG_MODULE = "Map";
constexpr std::int32_t PIGGY_MIDDLE = static_cast<std::int32_t>(GameManager::ModGame::Piggy_Middle);
// The cell whose centre is the rotating mode's reference point "RealCenterMap".
constexpr std::int32_t REAL_CENTER_ROW = 5;
constexpr std::int32_t REAL_CENTER_COL = 4;

bool IsStartCandidate(GroupItem group) {
  switch (group) {
    case GroupItem::Bubble:
    case GroupItem::Dragon:
    case GroupItem::PoisonBubble:
    case GroupItem::AddStepBubble:
    case GroupItem::DoubleBubble:
    case GroupItem::BubbleAddBubble2: return true;
    default: return false;
  }
}

TypeItem PlainColourOf(const ItemsData& data) {
  switch (data.group) {
    case GroupItem::Dragon: return MyMatth::ConvertDragonColorToNormal(data.type);
    case GroupItem::PoisonBubble:
    case GroupItem::AddStepBubble: return MyMatth::ConvertAddStepToNormal(data.type);
    case GroupItem::DoubleBubble: return MyMatth::ConvertDoubleBubbleToNormal(data.type);
    case GroupItem::BubbleAddBubble2: return MyMatth::ConvertBAB2ToNormal(data.type);
    default: return data.type;
  }
}

// The daily quest that playing a level of `mode` counts.
std::optional<TypeQuest> PlayQuestOf(GameManager::ModGame mode) {
  using Mode = GameManager::ModGame;
  switch (mode) {
    case Mode::Pop_The_Top: return TypeQuest::play_as_Quillo;
    case Mode::Beat_The_Clock: return TypeQuest::play_as_Rulo;
    case Mode::Drop_The_Pigs: return TypeQuest::play_as_Pobbin;
    case Mode::Free_The_Nestlings: return TypeQuest::play_as_Anubis;
    case Mode::Piggy_Middle: return TypeQuest::play_as_Chick;
    case Mode::Defeat_Grumbo: break;
  }
  return std::nullopt;
}

// The room between the top bar and the board's top row on a 9:16 screen, world units: the bar, TOP_BAR_HEIGHT of
// the canvas's height, hangs from the camera's top edge; the row's top edge is SCREEN_TOP + the bubble radius.
constexpr float BAR_ROOM = HudLayout::CAMERA_Y + HudLayout::CAMERA_SIZE -
                           2.0f * HudLayout::CAMERA_SIZE * HudLayout::TOP_BAR_HEIGHT / HudLayout::CANVAS_HEIGHT -
                           (GameDefine::SCREEN_TOP + 0.5f);
static_assert(BAR_ROOM > 0.0f);

// Lowers the board's top line (GameDefine::MAP_TOP) and the map's lineTop by `drop` world units.
void LowerTop(Map& map, float drop) {
  if (drop == 0.0f) return;
  GameDefine::MAP_TOP -= drop;
  if (map.lineTop != nullptr) {
    eng::Vec3 p = map.lineTop->transform().LocalPosition();
    p.y -= drop;
    map.lineTop->transform().SetLocalPosition(p);
  }
}

// How far (world units) the HUD's top bar, or a piece on it, reaches below the top edge of the board's top row
// as the grid stands now; 0 when it is clear, or without a bar or camera to read.
float TopBarOverBoard(const Map& map) {
  const CameraControl* fitting = map.cameraControl.Get();
  const eng::RectTransform* bar = fitting ? fitting->topRec.Get() : nullptr;
  const eng::SceneCamera* cam = fitting ? fitting->cam.Get() : nullptr;
  if (bar == nullptr || cam == nullptr || !bar->gameObject().ActiveInHierarchy()) return 0.0f;
  // The lowest screen row the bar or a piece on it reaches (the stars and the objective stand on it).
  float lowest = bar->WorldCorners()[0].y;
  for (const eng::RectTransform* piece : bar->gameObject().GetComponentsInChildren<eng::RectTransform>(false))
    for (const eng::Vec2& corner : piece->WorldCorners()) lowest = std::min(lowest, corner.y);
  // The bar's corners are pixels of the screen the canvases are laid out on.
  eng::Camera view = cam->View();
  view.SetScreenSize({static_cast<float>(ScreenInfo::Width()), static_cast<float>(ScreenInfo::Height())});
  const float barBottom = view.ScreenToWorld({0.0f, lowest}).y;
  const float mapY = map.move != nullptr ? map.move->mapY : 0.0f;
  const float rowTop = map.transform().Position().y + GameDefine::MAP_TOP - mapY + map.radius;
  return std::max(0.0f, rowTop - barBottom);
}

}  // namespace

void Map::Start() {
  if (Loading::load) Loading::load->ActiveScene();
  if (!StartLevel()) {
    // The level file could not make a level: back to the map rather than an empty board.
    eng::Log::Error("Map", "level " + std::to_string(mapID) + " failed to load; returning to the map");
    if (Loading::load)
      Loading::load->LoadScene(std::string(GameManager::SCENE_SELECTMAP), false);
    else
      eng::SceneManager::LoadSceneAsync(GameManager::SCENE_SELECTMAP);
  }
}

void Map::OnApplicationQuit() {
  // A level whose file never loaded was never played: leaving it (the way back to the map is still under
  // way) costs nothing.
  if (!levelLoaded_) return;
  if (GameState::state != GameState::State::GameWin) ChargeLevelLife();
}

bool Map::ChargeLevelLife() {
  if (levelLifeCharged) return false;
  levelLifeCharged = true;
  if (minusLive) minusLive();
  return true;
}

bool Map::StartLevel() {
  levelLoaded_ = false;
  levelLifeCharged = false;
  GameManager::ResetData();
  GameManager::ResetVideoFlag();
  GameState::playerBossSate = GameState::PlayerBossState::playerShoot;
  // A level left in the middle of a shot (or with bonus bubbles still flying) must not lock the next one's
  // launcher: the shot state and the moves in transit belong to the level.
  GameState::stateIngame = GameState::StateIngame::Free;
  GameDefine::MOVE_BONUS = 0;
  // The level played is the one stored, so the win's progress counts from it. A stored level with no level
  // file (a store from a build with more levels) fails to load below and goes back to the map like any
  // broken level; the store keeps it.
  mapID = Settings::GetLevel();
  for (auto* list : {&listItemPowerFlower, &listItemSplashFlower, &listPlasterBubbles, &listTimePoisonBubbles,
                     &listSkyBubble2s, &listGoldBubbles, &listChangeBubble2s, &listGroupColorBubbles,
                     &listCreateBubbleBubbles}) {
    list->clear();
  }
  if (SafeAreaCanvas* panel = safeArea.Get()) panel->InitSafeArea();
  if (!GetMap()) {
    row = 0;
    col = 0;
    grid.clear();
    LocalPos.clear();
    bubbles.clear();
    minRow = 0;
    RecountRows();
    return false;
  }
  Init();
  LoadMapInfor();
  CreatMap();
  if (MainObjControl::main != nullptr) {
    if (Gun* gun = MainObjControl::main->gun.Get()) {
      if (PreloadBubble* queue = gun->preloadBubble) queue->CheckLiveOnStart(startColour);
    }
  }
  // The colour changers and group bubbles show colours still on the board before the first shot.
  UpdateChangeBubble2Color();
  UpdateGroupBubbleColor();
  if (move != nullptr) move->spaceMove = GetSpaceToMove();
  CheckExtendGrid();
  if (move != nullptr) move->CheckFirstMove();
  triangleEdge1 = *MyMatth::EdgeOfTriangle(TypeItem::TriangleWall1);
  triangleEdge2 = *MyMatth::EdgeOfTriangle(TypeItem::TriangleWall2);
  if (!effectNoMath) {
    if (eng::Templates::Has(effectNoMathPrefab)) {
      eng::GameObject* marker = eng::Templates::Instantiate(effectNoMathPrefab);
      marker->SetActive(false);
      effectNoMath = marker;
    } else {
      eng::Log::Error(LOG_MODULE, "no template " + effectNoMathPrefab + " for the no-match marker");
    }
  }
  levelLoaded_ = true;
  return true;
}

bool Map::GetMap() {
  objMap = MapData::GetMapBubbleShooter(mapID - 1);
  if (!objMap) {
    eng::Log::Error(LOG_MODULE, "Level " + std::to_string(mapID) + " failed to load");
    return false;
  }
  row = objMap->row + 1;
  col = objMap->col;
  if (GameManager::modeGame == GameManager::ModGame::Piggy_Middle &&
      (row <= REAL_CENTER_ROW || col <= REAL_CENTER_COL)) {
    eng::Log::Error(LOG_MODULE, "Level " + std::to_string(mapID) +
                                    " failed to load: a centre-mode grid needs at least 6 rows and 5 columns");
    objMap.reset();
    return false;
  }
  bubbles = objMap->bubbles;
  GameDefine::ROW = row;
  GameDefine::COL = col;
  const auto& scores = objMap->targetScores;
  GameDefine::GOLD_SCORE = scores.size() > 2 ? scores[2] : 0;
  GameDefine::SILVER_SCORE = scores.size() > 1 ? scores[1] : 0;
  GameDefine::BRONZE_SCORE = scores.empty() ? 0 : scores[0];
  GameDefine::START_NUMBER_SHOTS = GameDefine::NUMBER_SHOTS = objMap->steps_num;
  GameDefine::USE_BOOSTER_COUNT = 0;
  GameManager::countTarget = objMap->countTarget;
  // A level with a tutorial record runs it; its record says whether the other colours are tinted.
  const TutorialData* tutorial = TutorialManager::GetTutorialData(mapID);
  GameManager::HELP_GAME = tutorial != nullptr;
  if (tutorial != nullptr) highLightBubbles = tutorial->highLightBubbles;
  if (InGameBoosterAds* bar = InGameBoosterAds::Instance) bar->UpdateUI();
  return true;
}

void Map::Init() {
  fixMapX = 0.0f;
  GameDefine::ROW_HEIGHT = radius * 1.7320509f;
  GameDefine::MAP_TOP = GameDefine::SCREEN_TOP;
  GameDefine::MAP_LEFT = 0.0f;
  grid.assign(row, std::vector<Item*>(col, nullptr));
  RecountRows();
  LocalPos.assign(row, std::vector<eng::Vec2>(col));
  listItemPreDeactive.clear();
  ResetBubbleManager();
  const CameraControl* fitting = cameraControl.Get();
  if (fitting && fitting->isVeryThinScreen) {
    const SafeAreaCanvas* panel = safeArea.Get();
    LowerTop(*this, fitting->thinScreenYOffset + (panel ? panel->notchHeight : 0.0f));
  }
  // The HUD's top bar stands at the top of the safe area, so a top inset brings it down. The thin-screen drop
  // above keeps it clear of the board on phones; on any other shape (a tablet, whose canvas is matched by
  // height) the bar would come over the board's top row, and the board stands lower by what the bar takes and
  // the room a 9:16 screen keeps under the bar: a banner that comes later stretches the view down from its top
  // edge, and so brings the bar lower over the board; the room takes that up.
  if (const float under = TopBarOverBoard(*this); under > 0.0f) LowerTop(*this, under + BAR_ROOM);
}

void Map::LoadMapInfor() {
  using Mode = GameManager::ModGame;
  MapData::LoadMap();
  GameManager::mode = static_cast<std::int32_t>(GameManager::modeGame);
  // The boss mode checks the top row too, so its marker array must be sized for the grid as well.
  if ((GameManager::modeGame == Mode::Pop_The_Top || GameManager::modeGame == Mode::Defeat_Grumbo) &&
      swingTop != nullptr)
    swingTop->Init(col);
  CreateObjectives();
  if (const std::optional<TypeQuest> kind = PlayQuestOf(GameManager::modeGame); kind && QBLib::qbLib)
    if (DailyQuests* quests = QBLib::qbLib->dailyQuest.Get()) quests->SetValueQuest(*kind);
  GameDefine::NUMBER_SHOTS = GameManager::modeGame == Mode::Beat_The_Clock ? 5 : objMap->steps_num;
  if (MainAudio* audio = MainAudio::main) {
    audio->StopSound(TypeAudio::bg_home);
    audio->PlayBgMusic();
  }
}

void Map::CreateObjectives() {
  using Mode = GameManager::ModGame;
  if (GameManager::modeGame == Mode::Beat_The_Clock && !clockCtr) {
    if (eng::GameObject* clock = eng::Templates::Instantiate(ClockClockMobCtr::TEMPLATE))
      clockCtr = clock->GetComponent<ClockClockMobCtr>();
  }
  if (GameManager::modeGame == Mode::Defeat_Grumbo && !bossCtr) {
    eng::GameObject* obj = eng::Templates::Instantiate(ObjectiveBossCtr::TEMPLATE);
    ObjectiveBossCtr* boss = obj != nullptr ? obj->GetComponent<ObjectiveBossCtr>() : nullptr;
    if (boss != nullptr) {
      bossCtr = boss;
      if (std::optional<GameBossBehaviour> record = MapData::GetGameBossBehaviour(ObjectiveBossCtr::BEHAVIOUR))
        boss->SettingBoss(std::move(*record));
    }
  }
}

void Map::CreatMap() {
  MyMatth::ConverRandomColor(objMap->bubbles, row - 1, col);
  bubbles = objMap->bubbles;
  if (GameManager::mode == PIGGY_MIDDLE) fixMapX = rotateMapX;
  const float mapY = MapY();
  realCenterMap = nullptr;
  for (std::int32_t i = 0; i < row; ++i) {
    for (std::int32_t j = 0; j < col; ++j) {
      LocalPos[i][j] = MyMatth::LayoutPos(i, j, fixMapX, mapY);
      if (i == REAL_CENTER_ROW && j == REAL_CENTER_COL && IsActiveAndEnabled()) {
        realCenterMap = eng::GameObject::Create("RealCenterMap", &gameObject());
        realCenterMap->transform().SetLocalPosition({LocalPos[i][j], 0});
      }
    }
  }

  std::vector<const ItemsData*> candidates;  // rows of the registry, alive for this call
  const std::int32_t fileRows = std::min<std::int32_t>(row - 1, static_cast<std::int32_t>(bubbles.size()));
  for (std::int32_t i = 0; i < fileRows; ++i) {
    for (std::int32_t j = 0; j < std::min<std::int32_t>(col, static_cast<std::int32_t>(bubbles[i].size())); ++j) {
      const std::int32_t code = bubbles[i][j];
      if (code == 0) continue;
      Insert(i, j, code, false, false);
      if (i == row - 2 && sprites != nullptr) {
        const ItemsData& data = sprites->GetData(code);
        if (IsStartCandidate(data.group)) candidates.push_back(&data);
      }
    }
  }
  minRow = LowestOccupiedRow();
  if (GameManager::modeGame == GameManager::ModGame::Pop_The_Top && swingTop != nullptr) swingTop->InitTarget(*this);
  startColour = candidates.empty() ? TypeItem::None : PlainColourOf(*candidates.back());
  CheckLiveBubbule();
}

std::int32_t Map::GetSpaceToMove() const {
  std::int32_t space = GameDefine::MAX_BOTTOM_ROW - row;
  for (std::int32_t i = row - 1; i >= 0 && IsEmptyRow(i); --i) ++space;
  return space;
}

void Map::CheckExtendGrid() {
  if (row == 0) return;
  const float mapY = MapY();
  if (GameManager::mode >= 0 && GameManager::mode <= 4) {
    if (!IsEmptyRow(row - 1)) {
      MyMatth::AddBottomRow(row, col, grid, LocalPos, fixMapX, mapY);
      RecountRows();
    }
    return;
  }
  if (GameManager::mode != PIGGY_MIDDLE) return;
  if (!IsEmptyRow(row - 1)) {
    MyMatth::AddBottomRow(row, col, grid, LocalPos, fixMapX, mapY);
  } else if (!IsEmptyRow(0)) {
    MyMatth::Add2TopRow(row, col, grid, LocalPos, fixMapX);
    mapCenter = Vec2(mapCenter.R + 2, mapCenter.C);
  } else if (!IsEmptyCol(0)) {
    MyMatth::AddLeftCol(row, col, grid, LocalPos, fixMapX, mapY);
    mapCenter = Vec2(mapCenter.R, mapCenter.C + 1);
  } else if (!IsEmptyCol(col - 1)) {
    MyMatth::AddRightCol(row, col, grid, LocalPos, fixMapX, mapY);
  }
  RecountRows();
}

void Map::CheckSpace() {
  const std::int32_t lowest = LowestOccupiedRow();
  if (move != nullptr) move->spaceMove += minRow - lowest;
  minRow = lowest;
}

void Map::CheckTop(std::int32_t r, std::int32_t c, bool isInsert) {
  if (r != 0 || (GameManager::mode != 0 && GameManager::mode != 3) || swingTop == nullptr) return;
  if (isInsert) {
    swingTop->InsertTop(c);
  } else {
    swingTop->HitTop(c);
  }
}

void Map::DeclareWiring(eng::Wiring& w) const {
  w.Ref("move", move);
  w.Ref("sprites", sprites);
  w.Ref("swingTop", swingTop);
  w.Ref("cameraControl", cameraControl);
  w.Ref("safeArea", safeArea);
  w.Ref("cheerEffect", cheerEffect);
  w.Ref("cheerObj", cheerObj);
  // Made by the level start from its template.
  if (levelLoaded_) w.Ref("effectNoMath", effectNoMath);
  DeclareSpecialsWiring(w);
}

}  // namespace game
