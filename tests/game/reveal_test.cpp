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
    game.SoundOn = 1;
    game.Score = 0;
    screen.labels = {};
    game.FieldClick(c.x, c.y);
    EXPECT_EQ(calls("cue"), std::string(c.cue).empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{std::string("cue ") + c.cue});
    EXPECT_EQ(game.TreasureValue, c.value);
    EXPECT_EQ(game.Score, c.score);
    EXPECT_EQ(screen.label(Label::lblPlus), c.plus);
    EXPECT_FALSE(screen.isArmed(c.x, c.y));
    expectInvariants(Phase::Running);
  }
}

TEST_F(Reveal, MoneyAndBonesShowThePopUpBesideTheField) {
  place(kBoard);
  game.FieldClick(3, 3);
  game.FieldClick(4, 4);
  EXPECT_EQ(calls("panel"), (std::vector<std::string>{"panel 364 79 +200", "panel 396 111 -150"}));
  EXPECT_EQ(game.MoneySum, 200);
  EXPECT_EQ(game.BoneSum, 150);
  EXPECT_EQ(game.StepSum, 100);  // every revealed field counts a step, penalty or not
  EXPECT_EQ(screen.label(Label::lblOssz), "50");
}

TEST_F(Reveal, ObstacleClickChangesNothingButItsHandler) {
  place(kBoard);
  const auto before = game.FreeCount;
  game.SoundOn = 1;
  game.FieldClick(5, 5);
  EXPECT_EQ(screen.log, (std::vector<std::string>{"disarm 5 5"}));
  EXPECT_EQ(game.FreeCount, before);
  EXPECT_EQ(game.StepSum, 0);
}

TEST_F(Reveal, StepPenaltyStopsAtZero) {
  struct Case { std::int32_t before, after; };
  const Case cases[] = {{1000, 950}, {50, 0}, {30, 0}, {0, 0}, {-5, -5}};
  for (const auto& c : cases) {
    place(kBoard);
    game.TreasureValue = c.before;
    game.FieldClick(10, 8);
    EXPECT_EQ(game.TreasureValue, c.after) << "from " << c.before;
    EXPECT_EQ(screen.label(Label::lblPont), std::to_string(c.after));
  }
}

TEST_F(Reveal, FindPaysTheTreasureAndHidesTheNext) {
  place(kBoard);
  game.SoundOn = 1;
  game.TreasureValue = 640;
  game.FieldClick(10, 10);
  EXPECT_EQ(game.Score, 640);
  EXPECT_EQ(game.TreasureSum, 640);
  EXPECT_EQ(game.TreasureValue, 1000);
  EXPECT_EQ(game.BagCount, 2);
  EXPECT_EQ(game.StepSum, 50);
  EXPECT_EQ(screen.log[1], "cue kincs");
  EXPECT_TRUE(logged("panel 588 303 +640"));
  EXPECT_EQ(screen.label(Label::lblZsak), "24");
  EXPECT_EQ(screen.label(Label::lblPont), "1000");
  EXPECT_FALSE(game.TreasureX == 10 && game.TreasureY == 10);
  expectInvariants(Phase::JustHidden);
}

TEST_F(Reveal, FindAtANegativeValuePaysTheNegativeAmount) {
  place(kBoard);
  game.TreasureValue = -3;
  game.FieldClick(10, 10);
  EXPECT_EQ(game.Score, -3);
  EXPECT_EQ(game.TreasureSum, -3);
  EXPECT_TRUE(logged("label lblPlus +-3"));
  EXPECT_TRUE(logged("panel 588 303 +-3"));
}

// A seed whose first Random(10) is the wanted draw, so that a tick takes exactly d.
std::uint64_t SeedDrawing(std::uint32_t d) {
  for (std::uint64_t seed = 0;; ++seed) {
    Random r(seed);
    if (r(10) + 1 == d) return seed;
  }
}

TEST_F(Reveal, ClockDrainsBelowZeroForOneTick) {
  place(kBoard);
  game.TreasureValue = 5;
  random.Seed(SeedDrawing(8));
  game.Timer1Timer();
  EXPECT_EQ(game.TreasureValue, -3);
  EXPECT_EQ(screen.label(Label::lblPont), "-3");
  game.Timer1Timer();
  EXPECT_EQ(game.TreasureValue, 0);
  game.Timer1Timer();
  EXPECT_EQ(game.TreasureValue, 0);
  EXPECT_EQ(game.ClockTicks, 3);
  EXPECT_GE(game.ClockSum, 8 + 2);  // every draw counts, also those taken from nothing
}

}  // namespace
}  // namespace zaf
