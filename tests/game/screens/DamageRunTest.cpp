// Every renderer draws only what changed since the last frame onto the picture it keeps. This plays the real game
// headless, as the executable does (a level with its tutorial popup, shots, the screen shaking, a scene change
// back to Home), and after every frame draws the same frame again whole over a filled view: the two pictures
// must be the same to the bit, on the software renderer at a phone's size and at 1080x1920, and on OpenGL ES 2
// (its regions cut by the scissor test) at a phone's size. At 1080x1920 each frame's check costs far more than
// the frame, so its frames are checked in three runs of the same game, a range of frames each.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/CommandLine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/TextCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/Physics2D.h"
#include "engine/scene/Runtime.h"
#include "game/foundation/CameraControl.h"
#include "game/foundation/MainObjControl.h"
#include "game/grid/GameState.h"
#include "game/grid/Map.h"
#include "game/screens/GameScenes.h"
#include "game/screens/Loading.h"
#include "sdk/core/Background.h"

namespace fs = std::filesystem;

namespace {

// The tutorial popup opens at about 4.3 s (frame 258); checks start before it.
constexpr int FIRST_CHECKED = 240, SHAKE_AT = 460, HOME_AT = 500, LAST = 900;

// The run checks the frames from `from` to `to`: every frame is played and drawn either way, so a large shape's
// frames are shared out over several runs (each its own ctest entry), which together check all of them.
struct Shape {
  int width, height;
  const char* renderer;
  int from = FIRST_CHECKED, to = LAST;
};

// Two seconds of Home: its title rocks and floats, its clouds drift a fraction of a pixel a frame, its light
// breathes.
constexpr int HOME_FRAMES = 120;

// The level banner, then the tutorial popup, closed by its OK at 5.5 s, then shots aimed up across the screen;
// pixels of a 540x960 screen scaled to the size.
std::string Script(int width, int height) {
  std::ostringstream out;
  const double sx = width / 540.0, sy = height / 960.0;
  out << "5.5 tap " << 270 * sx << " " << 277 * sy << "\n";
  const int xs[] = {150, 390, 270};
  double t = 6.3;
  for (int i = 0; i < 3; ++i, t += 1.0) {
    const double x = xs[i] * sx, y = 600 * sy;
    out << t << " down " << x << " " << y << "\n" << t + 0.2 << " up " << x + 5 * sx << " " << y + 10 * sy << "\n";
  }
  return out.str();
}

class DamageRunTest : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("bubble_damage_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    eng::World::Reset();
    eng::Physics2D::Reset();
    eng::Input::Reset();
    eng::Paths::SetUserDataDir((dir_ / "data").string());
    eng::Prefs::Open((dir_ / "data" / "progress.db").string());
    eng::Prefs::DeleteAll();
    eng::Random::SetGlobalSeed(5);
    eng::Random::Global().Seed(5);
    game::GameState::state = game::GameState::State::Home;
  }
  void TearDown() override {
    eng::World::SendQuit();
    eng::Runtime::Shutdown();
    eng::Prefs::DeleteAll();
    eng::Prefs::Close();
    // The command line and the data folder are the process's: a later boot in this process must not open the
    // level asked for here, nor look for its data in a folder removed below.
    game::ClearRunOptions();
    eng::Paths::SetUserDataDir("");
    eng::Physics2D::Reset();
    eng::Input::Reset();
    game::GameState::state = game::GameState::State::Home;
    game::GameState::stateIngame = game::GameState::StateIngame::Free;
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_P(DamageRunTest, EveryFrameDrawnFromItsChangesIsTheWholeRedraw) {
  const Shape shape = GetParam();
  eng::CommandLine cli("damage", "");
  game::AddOptions(cli);
  const char* args[] = {"damage", "--level", "1"};
  ASSERT_EQ(cli.Parse(3, args), eng::CommandLine::Outcome::Run);
  eng::RuntimeOptions options;
  options.headless = true;
  options.renderer = shape.renderer;
  options.width = shape.width;
  options.height = shape.height;
  eng::InputScript script;
  ASSERT_TRUE(script.Parse(Script(shape.width, shape.height)));
  options.inputScript = std::move(script);
  ASSERT_TRUE(eng::Runtime::Start(options));
  eng::RenderDevice& device = *eng::Runtime::Device();
  ASSERT_EQ(device.RendererName(), shape.renderer);
  game::RegisterScenes();
  ASSERT_TRUE(eng::SceneManager::LoadSceneNow(game::FIRST_SCENE));

  int partial = 0, unchanged = 0, checked = 0;
  bool shook = false, wentHome = false;
  const eng::Color fill{1, 0, 1, 1};
  // The screen shakes during the second shot's flight; Home opens after the third; the run ends two seconds
  // after Home is up.
  int homeSince = 0;
  int frame = 1;
  for (; frame <= LAST && homeSince < HOME_FRAMES; ++frame) {
    sdk::Background::WaitIdle();
    eng::Runtime::Frame(1.0 / 60.0);
    if (frame == SHAKE_AT)
      if (game::MainObjControl* hub = game::MainObjControl::main; hub && hub->map)
        if (game::CameraControl* camera = hub->map.Get()->cameraControl.Get()) {
          camera->ShakeCamera();
          shook = true;
        }
    const eng::Scene* scene = eng::SceneManager::ActiveScene();
    homeSince += wentHome && scene != nullptr && scene->Name() == "Home" ? 1 : 0;
    if (frame == HOME_AT && game::Loading::load) {
      game::Loading::load->LoadScene("Home", false);
      wentHome = true;
    }
    const eng::FrameStats& stats = eng::Graphics::LastStats();
    partial += stats.changed && !stats.whole ? 1 : 0;
    unchanged += stats.changed ? 0 : 1;
    // A frame that changed nothing drew nothing.
    if (frame < shape.from || frame > shape.to || !stats.changed) continue;
    const std::vector<eng::Pixel> drawn = device.ReadFrame();
    device.BeginFrame(std::nullopt);
    eng::Graphics::Batch().RedrawLast(device, fill);
    const std::vector<eng::Pixel> whole = device.ReadFrame();
    ASSERT_EQ(drawn.size(), whole.size());
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
      if (!(drawn[i] == whole[i]) && differ++ == 0) first = i;
    ASSERT_EQ(differ, 0u) << "frame " << frame << (stats.whole ? " (drawn whole)" : " (drawn in part)") << ": "
                          << differ << " pixels differ, the first at x " << first % shape.width << ", y "
                          << first / shape.width;
    ++checked;
  }
  // On the software renderer Home's labels (its rocking title among them) are drawn from textures of their own,
  // kept from frame to frame.
  if (std::string(shape.renderer) == "software") {
    const eng::TextCache* texts = eng::Graphics::Texts();
    ASSERT_NE(texts, nullptr);
    EXPECT_GT(texts->Reused(), 0u);
    size_t labels = 0;
    for (const eng::DrawItem& item : eng::Graphics::LastDrawList().Items())
      labels += item.texture != nullptr && item.texture->Name() == "label" ? 1 : 0;
    EXPECT_GE(labels, 2u);
  }
  EXPECT_TRUE(shook);
  EXPECT_TRUE(wentHome);
  EXPECT_EQ(homeSince, HOME_FRAMES) << "Home did not open";
  // The check means something only if most frames were drawn in part.
  EXPECT_GT(partial, (frame - FIRST_CHECKED) / 2) << checked << " frames checked, " << unchanged << " unchanged";
  // A share of the frames that lies past the run's end would check nothing.
  EXPECT_GT(checked, 0) << "no frame from " << shape.from << " to " << shape.to << " was checked";
}

INSTANTIATE_TEST_SUITE_P(Sizes, DamageRunTest,
                         ::testing::Values(Shape{540, 960, "software"},
                                           Shape{1080, 1920, "software", FIRST_CHECKED, 389},
                                           Shape{1080, 1920, "software", 390, 539},
                                           Shape{1080, 1920, "software", 540, LAST},
                                           Shape{540, 960, "opengles2"}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           const Shape& shape = info.param;
                           std::string name = std::to_string(shape.width) + "x" + std::to_string(shape.height);
                           if (std::string(shape.renderer) != "software") name += std::string("_") + shape.renderer;
                           if (shape.from != FIRST_CHECKED || shape.to != LAST)
                             name += "_Frames" + std::to_string(shape.from) + "To" + std::to_string(shape.to);
                           return name;
                         });

}  // namespace
