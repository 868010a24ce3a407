// The rules of Zafirella: dealing a board, hiding each treasure with its hint map, the
// reveal of a field, the treasure's clock and the end of a game. Time and chance come from
// outside (a tick call, a seeded generator); what changes is told to a Screen; the end of a
// game is reported to the caller, who asks for a name and keeps the high scores.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "Board.h"
#include "HiscoreRec.h"
#include "Random.h"
#include "Screen.h"

namespace zaf {

// How a game ended: its score, and the rank 1..5 it takes in the table, or 0 when it makes
// no record.
struct GameOver {
  std::int32_t score = 0;
  int rank = 0;
};

class Game {
 public:
  // table: the high scores the end of a game ranks against; the caller owns and changes it.
  Game(Screen& screen, Random& random, const THiscoreTable& table)
      : screen_(screen), random_(random), table_(table) {}
  // A game that goes on from a position between two events (a board a test lays out); the
  // screen is not told, the caller shows what it needs.
  Game(Screen& screen, Random& random, const THiscoreTable& table, const Position& from)
      : screen_(screen), random_(random), table_(table), board_(from.board), totals_(from.totals) {}
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Drops any running game and deals a new board with its first treasure hidden.
  void newGame();
  // Field (x, y) was clicked. Reveals it if it is covered and scores it; a find hides the
  // next treasure. Returns how the game ended when this click ended it.
  // The caller lets each field be clicked once per game: it stops passing a field's clicks
  // after the first, and every click after the end of a game.
  std::optional<GameOver> reveal(int x, int y);
  // One second of the treasure's clock.
  void tick();
  // Counts the next treasure and hides it with a fresh hint map, unless no field is left.
  void hideNextTreasure();

  const Board& board() const { return board_; }
  // The covered fields the last hiding drew from: empty unless fewer than 20 were left.
  std::span<const FieldPos> candidates() const { return {CandidateList.data(), CandidateCount}; }
  const Totals& totals() const { return totals_; }
  Position position() const { return {board_, totals_}; }

 private:
  void DecFree(std::uint8_t n) { totals_.FreeCount -= n; }
  GameOver endOfGame();

  Screen& screen_;
  Random& random_;
  const THiscoreTable& table_;

  Board board_;
  Totals totals_;

  // Covered fields, filled only while fewer than 20 remain; entries 1..CandidateCount
  // are this run's (index 0 holds entry 1), the rest are left from earlier runs.
  std::array<FieldPos, 19> CandidateList{};
  std::uint8_t CandidateCount = 0;
};

}  // namespace zaf
