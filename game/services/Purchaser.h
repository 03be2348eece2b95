#pragma once
// The store service for the one item this game sells, the removal of ads. Buy asks the store and calls the
// completion only when the store reports the purchase as done; any other answer is logged and grants
// nothing (offline the store reports the product as not available). The service is filed under
// BasePurchaser. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/services/BaseAction.h"
#include "game/services/BaseService.h"

namespace game {

enum class BaseShopItemKey : std::int32_t { NoAds = 0 };
enum class ProductSystemAction : std::int32_t { NoAds = 0, DoubleReward = 1, Spin = 2, OpenBox = 3 };
enum class ProductType : std::int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };

struct StoreProductDescriptor {
  std::int32_t key = 0;
  std::string storeProductId;
  std::string storeProductId_ios;
  std::string price;
  std::string description;
  ProductType productType = ProductType::NonConsumable;
  const std::string& StoreProductId() const { return storeProductId; }
};

class BasePurchaser : public BaseService {
 public:
  // The purchase event (a shop-item key).
  ShopItemKeyAction onInAppPurchased;
  // The lifetime purchase revenue ("sn_ltv_iap", 0 when none).
  static float sn_ltv_iap();

  void Register() override { SetInitialized(true); }
  virtual const std::vector<StoreProductDescriptor>& StoreProductDescriptors() const = 0;
  // The price label of an item; "dummy" until the store lists prices.
  virtual std::string GetPriceText(std::int32_t shopItemKey) const;
  void Buy(std::int32_t shopItemKey, std::function<void()> completed);
};

class Purchaser : public BasePurchaser {
 public:
  std::vector<StoreProductDescriptor> storeProductDescriptors;
  ServiceKey GetThisType() const override { return {typeid(BasePurchaser), "BasePurchaser"}; }
  const std::vector<StoreProductDescriptor>& StoreProductDescriptors() const override { return storeProductDescriptors; }

 protected:
  void Awake() override;
};

}  // namespace game
