// The lucky wheel turning on large tablets, drawn by the software renderer and by OpenGL ES 2: the same seeded
// frame of the spin shows the same wheel on both. The software renderer's triangle filler once drew the turning
// wheel at these sizes from other pictures' memory (pieces of the title, "Play", "New stage"), or ended the game.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/KeyValueStore.h"
#include "tests/support/BubbleRun.h"

namespace {

namespace fs = std::filesystem;

struct Shape {
  const char* name;
  const char* args;
  // Script pixels, origin bottom-left: Home's Play, the side menu's wheel, the spin button.
  const char* script;
  int frame;  // a frame while the wheel turns (the spin starts at 6.5 s, 60 frames a second)
  // The wheel's box on the picture, pixels from the top-left.
  int x0, y0, x1, y1;
};

const Shape SHAPES[] = {
    {"Tablet1668x2388Insets", "--size 1668x2388 --safe-area 0,48,0,40",
     "3.0 tap 834 782\n5.0 tap 1517 1760\n6.5 tap 834 431\n", 460, 333, 709, 1333, 1709},
    {"Tablet2048x2732", "--size 2048x2732", "3.0 tap 1024 882\n5.0 tap 1869 2044\n6.5 tap 1024 480\n", 460, 434,
     782, 1614, 1962},
};

// The picture's pixels, RGBA row by row from the top; empty when it cannot be read.
std::vector<uint8_t> ReadPicture(const fs::path& png, int& width) {
  std::vector<uint8_t> out;
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  if (loaded == nullptr) return out;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return out;
  width = rgba->w;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    out.insert(out.end(), row, row + static_cast<size_t>(rgba->w) * 4);
  }
  SDL_FreeSurface(rgba);
  return out;
}

class SpinWheelRun : public ::testing::TestWithParam<Shape> {};

TEST_P(SpinWheelRun, TheTurningWheelLooksTheSameOnTheSoftwareRendererAsOnOpenGl) {
  const Shape& shape = GetParam();
  const fs::path dir = fs::temp_directory_path() / ("bubble-wheelrun-" + std::to_string(::getpid()) + "-" + shape.name);
  fs::remove_all(dir);
  std::ofstream(fs::path(dir.string() + "-input.txt")) << shape.script;
  std::vector<std::vector<uint8_t>> pictures;
  int width = 0;
  for (const char* renderer : {"opengles2", "software"}) {
    // A player on level 12 with coins enough for a spin.
    const fs::path data = dir / renderer;
    WriteProgressStore(data, 12, 11);
    {
      eng::KeyValueStore store;
      ASSERT_EQ(store.Open((data / "progress.db").string()).status, eng::OpenStatus::Ok);
      store.SetInt("Coins", 100);
      store.Close();
    }
    const fs::path shot = dir / (std::string(renderer) + ".png");
    const RunResult r = RunCommand(std::string(BUBBLE_TEST_BIN_DIR) + "/bubble --headless " + shape.args +
                                   " --renderer " + renderer + " --seed 3 --frames " + std::to_string(shape.frame) +
                                   " --input " + dir.string() + "-input.txt --data-dir " + data.string() +
                                   " --screenshot " + shot.string() + " 2>&1");
    ASSERT_EQ(r.code, 0) << renderer << "\n" << r.output;
    pictures.push_back(ReadPicture(shot, width));
    ASSERT_FALSE(pictures.back().empty()) << renderer;
  }
  fs::remove_all(dir);
  fs::remove(dir.string() + "-input.txt");
  ASSERT_EQ(pictures[0].size(), pictures[1].size());
  int far = 0, looked = 0;
  for (int y = shape.y0; y < shape.y1; ++y)
    for (int x = shape.x0; x < shape.x1; ++x) {
      const size_t i = (static_cast<size_t>(y) * width + x) * 4;
      ++looked;
      for (int c = 0; c < 3; ++c)
        if (std::abs(pictures[0][i + c] - pictures[1][i + c]) > 48) {
          ++far;
          break;
        }
    }
  // Filtering and the edges of its segments, placed on whole pixels by the software renderer, differ in about
  // one pixel of 25; a wheel drawn from other pictures differs in most of them.
  EXPECT_LT(far, looked / 10) << far << " of " << looked << " pixels of the wheel differ";
}

INSTANTIATE_TEST_SUITE_P(Shapes, SpinWheelRun, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
