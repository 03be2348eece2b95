// Writes the packed levels: assets/leveldragon/level_<n>.json (level n + 1) and assets/Levels/levelInfo.json.
//
// Usage: levelgen [asset folder]   (default: the repository's assets/)
//
// Levels are described here in grid cells (row 0 at the top, odd rows half a cell to the right) with the
// item-data codes of assets/Data/items.json, and written in the level-file format: cells {"id", "x", "y"} with
// "y" = row + 1 ("y" = row + 2 and "x" one more on odd "y" in the rotating mode), the codes 0 and 7 exchanged,
// empty cells left out. The output is pretty-printed with one grid row per line so it can be edited by hand.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/CommandLine.h"

namespace {

constexpr int COLS = 11;

// Item-data codes (assets/Data/items.md).
constexpr int EMPTY = 0;
constexpr int BLUE = 7, CYAN = 1, GREEN = 2, RED = 3, PURPLE = 4, PINK = 5, YELLOW = 6;
constexpr int STONE = 25;
constexpr int PIG_CENTER = 9;
constexpr int NESTLING = 21;    // AnimalAir
constexpr int SMALL_PIG = 65;   // Dragon_small
constexpr int DRACULA = 40;
constexpr int GRASS = 41;
constexpr int BUD = 53;
constexpr int POD = 54;
constexpr int BOG = 102;        // BogBubble2
constexpr int CLOUDS[] = {28, 29, 30, 31, 32, 33};  // the five cloud colours and RandomCloudy
constexpr int LAVA_BROKEN = 55;
constexpr int DUSTS[] = {57, 58, 59, 60, 61};
constexpr int POWER_FLOWER = 62;  // 3 cells: (r, c) and two below
constexpr int SPLASH_FLOWER = 63;
constexpr int PLASTER = 96;
constexpr int TIME_POISON = 140;
constexpr int ADD_TWO[] = {107, 109, 110, 111, 113};  // BAB2_ blue, green, red, purple, yellow
constexpr int CHANGE = 114;
constexpr int GROUP7_RED = 118;   // 7 cells: (r, c) and its six neighbours
constexpr int GROUP3_GREEN = 124; // 3 cells: (r, c) and two below
constexpr int CREATOR = 129;
constexpr int EGG_BOMB = 34, BOMB = 38, BIG_BOMB = 39, COLOUR_BOMB = 42, MUSHROOM = 49, RAINBOW = 64, METEOR = 66,
              STAR = 97;
constexpr int PALETTE[] = {BLUE, GREEN, RED, YELLOW, PURPLE, CYAN, PINK};

enum class Mode { PopTheTop, DropThePigs, FreeTheNestlings, PiggyMiddle };

struct Level {
  Mode mode = Mode::PopTheTop;
  std::vector<std::vector<int>> cells;  // [row][col]
  int moves = 0;
  int target = 0;
  std::vector<int> stars;
};

using Grid = std::vector<std::vector<int>>;

Grid MakeGrid(int rows) { return Grid(static_cast<std::size_t>(rows), std::vector<int>(COLS, EMPTY)); }

// Odd rows are shifted half a cell right, so their last column lies past the wall in the scrolling modes.
bool Usable(int r, int c, Mode mode) { return mode == Mode::PiggyMiddle || r % 2 == 0 || c < COLS - 1; }

// Colour blobs of about six cells: neighbouring cells share a colour, so every colour can be matched.
int BlobColour(int r, int c, int colours, int seed, int blobW) {
  const int br = r / 2;
  const int bc = (c + (r % 2) + seed) / blobW;
  const unsigned h = static_cast<unsigned>(br) * 73856093u ^ static_cast<unsigned>(bc) * 19349663u ^
                     static_cast<unsigned>(seed) * 83492791u;
  return PALETTE[(h + static_cast<unsigned>(br + bc)) % static_cast<unsigned>(colours)];
}

Grid FillBlobs(int rows, int colours, int seed, Mode mode, int blobW = 3) {
  Grid g = MakeGrid(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < COLS; ++c)
      if (Usable(r, c, mode)) g[r][c] = BlobColour(r, c, colours, seed, blobW);
  return g;
}

int CountCells(const Grid& g, int code = -1) {
  int n = 0;
  for (const auto& row : g)
    for (int v : row)
      if (v != EMPTY && (code < 0 || v == code)) ++n;
  return n;
}

int RoundTo50(int v) { return std::max(50, (v + 25) / 50 * 50); }

void Finish(Level& level, int extraMoves) {
  const int n = CountCells(level.cells);
  level.moves = (n + 3) / 4 + extraMoves;
  level.stars = {RoundTo50(n * 10), RoundTo50(n * 18), RoundTo50(n * 26)};
}

// Levels 1-10: clear the top row; the later ones put stones in the way so the top needs bank shots.
Level PopTheTop(int index) {
  Level l;
  l.mode = Mode::PopTheTop;
  static const int ROWS[] = {5, 6, 6, 7, 7, 7, 8, 8, 8, 9};
  static const int COLOURS[] = {3, 3, 3, 4, 4, 3, 4, 4, 4, 5};
  const int rows = ROWS[index];
  l.cells = FillBlobs(rows, COLOURS[index], index + 1, l.mode, index < 3 ? 4 : 3);
  if (index >= 5) {
    // A stone shelf under the middle: the upper middle is reached off the side walls.
    const int shelf = rows - 2;
    const int from = index >= 8 ? 2 : 3;
    const int to = index >= 8 ? 8 : 7;
    for (int c = from; c <= to; ++c) l.cells[shelf][c] = STONE;
    if (index >= 7)
      for (int c = from + 1; c < to; ++c) l.cells[shelf + 1][c] = EMPTY;
  }
  l.target = 0;
  for (int v : l.cells[0]) l.target += v != EMPTY ? 1 : 0;
  Finish(l, index < 5 ? 6 : 8);
  return l;
}

// Small pigs hang below the bubbles; they are freed by hitting them or when the last bubble is gone.
Level DropThePigs(int index) {
  Level l;
  l.mode = Mode::DropThePigs;
  const int rows = 6 + index / 2;
  l.cells = FillBlobs(rows, 3 + std::min(2, index / 3), 20 + index, l.mode);
  const int pigRow = rows - 1;
  for (int c = 1 + index % 2; c < COLS - 1; c += 3) l.cells[pigRow][c] = SMALL_PIG;
  if (index >= 4)
    for (int c = 0; c < COLS; c += 5)
      if (Usable(pigRow - 2, c, l.mode)) l.cells[pigRow - 2][c] = SMALL_PIG;
  l.target = CountCells(l.cells, SMALL_PIG);
  Finish(l, 8);
  return l;
}

// Nestlings sit among the bubbles and are freed when they fall.
Level FreeTheNestlings(int index) {
  Level l;
  l.mode = Mode::FreeTheNestlings;
  const int rows = 7 + index / 2;
  l.cells = FillBlobs(rows, 3 + std::min(2, index / 2), 40 + index, l.mode);
  for (int r = 2; r < rows; r += 2)
    for (int c = 2 + (r / 2 + index) % 3; c < COLS - 1; c += 4) l.cells[r][c] = NESTLING;
  l.target = CountCells(l.cells, NESTLING);
  Finish(l, 8);
  return l;
}

// Cube distance between two offset cells (odd rows shifted right).
int HexDistance(int r1, int c1, int r2, int c2) {
  auto cube = [](int r, int c, int& x, int& z) {
    x = c - (r - (r & 1)) / 2;
    z = r;
  };
  int x1, z1, x2, z2;
  cube(r1, c1, x1, z1);
  cube(r2, c2, x2, z2);
  const int y1 = -x1 - z1, y2 = -x2 - z2;
  return std::max({std::abs(x1 - x2), std::abs(y1 - y2), std::abs(z1 - z2)});
}

// The rotating grid: rings of colour around the centre pig.
Level PiggyMiddle(int index) {
  Level l;
  l.mode = Mode::PiggyMiddle;
  const int rows = 11;
  const int centre = 5;
  const int radius = 3 + std::min(2, index / 2);
  const int colours = 3 + std::min(2, index / 2);
  l.cells = MakeGrid(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < COLS; ++c) {
      const int d = HexDistance(r, c, centre, centre);
      if (d == 0) l.cells[r][c] = PIG_CENTER;
      else if (d <= radius) l.cells[r][c] = BlobColour(r, c, colours, 60 + index, 2);
    }
  l.target = 1;
  Finish(l, 10);
  return l;
}

// Top-row levels with board obstacles hanging among the lower bubbles: pods (take moves), buds (give
// moves), Draculas (eat a landed bubble), grass (overgrows a miss) and bog bubbles (swallow a miss), one kind
// per level and then all of them together.
Level ObstacleLevel(int index) {
  struct Plan {
    int rows, colours, extraMoves;
    std::vector<std::pair<int, int>> at;  // (rows from the bottom, column)
    std::vector<int> codes;               // taken in turn for the cells of `at`
  };
  static const Plan PLANS[] = {
      {6, 3, 14, {{1, 2}, {1, 5}, {1, 8}}, {POD}},
      {7, 4, 6, {{0, 1}, {0, 4}, {0, 7}, {2, 9}}, {BUD}},
      {6, 3, 10, {{0, 2}, {0, 7}}, {DRACULA}},
      {6, 3, 10, {{0, 3}, {0, 8}}, {GRASS}},
      {6, 3, 8, {{0, 2}, {0, 5}, {0, 8}}, {BOG}},
      {7, 4, 16, {{0, 1}, {0, 4}, {0, 8}, {2, 2}, {2, 6}}, {POD, BUD, DRACULA, GRASS, BOG}},
  };
  const Plan& plan = PLANS[index];
  Level l;
  l.mode = Mode::PopTheTop;
  l.cells = FillBlobs(plan.rows, plan.colours, 80 + index, l.mode);
  for (std::size_t i = 0; i < plan.at.size(); ++i) {
    const int r = plan.rows - 1 - plan.at[i].first;
    const int c = plan.at[i].second;
    if (Usable(r, c, l.mode)) l.cells[r][c] = plan.codes[i % plan.codes.size()];
  }
  l.target = 0;
  for (int v : l.cells[0]) l.target += v != EMPTY ? 1 : 0;
  Finish(l, plan.extraMoves);
  return l;
}

// The cells that a multi-cell item at (r, c) covers besides its own (odd rows lie half a cell right).
std::vector<std::pair<int, int>> Footprint(int code, int r, int c) {
  const int s = r % 2 != 0 ? 1 : -1;
  const bool group3 = code >= 122 && code <= 128;
  const bool group7 = code >= 115 && code <= 121;
  if (code == 18 || code == 26) return {{r, c + 1}};                       // Ice2, Stone2
  if (code == 19 || code == 27) return {{r, c - 1}, {r, c + 1}};           // Ice3, Stone3
  if (code == 22 || code == 36) return {{r - 1, c}, {r - 1, c + s}};       // AnimalAir3, TriangleWall1
  if (code == POWER_FLOWER || group3 || code == 37 || code == 98 || code == 104)  // TriangleWall2, Dragon_small_3, Ice3Bubble
    return {{r + 1, c}, {r + 1, c + s}};
  if (group7 || code == 24 || code == 99 || code == 105) {                  // AnimalAir6, Dragon_small_7, Ice7Bubble
    const int a = r % 2 != 0 ? 0 : -1;
    return {{r + 1, c + a}, {r + 1, c + a + 1}, {r, c - 1}, {r, c + 1}, {r - 1, c + a}, {r - 1, c + a + 1}};
  }
  return {};
}

// Top-row levels with the obstacles that change between shots or react to a touch: plaster and time poison;
// clouds; dust and broken lava; creators, colour changers and group colour bubbles; add-two bubbles and the
// two flowers; and all of them together. Multi-cell items clear the cells they cover.
Level ShotObstacleLevel(int index) {
  struct Plan {
    int rows, colours, extraMoves;
    std::vector<std::pair<int, int>> at;  // (rows from the bottom, column)
    std::vector<int> codes;               // taken in turn for the cells of `at`
    // Levels with creatures free them: a top-row level would count them towards its top cells.
    Mode mode = Mode::PopTheTop;
  };
  static const Plan PLANS[] = {
      {8, 5, 20, {{1, 2}, {1, 8}, {0, 4}, {2, 0}}, {PLASTER, PLASTER, TIME_POISON, TIME_POISON}},
      {7, 5, 8, {{0, 1}, {0, 4}, {0, 7}, {1, 2}, {1, 6}, {2, 9}}, {CLOUDS[0], CLOUDS[1], CLOUDS[2], CLOUDS[3], CLOUDS[4], CLOUDS[5]}},
      {7, 5, 10, {{0, 2}, {0, 6}, {1, 4}, {2, 1}, {2, 8}, {0, 9}}, {DUSTS[0], DUSTS[1], DUSTS[2], DUSTS[3], DUSTS[4], LAVA_BROKEN}},
      {8, 5, 14, {{3, 2}, {2, 7}, {0, 4}, {0, 9}, {1, 1}}, {GROUP7_RED, GROUP3_GREEN, CHANGE, CHANGE, CREATOR}},
      {8, 5, 12, {{2, 2}, {0, 6}, {0, 9}, {1, 4}, {3, 8}, {4, 5}}, {POWER_FLOWER, SPLASH_FLOWER, ADD_TWO[0], ADD_TWO[2], ADD_TWO[4], ADD_TWO[1]}},
      {9, 5, 24, {{4, 2}, {2, 6}, {0, 1}, {0, 4}, {0, 8}, {1, 9}, {2, 0}, {3, 4}, {5, 8}, {0, 6}},
       {POWER_FLOWER, GROUP3_GREEN, PLASTER, TIME_POISON, CLOUDS[5], DUSTS[2], SPLASH_FLOWER, CHANGE, ADD_TWO[3], LAVA_BROKEN}},
      // The other cell kinds, so that the level set holds every kind of the item-data table: every colour and
      // coloured creature; ice, stone, walls and big ice; honey; the move changers; shields, sky and gold;
      // and the group colour bubbles of every colour.
      {9, 7, 16, {{0, 0}, {0, 2}, {0, 4}, {0, 6}, {0, 8}, {0, 10}, {1, 1}, {1, 3}, {1, 5}, {4, 2}, {4, 7}, {2, 4}, {2, 8}},
       {10, 11, 12, 13, 14, 15, 16, 8, 8, 24, NESTLING, 22, NESTLING}, Mode::FreeTheNestlings},
      {10, 5, 32, {{0, 1}, {0, 4}, {0, 8}, {2, 1}, {2, 6}, {3, 3}, {5, 7}, {6, 2}, {7, 6}, {1, 9}, {1, 0}},
       {17, 18, 19, 26, 27, 36, 37, 104, 105, 17, 25}},
      {8, 5, 14, {{0, 1}, {0, 3}, {0, 5}, {0, 7}, {0, 9}, {1, 2}, {1, 6}, {2, 4}, {2, 8}, {3, 1}, {3, 6}},
       {43, 44, 45, 46, 47, 48, 52, 88, 106, 50, 51}},
      {8, 7, 10, {{0, 0}, {0, 2}, {0, 4}, {0, 6}, {0, 8}, {1, 1}, {1, 3}, {1, 5}, {1, 7}, {1, 9}, {1, 10},
                  {2, 0}, {2, 2}, {2, 4}, {2, 6}, {2, 8}, {3, 1}, {3, 3}, {3, 5}, {3, 7}, {3, 9}, {3, 10}},
       {67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 131}},
      {8, 7, 14, {{0, 0}, {0, 2}, {0, 4}, {0, 6}, {0, 8}, {1, 1}, {1, 5}, {1, 9}, {2, 3}, {2, 7}, {3, 1}, {3, 5}, {3, 9}},
       {89, 90, 91, 92, 93, 94, 95, 108, 112, 101, 103, 56, 130}},
      {14, 7, 16, {{8, 2}, {8, 5}, {8, 8}, {4, 2}, {4, 5}, {4, 8}, {12, 1}, {12, 4}, {12, 7}, {12, 9}, {1, 2}, {1, 5}, {1, 8}},
       {115, 116, 117, 119, 120, 121, 122, 123, 125, 126, 127, 128, 124}},
      {8, 5, 10, {{0, 1}, {0, 5}, {0, 9}, {2, 3}, {3, 7}}, {SMALL_PIG, SMALL_PIG, SMALL_PIG, 99, 98}, Mode::DropThePigs},
  };
  const Plan& plan = PLANS[index];
  Level l;
  l.mode = plan.mode;
  l.cells = FillBlobs(plan.rows, plan.colours, 101 + 13 * index, l.mode, 2);
  // Cells already given to an item or its footprint: two items may not share one.
  Grid taken = MakeGrid(plan.rows);
  for (std::size_t i = 0; i < plan.at.size(); ++i) {
    const int r = plan.rows - 1 - plan.at[i].first;
    const int c = plan.at[i].second;
    const int code = plan.codes[i % plan.codes.size()];
    std::vector<std::pair<int, int>> cells = Footprint(code, r, c);
    cells.emplace_back(r, c);
    for (const auto& [fr, fc] : cells) {
      if (fr < 0 || fr >= plan.rows || fc < 0 || fc >= COLS || !Usable(fr, fc, l.mode) || taken[fr][fc]) {
        std::cerr << "levelgen: obstacle level " << index << ": code " << code << " at (" << r << ", " << c
                  << ") needs cell (" << fr << ", " << fc << "), which is outside, in the wall or taken\n";
        std::exit(1);
      }
      taken[fr][fc] = 1;
      l.cells[fr][fc] = EMPTY;
    }
    l.cells[r][c] = code;
  }
  if (l.mode == Mode::FreeTheNestlings) {
    // Every freed creature counts: nestlings alone and caged, and the coloured creatures (codes 10-16).
    l.target = CountCells(l.cells, NESTLING) + CountCells(l.cells, 22) + CountCells(l.cells, 24);
    for (int code = 10; code <= 16; ++code) l.target += CountCells(l.cells, code);
  } else if (l.mode == Mode::DropThePigs) {
    l.target = CountCells(l.cells, SMALL_PIG) + CountCells(l.cells, 98) + CountCells(l.cells, 99);
  } else {
    l.target = 0;
    for (int v : l.cells[0]) l.target += v != EMPTY ? 1 : 0;
  }
  // The obstacles take moves and block paths: these levels get a dozen moves more than their size asks.
  Finish(l, plan.extraMoves + 12);
  return l;
}

// Top-row levels with special bubbles among the lower bubbles, two kinds per level: a touch or a fall sets
// them off (bombs blast, the egg bomb sweeps its row, the colour bomb recolours, meteors and stars hit from
// afar, the rainbow clears a colour, the mushroom spreads).
Level SpecialLevel(int index) {
  struct Plan {
    int rows, colours, seed, extraMoves;  // the seeds give three colours in blobs of even size
    std::vector<std::pair<int, int>> at;  // (rows from the bottom, column)
    std::vector<int> codes;               // taken in turn for the cells of `at`
  };
  static const Plan PLANS[] = {
      {7, 3, 238, 6, {{0, 2}, {1, 5}, {0, 8}, {2, 3}}, {BOMB, BIG_BOMB}},
      {7, 3, 237, 6, {{1, 1}, {0, 5}, {1, 8}}, {EGG_BOMB, COLOUR_BOMB}},
      {7, 3, 106, 6, {{0, 2}, {0, 7}, {2, 4}}, {METEOR, STAR}},
      {7, 3, 293, 6, {{0, 3}, {1, 7}, {2, 1}}, {RAINBOW, MUSHROOM}},
  };
  const Plan& plan = PLANS[index];
  Level l;
  l.mode = Mode::PopTheTop;
  l.cells = FillBlobs(plan.rows, plan.colours, plan.seed, l.mode);
  for (std::size_t i = 0; i < plan.at.size(); ++i) {
    const int r = plan.rows - 1 - plan.at[i].first;
    const int c = plan.at[i].second;
    if (Usable(r, c, l.mode)) l.cells[r][c] = plan.codes[i % plan.codes.size()];
  }
  l.target = 0;
  for (int v : l.cells[0]) l.target += v != EMPTY ? 1 : 0;
  Finish(l, plan.extraMoves);
  return l;
}

std::string Mode2Key(Mode m) {
  switch (m) {
    case Mode::DropThePigs: return "type_1";
    case Mode::PiggyMiddle: return "type_2";
    case Mode::FreeTheNestlings: return "type_3";
    case Mode::PopTheTop: break;
  }
  return "type_4";
}

int ModeNumber(Mode m) {
  switch (m) {
    case Mode::DropThePigs: return 2;
    case Mode::FreeTheNestlings: return 4;
    case Mode::PiggyMiddle: return 5;
    case Mode::PopTheTop: break;
  }
  return 0;
}

std::string Write(const Level& l, int number) {
  std::ostringstream o;
  o << "{\n  \"id\": " << number << ",\n  \"steps_num\": " << l.moves << ",\n  \"target_bubbles\": {\""
    << Mode2Key(l.mode) << "\": " << l.target << "},\n  \"target_scores\": [" << l.stars[0] << ", " << l.stars[1]
    << ", " << l.stars[2] << "],\n  \"bubbles\": [\n";
  std::vector<std::string> lines;
  for (std::size_t r = 0; r < l.cells.size(); ++r) {
    std::string line;
    for (int c = 0; c < COLS; ++c) {
      int code = l.cells[r][static_cast<std::size_t>(c)];
      if (code == EMPTY) continue;
      if (code == 7) code = 0;  // the file writes code 7 as 0 (and 7 means an empty cell)
      const int y = l.mode == Mode::PiggyMiddle ? static_cast<int>(r) + 2 : static_cast<int>(r) + 1;
      const int x = (l.mode == Mode::PiggyMiddle && y % 2 != 0) ? c + 1 : c;
      if (!line.empty()) line += ", ";
      line += "{\"id\": " + std::to_string(code) + ", \"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) + "}";
    }
    if (!line.empty()) lines.push_back("    " + line);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) o << lines[i] << (i + 1 < lines.size() ? ",\n" : "\n");
  o << "  ]\n}\n";
  return o.str();
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  std::string assetDir = BUBBLE_ASSET_DIR;
  eng::CommandLine cli("levelgen", "[ASSET_DIR]");
  cli.Positional("ASSET_DIR", "where to write leveldragon/ and Levels/levelInfo.json (default: the repository's assets/)",
                 assetDir);
  if (const std::optional<int> code = cli.ParseForMain(argc, argv)) return *code;
  const std::filesystem::path assets = assetDir;
  std::vector<Level> levels;
  for (int i = 0; i < 10; ++i) levels.push_back(PopTheTop(i));
  for (int i = 0; i < 7; ++i) levels.push_back(DropThePigs(i));
  for (int i = 0; i < 7; ++i) levels.push_back(FreeTheNestlings(i));
  for (int i = 0; i < 6; ++i) levels.push_back(PiggyMiddle(i));
  for (int i = 0; i < 6; ++i) levels.push_back(ObstacleLevel(i));
  for (int i = 0; i < 6; ++i) levels.push_back(ShotObstacleLevel(i));
  for (int i = 0; i < 4; ++i) levels.push_back(SpecialLevel(i));
  for (int i = 6; i < 13; ++i) levels.push_back(ShotObstacleLevel(i));

  std::error_code ec;
  std::filesystem::create_directories(assets / "leveldragon", ec);
  std::filesystem::create_directories(assets / "Levels", ec);
  std::string objectives, nums;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const auto path = assets / "leveldragon" / ("level_" + std::to_string(i) + ".json");
    if (!WriteFile(path, Write(levels[i], number))) {
      std::cerr << "levelgen: cannot write " << path << "\n";
      return 1;
    }
    if (i) {
      objectives += ", ";
      nums += ", ";
    }
    objectives += std::to_string(ModeNumber(levels[i].mode));
    nums += std::to_string(number);
  }
  const std::string info = "{\n  \"gameObjectives\": [" + objectives + "],\n  \"levelNums\": [" + nums + "]\n}\n";
  if (!WriteFile(assets / "Levels" / "levelInfo.json", info)) {
    std::cerr << "levelgen: cannot write levelInfo.json\n";
    return 1;
  }
  std::cout << "levelgen: wrote " << levels.size() << " levels under " << assets << "\n";
  return 0;
}
