// The gameplay-scene hub (registration before every other component starts, background by level and hour,
// analytics once per load) and the camera and screen fitting at the ratio thresholds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scene/SceneCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/CameraControl.h"
#include "game/foundation/ControllingCameraAspectScript.h"
#include "game/foundation/FitCamera.h"
#include "game/foundation/MainObjControl.h"
#include "game/foundation/MultiResolutionScaler.h"
#include "game/foundation/SafeAreaCanvas.h"
#include "game/grid/GameDefine.h"
#include "game/grid/GameState.h"
#include "game/screens/HudLayout.h"
#include "game/screens/Settings.h"
#include "game/services/EventTracking.h"
#include "support/WorldFixture.h"

namespace game {
namespace {

using eng::GameObject;

class SceneHubTest : public WorldTest {};

// A component that, in its own Start, records whether the hub was already registered.
class HubProbe : public eng::Component {
 public:
  bool sawHub = false;

 protected:
  // Start runs on a frame, after the Awake of components added before that frame, so the value
  // kept here shows what an ordinary component's Start can rely on.
  void Start() override { sawHub = MainObjControl::main != nullptr; }
};

// The probe is created first, so creation order works against the hub. Its Start can still find
// the hub because registration happens in Awake, which AddComponent runs at once on an active
// object.
TEST_F(SceneHubTest, HubRegistersBeforeAnyOtherComponentStarts) {
  // The pointer is static and outlives a test's world, so a hub left by an earlier test could
  // otherwise satisfy the checks.
  MainObjControl::main = nullptr;
  auto* early = GameObject::Create("early")->AddComponent<HubProbe>();
  auto* hub = GameObject::Create("hub")->AddComponent<MainObjControl>();
  EXPECT_EQ(MainObjControl::main, hub);  // Awake, before any frame
  Frames(1);
  EXPECT_TRUE(early->sawHub);
  EXPECT_EQ(GameState::state, GameState::State::Waiting);
  // The hub has to clear the static pointer as it is destroyed, or code in the next scene would
  // reach a dead object. The extra frame lets the destruction take effect.
  GameObject::Destroy(&hub->gameObject());
  Frames(1);
  EXPECT_EQ(MainObjControl::main, nullptr);
}

TEST_F(SceneHubTest, LevelStartIsReportedOncePerLoad) {
  // Level 1 is among the levels reported to the analytics and attribution services.
  Settings::SetLevel(1);
  // The posted list is shared between tests, so it is emptied just before the load. What remains
  // afterwards comes from the hub alone.
  EventTracking::ClearPosted();
  GameObject::Create("hub")->AddComponent<MainObjControl>();
  // Three frames instead of one, so that a report sent from a per-frame update would show up as
  // repeated channels.
  Frames(3);
  std::vector<std::string> channels;
  for (const auto& e : EventTracking::Posted()) channels.push_back(e.channel);
  // The whole list is compared, so both the order of the channels and their number count: a second
  // report would make it longer than four entries.
  const std::vector<std::string> ONE_START = {"user_level", "level_start", "firebase", "appsflyer"};
  EXPECT_EQ(channels, ONE_START);
  // The number is padded to at least three digits and not cut: 4 becomes 004, while 1234 keeps its
  // four digits.
  EXPECT_EQ(EventTracking::StartLevelName(4), "start_level_004");
  EXPECT_EQ(EventTracking::StartLevelName(1234), "start_level_1234");
}

struct BackgroundCase {
  int level;
  int hour;
  std::string path;
};

// The cases sit on the edges of the bands. Levels 15 and 16 fall on either side of one, and (120 -
// 1) / 15 = 7 is the last picture before level 121 wraps to 0. Hours 7 and 17 still give the plain
// picture, while 6 and 18 add the suffix _1.
TEST_F(SceneHubTest, BackgroundByLevelBandAndHour) {
  const std::vector<BackgroundCase> cases = {{1, 12, "Background/0"},   {16, 6, "Background/1_1"},
                                             {121, 18, "Background/0_1"}, {120, 17, "Background/7"},
                                             {15, 7, "Background/0"},   {30, 23, "Background/1_1"}};
  for (const BackgroundCase& c : cases)
    EXPECT_EQ(MainObjControl::BackgroundPath(c.level, c.hour), c.path) << c.level << " at " << c.hour;
}

// A picture that does not exist is reported as null and not as a failure, so callers have to check
// the result before using it.
TEST_F(SceneHubTest, MissingPicturesGiveNoSprite) {
  EXPECT_EQ(MainObjControl::LoadSprite("Background/no_such_picture"), nullptr);
  EXPECT_EQ(MainObjControl::SetSpriteBulletTitle(77), nullptr);
  EXPECT_EQ(MainObjControl::InstantCharacter(77), nullptr);
}

// A camera object with the fitting's references, fitted to w x h.
struct FittedCamera {
  // These are plain pointers to objects owned by the world. They are good only until the world is
  // reset or the objects are destroyed.
  CameraControl* control;
  eng::SceneCamera* cam;
  GameObject* rig;
  GameObject* gun;
  GameObject* bottom;
  GameObject* wall;
  eng::Canvas* canvas;
};

// Builds a small scene around one camera and calls Fit by hand for a chosen screen size. The
// camera is a child of the rig, so a shift of the rig also moves the camera's world position.
FittedCamera Fit(int w, int h, float topBarHeight, eng::Vec2 canvasReference = {CameraControl::REFERENCE_WIDTH, 1334}) {
  auto* rig = GameObject::Create("rig");
  auto* camObj = GameObject::Create("cam", rig);
  auto* cam = camObj->AddComponent<eng::SceneCamera>();
  auto* gun = GameObject::Create("gun");
  // The z values of the gun and the bottom are not zero, so a test can tell whether a move keeps
  // the depth or overwrites it.
  gun->transform().SetLocalPosition({5, -4, 1});
  auto* bottom = GameObject::Create("bottom");
  bottom->transform().SetLocalPosition({5, -6, 2});
  auto* wall = GameObject::Create("wall");
  // The wall starts switched off, so finding it active later proves that the fitting turned it on.
  wall->SetActive(false);
  auto* canvasObj = GameObject::Create("canvas");
  auto* canvas = canvasObj->AddComponent<eng::Canvas>();
  canvas->referenceResolution = canvasReference;
  auto* top = eng::RectTransform::Create("top", canvasObj);
  top->sizeDelta = {100, topBarHeight};
  // The object is switched off before CameraControl is added, so the component cannot start by
  // itself while its references are still unset.
  camObj->SetActive(false);
  auto* control = camObj->AddComponent<CameraControl>();
  control->tfMainCamera = rig;
  control->tfGun = gun;
  control->tfBottom = bottom;
  control->wallLeft = wall;
  control->ui = canvas;
  control->topRec = top;
  control->Fit(w, h);
  return {control, cam, rig, gun, bottom, wall, canvas};
}

// 1920 / 1080 = 1.778 is the neutral ratio between wide and thin: walls stay off, the rig is not
// shifted and the camera keeps its size. The sizes are compared exactly because nothing should
// write to them.
TEST_F(SceneHubTest, SixteenByNineChangesNothing) {
  GameDefine::BOTTOM_UI = 0;
  FittedCamera f = Fit(1080, 1920, 200);
  EXPECT_FALSE(f.control->IsVeryThinScreen());
  EXPECT_FALSE(f.wall->ActiveSelf());
  EXPECT_EQ(f.cam->orthographicSize, 5);
  EXPECT_EQ(CameraControl::yMainCamera, 0);
  auto* fitObj = GameObject::Create("fit");
  auto* fitCam = fitObj->AddComponent<eng::SceneCamera>();
  fitObj->AddComponent<FitCamera>()->Fit(1080, 1920);
  EXPECT_EQ(fitCam->orthographicSize, 5);
}

// 1280 / 768 = 1.667 lies below 16:9 and counts as wide. The canvas then scales by height, and the
// camera keeps its size because a wide screen already shows enough columns.
TEST_F(SceneHubTest, WideScreenTurnsWallsOnAndMatchesHeight) {
  FittedCamera f = Fit(768, 1280, 200);
  EXPECT_TRUE(f.wall->ActiveSelf());
  EXPECT_EQ(f.canvas->matchWidthOrHeight, 1.0f);
  EXPECT_FALSE(f.control->isVeryThinScreen);
  FittedCamera square = Fit(1536, 2048, 200);  // 1.333, wide too
  EXPECT_TRUE(square.wall->ActiveSelf());
  EXPECT_EQ(square.cam->orthographicSize, 5);
}

TEST_F(SceneHubTest, ThinScreenFixesTheWidthAndMovesTheRig) {
  FittedCamera f = Fit(1080, 2340, 200);
  EXPECT_TRUE(f.control->isVeryThinScreen);
  EXPECT_NEAR(f.cam->orthographicSize, 11.9925f, 1e-3f);
  EXPECT_NEAR(f.cam->transform().Position().y, 5.6f - 1.1732f, 2e-3f);  // moved with its rig afterwards
  EXPECT_NEAR(CameraControl::yMainCamera, 1.1732f, 1e-3f);
  EXPECT_NEAR(f.rig->transform().LocalPosition().y, -1.1732f, 1e-3f);
  // The gun drops three times the rig's shift, 3 * 1.1732 = 3.5196, and keeps its depth of 1.
  EXPECT_NEAR(f.gun->transform().LocalPosition().y, -4 - 3.5196f, 2e-3f);
  EXPECT_FLOAT_EQ(f.gun->transform().LocalPosition().z, 1);
  // The bottom drops 2.75 times the shift, 2.75 * 1.1732 = 3.2263, and unlike the gun it loses its
  // depth: z goes from 2 to 0.
  EXPECT_NEAR(f.bottom->transform().LocalPosition().y, -6 - 3.2263f, 2e-3f);
  EXPECT_FLOAT_EQ(f.bottom->transform().LocalPosition().z, 0);
  EXPECT_FLOAT_EQ(GameDefine::BOTTOM_UI, 40);
}

// The bar's height enters the shift in the canvas's own units, whatever the canvas's reference width.
TEST_F(SceneHubTest, ThinScreenShiftTakesTheBarHeightInCanvasUnits) {
  // Matched by width, a bar of 200 units would cover 288 pixels with the first reference and 200
  // with the second. The shift must be equal for both, so a conversion to pixels would break this
  // test.
  for (const eng::Vec2 reference : {eng::Vec2{750, 1334}, eng::Vec2{1080, 1920}}) {
    Fit(1080, 2340, 200, reference);
    EXPECT_NEAR(CameraControl::yMainCamera, 1.1732f, 1e-3f) << reference.x;
  }
}

// At a ratio of 1.852 only part of the inset applies. At 2.111 it has reached 40, the same value
// as at 2.167 in the thin-screen test, so it levels off there. That test has a bar of 200 and this
// one has none, so the bar plays no part.
TEST_F(SceneHubTest, BottomInsetFollowsTheRatio) {
  Fit(1080, 2000, 0);
  EXPECT_NEAR(GameDefine::BOTTOM_UI, 10.6645f, 1e-3f);
  Fit(1080, 2280, 0);
  EXPECT_FLOAT_EQ(GameDefine::BOTTOM_UI, 40);
}

TEST_F(SceneHubTest, ShakeDoesNotOverlap) {
  FittedCamera f = Fit(1080, 1920, 0);
  // Fit leaves the camera object switched off, and the shake needs frames on an active object to
  // run to its end.
  f.control->gameObject().SetActive(true);
  f.control->ShakeCamera();
  EXPECT_TRUE(f.control->isCamShaking);
  Frames(3);
  f.control->ShakeCamera();  // within 0.1 s: ignored
  EXPECT_TRUE(f.control->isCamShaking);
  // With the three frames before, this makes 15 frames, or a quarter of a second at 60 frames per
  // second, well past the length of a shake.
  Frames(12);
  EXPECT_FALSE(f.control->isCamShaking);
}

TEST_F(SceneHubTest, SafeAreaOfNotchlessTallScreens) {
  const eng::Rect full{0, 0, 1080, 2400};
  // At 2400 / 1080 = 2.22 a full-screen safe area loses 70 pixels at the top: y stays 0 and the
  // height falls to 2330. At 2.0, below, it is returned as given.
  EXPECT_EQ(SafeAreaCanvas::SafeAreaFor(1080, 2400, full), (eng::Rect{0, 0, 1080, 2330}));
  // The inset is 70 pixels whatever the width: a narrower screen of the same shape keeps a larger share clear.
  EXPECT_EQ(SafeAreaCanvas::SafeAreaFor(540, 1200, {0, 0, 540, 1200}), (eng::Rect{0, 0, 540, 1130}));
  const eng::Rect two{0, 0, 1080, 2160};
  EXPECT_EQ(SafeAreaCanvas::SafeAreaFor(1080, 2160, two), two);
  // This area is already smaller than the screen, so the system has reported a notch and no
  // further inset is added on top of it.
  const eng::Rect notch{0, 40, 1080, 2260};
  EXPECT_EQ(SafeAreaCanvas::SafeAreaFor(1080, 2340, notch), notch);

  auto* canvasObj = GameObject::Create("canvas");
  canvasObj->AddComponent<eng::Canvas>();
  auto* panel = eng::RectTransform::Create("panel", canvasObj);
  panel->Stretch();
  auto* fitter = panel->gameObject().AddComponent<SafeAreaCanvas>();
  // The height is read before the panel is fitted, because the fitting shrinks the panel and the
  // expected values refer to its full size.
  const float r = panel->Rect().height;
  fitter->InitSafeArea(2400, SafeAreaCanvas::SafeAreaFor(1080, 2400, full));
  // The inset is turned into a share of the screen height and then applied to the panel, so it
  // works in canvas units. It is negative because the top edge moves down.
  EXPECT_NEAR(panel->OffsetMax().y, -70.0f / 2400.0f * r, 1e-3f);
  EXPECT_NEAR(fitter->notchHeight, 70.0f / 2400.0f * r / 100.0f, 1e-5f);
  EXPECT_FLOAT_EQ(panel->OffsetMin().y, 0);
}

TEST_F(SceneHubTest, SmallScalers) {
  auto* target = GameObject::Create("target");
  auto* script = GameObject::Create("aspect")->AddComponent<ControllingCameraAspectScript>();
  script->objScale = target;
  script->Apply(720, 1280);
  EXPECT_FLOAT_EQ(target->transform().LocalScale().x, 1.0f);
  // Apply writes the depth scale as 0, so the target is only suitable for flat content.
  EXPECT_FLOAT_EQ(target->transform().LocalScale().z, 0.0f);

  auto* scaled = GameObject::Create("scaled");
  auto* scaler = scaled->AddComponent<MultiResolutionScaler>();
  // The scale is put back to 1 before each policy, so a result cannot build on the one before.
  scaled->transform().SetLocalScale({1, 1, 1});
  scaler->scalePolicy = MultiResolutionScaler::ScalePolicy::HEIGHT_ONLY;
  scaler->setScale(1080, 2340);
  EXPECT_NEAR(scaled->transform().LocalScale().y, 800.0f / 480.0f, 1e-5f);
  scaled->transform().SetLocalScale({1, 1, 1});
  scaler->scalePolicy = MultiResolutionScaler::ScalePolicy::BOTH_SIDE;
  scaler->setScale(1080, 1440);  // 1.25 clamped to maxScale 1
  EXPECT_FLOAT_EQ(scaled->transform().LocalScale().x, 1.0f);
  scaled->transform().SetLocalScale({1, 1, 1});
  scaler->scalePolicy = MultiResolutionScaler::ScalePolicy::WIDTH_ONLY;
  // 1.25 is 800/480 = 1.667 divided by the screen's 1440/1080 = 1.333. The same screen under
  // BOTH_SIDE stops at 1, so the limit does not apply to this policy.
  scaler->setScale(1080, 1440);  // unclamped
  EXPECT_NEAR(scaled->transform().LocalScale().x, 1.25f, 1e-5f);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The gameplay scene's camera and HUD values, fitted to phone and tablet screens: the grid's top row (top
// edge at world y 13.9) stays wholly below the HUD's top bar, and the launcher's character (down to world
// y -5) stays above the bottom edge.
TEST_F(SceneHubTest, TopRowClearsTheHudBarOnCommonScreens) {
  // The list runs from tablets at 1.333 to phones at 2.222, so the wide, neutral and thin branches
  // of the fitting are all taken.
  const struct {
    int w, h;
  } screens[] = {{540, 960}, {1080, 1920}, {1080, 2160}, {1080, 2340}, {720, 1560}, {720, 1600}, {768, 1024}, {1536, 2048}};
  // SCREEN_TOP is the centre of the top row, so half a cell is added to reach its upper edge.
  constexpr float TOP_ROW_TOP = GameDefine::SCREEN_TOP + 0.5f;
  constexpr float CHARACTER_BOTTOM = -5.0f;
  for (const auto& s : screens) {
    // Each size gets an empty world, so cameras and canvases from the previous pass cannot affect
    // this one.
    eng::World::Reset();
    auto* rig = GameObject::Create("rig");
    auto* camObj = GameObject::Create("cam", rig);
    camObj->transform().SetLocalPosition({HudLayout::CAMERA_X, HudLayout::CAMERA_Y, -10});
    auto* cam = camObj->AddComponent<eng::SceneCamera>();
    cam->orthographicSize = HudLayout::CAMERA_SIZE;
    auto* canvasObj = GameObject::Create("canvas");
    auto* canvas = canvasObj->AddComponent<eng::Canvas>();
    canvas->referenceResolution = {HudLayout::CANVAS_WIDTH, HudLayout::CANVAS_HEIGHT};
    canvas->matchWidthOrHeight = 0;
    auto* bar = eng::RectTransform::Create("bar", canvasObj);
    bar->sizeDelta = {HudLayout::CANVAS_WIDTH, HudLayout::TOP_BAR_HEIGHT};
    camObj->SetActive(false);
    auto* control = camObj->AddComponent<CameraControl>();
    // The gun, bottom and wall references stay unset here, so Fit also has to work without them on
    // both wide and thin screens.
    control->tfMainCamera = rig;
    control->ui = canvas;
    control->topRec = bar;
    control->itemSize = HudLayout::VIEW_WIDTH;
    control->Fit(s.w, s.h);

    const float size = cam->orthographicSize;
    const float y = cam->transform().Position().y;
    // This is worked out after Fit, because on wide screens Fit changes the canvas to match the
    // height, which changes the scale.
    const float scale = eng::Canvas::ScaleFactorFor({static_cast<float>(s.w), static_cast<float>(s.h)},
                                                    canvas->referenceResolution, canvas->matchWidthOrHeight);
    // Canvas units times the scale give pixels, pixels over the screen height give a share, and
    // the view is 2 * size world units tall. A bar of 100 units at scale 1 on 1000 pixels with
    // size 5 covers 1 world unit.
    const float barWorld = HudLayout::TOP_BAR_HEIGHT * scale / static_cast<float>(s.h) * 2 * size;
    EXPECT_GE(y + size - barWorld, TOP_ROW_TOP) << s.w << "x" << s.h;
    EXPECT_LE(y - size, CHARACTER_BOTTOM) << s.w << "x" << s.h;
    EXPECT_GE(2 * size * static_cast<float>(s.w) / static_cast<float>(s.h), GameDefine::RIGHT - GameDefine::LEFT)
        << "all 11 columns in view at " << s.w << "x" << s.h;
  }
}

}  // namespace
}  // namespace game
