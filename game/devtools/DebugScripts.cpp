/*
 * A set of small developer components that share little beyond the log module name: a level
 * picker, a frame-time label, a scene reloader, a grid probe, a circle and triangle check, a
 * motion test, a sprite exporter, a tutorial reader and a rotation test. Each works alone on its
 * own object or wired references and is driven by its life-cycle methods or by a direct call.
 * Several report through the log or debug drawing, and missing references or bad input mostly end
 * in an early return.
 */
#include "game/devtools/DebugScripts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Wiring.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TexturePixels.h"
#include "engine/scene/DevDraw.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/foundation/MainObjControl.h"
#include "game/grid/GameDefine.h"
#include "game/grid/Map.h"
#include "game/grid/MyMatth.h"
#include "game/items/Item.h"
#include "game/screens/MainScene.h"
#include "game/screens/Settings.h"

namespace game {
namespace {

constexpr std::string_view MODULE = "DebugScripts";

// Positive when e lies counterclockwise from d, zero when they are parallel: (1, 0) with (0, 1)
// gives 1.
float Cross(eng::Vec2 d, eng::Vec2 e) { return d.x * e.y - d.y * e.x; }

eng::Vec2 Flat(eng::Vec3 v) { return {v.x, v.y}; }

// Turns counterclockwise with y up: (0, -1) turned by 120 degrees becomes about (0.87, 0.5).
eng::Vec2 Rotated(eng::Vec2 v, float degrees) {
  const float a = degrees * 3.14159265358979f / 180.0f;
  return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

}  // namespace

// ---- UITestLevel

std::optional<std::int32_t> UITestLevel::ParseLevel(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \t");
  std::size_t end = text.find_last_not_of(" \t");
  // Text that is empty or only blanks has no first character to read, so it must be refused before
  // the pointers are formed.
  if (begin == std::string::npos) return std::nullopt;
  const char* first = text.data() + begin;
  const char* last = text.data() + end + 1;
  // std::from_chars does not accept a leading plus sign, so it is skipped here: " +12 " gives 12,
  // while a lone "+" leaves nothing to parse and fails.
  if (*first == '+') ++first;
  std::int64_t value = 0;
  const auto [ptr, err] = std::from_chars(first, last, value);
  // Requiring the parse to reach the end refuses "12a"; a number too large for 64 bits comes back
  // as an error.
  if (err != std::errc{} || ptr != last) return std::nullopt;
  // The range is checked on the wide value, before the narrowing cast could change it.
  if (value < 1 || value > GameDefine::MAX_LEVEL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

void UITestLevel::Start() {
  if (eng::Text* label = levelTxt.Get()) label->text = std::to_string(Settings::GetLevel());
}

// Bad input leaves both the stored level and the scene as they were. A good level is stored before
// the scene load is requested.
bool UITestLevel::LoadScene() {
  eng::InputField* input = levelInput.Get();
  const std::optional<std::int32_t> level = input ? ParseLevel(input->GetText()) : std::nullopt;
  if (!level) {
    eng::Log::Warning(MODULE, "the level picker takes a level number from 1 to " +
                                  std::to_string(GameDefine::MAX_LEVEL));
    return false;
  }
  Settings::SetLevel(*level);
  eng::SceneManager::LoadScene(MAIN_SCENE);
  return true;
}

void UITestLevel::DeclareWiring(eng::Wiring& w) const {
  w.Ref("levelInput", levelInput);
  w.Ref("levelTxt", levelTxt);
}

// ---- FPSDisplay

void FPSDisplay::Update() { deltaTime += (eng::Time::DeltaTime() - deltaTime) * 0.1f; }

// A deltaTime of 0.02 gives "20.0 ms (50 fps)". Zero, as before any time has been measured, shows
// 0 fps instead of dividing by it.
std::string FPSDisplay::LabelText() const {
  char buffer[64];
  const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
  std::snprintf(buffer, sizeof buffer, "%.1f ms (%.0f fps)", static_cast<double>(deltaTime * 1000.0f),
                static_cast<double>(fps));
  return buffer;
}

void FPSDisplay::LateUpdate() {
  const eng::Vec2 screen = eng::Graphics::ScreenSize();
  // Two percent of the screen height in whole pixels, used as both the label height and the font
  // size: 1080 gives 21.
  const int height = static_cast<int>(screen.y) * 2 / 100;
  eng::GuiLabel label;
  label.rect = eng::Rect(0, screen.y - 200, screen.x, static_cast<float>(height));
  label.text = LabelText();
  label.fontSize = height;
  label.color = eng::Color{1, 1, 1, 1};
  eng::ImmediateGui::Label(label);
}

// ---- Exittest

void Exittest::Update() {
  if (!eng::Input::GetKey(eng::Key::Escape) && !eng::Input::GetKey(eng::Key::Back)) return;
  // Loading the active scene by its own name restarts it; with no active scene the key does
  // nothing.
  if (eng::Scene* scene = eng::SceneManager::ActiveScene()) eng::SceneManager::LoadScene(scene->Name());
}

// ---- sdfdf

void sdfdf::OnEnable() {
  if (auto* renderer = gameObject().GetComponent<eng::SpriteRenderer>()) {
    char buffer[48];
    // The %g format drops trailing zeros, so a height of 1.5 is logged as 1.5.
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(renderer->WorldBounds().height));
    eng::Log::Info(MODULE, buffer);
  }
}

// ---- CheckTest

void CheckTest::Awake() {
  // The neighbour tables are copied before the object is switched off, so they are ready when a
  // later activation runs the probe.
  lR = MyMatth::lR;
  lC1 = MyMatth::lC1;
  lC2 = MyMatth::lC2;
  gameObject().SetActive(false);
}

void CheckTest::OnEnable() {
  for (const std::string& line : Probe()) eng::Log::Info(MODULE, line);
}

// Describes the cell at row and col and then its neighbours, one line each. It only reads the
// grid, and without a map or an item it returns a single line saying so.
std::vector<std::string> CheckTest::Probe() const {
  std::vector<std::string> lines;
  const Map* map = MainObjControl::main ? MainObjControl::main->map.Get() : nullptr;
  if (!map) {
    lines.push_back("no grid to probe");
    return lines;
  }
  const auto cell = [&](std::int32_t r, std::int32_t c) -> const Item* {
    // Checks against the real size of the grid and of the row, so a null result means either an
    // empty cell or one outside.
    if (r < 0 || c < 0 || r >= static_cast<std::int32_t>(map->grid.size())) return nullptr;
    if (c >= static_cast<std::int32_t>(map->grid[r].size())) return nullptr;
    return map->grid[r][c];
  };
  const Item* item = cell(row, col);
  if (!item) {
    lines.push_back("this empty");
    return lines;
  }
  lines.push_back(std::string("this status : ") + (item->status == ItemStatus::Active ? "Active" : "Deactive"));
  lines.push_back("Check Near : ");
  for (std::size_t k = 0; k < lR.size(); ++k) {
    const std::int32_t r = row + lR[k];
    // Odd rows take their column offsets from lC2 and even rows from lC1, the same parity rule the
    // map's neighbours follow.
    const std::int32_t c = col + (row % 2 != 0 ? lC2[k] : lC1[k]);
    // Neighbours beyond the board's limits get no line, so a corner cell lists fewer of them.
    if (r < 0 || r >= GameDefine::ROW || c < 0 || c >= GameDefine::COL) continue;
    lines.push_back("Map " + std::to_string(r) + " " + std::to_string(c) +
                    (cell(r, c) ? " - IS Have" : " - IS Empty"));
  }
  return lines;
}

// ---- Drawtest

bool Drawtest::CircleTriangle(eng::Vec2 p, float r, eng::Vec2 a, eng::Vec2 b, eng::Vec2 c) {
  const float r2 = r * r;
  // Tests run from cheap to costly: a corner within the radius, then the centre inside the
  // triangle, then an edge crossing the circle. Squared lengths avoid square roots throughout.
  for (eng::Vec2 v : {a, b, c})
    if ((p - v).SqrLength() < r2) return true;
  // All three products are non-negative when p lies on the right of each edge, which is the inside
  // for corners given in clockwise order.
  if (Cross(p - a, b - a) >= 0 && Cross(p - b, c - b) >= 0 && Cross(p - c, a - c) >= 0) return true;
  const std::array<std::pair<eng::Vec2, eng::Vec2>, 3> edges{{{a, b}, {b, c}, {c, a}}};
  for (const auto& [start, end] : edges) {
    const eng::Vec2 edge = end - start;
    const eng::Vec2 toP = p - start;
    const float projection = eng::Vec2::Dot(toP, edge);
    const float length2 = edge.SqrLength();
    // A projection of zero or less puts the nearest point at or before the start corner, which the
    // corner test has covered. The length test also keeps a zero-length edge out of the division.
    if (projection > 0 && length2 > 0) {
      const float along2 = projection * projection / length2;
      // The nearest point must lie before the edge's end, and the squared distance to the line
      // follows from Pythagoras. For an edge from (0, 0) to (4, 0), p (1, 0.3) and r 0.5: along2
      // is 1 and 0.25 >= 0.09, so they touch.
      if (length2 > along2 && r2 >= toP.SqrLength() - along2) return true;
    }
  }
  return false;
}

// Nearness is measured to the midpoint of each edge, not to the edge itself. On a tie ac goes
// before bc, and bc before ab.
eng::Vec2 Drawtest::NearestEdge(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b, eng::Vec2 c) {
  const float ac = (p - (a + c) * 0.5f).SqrLength();
  const float bc = (p - (b + c) * 0.5f).SqrLength();
  const float ab = (p - (a + b) * 0.5f).SqrLength();
  if (ac <= bc && ac <= ab) return a - c;
  if (bc <= ab) return c - b;
  return b - a;
}

void Drawtest::Update() {
  const eng::Vec3 position = transform().Position();
  const eng::Vec2 down120 = Rotated(eng::Vec2{0, -1} * GameDefine::TRIANGLE_RADIUS, 120.0f);
  eng::DebugDraw::Ray(position, eng::Vec3{down120.x, down120.y, 0} * 2.0f, eng::Color{0, 0, 1, 1});
  const eng::Vec3 a{p1.x, p1.y, 0}, b{p2.x, p2.y, 0}, c{p3.x, p3.y, 0};
  // The outline uses the colour decided in the previous frame, because the hit test comes later in
  // this method.
  eng::DebugDraw::Line(a, b, color);
  eng::DebugDraw::Line(b, c, color);
  eng::DebugDraw::Line(c, a, color);
  const eng::GameObject* source = from.Get();
  const eng::Vec3 origin = source ? source->transform().Position() : position;
  eng::DebugDraw::Line(origin, position, eng::Color{1, 1, 1, 1});
  const eng::Vec2 centre = Flat(position);
  if (CircleTriangle(centre, 0.5f, p1, p2, p3)) {
    color = eng::Color{1, 0, 0, 1};
    const eng::Vec2 edge = NearestEdge(centre, p1, p2, p3);
    const eng::Vec2 normal = eng::Vec2{-edge.y, edge.x}.Normalized();
    const eng::Vec2 d = centre - Flat(origin);
    // Mirrors the incoming vector at the edge: d (1, -1) with normal (0, 1) has dot product -1 and
    // becomes (1, 1). The normal's sign does not matter, since it appears twice.
    const eng::Vec2 reflected = d - normal * (2.0f * eng::Vec2::Dot(d, normal));
    eng::DebugDraw::Ray(position, eng::Vec3{reflected.x, reflected.y, 0} * 2.0f, eng::Color{1, 0.92f, 0.016f, 1});
  } else {
    color = eng::Color{0, 1, 0, 1};
  }
}

// ---- Test

void Test::Start() {
  direction_ = eng::Vec3{1, 1, 0}.Normalized();
  start_ = transform().Position();
  g_ = G;
  f_ = friction;
  speed_ = speed01;
  running_ = BeginFlight();
}

bool Test::BeginFlight() {
  // The flights end here once the speed has nearly died out; a zero g_ would also divide by zero
  // below.
  if (std::fabs(speed_) <= 0.05f || g_ == 0) return false;
  timer_ = 0;
  // The time at which g t^2 / 2 + v t returns to zero: speed 4 with g -2 gives 4 seconds. The two
  // need opposite signs for a positive time.
  flight_ = -2.0f * speed_ / g_;
  return true;
}

void Test::Update() {
  if (!running_) return;
  const float dt = eng::Time::DeltaTime();
  if (timer_ < flight_) {
    timer_ += dt;
    // Friction changes speed_ itself, so the body can be back before the time computed at the
    // start of the flight.
    speed_ -= f_ * dt;
    const float s = g_ * 0.5f * timer_ * timer_ + speed_ * timer_;
    // In the second half, a displacement with the sign of g_ means the body has passed its
    // starting point.
    const bool back = timer_ > flight_ / 2 && ((s > 0 && g_ > 0) || (s < 0 && g_ < 0));
    if (!back) {
      transform().SetPosition(start_ + direction_ * s);
      return;
    }
  }
  // Back at the start: the next flight goes the other way.
  transform().SetPosition(start_);
  // Flipping all three signs mirrors the motion. The speed keeps what friction left of it, so a
  // flight begun at 4 and ended at 3 is followed by one at -3.
  g_ = -g_;
  f_ = -f_;
  speed_ = -speed_;
  running_ = BeginFlight();
}

// ---- SpriteExport

std::string SpriteExport::Create(const eng::Sprite& sprite, std::int32_t i) {
  // These fields are set before any check, so they hold the sprite's size, with fractions cut off,
  // even when the export fails.
  width = static_cast<std::int32_t>(sprite.source.width);
  height = static_cast<std::int32_t>(sprite.source.height);
  eng::RenderDevice* device = eng::Graphics::Device();
  if (!sprite.texture || !device) {
    eng::Log::Error(MODULE, "the sprite has no texture to export");
    return {};
  }
  const int x0 = static_cast<int>(std::lround(sprite.source.x));
  const int y0 = static_cast<int>(std::lround(sprite.source.y));
  // Both edges are rounded and then subtracted, instead of rounding the width: x 10.4 with width
  // 5.3 covers pixels 10 to 16, six columns.
  const int x1 = static_cast<int>(std::lround(sprite.source.XMax()));
  const int y1 = static_cast<int>(std::lround(sprite.source.YMax()));
  const auto pixels = eng::ReadTexturePixels(*device, *sprite.texture, x0, y0, x1 - x0, y1 - y0);
  if (!pixels) return {};
  // The folder is the developer's own setting; only its last name is used, so it stays inside the data folder.
  const std::string folderName = std::filesystem::path(imageName).filename().string();
  const std::filesystem::path folder = std::filesystem::path(eng::Paths::UserDataDir()) / folderName;
  eng::Files::MakeFolder(folder.string());
  // The index alone tells files in the folder apart, so exporting again with the same i uses the
  // same path.
  const std::string path = (folder / ("Block " + std::to_string(i) + ".png")).string();
  // The path is returned only when the write succeeds; an empty string stands for failure.
  return eng::WritePng(path, x1 - x0, y1 - y0, *pixels) ? path : std::string();
}

// ---- LoadTextures

void LoadTextures::Start() {
  if (eng::Image* image = imgTexture.Get()) {
    // If the sprite cannot be found, the image keeps the one it has.
    if (const eng::Sprite* s = eng::Graphics::GetSprite("Tutorials/textures/Tutorial2_result")) image->sprite = *s;
  }
  const std::optional<std::string> text = eng::Resources::LoadText("Tutorials/tutorials/tutorial_" + std::to_string(1));
  if (!text) {
    eng::Log::Warning(MODULE, "no tutorial record to read");
    return;
  }
  const eng::JsonParseResult parsed = eng::Json::Parse(*text);
  if (!parsed.ok) {
    eng::Log::Warning(MODULE, "the tutorial record is not JSON");
    return;
  }
  const eng::JsonValue dialogs = parsed.value["dialogs"];
  // The code below reads dialogs 0 and 1, so both must be present.
  if (!dialogs.IsArray() || dialogs.Size() < 2) {
    eng::Log::Warning(MODULE, "the tutorial record has fewer than two dialogs");
    return;
  }
  const eng::JsonValue icon = dialogs[0]["imageFileIcons"][1]["file"];
  if (icon.IsString()) sImage = icon.AsString();
  const std::vector<eng::JsonValue> labels = dialogs[1]["textLabels"].Items();
  for (std::size_t k = 0; k < labels.size(); ++k) {
    // The line break goes between labels only. Text is appended, so anything already in
    // txtDiscription stays in front.
    if (k > 0) txtDiscription += "\n";
    txtDiscription += labels[k]["text"].AsString();
  }
}

// ---- ConvertFile

void ConvertFile::Update() {
  eng::GameObject* object = tfGame.Get();
  eng::Transform* target = object ? &object->transform() : nullptr;
  // Each press adds a turn that starts from the current rotation, even while earlier turns are
  // still running.
  if (eng::Input::GetKeyDown(eng::Key::R) && target) rotations_.push_back({target->Rotation(), 0});
  if (!target) {
    // Without a target the running turns are dropped, so they do not resume on an object assigned
    // later.
    rotations_.clear();
    return;
  }
  for (Rotation& r : rotations_) {
    r.t += eng::Time::DeltaTime();
    // Progress is capped at 1: with timeMove 2, half a second evaluates the curve at 0.25. A
    // timeMove of zero or less goes straight to the end.
    const float k = curveMove.Evaluate(timeMove > 0 ? std::min(r.t / timeMove, 1.0f) : 1.0f);
    // The rotation is set from the turn's own start, so frame steps add no drift, and with several
    // turns running the latest one decides the result.
    target->SetRotation(r.from + (angleRotate * k));
  }
  // Finished turns are removed after the loop, so each has applied its end position first and the
  // list is not changed while it is walked.
  std::erase_if(rotations_, [this](const Rotation& r) { return r.t >= timeMove; });
}

}  // namespace game
