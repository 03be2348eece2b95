#pragma once
// The character templates "Characters/0" (the launcher character, MainCharCtr) and "Characters/1" (the
// sidekick, SubCharCtr): a skeleton read from "Characters/char0" / "Characters/char1", drawn from our
// char0_* / char1_* sprites. Register once at start-up, before the gameplay scene is built.
namespace game {

class CharacterTemplates {
 public:
  static constexpr float CHARACTER_SCALE = 0.55f;
  // Registers both templates; false (one error line) when a skeleton file is missing or damaged.
  static bool Register();
};

}  // namespace game
