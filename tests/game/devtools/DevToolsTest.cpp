// The developer's tools: enumeration lists by type name, the inspector annotations' stored arguments, and the
// small debug components (level picker, frame-time label, cell probe, triangle bounce test, bounce motion,
// sprite export, rotation key).
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TexturePixels.h"
#include "engine/core/Files.h"
#include "engine/scene/DevDraw.h"
#include "engine/scene/Graphics.h"
#include "game/devtools/DebugScripts.h"
#include "game/devtools/EnumList.h"
#include "game/devtools/InspectorAttributes.h"
#include "game/foundation/MainObjControl.h"
#include "tests/game/grid/MapFixture.h"
#include "tests/support/WorldFixture.h"

namespace {

using game::BuiltInEnumType;
using game::EnumList;

// Exercises the developer's tools in two ways: enumeration lists, annotations, level text and
// triangle geometry are checked as plain values, while the debug components sit on objects in a
// test world and are stepped with Frames. The parameterised suites pass one table row at a time to
// a single check and name the test after the row. World tests set up objects, advance frames, then
// read the component's state or the labels and lines recorded for the last frame. Two fixtures
// carry extra state: one puts back the global grid size, the other owns a headless render device
// and a temporary export folder.
struct EnumNameCase {
  const char* name;
  const char* typeName;
  std::int32_t value;
  const char* expected;
};

class EnumListNames : public ::testing::TestWithParam<EnumNameCase> {};

// Builds the list from the type's name alone, then looks the member up by its value, so both steps
// can fail and the returned text tells which one did.
TEST_P(EnumListNames, AnswerTheMemberOrWhyNot) {
  const EnumNameCase& c = GetParam();
  EXPECT_EQ(EnumList(c.typeName).GetRawName(c.value), c.expected);
}

// A known type without the value answers "ErrNotFound", while an unknown type adds its own name to
// that text. The row with -2 shows that the lookup goes by value and not by position in the list.
// The row names become test names, so gtest needs them to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    DevTools, EnumListNames,
    ::testing::Values(EnumNameCase{"LogTypeService", "LogType", 2, "Service"},
                      EnumNameCase{"LogTypeFirst", "LogType", 0, "Bypass"},
                      EnumNameCase{"LogTypeNoSuchValue", "LogType", 9, "ErrNotFound"},
                      EnumNameCase{"UnknownType", "NoSuchEnum", 0, "ErrNotFound_NoSuchEnum"},
                      EnumNameCase{"BuiltInByName", "BuiltInEnumType", 46, "RemoteConfigKey"},
                      EnumNameCase{"NegativeMember", "BuiltInEnumType", -2, "GameMainEvent"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DevToolsEnumList, FindsTheMembersInDeclarationOrderAndByBuiltInType) {
  const EnumList logs("LogType");
  // An assertion, not an expectation: the comparisons below say nothing useful about a type that
  // was not found.
  ASSERT_TRUE(logs.found);
  EXPECT_EQ(logs.names, (std::vector<std::string>{"Bypass", "Ads", "Service", "PopupAndScreen"}));
  EXPECT_EQ(logs.values, (std::vector<std::int32_t>{0, 1, 2, 3}));
  // Building from the enumerator must lead to the same kind of list as building from text, with
  // the type's name filled in.
  const EnumList remote(BuiltInEnumType::RemoteConfigKey);
  EXPECT_EQ(remote.typeName, "RemoteConfigKey");
  EXPECT_TRUE(remote.found);
  EXPECT_EQ(remote.GetName(0), "start_level_show_interstitial");
  EXPECT_FALSE(EnumList("NoSuchEnum").found);
  EXPECT_EQ(EnumList::GetName("LogType", 1), "Ads");
  // The static lookup gives the same "not found" for a missing value and for a missing type,
  // unlike GetRawName, which tells them apart.
  EXPECT_EQ(EnumList::GetName("LogType", 7), "not found");
  EXPECT_EQ(EnumList::GetName("NoSuchEnum", 0), "not found");
}

// The key is the type's number times 10000 plus the member's value: 46 and 7 give 460007.
// GameActionEvent has the number -1, so its member 3 gives -10000 + 3 = -9997. Blocks of 10000
// stay apart only while member values lie in 0 to 9999.
TEST(DevToolsEnumList, UniversalKeysStayApartAcrossTypes) {
  EXPECT_EQ(game::BuiltInEnumTypeHelper::ToUniversalKey(BuiltInEnumType::RemoteConfigKey, 7), 46 * 10000 + 7);
  EXPECT_EQ(game::BuiltInEnumTypeHelper::ToUniversalKey(BuiltInEnumType::GameActionEvent, 3), -9997);
}

TEST(DevToolsAnnotations, KeepTheirArguments) {
  const game::IndexAsEnumAttribute perType({BuiltInEnumType::NONE, BuiltInEnumType::LogPlacement}, 5);
  ASSERT_EQ(perType.enumList.size(), 2u);
  // NONE still takes a slot, with an empty type name, so the entries after it keep the index they
  // had in the argument list.
  EXPECT_TRUE(perType.enumList[0].typeName.empty());
  EXPECT_EQ(perType.enumList[1].typeName, "LogPlacement");
  EXPECT_EQ(perType.LabelColor, 5);
  const game::IndexAsEnumAttribute byNames(game::TextArray{"", "LogType"}, 1);
  EXPECT_FALSE(byNames.enumList[0].found);
  EXPECT_TRUE(byNames.enumList[1].found);

  const game::MyButtonAttribute reset("Reset");
  // A single name serves as both the method to call and the caption; captions of their own need
  // the two-array form used next.
  EXPECT_EQ(reset.MethodNames, game::TextArray{"Reset"});
  EXPECT_EQ(reset.ButtonNames, game::TextArray{"Reset"});
  const game::MyButtonFloatAttribute two(game::TextArray{"A", "B"}, game::TextArray{"Go A", "Go B"});
  EXPECT_EQ(two.ButtonNames, (game::TextArray{"Go A", "Go B"}));
  const game::MyButtonIntAttribute withEnum("Pick", BuiltInEnumType::RemoteConfigKey);
  EXPECT_EQ(withEnum.MethodNames, game::TextArray{"Pick"});
  EXPECT_TRUE(withEnum.enumList.found);
  const game::ButtonInspectorList list("a", "b", "c");
  EXPECT_EQ(list.ButtonNames, (game::TextArray{"a", "b", "c"}));

  // The path's pieces are joined with dots into one property path, and an empty array of pieces
  // gives an empty path.
  const game::ArrayElementIndexTitleAttribute joined(game::TextArray{"data", "key"}, "LogType", game::TextArray{});
  EXPECT_EQ(joined.KeyVarName, "data.key");
  EXPECT_TRUE(joined.IndexVarName.empty());
  const game::IndexAsEnumConditionAttribute condition("mode", {1, 2}, {"LogType"}, 7);
  EXPECT_EQ(condition.LabelColor, -1) << "the condition annotation does not keep its colour";
  EXPECT_EQ(condition.EnumLists.size(), 1u);
  const game::InLineAttribute inLine("a", "b", 40.0f);
  EXPECT_EQ(inLine.RelativePropertyNames, (game::TextArray{"a", "b"}));
}

// An empty level means the text must be refused.
struct LevelTextCase {
  const char* name;
  const char* text;
  std::optional<std::int32_t> level;
};

class LevelPickerText : public ::testing::TestWithParam<LevelTextCase> {};

TEST_P(LevelPickerText, ReadsOnlyAWholeLevelNumber) {
  EXPECT_EQ(game::UITestLevel::ParseLevel(GetParam().text), GetParam().level);
}

// Blanks around the number and a leading plus are accepted, but one stray character after the
// digits refuses the whole text. The valid range starts at 1 and ends before 3001. The last row
// does not fit even in 64 bits, so an overflow has to be refused rather than wrapped into some
// valid level.
INSTANTIATE_TEST_SUITE_P(DevTools, LevelPickerText,
                         ::testing::Values(LevelTextCase{"Twelve", "12", 12}, LevelTextCase{"Spaces", " 7 ", 7},
                                           LevelTextCase{"Plus", "+3", 3}, LevelTextCase{"Word", "abc", std::nullopt},
                                           LevelTextCase{"Empty", "", std::nullopt},
                                           LevelTextCase{"Trailing", "12x", std::nullopt},
                                           LevelTextCase{"Zero", "0", std::nullopt},
                                           LevelTextCase{"Negative", "-4", std::nullopt},
                                           LevelTextCase{"BeyondTheLast", "3001", std::nullopt},
                                           LevelTextCase{"Huge", "99999999999999999999", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

class DevToolsWorld : public WorldTest {};

TEST_F(DevToolsWorld, TheFrameTimeLabelConvergesToASteadyRate) {
  auto* fps = eng::GameObject::Create("Fps")->AddComponent<game::FPSDisplay>();
  // The label shows a smoothed frame time, so it needs many frames to settle. A steady 0.02 s is
  // 20.0 ms, and 1 / 0.02 gives 50 fps.
  Frames(200, 0.02);
  EXPECT_EQ(fps->LabelText(), "20.0 ms (50 fps)");
  const std::vector<eng::GuiLabel>& labels = eng::ImmediateGui::Labels();
  // After 200 frames there is still one label, because the list is emptied between frames and the
  // component adds its label anew.
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "20.0 ms (50 fps)");
  EXPECT_FLOAT_EQ(labels[0].rect.y, eng::Graphics::ScreenSize().y - 200);
}

TEST_F(DevToolsWorld, ALabelLastsOneFrame) {
  eng::ImmediateGui::Label({eng::Rect(0, 0, 10, 10), "once", 12, eng::Color(), eng::HAlign::Left, eng::VAlign::Top});
  EXPECT_EQ(eng::ImmediateGui::Labels().size(), 1u);
  Frames(1);
  EXPECT_TRUE(eng::ImmediateGui::Labels().empty());
}

// A circle meets the triangle when its centre is inside or an edge lies within the radius. Below
// the bottom edge, a centre 0.4 away is within 0.5 and one 0.6 away is not. The centre (-0.3,
// -0.3) is about 0.42 from the vertex a, so it still touches.
TEST(DevToolsTriangle, ACircleMeetsATriangleOnItsEdgeInsideAndNearItButNotFarAway) {
  // Wound so that every edge's cross product is >= 0 inside.
  const eng::Vec2 a{0, 0}, b{0, 2}, c{2, 0};
  EXPECT_TRUE(game::Drawtest::CircleTriangle({0.5f, 0.5f}, 0.1f, a, b, c)) << "inside";
  EXPECT_TRUE(game::Drawtest::CircleTriangle({1, 0}, 0, a, b, c)) << "centre exactly on an edge";
  EXPECT_TRUE(game::Drawtest::CircleTriangle({1, -0.4f}, 0.5f, a, b, c)) << "below the edge within the radius";
  EXPECT_FALSE(game::Drawtest::CircleTriangle({1, -0.6f}, 0.5f, a, b, c));
  EXPECT_TRUE(game::Drawtest::CircleTriangle({-0.3f, -0.3f}, 0.5f, a, b, c)) << "near a vertex";
  EXPECT_FALSE(game::Drawtest::CircleTriangle({5, 5}, 0.5f, a, b, c));
  // The nearest edge by midpoint: below the a-c edge it is a - c.
  EXPECT_EQ(game::Drawtest::NearestEdge({1, -0.4f}, a, b, c), a - c);
  // The midpoints are (0, 1), (1, 1) and (1, 0), and (-0.4, 1) is closest to the first. The
  // returned edge runs in the winding order a, b, c, a, which is why the answer is b - a here and
  // a - c above.
  EXPECT_EQ(game::Drawtest::NearestEdge({-0.4f, 1}, a, b, c), b - a);
}

TEST_F(DevToolsWorld, TheTriangleTestTurnsRedAndDrawsTheBounceWhenTheBubbleMeetsTheWall) {
  auto* source = eng::GameObject::Create("From");
  source->transform().SetPosition({1, -3, 0});
  auto* bubble = eng::GameObject::Create("Bubble");
  bubble->transform().SetPosition({1, -0.4f, 0});
  auto* test = bubble->AddComponent<game::Drawtest>();
  test->from = source;
  test->p1 = {0, 0};
  test->p2 = {0, 2};
  test->p3 = {2, 0};
  Frames(1);
  EXPECT_EQ(test->color, eng::Color(1, 0, 0, 1));
  // Ray, three edges, the flight, the bounce.
  ASSERT_EQ(eng::DebugDraw::Lines().size(), 6u);
  // Relies on the bounce being drawn last; a line added after it would be measured in its place.
  const eng::DebugLine& bounce = eng::DebugDraw::Lines().back();
  EXPECT_LT(bounce.to.y, bounce.from.y) << "flying up into the bottom edge, it bounces back down";
  bubble->transform().SetPosition({1, -3, 0});
  Frames(1);
  EXPECT_EQ(test->color, eng::Color(0, 1, 0, 1));
  // Without contact the bounce line is left out. The count is 5 and not 11 because the previous
  // frame's lines are gone.
  EXPECT_EQ(eng::DebugDraw::Lines().size(), 5u);
}

// Two bodies run side by side: one starts below the speed at which motion begins, the other is
// launched, slowed by a negative G and loses speed through friction.
TEST_F(DevToolsWorld, TheBounceMotionRestsBelowItsSpeedFloorAndOtherwiseReturnsToItsStart) {
  auto* still = eng::GameObject::Create("Still");
  auto* slow = still->AddComponent<game::Test>();
  slow->speed01 = 0.04f;
  slow->G = -1;
  auto* mover = eng::GameObject::Create("Mover");
  auto* bounce = mover->AddComponent<game::Test>();
  bounce->speed01 = 2;
  bounce->G = -4;
  bounce->friction = 0.5f;
  Frames(20);
  EXPECT_EQ(still->transform().Position(), eng::Vec3(0, 0, 0));
  EXPECT_FALSE(slow->Moving());
  EXPECT_GT(mover->transform().Position().x, 0.1f) << "out along the up-right diagonal";
  // Equal coordinates show that the motion keeps to the diagonal, whatever distance it has covered
  // by now.
  EXPECT_FLOAT_EQ(mover->transform().Position().x, mover->transform().Position().y);
  Frames(2000);
  EXPECT_FALSE(bounce->Moving()) << "friction uses the speed up";
  // An exact comparison: the motion has to end on the stored start position itself, not merely
  // close to it.
  EXPECT_EQ(mover->transform().Position(), eng::Vec3(0, 0, 0));
}

TEST_F(DevToolsWorld, TheRotationKeyTurnsTheTargetOverItsTime) {
  auto* target = eng::GameObject::Create("Board");
  auto* turn = eng::GameObject::Create("Turn")->AddComponent<game::ConvertFile>();
  turn->tfGame = target;
  turn->timeMove = 0.5f;
  // The press is queued first and taken up by BeginFrame, so the component's update in the next
  // frame sees the key go down. The release goes the same way before the long run, so that just
  // one rotation is started.
  eng::Input::PushKey(eng::Key::R, true);
  eng::Input::BeginFrame();
  Frames(1);
  eng::Input::PushKey(eng::Key::R, false);
  eng::Input::BeginFrame();
  EXPECT_EQ(turn->RunningRotations(), 1u);
  Frames(40);
  EXPECT_NEAR(target->transform().Rotation(), 90.0f, 0.01f);
  EXPECT_EQ(turn->RunningRotations(), 0u);
  // The input state is global, so it is cleared here to keep this key out of later tests.
  eng::Input::Reset();
}

// The grid size lives in static variables that other tests read too. The member initialisers save
// it when the fixture is constructed, before the test body changes it, and TearDown restores it
// even after a failed assertion.
class DevToolsCellProbe : public MapTest {
 protected:
  void TearDown() override {
    game::GameDefine::ROW = savedRow;
    game::GameDefine::COL = savedCol;
    MapTest::TearDown();
  }
  std::int32_t savedRow = game::GameDefine::ROW, savedCol = game::GameDefine::COL;
};

TEST_F(DevToolsCellProbe, ACornerCellSkipsItsNeighboursOutsideTheGrid) {
  Build(4);
  game::GameDefine::ROW = 4;
  game::GameDefine::COL = 11;
  auto* hub = eng::GameObject::Create("Hub")->AddComponent<game::MainObjControl>();
  hub->map = map;
  Place(game::TypeItem::red, 0, 0);
  Place(game::TypeItem::red, 1, 0);
  auto* probeObject = eng::GameObject::Create("Probe");
  auto* probe = probeObject->AddComponent<game::CheckTest>();
  EXPECT_FALSE(probeObject->ActiveSelf()) << "a probe waits for the developer to enable it";
  probe->row = 0;
  probe->col = 0;
  const std::vector<std::string> lines = probe->Probe();
  // Guards the iterator arithmetic below, which steps over the first two lines to reach the
  // neighbours.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "Check Near : ");
  // Row 0 is even: of (1,-1) (1,0) (0,-1) (0,1) (-1,-1) (-1,0) only (1,0) and (0,1) lie inside.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
            (std::vector<std::string>{"Map 1 0 - IS Have", "Map 0 1 - IS Empty"}));
  // Cell (2, 0) was never filled, and an empty cell gives a single line with no neighbour list.
  probe->row = 2;
  EXPECT_EQ(probe->Probe(), std::vector<std::string>{"this empty"});
}

// Shutdown runs in the reverse order of setup, since Graphics works through the device and must
// let go of it first. The process id in the folder's name keeps test runs at the same time from
// deleting each other's files.
class DevToolsSpriteExport : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    eng::WindowConfig config;
    config.headless = true;
    config.width = 64;
    config.height = 64;
    ASSERT_TRUE(device.Init(config));
    eng::Graphics::Init(&device);
    folder = std::filesystem::temp_directory_path() / ("bubble-export-" + std::to_string(::getpid()));
    eng::Paths::SetUserDataDir(folder.string());
  }
  void TearDown() override {
    eng::Paths::SetUserDataDir("");
    eng::Graphics::Shutdown();
    device.Shutdown();
    std::filesystem::remove_all(folder);
    WorldTest::TearDown();
  }
  eng::RenderDevice device;
  std::filesystem::path folder;
};

TEST_F(DevToolsSpriteExport, WritesTheSpritesOwnPixelsUnderItsNumber) {
  // A 96x48 texture: the sprite is its 64x32 region at (16, 8), red on the left half, translucent blue right.
  std::vector<std::uint8_t> rgba(96 * 48 * 4, 0);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 96; ++x) {
      std::uint8_t* p = &rgba[(y * 96 + x) * 4];
      // The colour changes at x = 48, which is 32 pixels into a region starting at 16: exactly the
      // middle of the 64-pixel sprite.
      const bool left = x < 48;
      p[0] = left ? 255 : 0;
      p[2] = left ? 0 : 255;
      p[3] = left ? 255 : 128;
    }
  eng::Sprite sprite;
  sprite.texture = eng::Texture::FromPixels(device, 96, 48, rgba);
  ASSERT_TRUE(sprite.texture);
  sprite.source = eng::Rect(16, 8, 64, 32);
  auto* exporter = eng::GameObject::Create("Export")->AddComponent<game::SpriteExport>();
  exporter->imageName = "blocks";
  const std::string path = exporter->Create(sprite, 3);
  // The size comes from the sprite's source region, not from the 96x48 texture that holds it.
  EXPECT_EQ(exporter->width, 64);
  EXPECT_EQ(exporter->height, 32);
  ASSERT_EQ(path, (folder / "blocks" / "Block 3.png").string());
  const std::optional<std::string> bytes = eng::Files::ReadLimited(path, 1u << 20);
  ASSERT_TRUE(bytes);
  // Decoding the written file again checks that it is a readable picture, not just that some bytes
  // reached the disk.
  const auto png = eng::Texture::FromBytes(
      device, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->Width(), 64);
  EXPECT_EQ(png->Height(), 32);
  const auto out = eng::ReadTexturePixels(device, *png, 0, 0, 64, 32);
  ASSERT_TRUE(out);
  const std::uint8_t* first = out->data();
  // Row 31, column 63 is the last pixel of the 64x32 picture, at byte (31 * 64 + 63) * 4 = 8188.
  // It comes from texel (79, 39), in the translucent blue half.
  const std::uint8_t* last = out->data() + (31 * 64 + 63) * 4;
  EXPECT_EQ((std::array<int, 4>{first[0], first[1], first[2], first[3]}), (std::array<int, 4>{255, 0, 0, 255}));
  // Blue must still be 255 although alpha is 128; multiplying the colour by alpha would have left
  // about half of it.
  EXPECT_EQ((std::array<int, 3>{last[0], last[1], last[2]}), (std::array<int, 3>{0, 0, 255}));
  EXPECT_NEAR(last[3], 128, 1) << "alpha is kept, not blended";
  // Only the folder's own name is used: it stays inside the data folder.
  exporter->imageName = "../../outside";
  EXPECT_EQ(exporter->Create(sprite, 1), (folder / "outside" / "Block 1.png").string());
}

}  // namespace
