/*
 * Runs the game's executable as a child process and judges it from outside: its exit code, its
 * combined output, and the files it leaves behind. Each test builds a command line, often after
 * writing level or script files into its own temporary folder, and passes it to Execute, which
 * returns the code and text together. Pictures and dumps are then read back from that folder, so
 * the run must have ended before they are opened. Refused options are expected to exit with 2 and
 * a single line, and completed runs with 0.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BubbleRun.h"

namespace {

namespace fs = std::filesystem;

std::string Binary() {
  return std::string(BUBBLE_TEST_BIN_DIR) + "/bubble";
}

// `limitSeconds` > 0 ends a run that takes longer (its code is then 124).
RunResult Execute(const std::string& args, int limitSeconds = 0) {
  // The arguments go through a shell, so one string can carry several options separated by spaces.
  // With a limit of 60 the command starts with "timeout -k 5 60": a terminate signal after 60 s,
  // then a kill 5 s later if the run ignores it. The closing 2>&1 folds stderr into the output, so
  // tests can search messages from both streams in one string.
  std::string cmd = (limitSeconds > 0 ? "timeout -k 5 " + std::to_string(limitSeconds) + " " : std::string()) +
                    Binary() + " " + args + " 2>&1";
  return RunCommand(cmd);
}

// Gives each test a folder named after the process id and the test name, so tests run in parallel
// processes do not share files.
class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bubble-run-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an interrupted run could carry the same name.
    // Removing a path that does not exist is no error, which makes this harmless on a fresh start.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // GoogleTest calls this after a failed ASSERT too, so the folder goes away even when a test
  // returns early.
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(HeadlessRun, BootsToHomeAndWritesAScreenshotOfTheRequestedFrame) {
  fs::path shot = dir / "home.png";
  // The picture is asked for at frame 125 and the run lasts 130, because the requested frame has
  // to lie within the run.
  RunResult r = Execute("--headless --frames 130 --seed 1 --data-dir " + (dir / "data").string() + " --screenshot " +
                  shot.string() + "@125");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("loaded 'Home'"), std::string::npos) << r.output;
  ASSERT_TRUE(fs::exists(shot));
  std::ifstream f(shot, std::ios::binary);
  // A PNG file starts with the byte 0x89 followed by the letters P, N, G, hence the comparison of
  // three characters from index 1. The zero fill makes a short or empty file compare unequal
  // instead of reading indeterminate bytes.
  char sig[8] = {};
  f.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  EXPECT_TRUE(fs::exists(dir / "data" / "progress.db")) << "the first run stores its progress";
}

TEST_F(HeadlessRun, RefusesEveryBadValueWithOneLineBeforeStarting) {
  const std::string d = dir.string();
  {
    std::ofstream garbage(dir / "garbage.bin", std::ios::binary);
    for (int i = 0; i < 256; ++i) garbage << static_cast<char>((i * 37) & 0xff);
  }
  // The first member is appended to a common command line. The second is what must follow "bubble:
  // " at the very start of the output; it is compared as a prefix, so an entry may stop before the
  // message ends.
  struct Case {
    std::string args;
    std::string says;
  } cases[] = {
      {"--level 99999", "--level takes a whole number from 1 to 3000, not '99999'"},
      {"--renderer gles", "--renderer takes one of auto, opengles2, opengl, software, not 'gles'"},
      {"--level -1", "--level takes a whole number from 1 to 3000, not '-1'"},
      {"--level abc", "--level takes a whole number from 1 to 3000, not 'abc'"},
      {"--level 1x", "--level takes a whole number from 1 to 3000, not '1x'"},
      {"--level", "--level needs a value: N"},
      {"--level --headless", "--level needs a value: N"},
      {"--input " + d + "/none.txt", "--input takes a script of timed events: cannot open " + d + "/none.txt"},
      {"--input " + d, "--input takes a script of timed events: " + d + " is a folder"},
      {"--input " + d + "/garbage.bin", "--input takes a script of timed events: " + d + "/garbage.bin, line 1:"},
      {"--input /dev/zero", "--input takes a script of timed events: /dev/zero is not a regular file"},
      {"--levels " + d + "/none", "--levels cannot read " + d + "/none: no such folder"},
      {"--ads always", "--ads takes test or none, not 'always'"},
      {"--levels " + d, "--levels takes a folder of level_<n>.json files; " + d + " holds none"},
      {"--dump " + d + "/none/dump.json", "--dump cannot write " + d + "/none/dump.json: No such file or directory"},
      {"--dump " + d, "--dump cannot write " + d + ": it is a folder"},
      {"--log " + d + "/none/run.log", "--log cannot write " + d + "/none/run.log: No such file or directory"},
      {"--screenshot " + d + "/none/shot.png", "--screenshot cannot write " + d + "/none/shot.png"},
      {"--size 600x800junk", "--size takes WxH pixels, each side from 64 to 8192 (e.g. 1080x1920), not '600x800junk'"},
      {"--size 12", "--size takes WxH pixels"},
      {"--safe-area 1,2", "--safe-area takes L,T,R,B: four insets of 0 or more pixels, not '1,2'"},
      {"--safe-area -5,0,0,0", "--safe-area takes L,T,R,B: four insets of 0 or more pixels, not '-5,0,0,0'"},
      {"--safe-area nan,0,0,0", "--safe-area takes L,T,R,B"},
      {"--safe-area 0,inf,0,0", "--safe-area takes L,T,R,B"},
      {"--safe-area 0,0,0,0junk", "--safe-area takes L,T,R,B"},
      {"--safe-area 300,0,300,0", "--safe-area takes insets that leave part of the 540x960 screen"},
      {"--size 1080x1920 --safe-area 0,1000,0,920", "--safe-area takes insets that leave part of the 1080x1920 screen"},
      {"--screenshot " + d + "/s.png@500 --frames 30", "--screenshot takes a frame within --frames 30, not 500"},
      {"--screenshot " + d + "/s.png@0", "--screenshot takes FILE or FILE@FRAME with a frame number from 1"},
      {"--frames 0", "--frames takes a whole number of at least 1, not '0'"},
      {"--frames x", "--frames takes a whole number of at least 1, not 'x'"},
      {"--seed 12abc", "--seed takes a whole number, not '12abc'"},
      {"--data-dir " + d + "/garbage.bin", "--data-dir takes a folder; " + d + "/garbage.bin is not one"},
      {"--remote-config /dev/zero", "--remote-config /dev/zero is not a regular file"},
      {"--remote-config " + d + "/none.json", "--remote-config cannot open " + d + "/none.json"},
      {"--bogus", "unknown option --bogus (see --help)"},
      {"stray", "unexpected argument 'stray' (see --help)"},
  };
  for (const Case& c : cases) {
    // The options before the bad one keep a wrongly accepted value from opening a window or running on.
    RunResult r = Execute("--headless --frames 2 --data-dir " + d + "/data " + c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
    // Searching backwards from position 0 can match only at position 0, so this is a starts-with
    // test: any output ahead of the message fails it.
    EXPECT_EQ(r.output.rfind("bubble: " + c.says, 0), 0u) << c.args << "\n" << r.output;
    // The one newline allowed is the message's own ending, so a single start-up log line before or
    // after it would raise the count to 2.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << "one line, nothing started: " << r.output;
  }
  EXPECT_FALSE(fs::exists(dir / "none")) << "no refused target is created";
  EXPECT_FALSE(fs::exists(dir / "s.png"));
  // Every command above names this folder, so its absence shows that the refusal came before the
  // data folder was made.
  EXPECT_FALSE(fs::exists(dir / "data")) << "nothing ran";
}

// What the three file options read: only regular files. A FIFO (which an ordinary open waits on for ever), a
// device, a link that loops and a nesting too deep to read are refused with one line, before anything starts;
// inside a --levels folder such entries are skipped with one line each. `timeout` turns a wait into a failure.
TEST_F(HeadlessRun, FileOptionsTakeOnlyRegularFilesWithOneLineAndNeverWait) {
  const std::string d = dir.string();
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // The link's target is relative to the folder it lies in, so it points to itself and opening it
  // fails with the system's error for too many links.
  fs::create_symlink("loop", dir / "loop");
  {
    std::ofstream deep(dir / "deep.json");
    deep << "{\"interstitial_time_gap\": " << std::string(100000, '[') << std::string(100000, ']') << "}";
  }
  const std::string fifo = d + "/fifo", loop = d + "/loop", deep = d + "/deep.json";
  const std::string looping = ": Too many levels of symbolic links";
  struct Case {
    std::string args;
    std::string says;
  } cases[] = {
      {"--input " + fifo, "--input takes a script of timed events: " + fifo + " is not a regular file"},
      {"--input /dev/null", "--input takes a script of timed events: /dev/null is not a regular file"},
      {"--input " + loop, "--input takes a script of timed events: cannot open " + loop + looping},
      {"--remote-config " + fifo, "--remote-config " + fifo + " is not a regular file"},
      {"--remote-config /dev/null", "--remote-config /dev/null is not a regular file"},
      {"--remote-config " + loop, "--remote-config cannot open " + loop + looping},
      {"--remote-config " + deep,
       "--remote-config " + deep + " is not a JSON object of key -> value (nesting deeper than 512 levels at line 1"},
      {"--levels " + fifo, "--levels cannot read " + fifo + ": not a folder"},
      {"--levels /dev/null", "--levels cannot read /dev/null: not a folder"},
      {"--levels " + loop, "--levels cannot read " + loop + looping},
  };
  for (const Case& c : cases) {
    // A run that hangs is ended after 60 s and returns a code other than 2, so it fails the next
    // check instead of blocking the whole suite.
    const RunResult r = Execute("--headless --frames 2 --data-dir " + d + "/data " + c.args, 60);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
    EXPECT_EQ(r.output.rfind("bubble: " + c.says, 0), 0u) << c.args << "\n" << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << "one line, nothing started: " << r.output;
  }

  // A folder of level files among which some names are not regular files: the good one is played.
  const fs::path levels = dir / "levels";
  // This makes the parent folder as well as a folder bearing a level file's name, so it has to
  // come before the entries below are placed beside it.
  fs::create_directories(levels / "level_4.json");
  fs::copy_file(fs::path(BUBBLE_ASSET_DIR) / "leveldragon" / "level_0.json", levels / "level_0.json");
  ASSERT_EQ(::mkfifo((levels / "level_1.json").c_str(), 0600), 0);
  fs::create_symlink("level_2.json", levels / "level_2.json");
  // Unlike the looping link above, this one resolves and can be opened; what rules it out is the
  // kind of file it leads to.
  fs::create_symlink("/dev/zero", levels / "level_3.json");
  // This link loops just as level_2.json does, but its name does not have the level_<n>.json form,
  // so it must bring no message at all.
  fs::create_symlink("notes", levels / "notes");
  const RunResult r =
      Execute("--headless --level 1 --frames 30 --data-dir " + d + "/data --levels " + levels.string(), 60);
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("--levels: 1 level files from " + levels.string()), std::string::npos) << r.output;
  for (const char* skipped : {"level_1.json is not a regular file", "level_2.json: Too many levels of symbolic links",
                              "level_3.json is not a regular file", "level_4.json is a folder"}) {
    // Counts the lines holding both the option's prefix and this entry's text; each true condition
    // adds 1. Exactly one is required, so both a silent skip and a repeated message fail.
    std::size_t lines = 0;
    std::istringstream output(r.output);
    for (std::string line; std::getline(output, line);)
      lines += line.find("--levels: ") != std::string::npos && line.find(skipped) != std::string::npos;
    EXPECT_EQ(lines, 1u) << skipped << "\n" << r.output;
  }
  // The output includes the path of the test's folder, which contains the test's name, so that
  // name must not contain this word.
  EXPECT_EQ(r.output.find("notes"), std::string::npos) << "names of another form are not looked at: " << r.output;
}

TEST_F(HeadlessRun, HelpListsTheEngineAndTheGameOptions) {
  RunResult r = Execute("--help");
  ASSERT_EQ(r.code, 0) << r.output;
  // Each option is searched for with a line break and two spaces before it and a space after it.
  // It must therefore open its own line of the help, and a longer option that merely begins with
  // the same text does not count.
  for (const char* option : {"--help", "--headless", "--frames N", "--screenshot FILE[@F]", "--size WxH",
                             "--safe-area L,T,R,B", "--input FILE", "--data-dir DIR", "--seed N", "--log FILE",
                             "--level N", "--levels DIR", "--autoplay", "--remote-config FILE", "--dump FILE",
                             "--renderer NAME", "--stats"})
    EXPECT_NE(r.output.find(std::string("\n  ") + option + " "), std::string::npos) << option << "\n" << r.output;
}

// The gameplay frame on each renderer the game draws with: the same seeded frames look alike, and --stats
// names the renderer and sums up every frame.
TEST_F(HeadlessRun, TheGameplaySceneLooksAlikeOnEveryRendererAndStatsSumUpTheFrames) {
  // Holds the raw pixels of both runs in loop order: index 0 is opengles2, index 1 is software.
  // Each run has its own data folder, so the second does not start from progress the first one
  // stored.
  std::vector<std::vector<uint8_t>> pictures;
  for (const char* renderer : {"opengles2", "software"}) {
    const fs::path shot = dir / (std::string(renderer) + ".png");
    // No ads: a test ad arrives from the stand-ins' thread on a frame that depends on the machine's load, and
    // would make the two pictures differ by when it came rather than by how they were drawn.
    const RunResult r = Execute(std::string("--headless --ads none --renderer ") + renderer +
                                " --stats --level 1 --seed 4 --frames 200 --data-dir " + (dir / renderer).string() +
                                " --screenshot " + shot.string());
    ASSERT_EQ(r.code, 0) << renderer << r.output;
    EXPECT_NE(r.output.find(std::string("frame stats: 200 frames, renderer ") + renderer), std::string::npos)
        << r.output;
    for (const char* row : {"\n  update ", "\n  submit ", "\n  present ", "\n  frame "})
      EXPECT_NE(r.output.find(row), std::string::npos) << row << r.output;
    SDL_Surface* png = IMG_Load(shot.string().c_str());
    ASSERT_NE(png, nullptr) << renderer;
    // The loaded surface's pixel format depends on the file. Converting to RGBA32 fixes the order
    // in memory as red, green, blue, alpha, one byte each, which the comparison below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_EQ(rgba->w, 540);
    const auto* p = static_cast<const uint8_t*>(rgba->pixels);
    // Copies the pixels out before the surface that owns them is freed. The size is pitch times
    // height: for 540 x 960 with unpadded rows, 2160 * 960 = 2073600 bytes.
    pictures.emplace_back(p, p + static_cast<size_t>(rgba->pitch) * rgba->h);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
  }
  // The loop below indexes both pictures with one counter bounded by the first, so unequal sizes
  // must stop the test here.
  ASSERT_EQ(pictures[0].size(), pictures[1].size());
  // Counts pixels, not channels: the break leaves a pixel after its first channel more than 48
  // apart, and alpha is not compared. Values 100 and 148 still pass, 100 and 149 do not. With
  // 2073600 bytes there are 518400 pixels, so fewer than 5184, one in a hundred, may differ.
  size_t far = 0;
  for (size_t i = 0; i + 3 < pictures[0].size(); i += 4)
    for (int c = 0; c < 3; ++c)
      if (std::abs(pictures[0][i + c] - pictures[1][i + c]) > 48) {
        ++far;
        break;
      }
  // Filtering and edges differ by a little; a picture drawn wrong or missing differs by far more.
  EXPECT_LT(far, pictures[0].size() / 4 / 100) << far << " pixels differ";
}

// A level far taller than the view, played from its opening pan: what is still and out of view is parked (left
// out of the frame's passes), and the rows the view shows at the end are drawn.
TEST_F(HeadlessRun, ATallLevelParksWhatIsOutOfViewAndDrawsWhatIsIn) {
  constexpr int ROWS = 120;
  fs::create_directories(dir / "tall");
  {
    // File numbers start at 0, so level_1.json is what --level 2 plays. The inner block closes the
    // file before the run starts.
    std::ofstream level(dir / "tall" / "level_1.json");
    level << "{\"id\": 2, \"steps_num\": 30, \"target_bubbles\": {\"type_4\": 11}, "
             "\"target_scores\": [100, 200, 300], \"bubbles\": [";
    // Halving both coordinates as integers gives neighbouring cells in blocks of two by two the
    // same id, and the remainder keeps ids from 1 to 5. For x = 4, y = 1 it is 1 + (2 + 0) % 5 =
    // 3; for x = 10, y = 120 it is 1 + 65 % 5 = 1. The comma is left out only before the first
    // cell.
    for (int y = 1; y <= ROWS; ++y)
      for (int x = 0; x < 11; ++x)
        level << (y > 1 || x > 0 ? ", " : "") << "{\"id\": " << 1 + (x / 2 + y / 2) % 5 << ", \"x\": " << x
              << ", \"y\": " << y << "}";
    level << "]}";
  }
  const fs::path shot = dir / "tall.png";
  const RunResult r = Execute("--headless --renderer software --stats --level 2 --seed 4 --frames 600 --levels " +
                              (dir / "tall").string() + " --data-dir " + (dir / "data").string() + " --screenshot " +
                              shot.string());
  ASSERT_EQ(r.code, 0) << r.output;
  size_t parkedRenderers = 0, renderers = 0, parkedBodies = 0, bodies = 0;
  const size_t at = r.output.find("  parked ");
  // Must hold before the offset is added to the text's pointer below, since npos is no valid
  // position.
  ASSERT_NE(at, std::string::npos) << r.output;
  // The scan starts at the found text and must fill all four counts; a line of another form gives
  // a smaller result and stops the test before the counts are judged.
  ASSERT_EQ(std::sscanf(r.output.c_str() + at, "  parked %zu of %zu renderers, %zu of %zu bodies", &parkedRenderers,
                        &renderers, &parkedBodies, &bodies),
            4)
      << r.output;
  // About fourteen of the 120 rows are in view: most cells are parked, their bodies too.
  EXPECT_GT(parkedRenderers, 900u) << r.output;
  EXPECT_LT(parkedRenderers, renderers);
  // The level has 120 * 11 = 1320 bubbles. Fourteen rows in view account for 154 of them, leaving
  // about 1166 out of view, so the bound of 900 leaves room for rows at the edges and bodies still
  // moving.
  EXPECT_GT(parkedBodies, 900u) << r.output;
  SDL_Surface* png = IMG_Load(shot.string().c_str());
  ASSERT_NE(png, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  // The band under the top bar shows rows of bubbles: mostly strong colours, which the sky behind has none of.
  size_t strong = 0, total = 0;
  for (int y = 120; y < 420; ++y)
    for (int x = 0; x < rgba->w; ++x, ++total) {
      // The pitch is a row's length in bytes and may include padding, so rows are stepped by it
      // and not by the width times 4.
      const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
      // The gap between the strongest and weakest channel measures how vivid a colour is, whatever
      // its hue: (230, 40, 40) gives 190 and counts, while a pale (150, 190, 230) gives 80 and
      // does not.
      if (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 90) ++strong;
    }
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(png);
  // The band is 300 rows high; at 540 pixels wide that is 162000 pixels, so more than 54000 must
  // be vivid.
  EXPECT_GT(strong, total / 3) << strong << " of " << total << " pixels are bubble-coloured";
}

TEST_F(HeadlessRun, OtherScreenSizesAndASafeAreaRun) {
  // The three runs share one data folder, so the second and third start with what the earlier ones
  // stored. The checks inside do not stop the loop, so one failing shape does not hide the others.
  for (const char* size : {"1080x1920", "1080x2340", "1536x2048"}) {
    fs::path shot = dir / (std::string(size) + ".png");
    RunResult r = Execute(std::string("--headless --frames 5 --size ") + size + " --safe-area 0,80,0,40 --data-dir " +
                    (dir / "data").string() + " --screenshot " + shot.string());
    EXPECT_EQ(r.code, 0) << size << r.output;
    EXPECT_TRUE(fs::exists(shot)) << size;
  }
}

TEST_F(HeadlessRun, LevelFlagOpensTheGameplaySceneAndDumpShowsTheGrid) {
  fs::path dump = dir / "dump.json";
  // No ads: when a test ad arrives depends on the machine's load, not on the frames.
  RunResult r = Execute("--headless --ads none --level 1 --frames 150 --seed 3 --data-dir " + (dir / "data").string() +
                        " --dump " + dump.string());
  ASSERT_EQ(r.code, 0) << r.output;
  std::ifstream f(dump);
  // Reads the whole file at once. The extra parentheses around the first iterator keep the line
  // from being parsed as a function declaration.
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto grid = text.find("\"grid\": [");
  ASSERT_NE(grid, std::string::npos) << text.substr(0, 200);
  // Level 1 starts with a full top row: no empty cell among its first 11 codes.
  auto row = text.find('[', grid + 9);
  // The searched key with its opening bracket is 9 characters long, so the search for the row
  // starts just inside the outer array. A row holds plain numbers, so the first closing bracket
  // after it ends that row.
  auto end = text.find(']', row);
  std::string first = text.substr(row + 1, end - row - 1);
  // Eleven codes are separated by ten commas, so this checks the row's width before its contents.
  EXPECT_EQ(std::count(first.begin(), first.end(), ','), 10) << first;
  // The leading space makes the pattern match a code that is 0 as a whole, not the last digit of a
  // code such as 10.
  EXPECT_EQ(first.find(" 0,"), std::string::npos) << first;
  EXPECT_NE(text.find("\"level\": \"1\""), std::string::npos) << "the store holds the level";
  EXPECT_NE(text.find("\"current_live\": \"4\""), std::string::npos) << "quitting in the level cost its life";
}

}  // namespace
