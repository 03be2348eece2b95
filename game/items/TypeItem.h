#pragma once
// The kind of a grid cell. Every cell object, item-data record, launcher bubble and particle effect is keyed
// by it. Values 0 to 131 are kinds (8 and 23 are unused); None (200) means "no kind" where an operation takes
// an optional kind. The families (plain colours 0-6, creatures 10-16, the poison, add-step, double, add-two and
// group-colour rows) follow the plain colour order, so a member's colour is its value minus the family start.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Every kind with its value, in value order. X(name, value).
#define GAME_TYPE_ITEM_LIST(X) \
  X(blue_1, 0) \
  X(blue_2, 1) \
  X(green, 2) \
  X(red, 3) \
  X(purple_1, 4) \
  X(purple_2, 5) \
  X(yellow, 6) \
  X(colorless, 7) \
  X(PigCenter, 9) \
  X(D_blue_1, 10) \
  X(D_blue_2, 11) \
  X(D_green, 12) \
  X(D_red, 13) \
  X(D_purple_1, 14) \
  X(D_purple_2, 15) \
  X(D_yellow, 16) \
  X(Ice1, 17) \
  X(Ice2, 18) \
  X(Ice3, 19) \
  X(IceRef, 20) \
  X(AnimalAir, 21) \
  X(AnimalAir3, 22) \
  X(AnimalAir6, 24) \
  X(Stone1, 25) \
  X(Stone2, 26) \
  X(Stone3, 27) \
  X(BlueCloudy, 28) \
  X(GreenCloudy, 29) \
  X(RedCloudy, 30) \
  X(PurpleCloudy, 31) \
  X(YellowCloudy, 32) \
  X(RandomCloudy, 33) \
  X(EggBomb, 34) \
  X(TriangleWallRef, 35) \
  X(TriangleWall1, 36) \
  X(TriangleWall2, 37) \
  X(Bomb, 38) \
  X(Bomb_2, 39) \
  X(Dracula, 40) \
  X(Grass, 41) \
  X(ColorBomb, 42) \
  X(HoneyRandom, 43) \
  X(HoneyBlue, 44) \
  X(HoneyGreen, 45) \
  X(HoneyPurple, 46) \
  X(HoneyRed, 47) \
  X(HoneyYellow, 48) \
  X(Mushroom, 49) \
  X(MushroomHit, 50) \
  X(Cloudy_bomb, 51) \
  X(Honey_bomb, 52) \
  X(Bud, 53) \
  X(Pod, 54) \
  X(Lava_Broken, 55) \
  X(Lava_Broken_Hit, 56) \
  X(Dust_Evils_Red, 57) \
  X(Dust_Evils_Blue, 58) \
  X(Dust_Evils_Green, 59) \
  X(Dust_Evils_Purple, 60) \
  X(Dust_Evils_Yellow, 61) \
  X(Power_Flower, 62) \
  X(Splash_Flower, 63) \
  X(Rainbow, 64) \
  X(Dragon_small, 65) \
  X(Meteor, 66) \
  X(Poison_blue_1, 67) \
  X(Poison_blue_2, 68) \
  X(Poison_green, 69) \
  X(Poison_red, 70) \
  X(Poison_purple_1, 71) \
  X(Poison_purple_2, 72) \
  X(Poison_yellow, 73) \
  X(AddStep_blue_1, 74) \
  X(AddStep_blue_2, 75) \
  X(AddStep_green, 76) \
  X(AddStep_red, 77) \
  X(AddStep_purple_1, 78) \
  X(AddStep_purple_2, 79) \
  X(AddStep_yellow, 80) \
  X(AddStep5_blue_1, 81) \
  X(AddStep5_blue_2, 82) \
  X(AddStep5_green, 83) \
  X(AddStep5_red, 84) \
  X(AddStep5_purple_1, 85) \
  X(AddStep5_purple_2, 86) \
  X(AddStep5_yellow, 87) \
  X(IceToxin, 88) \
  X(Double_blue_1, 89) \
  X(Double_blue_2, 90) \
  X(Double_green, 91) \
  X(Double_red, 92) \
  X(Double_purple_1, 93) \
  X(Double_purple_2, 94) \
  X(Double_yellow, 95) \
  X(PlasterBubble, 96) \
  X(StarBubble, 97) \
  X(Dragon_small_3, 98) \
  X(Dragon_small_7, 99) \
  X(TimePoisonBubble, 100) \
  X(SkyBubble2, 101) \
  X(BogBubble2, 102) \
  X(GoldBubble, 103) \
  X(Ice3Bubble, 104) \
  X(Ice7Bubble, 105) \
  X(IceBuddyBubble, 106) \
  X(BAB2_blue_1, 107) \
  X(BAB2_blue_2, 108) \
  X(BAB2_green, 109) \
  X(BAB2_red, 110) \
  X(BAB2_purple_1, 111) \
  X(BAB2_purple_2, 112) \
  X(BAB2_yellow, 113) \
  X(ChangeBubble2, 114) \
  X(C7B_blue_1, 115) \
  X(C7B_blue_2, 116) \
  X(C7B_green, 117) \
  X(C7B_red, 118) \
  X(C7B_purple_1, 119) \
  X(C7B_purple_2, 120) \
  X(C7B_yellow, 121) \
  X(C3B_blue_1, 122) \
  X(C3B_blue_2, 123) \
  X(C3B_green, 124) \
  X(C3B_red, 125) \
  X(C3B_purple_1, 126) \
  X(C3B_purple_2, 127) \
  X(C3B_yellow, 128) \
  X(CreateBubble, 129) \
  X(RandomBubble, 130) \
  X(StepBubble, 131) \
  X(None, 200)

enum class TypeItem : std::int32_t {
#define GAME_TYPE_ITEM_ENUMERATOR(name, value) name = value,
  GAME_TYPE_ITEM_LIST(GAME_TYPE_ITEM_ENUMERATOR)
#undef GAME_TYPE_ITEM_ENUMERATOR
};

// The enumerator name as declared ("blue_1", "PigCenter"); the decimal value for a value without a name.
std::string TypeItemName(TypeItem type);
// The kind named exactly `name` (letter for letter), or nullopt.
std::optional<TypeItem> TypeItemFromName(std::string_view name);
// True for the values that name a kind (None included).
bool IsTypeItemValue(std::int32_t value);

}  // namespace game
