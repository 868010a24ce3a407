// Revealing fields: cues, the step penalty, money, bones, finds, and the clock.
#include "Fixture.h"

namespace zaf {
namespace {

using Reveal = GameFixture;

// Treasure at (10, 10); money at (3, 3), a bone at (4, 4), a palm at (5, 5).
constexpr std::string_view kBoard = R"(
  ......................
  ......................
  ..$...................
  ...B..................
  ....P.................
  ......................
  ......................
  ......................
  ......................
  .........*............
  ......................
  ......................
  ......................
  ......................
  ......................
  ......................
  ......................
  ......................
  ......................
  ......................
  ......................
  ......................
  ......................
)";

TEST_F(Reveal, EachFieldPlaysItsCueAndScores) {
  struct Case {
    int x, y;
    const char* cue;  // "" for none
    std::int32_t value, score;
    const char* plus;
  };
  // The treasure at (10,10) is 2 rows below (10,8), within the 3 rows that still count as near,
  // and 9 rows below (10,1), so the two plain fields give a near and a far cue.
  const Case cases[] = {
      {10, 8, "kozeli", 950, 0, ""},        // near hint costs 50
      {10, 1, "tavoli", 950, 0, ""},        // far hint costs 50
      {3, 3, "kispenz", 1000, 200, "+200"},
      {4, 4, "bone", 1000, -150, "-150"},
      {5, 5, "", 1000, 0, ""},              // an obstacle: nothing at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    place(kBoard);
    // Gain must come from this click alone: the palm case expects an empty text right after the
    // bone case showed "-150".
    screen.readouts = {};
    click(c.x, c.y);
    // An empty cue means no cue call at all, so the expected list is empty rather than holding a
    // bare "cue ".
    EXPECT_EQ(calls("cue"), std::string(c.cue).empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{std::string("cue ") + c.cue});
    EXPECT_EQ(totals.TreasureValue, c.value);
    EXPECT_EQ(totals.Score, c.score);
    EXPECT_EQ(screen.readout(Readout::Gain), c.plus);
    EXPECT_FALSE(screen.isArmed(c.x, c.y));
    expectInvariants(Phase::Running);
  }
}

TEST_F(Reveal, MoneyAndBonesShowTheirGainBesideTheField) {
  place(kBoard);
  click(3, 3);
  click(4, 4);
  EXPECT_EQ(calls("gain"), (std::vector<std::string>{"gain 3 3 +200", "gain 4 4 -150"}));
  EXPECT_EQ(totals.MoneySum, 200);
  EXPECT_EQ(totals.BoneSum, 150);
  EXPECT_EQ(totals.StepSum, 100);  // every revealed field counts a step, penalty or not
  EXPECT_EQ(totals.moneyFound(), 1);
  EXPECT_EQ(totals.bonesFound(), 1);
  EXPECT_EQ(totals.fieldsRevealed(), 2);
  // 200 - 150 = 50: the two steps counted in StepSum take nothing from the score.
  EXPECT_EQ(screen.readout(Readout::Score), "50");
}

TEST_F(Reveal, ObstacleClickChangesNothingButItsHandler) {
  place(kBoard);
  const auto before = totals.FreeCount;
  click(5, 5);
  // Comparing the whole log rules out a cue, picture or readout call as well; it relies on place()
  // leaving the log empty.
  EXPECT_EQ(screen.log, (std::vector<std::string>{"disarm 5 5"}));
  EXPECT_EQ(totals.FreeCount, before);
  EXPECT_EQ(totals.StepSum, 0);
}

TEST_F(Reveal, StepPenaltyStopsAtZero) {
  struct Case { std::int32_t before, after; };
  // From 30 the penalty takes only what is there and ends at 0, not -20. A value already below
  // zero, as a clock tick can leave it, is neither lowered further nor lifted to 0.
  const Case cases[] = {{1000, 950}, {50, 0}, {30, 0}, {0, 0}, {-5, -5}};
  for (const auto& c : cases) {
    place(kBoard, 1, c.before);
    click(10, 8);
    EXPECT_EQ(totals.TreasureValue, c.after) << "from " << c.before;
    EXPECT_EQ(screen.readout(Readout::TreasureValue), std::to_string(c.after));
  }
}

TEST_F(Reveal, FindPaysTheTreasureAndHidesTheNext) {
  place(kBoard, 1, 640);
  click(10, 10);
  // The find pays the full 640: its own step adds 50 to StepSum but is not deducted from the value
  // first.
  EXPECT_EQ(totals.Score, 640);
  EXPECT_EQ(totals.TreasureSum, 640);
  EXPECT_EQ(totals.TreasureValue, 1000);
  EXPECT_EQ(totals.BagCount, 2);
  EXPECT_EQ(totals.StepSum, 50);
  EXPECT_EQ(screen.log[1], "cue kincs");
  EXPECT_TRUE(logged("gain 10 10 +640"));
  EXPECT_EQ(screen.readout(Readout::BagsLeft), "24");
  EXPECT_EQ(screen.readout(Readout::TreasureValue), "1000");
  // The next treasure is hidden during the same click, so the position in the totals has already
  // moved off the field just revealed.
  EXPECT_FALSE(totals.TreasureX == 10 && totals.TreasureY == 10);
  expectInvariants(Phase::JustHidden);
}

TEST_F(Reveal, FindAtANegativeValuePaysTheNegativeAmount) {
  place(kBoard, 1, -3);
  click(10, 10);
  EXPECT_EQ(totals.Score, -3);
  EXPECT_EQ(totals.TreasureSum, -3);
  // The plus sign goes in front of the number as it stands, so -3 reads "+-3".
  EXPECT_TRUE(logged("readout Gain +-3"));
  EXPECT_TRUE(logged("gain 10 10 +-3"));
}

// A seed whose first Random(10) is the wanted draw, so that a tick takes exactly d.
std::uint64_t SeedDrawing(std::uint32_t d) {
  // Needs d from 1 to 10: r(10) gives 0 to 9, so for any other d no seed matches and the loop does
  // not end.
  for (std::uint64_t seed = 0;; ++seed) {
    Random r(seed);
    if (r(10) + 1 == d) return seed;
  }
}

TEST_F(Reveal, ClockDrainsBelowZeroForOneTick) {
  place(kBoard, 1, 5);
  // Fixes the first tick's draw at 8, so 5 - 8 = -3; the next tick brings the negative value back
  // to 0, where it stays.
  random.Seed(SeedDrawing(8));
  game.tick();
  EXPECT_EQ(totals.TreasureValue, -3);
  EXPECT_EQ(screen.readout(Readout::TreasureValue), "-3");
  game.tick();
  EXPECT_EQ(totals.TreasureValue, 0);
  game.tick();
  EXPECT_EQ(totals.TreasureValue, 0);
  EXPECT_EQ(totals.ClockTicks, 3);
  // Only the first draw is fixed; the other two are at least 1 each, hence a lower bound of 8 + 1
  // + 1 = 10 instead of an exact sum.
  EXPECT_GE(totals.ClockSum, 8 + 2);  // every draw counts, also those taken from nothing
}

}  // namespace
}  // namespace zaf
