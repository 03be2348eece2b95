// The next-bubble queue: colour draws from the live colours with the no-three-in-a-row rule, the reload arc
// and its hand-over to the bullet, and the three-bubble variant.
#include <vector>

#include "tests/game/play/QueueFixture.h"

namespace game {
namespace {

// Draws `n` new next bubbles and returns their kinds.
std::vector<TypeItem> DrawNext(PreloadBubble& queue, int n) {
  std::vector<TypeItem> out;
  for (int i = 0; i < n; ++i) {
    // The drawn kind lands in myData. Successive draws share the queue's history, which is what
    // the no-three-in-a-row rule works on.
    queue.CheckAvalibleBubble();
    out.push_back(queue.myData.type);
  }
  return out;
}

TEST_F(QueueTest, LiveColoursFollowTheRegistryOrderAndSkipEmptyColours) {
  // The colours are given out of order on purpose: the result must follow the registry, not the
  // order of the calls.
  Live({TypeItem::yellow, TypeItem::blue_1, TypeItem::red});
  EXPECT_EQ(queue->LiveColours(), (std::vector<TypeItem>{TypeItem::blue_1, TypeItem::red, TypeItem::yellow}));
}

TEST_F(QueueTest, DrawsOnlyLiveColoursAndNeverThreeInARow) {
  struct Case {
    std::initializer_list<TypeItem> live;
  };
  // Two colours are the tightest case: after two equal draws the third is forced to be the other
  // one. Seven colours test the wide choice.
  const Case cases[] = {{{TypeItem::red, TypeItem::green}},
                        {{TypeItem::blue_1, TypeItem::purple_2, TypeItem::yellow}},
                        {{TypeItem::blue_1, TypeItem::blue_2, TypeItem::green, TypeItem::red, TypeItem::purple_1,
                          TypeItem::purple_2, TypeItem::yellow}}};
  for (const Case& c : cases) {
    Live(c.live);
    const std::vector<TypeItem> allowed(c.live);
    const std::vector<TypeItem> draws = DrawNext(*queue, 300);
    for (std::size_t i = 0; i < draws.size(); ++i) {
      EXPECT_NE(std::find(allowed.begin(), allowed.end(), draws[i]), allowed.end()) << "draw " << i;
      if (i >= 2) {
        EXPECT_FALSE(draws[i] == draws[i - 1] && draws[i - 1] == draws[i - 2]) << "three in a row at " << i;
      }
    }
    // Two past kinds are enough to prevent a third equal one, so the history must not grow over
    // 300 draws.
    EXPECT_LE(queue->bunlletHistory.size(), 2u);
  }
}

TEST_F(QueueTest, ASingleLiveColourIsAlwaysDrawn) {
  Live({TypeItem::purple_1});
  // With one live colour the no-three-in-a-row rule has to give way, or nothing could be drawn.
  for (TypeItem t : DrawNext(*queue, 10)) EXPECT_EQ(t, TypeItem::purple_1);
}

TEST_F(QueueTest, NoLiveColourGivesBlue) {
  Live({});
  // Red is put in before each call so that the fallback to blue_1 shows as a real change and not
  // as a leftover value.
  queue->SetSprite(sprites->GetData(TypeItem::red));
  queue->CheckLiveBubble();
  EXPECT_EQ(queue->myData.type, TypeItem::blue_1);
  queue->SetSprite(sprites->GetData(TypeItem::red));
  queue->CheckAvalibleBubble();
  EXPECT_EQ(queue->myData.type, TypeItem::blue_1);
  EXPECT_EQ(queue->GetAvalibleBubble().type, TypeItem::blue_1);
}

TEST_F(QueueTest, ReloadCheckRedrawsOnlyAColourThatLeftTheGrid) {
  Live({TypeItem::green, TypeItem::yellow});
  queue->SetSprite(sprites->GetData(TypeItem::green));
  queue->CheckLiveBubble();
  EXPECT_EQ(queue->myData.type, TypeItem::green);
  // Yellow is now the only live colour, which makes the result of the redraw certain.
  Live({TypeItem::yellow});
  queue->CheckLiveBubble();
  EXPECT_EQ(queue->myData.type, TypeItem::yellow);
}

TEST_F(QueueTest, ReloadCheckKeepsAHeldSpecialKind) {
  Live({});
  queue->SetSprite(sprites->GetData(TypeItem::red));
  // With no live colour a normal bubble would turn blue_1 here. Red staying in place shows that
  // the special kind skips the colour check.
  queue->type = Bunllet::Type::Rainbow;
  queue->CheckLiveBubble();
  EXPECT_EQ(queue->myData.type, TypeItem::red);
  EXPECT_EQ(queue->type, Bunllet::Type::Rainbow);
}

TEST_F(QueueTest, FirstColourIsTheGridsChoiceOrARandomLiveOne) {
  Live({TypeItem::red});
  // Green is not live, yet it is taken: a colour passed in by the caller is not checked against
  // the grid. Only None leads to a draw.
  queue->CheckLiveOnStart(TypeItem::green);
  EXPECT_EQ(queue->myData.type, TypeItem::green);
  queue->CheckLiveOnStart(TypeItem::None);
  EXPECT_EQ(queue->myData.type, TypeItem::red);
  // Unlike CheckLiveBubble, which falls back to blue_1, the start check leaves the held colour
  // alone when nothing is live.
  Live({});
  queue->CheckLiveOnStart(TypeItem::None);
  EXPECT_EQ(queue->myData.type, TypeItem::red) << "nothing is drawn when no colour is live";
}

TEST_F(QueueTest, SwapTutorialNeverRepeatsTheLoadedColour) {
  Live({TypeItem::red, TypeItem::green});
  GameManager::HELP_GAME = true;
  map->mapID = PreloadBubble::SWAP_TUTORIAL_LEVEL;
  bullet->myData = sprites->GetData(TypeItem::red);
  // Taking out the bullet's red leaves only green, so five greens in a row are right here in spite
  // of the usual rule.
  for (TypeItem t : DrawNext(*queue, 5)) EXPECT_EQ(t, TypeItem::green);
  Live({TypeItem::red});
  queue->CheckAvalibleBubble();
  EXPECT_EQ(queue->myData.type, TypeItem::blue_1) << "with the loaded colour taken out nothing is left";
}

TEST_F(QueueTest, ReloadArcTakesItsDurationAndHandsTheBubbleToTheBullet) {
  Live({TypeItem::red, TypeItem::green});
  // Ten moves keep the test away from the special handling at low counts, such as hiding the next
  // bubble on the last move.
  GameDefine::NUMBER_SHOTS = 10;
  queue->SetSprite(sprites->GetData(TypeItem::red));
  bullet->state = Bunllet::State::Wait;
  queue->Jump(0);
  EXPECT_EQ(queue->state, PreloadBubble::State::Move);
  Frames(17);  // 0.283 s of a 0.3 s arc
  EXPECT_EQ(queue->state, PreloadBubble::State::Move);
  EXPECT_TRUE(queue->jumping);
  // Frame 19 is at 0.317 s, just past the arc. Landing must release the bullet from Wait to Stop
  // and give it the red kind.
  Frames(2);
  EXPECT_EQ(queue->state, PreloadBubble::State::Stop);
  EXPECT_FALSE(queue->jumping);
  EXPECT_EQ(bullet->state, Bunllet::State::Stop);
  EXPECT_EQ(bullet->myData.type, TypeItem::red);
  EXPECT_TRUE(bullet->isInitedRootPos);
  // The root position matches the character's hand point, where the arc ends.
  EXPECT_FLOAT_EQ(bullet->rootBunllet.x, 5.5f);
  EXPECT_FLOAT_EQ(bullet->rootBunllet.y, -3.8f);
  EXPECT_TRUE(queue->gameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(queue->transform().LocalPosition().x, -1.5f) << "the new next bubble is back in its slot";
}

TEST_F(QueueTest, ReloadArcSwingsSidewaysAndGrows) {
  Live({TypeItem::red});
  GameDefine::NUMBER_SHOTS = 10;
  queue->Jump(0);
  Frames(9);  // halfway: the curve's peak
  const eng::Vec3 p = queue->transform().LocalPosition();
  const eng::Vec3 mid{-0.75f, -0.25f, 0};  // halfway from the slot to the hand (launcher origin)
  // Projecting the offset from the midpoint onto step2 measures how far the bubble swings off the
  // straight line.
  const float off = (p.x - mid.x) * queue->step2.x + (p.y - mid.y) * queue->step2.y;
  EXPECT_NEAR(off, PreloadBubble::ARC_SIDE, 0.2f);
  EXPECT_GT(queue->transform().LocalScale().x, queue->scale.x);
}

TEST_F(QueueTest, ASecondJumpWaitsForTheRunningArc) {
  Live({TypeItem::red});
  GameDefine::NUMBER_SHOTS = 10;
  queue->Jump(0);
  Frames(5);
  queue->Jump(0);
  Frames(20);
  // At frame 25 (0.417 s) the first arc is over. Had the second call been dropped, or had it
  // restarted the arc at frame 5, nothing would be jumping now; queued, it runs until about 0.6 s.
  EXPECT_TRUE(queue->jumping) << "the second reload runs its own arc after the first";
  Frames(20);
  EXPECT_FALSE(queue->jumping);
  EXPECT_EQ(queue->state, PreloadBubble::State::Stop);
}

TEST_F(QueueTest, DelayedJumpStartsLater) {
  Live({TypeItem::red});
  GameDefine::NUMBER_SHOTS = 10;
  queue->Jump(0.5f);
  // The delay is 30 frames, so 28 and 32 frames bracket the start of the arc.
  Frames(28);
  EXPECT_FALSE(queue->jumping);
  Frames(4);
  EXPECT_TRUE(queue->jumping);
}

TEST_F(QueueTest, LastMoveHidesTheNextBubbleUnlessASpecialCameOut) {
  Live({TypeItem::red});
  // With one move left the bullet takes the last bubble, so there is no next one to show.
  GameDefine::NUMBER_SHOTS = 1;
  queue->Jump(0);
  Frames(25);
  EXPECT_FALSE(queue->gameObject().ActiveSelf());

  // The move count is still 1, so only the special kind can bring the hidden bubble back. The kind
  // passes to the bullet and the queue returns to Normal.
  queue->type = Bunllet::Type::Fireball;
  queue->Jump(0);
  Frames(25);
  EXPECT_EQ(bullet->type, Bunllet::Type::Fireball);
  EXPECT_TRUE(queue->gameObject().ActiveSelf());
  EXPECT_EQ(queue->type, Bunllet::Type::Normal);
}

TEST_F(QueueTest, FiveMovesLeftRaisesTheWarningOnce) {
  Live({TypeItem::red});
  // Six is the nearest count that must stay silent. The counter adds up over both reloads, so a
  // final 1 means that only the one at five moves raised the warning.
  GameDefine::NUMBER_SHOTS = 6;
  queue->Jump(0);
  Frames(25);
  EXPECT_EQ(popups->warningShown, 0);
  GameDefine::NUMBER_SHOTS = 5;
  queue->Jump(0);
  Frames(25);
  EXPECT_EQ(popups->warningShown, 1);
}

TEST_F(QueueTest, ThreeBubblesMoveUpAndTheThirdHidesWithTwoMovesLeft) {
  Live({TypeItem::red, TypeItem::green});
  GameDefine::NUMBER_SHOTS = 10;
  queue->ActiveSecondPreloadBubble();
  // The count covers the bubbles waiting behind the bullet: the next one and the third.
  EXPECT_EQ(queue->preloadBubbleCount, 2);
  EXPECT_TRUE(sub->gameObject().ActiveSelf());
  Frames(60);  // grown in
  // Read before the jump, because the reload passes this colour on to the next bubble.
  const TypeItem third = sub->myData.type;
  queue->Jump(0);
  Frames(25);
  EXPECT_EQ(queue->myData.type, third) << "the next bubble takes the third bubble's colour";
  EXPECT_TRUE(sub->gameObject().ActiveSelf());

  // Two moves need only the bullet and the next bubble, so the third hides while the next stays
  // visible.
  GameDefine::NUMBER_SHOTS = 2;
  queue->Jump(0);
  Frames(25);
  EXPECT_FALSE(sub->gameObject().ActiveSelf());
  EXPECT_TRUE(queue->gameObject().ActiveSelf());
}

}  // namespace
}  // namespace game
