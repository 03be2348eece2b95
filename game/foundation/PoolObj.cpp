/*
 * Keeps reusable scene objects parked between uses and hands them out again. Setup turns the table
 * rows into one stack of parked instances per type. GetObj pops from a type's stack or builds a
 * new instance, and SetObj reads the index in an object's IndexObj tag to find the stack it goes
 * back to. Cells have a separate stack: GetItem takes one and dresses it by code, while SetBall
 * parks it and passes its attached objects on to SetObj. Setup has to run before GetObj, which
 * looks every type up in templateDict.
 */
#include "game/foundation/PoolObj.h"

#include "engine/core/Wiring.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/foundation/DataTable.h"
#include "game/foundation/IndexObj.h"
#include "game/foundation/SpriteManager.h"
#include "game/items/GroupItem.h"
#include "game/items/Collider.h"
#include "game/items/Item.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "PoolObj";

std::string PoolName(PoolItem type) { return eng::EnumNames<PoolItem>::Name(type); }

}  // namespace

std::optional<std::vector<InputObj>> PoolObj::LoadTable(std::string_view resource) {
  const std::optional<eng::JsonValue> root = DataTable::Load(MODULE, "pool table", resource);
  if (!root) return std::nullopt;
  std::vector<InputObj> rows;
  std::vector<eng::JsonValue> items = (*root)["listInputObj"].Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const eng::JsonValue& item = items[i];
    std::optional<PoolItem> type = eng::EnumNames<PoolItem>::Parse(item["type"].AsString());
    if (!type) {
      eng::Log::Error(MODULE, "pool table " + std::string(resource) + " row " + std::to_string(i) +
                                  ": unknown type \"" + item["type"].AsString() + "\"");
      return std::nullopt;
    }
    rows.push_back({.type = *type,
                    .templateObj = item["template"].AsString(),
                    .firstInstant = item["firstInstant"].AsInt(),
                    .isDeActive = item["isDeActive"].AsBool(),
                    .isHide = item["isHide"].AsBool()});
  }
  return rows;
}

void PoolObj::Start() { Setup(); }

void PoolObj::OnDestroy() {
  // Clears the pointer only if it still names this pool, so destroying an older pool does not
  // unregister one whose Setup ran later.
  if (main == this) main = nullptr;
}

void PoolObj::Setup() {
  hidePos = {0, -100};
  listDict.clear();
  templateDict.clear();
  for (const InputObj& row : listInputObj) {
    // templateDict is filled at the end of each pass, so a hit here means an earlier row already
    // built this type: the first row wins.
    if (templateDict.count(row.type)) {
      eng::Log::Error(MODULE, "pool table has a second row for " + PoolName(row.type) + "; the row is ignored");
      continue;
    }
    std::vector<eng::Ref<eng::GameObject>>& list = listDict[row.type];
    if (row.templateObj.empty() || !eng::Templates::Has(row.templateObj)) {
      eng::Log::Warning(MODULE, NULL_TEMPLATE_TEXT);
    } else {
      for (std::int32_t i = 0; i < row.firstInstant; ++i) {
        eng::GameObject* obj = CreateInstance(row);
        // A failed creation ends the prefill for this row only; the stack starts smaller and
        // GetObj creates further instances on demand.
        if (!obj) break;
        list.push_back(obj);
        if (row.isDeActive) {
          obj->SetActive(false);
        } else {
          obj->transform().SetPosition({hidePos.x, hidePos.y, 0});
        }
      }
    }
    templateDict[row.type] = row;
  }
  main = this;
}

eng::GameObject* PoolObj::CreateInstance(const InputObj& row) {
  eng::GameObject* obj = eng::Templates::Instantiate(row.templateObj);
  if (!obj) return nullptr;
  IndexObj* tag = obj->GetComponent<IndexObj>();
  // A tag the template already carries is reused. Its index is the enumerator's number, which
  // SetObj casts back to find the stack.
  if (!tag) tag = obj->AddComponent<IndexObj>();
  tag->SetIndex(static_cast<std::int32_t>(row.type));
  return obj;
}

eng::GameObject* PoolObj::GetObj(PoolItem type) {
  auto rowIt = templateDict.find(type);
  if (rowIt == templateDict.end()) {
    eng::Log::Error(MODULE, "GetObj: no pool row for " + PoolName(type));
    return nullptr;
  }
  const InputObj& row = rowIt->second;
  std::vector<eng::Ref<eng::GameObject>>& list = listDict[type];
  // Dead entries are dropped until a live one turns up. With A parked below a destroyed B, B is
  // popped with a warning and A is handed out; if both are dead, the loop ends and a new instance
  // is built.
  while (!list.empty()) {
    eng::GameObject* obj = list.back().Get();
    list.pop_back();
    if (!obj || obj->IsDestroying()) {
      eng::Log::Warning(MODULE, "GetObj: a parked " + PoolName(type) + " was destroyed; skipped");
      continue;
    }
    if (row.isDeActive) obj->SetActive(true);
    obj->BumpUseGeneration();
    return obj;
  }
  if (row.templateObj.empty() || !eng::Templates::Has(row.templateObj)) {
    eng::Log::Error(MODULE, "GetObj: " + PoolName(type) + " has no template; nothing handed out");
    return nullptr;
  }
  eng::GameObject* obj = CreateInstance(row);
  if (!obj) return nullptr;
  // A new instance is activated whatever the row's isDeActive says, since its template may build
  // it inactive.
  if (!obj->ActiveSelf()) obj->SetActive(true);
  obj->BumpUseGeneration();
  return obj;
}

void PoolObj::SetObj(eng::GameObject* obj) {
  if (!obj) {
    eng::Log::Warning(MODULE, "1");
    return;
  }
  IndexObj* tag = obj->GetComponent<IndexObj>();
  if (!tag) {
    eng::Log::Error(MODULE, "SetObj: " + obj->Name() + " was not made by the pool; not parked");
    return;
  }
  obj->transform().SetLocalScale(tag->localScale);
  const auto type = static_cast<PoolItem>(tag->index);
  listDict[type].push_back(obj);
  auto rowIt = templateDict.find(type);
  // Without a row the object stays in the list but is neither deactivated nor moved, because the
  // row holds the parking mode.
  if (rowIt == templateDict.end()) return;
  if (rowIt->second.isDeActive) {
    obj->SetActive(false);
  } else if (rowIt->second.isHide) {
    obj->transform().SetPosition({hidePos.x, hidePos.y, 0});
  }
}

Item* PoolObj::CreateBall() {
  eng::GameObject* obj = eng::Templates::Instantiate(ballTemplate, {.parent = ItemParent.Get()});
  if (!obj) return nullptr;
  Item* item = obj->GetComponent<Item>();
  if (!item) {
    eng::Log::Error(MODULE, "cell template " + ballTemplate + " carries no Item");
    // The instance already exists in the scene at this point, so it is destroyed rather than left
    // behind with nobody holding it.
    eng::GameObject::Destroy(obj);
    return nullptr;
  }
  return item;
}

void PoolObj::DressBall(Item& ball, std::int32_t ID) {
  if (SpriteManager* registry = spriteManager.Get()) {
    ball.SetSpriteData(registry->GetData(ID));
  } else {
    eng::Log::Error(MODULE, "no item-data registry; cell " + std::to_string(ID) + " dressed with an empty record");
    // The code is still written into the blank record, so the cell keeps its ID even though no
    // other data could be found.
    ItemsData empty;
    empty.ID = ID;
    ball.SetSpriteData(empty);
  }
}

Item* PoolObj::GetItem(std::int32_t ID, bool forceNewBall) {
  Item* ball = nullptr;
  if (listBallDisable.empty() || forceNewBall) {
    ball = CreateBall();
    if (!ball) return nullptr;
    DressBall(*ball, ID);
  } else {
    // An entry that is destroyed, being destroyed or active again is popped and forgotten, so a
    // cell in use is not handed out twice through a stale entry.
    while (!listBallDisable.empty() && !ball) {
      Item* candidate = listBallDisable.back().Get();
      listBallDisable.pop_back();
      if (candidate && !candidate->gameObject().IsDestroying() && !candidate->gameObject().ActiveInHierarchy())
        ball = candidate;
    }
    // The stack may have held nothing but unusable entries. The replacement made here then runs
    // through the same resets as a reused cell, which do it no harm.
    if (!ball) ball = CreateBall();
    if (!ball) return nullptr;
    DressBall(*ball, ID);
    eng::SpriteRenderer* renderer = ball->render.Get();
    if (renderer) renderer->SetSortingLayer("Default");
    if (eng::GameObject* icon = ball->icon.Get()) {
      // The icon's own transform and the renderer's alpha may have been changed during the last
      // use, so they are put back here along with the root's scale and layer.
      icon->transform().SetLocalRotation(0);
      icon->transform().SetLocalScale({1, 1, 1});
      icon->transform().SetLocalPosition({0, 0, 0});
    }
    ball->SetActive(true);
    ball->transform().SetLocalScale({1, 1, 1});
    ball->gameObject().SetLayer(eng::Layers::NameToLayer("Ball"));
    if (renderer && renderer->color.a != 1.0f) renderer->color.a = 1.0f;
  }
  if (Collider* body = ball->collider.Get()) body->Reset();
  ball->gameObject().BumpUseGeneration();
  // Reached by new and reused cells alike, and only after DressBall, so Reset runs on a cell that
  // already has its new data.
  ball->Reset();
  return ball;
}

void PoolObj::SetBall(Item* ball) {
  if (!ball) return;
  listBallDisable.push_back(ball);
  ball->CompleteTweens();
  ball->SetActive(false);
  ball->RemoveAnimation();
  // A cell of group Air keeps its child attached and referenced while parked.
  if (ball->chirld.Get() && ball->dataInfor.group != GroupItem::Air) {
    eng::GameObject* child = ball->chirld.Get();
    // SetObj leaves the parent alone, so the child is detached first; otherwise it would stay
    // under this inactive cell and could not show when handed out again. Dropping the reference
    // keeps the parked cell from reaching an object that may by then serve another.
    child->transform().SetParent(nullptr);
    ball->chirld.Reset();
    SetObj(child);
  }
  if (ball->dataInfor.useSpecialGraphics && ball->specialGraphic.Get()) {
    eng::GameObject* graphic = ball->specialGraphic.Get();
    graphic->transform().SetParent(nullptr);
    ball->specialGraphic.Reset();
    SetObj(graphic);
  }
  if (!ball->listPreCacheBubbles.empty()) ball->listPreCacheBubbles.clear();
}

void PoolObj::DeclareWiring(eng::Wiring& w) const {
  w.Ref("ItemParent", ItemParent);
  w.Ref("spriteManager", spriteManager);
}

}  // namespace game
