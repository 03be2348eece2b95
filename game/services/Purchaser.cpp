/*
 * Sells shop items through the platform store. Awake fills the product list from a data table, and
 * Buy looks an item's store id up in that list and starts the purchase. Until Awake has run, or
 * when the table does not load, the list is empty and Buy stops with a warning.
 */
#include "game/services/Purchaser.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "game/foundation/DataTable.h"
#include "sdk/store/Store.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "Purchaser";

}  // namespace

float BasePurchaser::sn_ltv_iap() { return eng::Prefs::GetFloat("sn_ltv_iap", 0); }

std::string BasePurchaser::GetPriceText(std::int32_t) const { return "dummy"; }

void BasePurchaser::Buy(std::int32_t shopItemKey, std::function<void()> completed) {
  eng::Log::Info(MODULE, "Buy(ShopItemKey ShopItemKey, Action action)");
  std::string productId;
  // The search does not stop at a match, so with duplicate keys the last row wins.
  for (const StoreProductDescriptor& d : StoreProductDescriptors())
    if (d.key == shopItemKey) productId = d.StoreProductId();
  if (productId.empty()) {
    eng::Log::Warning(MODULE, "no store product for the shop item " + std::to_string(shopItemKey));
    return;
  }
  // The callback owns the completion and a copy of the key, so it does not depend on Buy's locals
  // or on this object when the store answers.
  sdk::Store::Purchase(productId, [completed = std::move(completed), shopItemKey](sdk::PurchaseResult result) {
    if (result != sdk::PurchaseResult::Done) {
      eng::Log::Info(MODULE, "the purchase of " + std::to_string(shopItemKey) + " was not made: " +
                                 sdk::PurchaseResultName(result));
      return;
    }
    // Calling an empty std::function throws, so a purchase without a completion must be skipped
    // here.
    if (completed) completed();
  });
}

void Purchaser::Awake() {
  const std::optional<eng::JsonValue> table = DataTable::Load("Purchaser", "services", "Data/services");
  if (!table) return;
  for (const eng::JsonValue& row : (*table)["products"].Items()) {
    StoreProductDescriptor d;
    d.key = row["key"].AsInt();
    d.storeProductId = row["storeProductId"].AsString();
    d.storeProductId_ios = row["storeProductId_ios"].AsString();
    d.price = row["price"].AsString();
    d.description = row["description"].AsString();
    // A row without a type falls back to 1, NonConsumable, like the descriptor's own default. The
    // cast does not check the range.
    d.productType = static_cast<ProductType>(row["productType"].AsInt(1));
    storeProductDescriptors.push_back(d);
  }
}

}  // namespace game
