// Dealing a new game and hiding a treasure with its hint map.
#include <map>

#include "Fixture.h"

namespace zaf {
namespace {

using NewGame = GameFixture;

TEST_F(NewGame, DealsTheItemsAndHidesTheFirstTreasure) {
  game.newGame();

  std::map<int, int> codes;
  int covered = 0;
  for (int x = 1; x <= kColumns; ++x)
    for (int y = 1; y <= kRows; ++y) {
      ++codes[board.code(x, y) >= 1 && board.code(x, y) <= 19 ? 1 : board.code(x, y)];
      covered += board.covered(x, y);
    }
  EXPECT_EQ(codes[Tile::Palm], 100);
  EXPECT_EQ(codes[Tile::Rock], 30);
  EXPECT_EQ(codes[Tile::Money], 20);
  EXPECT_EQ(codes[Tile::Bone], 20);
  EXPECT_EQ(codes[Tile::Treasure], 1);
  EXPECT_EQ(codes[1], 335);  // every other plain field holds a hint
  EXPECT_EQ(totals.FreeCount, 376);
  EXPECT_EQ(covered, 376);
  EXPECT_EQ(totals.BagCount, 1);
  EXPECT_TRUE(game.candidates().empty());
  EXPECT_EQ(board.code(totals.TreasureX, totals.TreasureY), Tile::Treasure);
  expectInvariants(Phase::JustHidden);

  // The cue comes before anything else changes; the board is armed before it is dealt.
  ASSERT_GE(screen.log.size(), 8u);
  const std::vector<std::string> head(screen.log.begin(), screen.log.begin() + 8);
  EXPECT_EQ(head, (std::vector<std::string>{"cue newgame", "hideHelp", "readout Gain ", "clock on",
                                            "readout TreasureValue 1000", "readout Score 0",
                                            "readout BagsLeft 25", "arm"}));
  EXPECT_EQ(screen.log.back(), "readout BagsLeft 25");
  // Money and bones look like any covered field; obstacles show themselves.
  for (int x = 1; x <= kColumns; ++x)
    for (int y = 1; y <= kRows; ++y) {
      const int c = board.code(x, y);
      const int expected = c == Tile::Palm || c == Tile::Rock ? c : 0;
      EXPECT_EQ(screen.picture(x, y), expected) << x << "," << y;
    }
}

TEST_F(NewGame, DropsARunningGame) {
  game.newGame();
  click(1, 1);
  game.tick();
  ASSERT_GT(totals.ClockTicks, 0);
  screen.log.clear();
  const auto over = click(2, 2);
  ASSERT_FALSE(over);
  game.newGame();
  EXPECT_EQ(totals.Score, 0);
  EXPECT_EQ(totals.StepSum, 0);
  EXPECT_EQ(totals.ClockTicks, 0);
  EXPECT_EQ(totals.FreeCount, 376);
  EXPECT_FALSE(logged("disarmBoard"));  // no end of game for the dropped one
}

TEST_F(NewGame, SameSeedDealsTheSameBoard) {
  game.newGame();
  const auto first = board.FieldCode;
  Random again(1);
  RecordingScreen other;
  Game second(other, again, table);
  second.newGame();
  EXPECT_EQ(second.board().FieldCode, first);
}

struct HintCase {
  int x, y, tx, ty;
  int code;
};

TEST(HintCode, DirectionsAndTheNearFarBoundary) {
  const HintCase cases[] = {
      {12, 5, 10, 8, 1},    // treasure down-left
      {11, 10, 10, 11, 1},  //   ... next to it
      {9, 5, 10, 8, 3},     // down-right
      {12, 9, 10, 8, 7},    // up-left
      {9, 9, 10, 8, 9},     // up-right
      {10, 5, 10, 8, 2},    // straight down, 3 rows away: still near
      {10, 4, 10, 8, 12},   // 4 rows away: far
      {10, 11, 10, 8, 8},   // straight up, 3 rows
      {10, 12, 10, 8, 18},  // 4 rows
      {13, 8, 10, 8, 4},    // straight left, 3 columns
      {14, 8, 10, 8, 14},   // 4 columns
      {7, 8, 10, 8, 6},     // straight right, 3 columns
      {6, 8, 10, 8, 16},    // 4 columns
      {13, 5, 10, 8, 1},    // 3 columns and 3 rows: near
      {14, 5, 10, 8, 11},   // 4 columns, 3 rows: far
      {13, 4, 10, 8, 11},   // 3 columns, 4 rows: far
      {1, 1, 22, 23, 13},   // corner to corner
      {10, 8, 10, 8, 0},    // the treasure itself
  };
  for (const auto& c : cases)
    EXPECT_EQ(HintCode(c.x, c.y, c.tx, c.ty), c.code) << "(" << c.x << "," << c.y << ") to (" << c.tx << "," << c.ty << ")";
}

TEST_F(NewGame, HiddenTreasureTurnsRevealedHintsOld) {
  place(OpenBoard(10, 10));
  // Reveal a near and a far hint, then the treasure.
  click(10, 8);   // 2, near
  click(10, 1);   // 12, far
  EXPECT_EQ(screen.picture(10, 8), 2);
  EXPECT_EQ(screen.picture(10, 1), 12);
  screen.log.clear();
  click(10, 10);
  EXPECT_EQ(board.code(10, 8), 22);
  EXPECT_EQ(board.code(10, 1), 22);
  EXPECT_TRUE(logged("picture 10 8 22"));
  EXPECT_TRUE(logged("picture 10 1 22"));
  EXPECT_EQ(board.code(10, 10), Tile::Treasure);  // a found treasure keeps its code
  expectInvariants(Phase::JustHidden);
}

TEST_F(NewGame, CandidateListOnlyBelowTwentyCoveredFields) {
  // A board of 20 covered fields: a find leaves 19, so the next treasure comes from the list.
  std::string text;
  for (int y = 1; y <= kRows; ++y) {
    for (int x = 1; x <= kColumns; ++x) {
      const bool covered = y == 1 && x <= 20;
      text += covered ? (x == 1 ? '*' : '.') : 'P';
    }
    text += '\n';
  }
  place(text);
  ASSERT_EQ(totals.FreeCount, 20);
  click(1, 1);
  EXPECT_EQ(totals.FreeCount, 19);
  ASSERT_EQ(game.candidates().size(), 19u);
  for (int k = 0; k < 19; ++k) {
    EXPECT_EQ(game.candidates()[static_cast<std::size_t>(k)].x, k + 2);
    EXPECT_EQ(game.candidates()[static_cast<std::size_t>(k)].y, 1);
  }
  EXPECT_EQ(totals.TreasureY, 1);
  EXPECT_GE(totals.TreasureX, 2);
  EXPECT_EQ(board.code(totals.TreasureX, 1), Tile::Treasure);
  expectInvariants(Phase::JustHidden);
}

TEST_F(NewGame, TwentyCoveredFieldsDrawOverTheWholeBoard) {
  std::string text;
  for (int y = 1; y <= kRows; ++y) {
    for (int x = 1; x <= kColumns; ++x) text += y == 1 && x <= 21 ? (x == 1 ? '*' : '.') : 'R';
    text += '\n';
  }
  place(text);
  click(1, 1);
  EXPECT_EQ(totals.FreeCount, 20);
  EXPECT_TRUE(game.candidates().empty());
  expectInvariants(Phase::JustHidden);
}

}  // namespace
}  // namespace zaf
