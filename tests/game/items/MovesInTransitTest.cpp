// Pods and buds: the moves they take from or give to the launcher, counted in transit until their flying
// bubbles have left or arrived, and when the pod or bud leaves the screen.
#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/play/PreloadBubble.h"
#include "tests/game/grid/ShotFixture.h"

using game::GameDefine;
using game::TypeItem;

namespace {

// Sets off a pod by landing a red bubble beside it, or a bud by calling BudItem, then steps time
// and compares two static counters: MOVE_BONUS holds the moves still in flight (negative for a
// pod) and NUMBER_SHOTS the settled ones. The fixture hands the gun a PreloadBubble, which is the
// launcher's end of the flights. MOVE_BONUS outlives a test because it is static, so it is zeroed
// before and put back after. Tests that count flights read `created` first and look only at cells
// made from that index on.
class MovesInTransitTest : public ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    savedBonus = GameDefine::MOVE_BONUS;
    GameDefine::MOVE_BONUS = 0;
    auto* nextObj = eng::GameObject::Create("PreloadBubble");
    next = nextObj->AddComponent<game::PreloadBubble>();
    gun->preloadBubble = next;
  }
  void TearDown() override {
    GameDefine::MOVE_BONUS = savedBonus;
    ShotTest::TearDown();
  }

  game::PreloadBubble* next = nullptr;

  // The cell codes of the cells made since the first `from`.
  std::vector<std::int32_t> CodesSince(int from) const {
    std::vector<std::int32_t> codes;
    // `from` is an earlier reading of `created`, used as an index into madeCells, so the two must
    // grow in step.
    for (std::size_t i = static_cast<std::size_t>(from); i < madeCells.size(); ++i) codes.push_back(madeCells[i]->dataInfor.ID);
    return codes;
  }

 private:
  std::int32_t savedBonus = 0;
};

// `taken` is the smaller of movesLeft and 3. `nextHidden` is true only where the pod itself uses
// up the last move: 3 - 3 = 0 hides the next bubble, 5 - 3 = 2 does not, and with 0 left nothing
// is taken and the bubble stays as it was.
struct PodCase {
  std::string name;
  std::int32_t movesLeft;
  std::int32_t taken;
  bool nextHidden;
};

class PodMoves : public MovesInTransitTest, public ::testing::WithParamInterface<PodCase> {};

// (2, 2) is even: the pod at (1, 2) is one of its neighbours.
TEST_P(PodMoves, ALandingNextToAPodTakesUpToThreeMovesOneFlyingBubbleEach) {
  const PodCase& tc = GetParam();
  Build(4);
  game::Item* pod = Place(TypeItem::Pod, 1, 2);
  // The graphic is hung on by hand so that its return can be checked apart from the pod's own
  // parking.
  auto* decoration = eng::GameObject::Create("PodGraphic", &pod->gameObject());
  pod->chirld = decoration;
  GameDefine::NUMBER_SHOTS = tc.movesLeft;

  Land(TypeItem::red, 2, 2);
  // Read after the landing, so the landed bubble is not counted as a flight.
  const int cellsBefore = created;
  EXPECT_EQ(map->At(1, 2), nullptr) << "the pod leaves the grid at once";
  EXPECT_EQ(GameDefine::MOVE_BONUS, -tc.taken);
  EXPECT_EQ(GameDefine::NUMBER_SHOTS + GameDefine::MOVE_BONUS, tc.movesLeft - tc.taken)
      << "the game-over check already counts the moves the pod takes";
  EXPECT_EQ(pod->chirld.Get(), nullptr);
  if (tc.taken == 0) {
    EXPECT_FALSE(pod->gameObject().ActiveSelf()) << "parked at once";
    EXPECT_NE(decoration->transform().Parent(), &pod->gameObject()) << "its graphic went back at once, not with the pod";
  }

  // Bubbles leave at most 0.2 s apart: for three moves this waits 0.65 s, by which time the last
  // has been made.
  Seconds(0.2 * tc.taken + 0.05);
  EXPECT_EQ(created - cellsBefore, tc.taken) << "one flying bubble per move";
  const std::vector<std::int32_t> order{7, 2, 3};
  // Fewer moves use the front of the list: two taken means cells 7 and 2.
  EXPECT_EQ(CodesSince(cellsBefore), std::vector<std::int32_t>(order.begin(), order.begin() + tc.taken))
      << "the bubbles that leave are cells 7, 2 and 3, in that order";
  Seconds(1.0);
  EXPECT_EQ(GameDefine::MOVE_BONUS, 0);
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, tc.movesLeft - tc.taken);
  EXPECT_EQ(next->gameObject().ActiveSelf(), !tc.nextHidden);
  if (tc.taken > 0) {
    EXPECT_TRUE(pod->gameObject().ActiveSelf()) << "still fading";
  }
  Seconds(2.2);
  EXPECT_FALSE(pod->gameObject().ActiveSelf());
  EXPECT_EQ(GameDefine::MOVE_BONUS, 0);
}

INSTANTIATE_TEST_SUITE_P(Pods, PodMoves,
                         ::testing::Values(PodCase{"none_left", 0, 0, false}, PodCase{"one_left", 1, 1, true},
                                           PodCase{"two_left", 2, 2, true}, PodCase{"three_left", 3, 3, true},
                                           PodCase{"five_left", 5, 3, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MovesInTransitTest, ABudGivesThreeMovesEvenWithNoneLeftAndIsParkedWhenTheyHaveArrived) {
  Build(4);
  game::Item* bud = Place(TypeItem::Bud, 1, 2);
  GameDefine::NUMBER_SHOTS = 0;
  // An empty launcher shows no next bubble. Hiding it here means that only the bud's first arrival
  // can account for it being active later.
  next->gameObject().SetActive(false);
  const int cellsBefore = created;

  bud->BudItem();
  EXPECT_EQ(GameDefine::MOVE_BONUS, 3);
  EXPECT_EQ(GameDefine::NUMBER_SHOTS + GameDefine::MOVE_BONUS, 3);

  // Checkpoints from the start: at 1.0 s all three bubbles have left and none has arrived, at 1.2
  // s one has, at 1.7 s all have, and by 2.2 s the bud is parked.
  Seconds(1.0);
  EXPECT_EQ(created - cellsBefore, 3);
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, 0) << "nothing has arrived yet";
  Seconds(0.2);
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, 1);
  EXPECT_TRUE(next->gameObject().ActiveSelf()) << "the next bubble comes back with the first arrival";
  Seconds(0.5);
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, 3);
  EXPECT_EQ(GameDefine::MOVE_BONUS, 0);
  EXPECT_TRUE(bud->gameObject().ActiveSelf());
  Seconds(0.5);
  EXPECT_FALSE(bud->gameObject().ActiveSelf());
}

// Each flight, followed frame by frame: a pod's bubbles leave the launcher's slot small and shrink into the
// pod, a bud's leave the bud full size and shrink into the slot; cells 7, 2 and 3 fly, in that order.
struct FlightCase {
  std::string name;
  bool bud;
  float scaleFrom;
  float scaleTo;
};

void PrintTo(const FlightCase& c, std::ostream* os) { *os << c.name; }

class Flights : public MovesInTransitTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(Flights, EachMoveFliesAsItsOwnCellBetweenTheLauncherAndTheCell) {
  const FlightCase& tc = GetParam();
  Build(4);
  game::Item* cell = Place(tc.bud ? TypeItem::Bud : TypeItem::Pod, 1, 2);
  const eng::Vec2 at = cell->Pos();
  // The slot is about 3.2 units from the cell, far beyond the 0.1 tolerance below, so a flight in
  // the wrong direction cannot pass.
  next->bubblePosWorldPos = at + eng::Vec2{1.0f, -3.0f};
  GameDefine::NUMBER_SHOTS = 5;
  if (!tc.bud) Land(TypeItem::red, 2, 2);  // the pod's reaction; the landed bubble is made here
  // For a pod the reaction has already begun, for a bud it has not; in both cases the flying
  // bubbles come after this index.
  const int before = created;
  if (tc.bud) cell->BudItem();
  const eng::Vec2 from = tc.bud ? at : next->bubblePosWorldPos;
  const eng::Vec2 to = tc.bud ? next->bubblePosWorldPos : at;

  // The state of one flying bubble in the first and the last frame it was seen active.
  struct Seen {
    eng::Vec2 first, last;
    float firstScale = 0, lastScale = 0;
    bool seen = false;
  };
  std::map<game::Item*, Seen> seen;
  for (int f = 0; f < 150; ++f) {
    // The size is read again every frame because cells are added while the flights are under way.
    for (std::size_t i = static_cast<std::size_t>(before); i < madeCells.size(); ++i) {
      game::Item* fly = madeCells[i];
      // A parked cell is skipped, so `last` and `lastScale` keep the values from just before
      // arrival and not those of a pooled object.
      if (!fly->gameObject().ActiveSelf()) continue;
      Seen& s = seen[fly];
      const eng::Vec2 p = fly->Pos();
      const float scale = fly->transform().LocalScale().x;
      if (!s.seen) {
        s.first = p;
        s.firstScale = scale;
        s.seen = true;
      }
      s.last = p;
      s.lastScale = scale;
    }
    Frames(1);
  }
  EXPECT_EQ(CodesSince(before), (std::vector<std::int32_t>{7, 2, 3}));
  // The map is keyed by object, so three entries also show that no flight reused another's cell.
  // It must hold before the loop below, where operator[] would add a blank entry for a cell never
  // seen.
  ASSERT_EQ(seen.size(), 3u);
  for (std::size_t i = static_cast<std::size_t>(before); i < madeCells.size(); ++i) {
    const Seen& s = seen[madeCells[i]];
    SCOPED_TRACE("flight " + std::to_string(i - static_cast<std::size_t>(before)));
    EXPECT_LT(eng::Vec2::Distance(s.first, from), 0.1f) << "leaves from " << from.x << "," << from.y;
    EXPECT_LT(eng::Vec2::Distance(s.last, to), 0.1f) << "arrives at " << to.x << "," << to.y;
    EXPECT_NEAR(s.firstScale, tc.scaleFrom, 0.02f);
    EXPECT_NEAR(s.lastScale, tc.scaleTo, 0.02f);
    EXPECT_FALSE(madeCells[i]->gameObject().ActiveSelf()) << "parked on arrival";
  }
  EXPECT_EQ(GameDefine::MOVE_BONUS, 0);
  // From 5 moves, a bud ends at 5 + 3 = 8 and a pod at 5 - 3 = 2.
  EXPECT_EQ(GameDefine::NUMBER_SHOTS, tc.bud ? 8 : 2);
}

INSTANTIATE_TEST_SUITE_P(Moves, Flights,
                         ::testing::Values(FlightCase{"pod", false, 0.7f, 0.2f}, FlightCase{"bud", true, 1.0f, 0.4f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MovesInTransitTest, ABudWaitsForMovesStillInTransitElsewhere) {
  Build(4);
  game::Item* bud = Place(TypeItem::Bud, 1, 2);
  bud->BudItem();
  GameDefine::MOVE_BONUS += 1;  // another bud's bubble still on its way
  // Well past the 2.2 s in which a bud on its own is parked, so only the extra move can be holding
  // this one back.
  Seconds(4.0);
  EXPECT_EQ(GameDefine::MOVE_BONUS, 1);
  EXPECT_TRUE(bud->gameObject().ActiveSelf());
  // Stands for the other bubble's arrival. The bud has to notice the shared counter reaching zero
  // by itself, since nothing calls it again.
  GameDefine::MOVE_BONUS = 0;
  Seconds(0.05);
  EXPECT_FALSE(bud->gameObject().ActiveSelf());
}

}  // namespace
