// The end of a game: the final award, the locked board, the rank search and its cue. What
// the windows do with a record (the name, the save, the summary) is tested with the windows.
#include <cstring>

#include "Fixture.h"

namespace zaf {
namespace {

struct End : GameFixture {
  // The 25th treasure on a fresh board, worth value, after score was made.
  std::optional<GameOver> endWith(std::int32_t score, std::int32_t value = 0) {
    place(OpenBoard(10, 10), kTreasuresPerGame, value, score);
    return click(10, 10);
  }
  void noRecordPossible() {
    for (auto& rec : table) rec.Points = 65535;
  }
};

TEST_F(End, TwentyFifthTreasureIsPaidOnceAtTheEnd) {
  const auto over = endWith(500, 730);
  ASSERT_TRUE(over);
  EXPECT_EQ(over->score, 1230);
  EXPECT_EQ(totals.Score, 1230);
  EXPECT_EQ(totals.TreasureSum, 730);
  EXPECT_EQ(calls("cue"), (std::vector<std::string>{"cue rekord"}));  // no "kincs" for the 25th
  EXPECT_EQ(calls("gain"), std::vector<std::string>{});               // the end shows no pop-up
  EXPECT_EQ(screen.readout(Readout::Gain), "+730");
  EXPECT_EQ(screen.readout(Readout::TreasureValue), "");
  EXPECT_EQ(screen.readout(Readout::BagsLeft), "0");
  EXPECT_FALSE(screen.clockOn);
  for (int x = 1; x <= kColumns; ++x)
    for (int y = 1; y <= kRows; ++y) EXPECT_FALSE(screen.isArmed(x, y));
  expectInvariants(Phase::Ended);
}

TEST_F(End, TheBoardIsLockedAndTheClockStoppedBeforeTheCue) {
  endWith(1500);
  const std::vector<std::string> tail(screen.log.end() - 7, screen.log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"disarmBoard", "readout Gain +0", "readout TreasureValue ",
                                            "readout Score 1500", "clock off", "readout BagsLeft 0",
                                            "cue rekord"}));
}

// The rank is sought in the table as it is; the rules never change it.
TEST_F(End, TheRankDecidesTheCue) {
  struct Case {
    std::int32_t score;
    int rank;
    const char* cue;
  };
  const Case cases[] = {{5001, 1, "cue rekord"}, {5000, 2, "cue rekord"}, {1001, 5, "cue rekord"},
                        {1000, 0, "cue vege"},   {0, 0, "cue vege"},      {-150, 0, "cue vege"}};
  const THiscoreTable before = table;
  for (const auto& c : cases) {
    const auto over = endWith(c.score);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->rank, c.rank) << c.score;
    EXPECT_EQ(screen.log.back(), c.cue) << c.score;
  }
  EXPECT_EQ(std::memcmp(&table, &before, sizeof table), 0);
}

TEST(RecordRank, BeatsTheFirstEntryBelowTheScore) {
  THiscoreTable zeros{};
  EXPECT_EQ(RecordRank(zeros, 0), 0);  // 0 and below never make a record
  EXPECT_EQ(RecordRank(zeros, 1), 1);
  THiscoreTable top{};
  for (auto& rec : top) rec.Points = 65535;
  EXPECT_EQ(RecordRank(top, 29000), 0);
}

TEST_F(End, BoardExhaustedByAnEarlyFindPaysAnotherThousand) {
  // Two covered fields: a hint and the treasure. Clicking both ends the game after the find.
  place(RockBoard("*."), 3);
  noRecordPossible();
  click(2, 1);
  EXPECT_EQ(totals.TreasureValue, 950);
  const auto over = click(1, 1);
  ASSERT_TRUE(over);
  EXPECT_EQ(over->rank, 0);
  EXPECT_EQ(totals.Score, 950 + 1000);
  EXPECT_EQ(totals.TreasureSum, 1950);
  EXPECT_EQ(totals.BagCount, 4);  // counted up for a treasure that found no field
  EXPECT_EQ(calls("gain").back(), "gain 1 1 +950");
  EXPECT_EQ(screen.readout(Readout::Gain), "+1000");
  EXPECT_EQ(calls("cue"), (std::vector<std::string>{"cue kozeli", "cue kincs", "cue vege"}));
  expectInvariants(Phase::Ended);
}

TEST_F(End, FindWithOnlyMoneyAndBonesLeftHidesNoTreasureAndPlaysOn) {
  // The treasure and three covered fields that can't take the next one.
  place(RockBoard("*$B$"), 7);
  EXPECT_FALSE(click(1, 1));  // would never return if it kept drawing
  EXPECT_EQ(totals.BagCount, 8);
  EXPECT_EQ(totals.TreasureX, 1);
  EXPECT_EQ(totals.TreasureY, 1);
  EXPECT_EQ(screen.readout(Readout::BagsLeft), "18");
  expectInvariants(Phase::Running);

  EXPECT_FALSE(click(2, 1));
  EXPECT_FALSE(click(3, 1));
  // The last covered field ends the game, paying the value of the moment.
  EXPECT_TRUE(click(4, 1));
  EXPECT_EQ(totals.Score, 1000 + 200 - 150 + 200 + 1000);
  expectInvariants(Phase::Ended);
}

TEST_F(End, TwentyFourthFindWithNowhereToHideTheLastEndsTheGame) {
  // The 25th treasure finds no field, so its place stays on the 24th: the end test sees the
  // 25th treasure "found" there and ends the game, paying the fresh 1000.
  place(RockBoard("*B"), 24, 600);
  noRecordPossible();
  EXPECT_TRUE(click(1, 1));
  EXPECT_EQ(totals.BagCount, 25);
  EXPECT_EQ(totals.FreeCount, 1);  // the bone stays covered
  EXPECT_EQ(totals.Score, 600 + 1000);
  expectInvariants(Phase::Ended);
}

}  // namespace
}  // namespace zaf
