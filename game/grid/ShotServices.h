#pragma once
// The scene services a shot's resolution calls, each null outside a gameplay scene (tests build only what
// they look at). Internal to the grid and cell code; main thread only.
#include "engine/core/Vec.h"
#include "game/foundation/TypeAudio.h"
#include "game/items/TypeItem.h"

namespace game {

class Bunllet;
class EffectCtr;
class Gun;
class Item;

namespace shot {

Bunllet* Bullet();
EffectCtr* Effects();
Gun* Launcher();
// Plays `sound` through the audio player when there is one.
void Play(TypeAudio sound);
// Parks a cell in the cell pool (or hides it without a pool), once: an inactive cell is already parked.
void Park(Item& item);
// The particle of `kind` at the cell's world position.
void Particle(const Item& item, TypeItem kind);
// The double bubble's burst object at `at`, given back to its pool 0.75 s later.
void ShowDoubleNormal(eng::Vec2 at);

}  // namespace shot
}  // namespace game
