// The rules of Zafirella and the state they share. Time and chance come from outside:
// the window calls Timer1Timer once a second and owns the seeded generator.
#pragma once

#include <array>
#include <cstdint>

#include "HiscoreRec.h"
#include "Random.h"
#include "Screen.h"

namespace zaf {

inline constexpr int kColumns = 22;
inline constexpr int kRows = 23;
inline constexpr int kFields = kColumns * kRows;

// Boards are stored column by column. 1 <= x <= 22, 1 <= y <= 23.
constexpr int FieldIndex(int x, int y) { return (x - 1) * kRows + (y - 1); }

// Tile codes. Hints: near 1..9, far 11..19, old 21..29 (direction d as on a keypad, 5 unused).
namespace Tile {
inline constexpr std::uint8_t Empty = 0;
inline constexpr std::uint8_t Treasure = 20;
inline constexpr std::uint8_t Idle = 30;   // a picture only, never a code
inline constexpr std::uint8_t Palm = 31;
inline constexpr std::uint8_t Rock = 32;
inline constexpr std::uint8_t Money = 33;
inline constexpr std::uint8_t Bone = 34;
}  // namespace Tile

inline constexpr int kPalms = 100;
inline constexpr int kRocks = 30;
inline constexpr int kMoneys = 20;
inline constexpr int kBones = 20;
inline constexpr int kTreasuresPerGame = 25;
inline constexpr std::int32_t kTreasureStart = 1000;
inline constexpr std::int32_t kStepPenalty = 50;
inline constexpr std::int32_t kMoneyGain = 200;
inline constexpr std::int32_t kBoneLoss = 150;

struct FieldPos {
  std::uint8_t x = 0;
  std::uint8_t y = 0;
};

// The left and top edges of field (x, y)'s view on the 1024 x 768 form.
constexpr int FieldLeft(int x) { return 268 + 32 * x; }
constexpr int FieldTop(int y) { return 32 * y - 17; }

// The direction code 1..9 (keypad layout, never 5) from (x, y) towards (tx, ty), plus 10
// when the treasure is more than 3 rows or more than 3 columns away. 0 when they are equal.
constexpr std::uint8_t HintCode(int x, int y, int tx, int ty) {
  // Keypad digits by where the treasure lies: row up/level/down, column left/level/right.
  constexpr std::uint8_t kDirection[3][3] = {{7, 8, 9}, {4, 0, 6}, {1, 2, 3}};
  const int dx = tx - x;
  const int dy = ty - y;
  const std::uint8_t d = kDirection[(dy > 0) - (dy < 0) + 1][(dx > 0) - (dx < 0) + 1];
  const bool far = dy > 3 || dy < -3 || dx > 3 || dx < -3;
  return d == 0 ? 0 : static_cast<std::uint8_t>(far ? d + 10 : d);
}

class Game {
 public:
  Game(Screen& screen, Random& random) : screen_(screen), random_(random) {}

  // The new-game button: drops any running game and deals a new board.
  void Button2Click();
  // Counts the next treasure and hides it with a fresh hint map.
  void GenerateNewGame();
  // A click on field (x, y), whose view then takes no further click. Reveals a covered
  // field, scores it, and ends the game when it was the last one.
  void FieldClick(int x, int y);
  void DecFree(std::uint8_t n) { FreeCount -= n; }
  // One second of the game clock.
  void Timer1Timer();

  std::uint8_t& code(int x, int y) { return FieldCode[static_cast<std::size_t>(FieldIndex(x, y))]; }
  std::uint8_t code(int x, int y) const { return FieldCode[static_cast<std::size_t>(FieldIndex(x, y))]; }
  std::uint8_t& open(int x, int y) { return FieldOpen[static_cast<std::size_t>(FieldIndex(x, y))]; }
  std::uint8_t open(int x, int y) const { return FieldOpen[static_cast<std::size_t>(FieldIndex(x, y))]; }

  // The board, column by column.
  std::array<std::uint8_t, kFields> FieldCode{};
  std::array<std::uint8_t, kFields> FieldOpen{};

  // The hidden treasure.
  std::uint8_t TreasureX = 0;
  std::uint8_t TreasureY = 0;
  std::int32_t TreasureValue = 0;

  // Per-game counters.
  std::int32_t Score = 0;
  std::int32_t MoneySum = 0;
  std::int32_t BoneSum = 0;
  std::int32_t TreasureSum = 0;
  std::int32_t ClockSum = 0;
  std::int32_t StepSum = 0;
  std::int32_t FreeCount = 0;
  std::uint8_t BagCount = 0;
  std::int32_t ClockTicks = 0;

  // Covered fields, filled only while fewer than 20 remain; entries 1..CandidateCount
  // are this run's (index 0 holds entry 1), the rest are left from earlier runs.
  std::array<FieldPos, 19> CandidateList{};
  std::uint8_t CandidateCount = 0;

  std::uint8_t SoundOn = 0;
  std::uint8_t ClockWasOn = 0;

  THiscoreTable HiscoreTable{};

 private:
  void endOfGame();

  Screen& screen_;
  Random& random_;
};

}  // namespace zaf
