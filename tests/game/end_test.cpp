// The end of a game: the final award, the rank search, the record and summary windows.
#include <stdexcept>

#include "Fixture.h"
#include "HiscoreError.h"

namespace zaf {
namespace {

struct End : GameFixture {
  void SetUp() override {
    for (int rank = 1; rank <= 5; ++rank) game.HiscoreTable[static_cast<std::size_t>(rank - 1)] = DefaultEntry(rank, 0.0);
  }
  // The 25th treasure on a fresh board, worth value.
  void endWith(std::int32_t score, std::int32_t value = 0) {
    place(OpenBoard(10, 10), kTreasuresPerGame);
    game.Score = score;
    game.TreasureValue = value;
    game.FieldClick(10, 10);
  }
};

TEST_F(End, TwentyFifthTreasureIsPaidOnceAtTheEnd) {
  game.SoundOn = 1;
  endWith(500, 730);
  EXPECT_EQ(game.Score, 1230);
  EXPECT_EQ(game.TreasureSum, 730);
  EXPECT_EQ(calls("cue"), (std::vector<std::string>{"cue rekord"}));  // no "kincs" for the 25th
  EXPECT_EQ(calls("panel"), std::vector<std::string>{});              // the end shows no pop-up
  EXPECT_EQ(screen.label(Label::lblPlus), "+730");
  EXPECT_EQ(screen.label(Label::lblPont), "");
  EXPECT_EQ(screen.label(Label::lblZsak), "0");
  EXPECT_FALSE(screen.clockOn);
  for (int x = 1; x <= kColumns; ++x)
    for (int y = 1; y <= kRows; ++y) EXPECT_FALSE(screen.isArmed(x, y));
  expectInvariants(Phase::Ended);
}

TEST_F(End, RankBoundaries) {
  struct Case { std::int32_t score; int rank; };
  const Case cases[] = {{5001, 1}, {5000, 2}, {1001, 5}, {1000, 0}, {0, 0}, {-150, 0}};
  for (const auto& c : cases) EXPECT_EQ(RecordRank(game.HiscoreTable, c.score), c.rank) << c.score;
  // Against a table of zeros, 0 and below still make no record.
  THiscoreTable zeros{};
  EXPECT_EQ(RecordRank(zeros, 0), 0);
  EXPECT_EQ(RecordRank(zeros, 1), 1);
  THiscoreTable top{};
  for (auto& rec : top) rec.Points = 65535;
  EXPECT_EQ(RecordRank(top, 29000), 0);
}

TEST_F(End, WithoutARecordTheSummaryFollowsTheEndCue) {
  struct Case { std::uint8_t sound; std::vector<std::string> tail; };
  const Case cases[] = {{1, {"cue vege", "summary"}}, {0, {"summary"}}};
  for (const auto& c : cases) {
    game.SoundOn = c.sound;
    endWith(200);
    const std::vector<std::string> tail(screen.log.end() - static_cast<long>(c.tail.size()), screen.log.end());
    EXPECT_EQ(tail, c.tail);
    EXPECT_EQ(screen.nameWindows, 0);
    EXPECT_FALSE(logged("hiscore save"));
  }
}

TEST_F(End, RecordFlowAsksTheNameSavesThenSummarises) {
  game.SoundOn = 0;  // the record cue plays all the same
  screen.typedName = "Zsófi";
  endWith(4500);
  EXPECT_EQ(calls("cue"), (std::vector<std::string>{"cue rekord"}));
  const std::vector<std::string> tail(screen.log.end() - 4, screen.log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"cue rekord", "nameWindow", "hiscore save", "summary"}));
  EXPECT_EQ(DisplayName(game.HiscoreTable[1]), "Zsófi");
  EXPECT_EQ(game.HiscoreTable[1].Points, 4500);
  EXPECT_EQ(game.HiscoreTable[2].Points, 4000);
  EXPECT_EQ(game.HiscoreTable[4].Points, 2000);
}

TEST_F(End, FailedSaveEndsTheClickBeforeTheSummary) {
  screen.typedName = "Bence";
  screen.onHiscore = [](bool) { throw HiscoreError(HiscoreError::kAccessDenied); };
  EXPECT_THROW(endWith(5100), HiscoreError);
  EXPECT_EQ(screen.summaries, 0);
  EXPECT_EQ(DisplayName(game.HiscoreTable[0]), "Bence");  // the record stays in memory
  EXPECT_FALSE(screen.clockOn);
  EXPECT_FALSE(screen.isArmed(1, 1));
}

TEST_F(End, NameTheFileCannotHoldIsRefused) {
  screen.typedName = "Ωmega";  // Greek is not in Windows-1250
  EXPECT_THROW(endWith(5100), std::invalid_argument);
  EXPECT_EQ(screen.summaries, 0);
  EXPECT_FALSE(logged("hiscore save"));
}

TEST_F(End, BoardExhaustedByAnEarlyFindPaysAnotherThousand) {
  // Two covered fields: a hint and the treasure. Clicking both ends the game after the find.
  place(RockBoard("*."), 3);
  for (auto& rec : game.HiscoreTable) rec.Points = 65535;  // no record: the end cue plays
  game.SoundOn = 1;
  game.FieldClick(2, 1);
  EXPECT_EQ(game.TreasureValue, 950);
  game.FieldClick(1, 1);
  EXPECT_EQ(game.Score, 950 + 1000);
  EXPECT_EQ(game.TreasureSum, 1950);
  EXPECT_EQ(game.BagCount, 4);  // counted up for a treasure that found no field
  EXPECT_EQ(calls("panel").back(), "panel 300 15 +950");
  EXPECT_EQ(screen.label(Label::lblPlus), "+1000");
  EXPECT_EQ(calls("cue"), (std::vector<std::string>{"cue kozeli", "cue kincs", "cue vege"}));
  expectInvariants(Phase::Ended);
}

TEST_F(End, FindWithOnlyMoneyAndBonesLeftHidesNoTreasureAndPlaysOn) {
  // The treasure and three covered fields that can't take the next one.
  place(RockBoard("*$B$"), 7);
  game.FieldClick(1, 1);  // would never return if it kept drawing
  EXPECT_EQ(game.BagCount, 8);
  EXPECT_EQ(game.TreasureX, 1);
  EXPECT_EQ(game.TreasureY, 1);
  EXPECT_EQ(screen.label(Label::lblZsak), "18");
  EXPECT_EQ(screen.summaries, 0);
  expectInvariants(Phase::Running);

  game.FieldClick(2, 1);
  game.FieldClick(3, 1);
  EXPECT_EQ(screen.summaries, 0);
  game.FieldClick(4, 1);  // the last covered field ends the game, paying the value of the moment
  EXPECT_EQ(screen.summaries, 1);
  EXPECT_EQ(game.Score, 1000 + 200 - 150 + 200 + 1000);
  expectInvariants(Phase::Ended);
}

TEST_F(End, TwentyFourthFindWithNowhereToHideTheLastEndsTheGame) {
  // The 25th treasure finds no field, so its place stays on the 24th: the end test sees the
  // 25th treasure "found" there and ends the game, paying the fresh 1000.
  place(RockBoard("*B"), 24);
  game.TreasureValue = 600;
  for (auto& rec : game.HiscoreTable) rec.Points = 65535;
  game.FieldClick(1, 1);
  EXPECT_EQ(game.BagCount, 25);
  EXPECT_EQ(game.FreeCount, 1);  // the bone stays covered
  EXPECT_EQ(screen.summaries, 1);
  EXPECT_EQ(game.Score, 600 + 1000);
  expectInvariants(Phase::Ended);
}

}  // namespace
}  // namespace zaf
