#pragma once
// Tuning constants, grid geometry, the level's star scores and the shot counters. A plain static holder read
// and written directly by every subsystem, on the main thread only. The fields keep their values across scene
// loads; the per-level ones are set again when the gameplay scene starts. World units: one cell is 1 wide.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Vec.h"

namespace game {

class GameDefine {
 public:
  // Rows and columns of the current level's grid (mirrors of the grid's own sizes).
  static inline std::int32_t ROW = 0;
  static inline std::int32_t COL = 0;
  // Height in rows of the visible window: rows max(0, minRow - MAX_BOTTOM_ROW) to minRow.
  static constexpr std::int32_t MAX_BOTTOM_ROW = 10;
  static inline std::int32_t GAME_TYPE = 0;
  static constexpr std::int32_t MAX_LEVEL = 3000;
  // Lowest y of the aim path; the launcher sets it to its own y minus 0.5 when it starts.
  static inline float BOTTOM = -3.8f;
  // Vertical distance between rows: the grid radius times sqrt(3).
  static inline float ROW_HEIGHT = 0.0f;
  // World y of row 0; moves up with every scroll.
  static inline float MAP_TOP = 0.0f;
  static inline float BUBBLE_RADIUS = 0.5f;
  // Columns added on the left during the level (rotating mode growth).
  static inline float MAP_LEFT = 0.0f;
  // World y of the top edge of the play field.
  static constexpr float SCREEN_TOP = 13.4f;
  // World x of the aim path's side walls.
  static constexpr float LEFT = 0.0f;
  static constexpr float RIGHT = 11.0f;
  // Distance from a triangle wall's centre to each corner.
  static constexpr float TRIANGLE_RADIUS = 1.2f;
  // Seconds between two rings of a staggered pop.
  static constexpr float DELAY_EFFECT_ITEM = 0.085f;
  // Parking position of the hidden bullet.
  static constexpr eng::Vec2 HIDE_POS{0.0f, -100.0f};
  static inline std::int32_t count = 0;
  // Star scores: target_scores[2], [1], [0] of the level file.
  static inline std::int32_t GOLD_SCORE = 0;
  static inline std::int32_t SILVER_SCORE = 0;
  static inline std::int32_t BRONZE_SCORE = 0;
  // Free boosters used in the level.
  static inline std::int32_t USE_BOOSTER_COUNT = 0;
  // Moves the level started with, and moves left.
  static inline std::int32_t START_NUMBER_SHOTS = 0;
  static inline std::int32_t NUMBER_SHOTS = 0;
  // Moves in transit: positive while buds still bring moves, negative while pods still take them. The
  // launcher accepts input only at 0; the game-over check tests NUMBER_SHOTS + MOVE_BONUS <= 0.
  static inline std::int32_t MOVE_BONUS = 0;
  // Combo counter, never above 6 (raised only while at most 5).
  static inline std::int32_t NUMBER_SUCCESS = 1;
  static inline bool GetPig1 = true;
  // Extra bottom offset from the camera fitting on tall screens.
  static inline float BOTTOM_UI = 0.0f;
  // True once the first shot of the level has been fired.
  static inline bool PLAYED = false;
  // Landed shots that fill the free booster bar.
  static constexpr std::int32_t REFILL_BOOSTER_NUM = 15;
  static constexpr std::int64_t refill_lives_price_value = 10;
  // Levels whose start is reported to analytics and to attribution.
  static constexpr std::array<std::int32_t, 14> LOG_LEVELS_FB = {1, 4, 6, 8, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  static constexpr std::array<std::int32_t, 14> LOG_LEVELS_AF = LOG_LEVELS_FB;

  static constexpr std::int32_t REFILL_BOOSTER_STEP = 1;
  static constexpr std::string_view BOOSTER_TRIGGER = "BoosterTrigger";
  static constexpr std::int32_t OUTOFMOVE_REWARD = 10;
  static constexpr std::int32_t MAP_BONUS_MOVE = 3;
  static constexpr std::int32_t MAP_BOOSTER_LEVEL = 8;
  static constexpr std::int32_t INGAME_BOOSTER_LEVEL = 16;
  static constexpr std::int32_t WARNING_BUBBLE_COUNT = 5;
  static constexpr float WARNING_SHOW_TIME = 2.5f;  // seconds
  // Sorting-layer names.
  static constexpr std::string_view SL_DEFAULT = "Default";
  static constexpr std::string_view SL_EFFECT = "Effect";
  static constexpr std::string_view SL_UI = "UI";
  static constexpr std::int32_t SO_DEFAULT_BUBBLE = -3;
  static constexpr std::int32_t SCORE_MULTIPLIER = 2;
  static constexpr std::int32_t BUBBLE_PLASTER_VALUE = 5;
  static constexpr std::int32_t BUBBLE_TIME_POISON_VALUE = 3;
  static constexpr bool UNLOCK_ALL_LEVEL = false;
  // The privacy policy is shown in an in-game popup; nothing opens this address.
  static constexpr std::string_view POLICY_URL = "https://example.invalid/privacy";
  // Default count of popped and dropped bubbles that sets off the cheer effect.
  static constexpr std::int32_t COUNT_BUBBLES_EXCLAMTION = 16;
};

}  // namespace game
