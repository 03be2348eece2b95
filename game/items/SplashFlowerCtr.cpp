#include "game/items/SplashFlowerCtr.h"

#include "game/items/PowerFlowerCtr.h"

namespace game {
namespace {

constexpr std::int32_t FULL_STAGE = 3;

}  // namespace

void SplashFlowerCtr::Reset() { t = 1; }

void SplashFlowerCtr::OpenNext(std::int32_t row) {
  if (!FlowerCanGrow(row)) return;
  if (t >= FULL_STAGE) {
    Reset();
    return;
  }
  ++t;
}

}  // namespace game
