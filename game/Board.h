// The board and the counters of one game: what the rules hold between two events, and
// what a front end, a test or the headless player may read of it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zaf {

inline constexpr int kColumns = 22;
inline constexpr int kRows = 23;
inline constexpr int kFields = kColumns * kRows;

// Boards are stored column by column. 1 <= x <= 22, 1 <= y <= 23.
constexpr int FieldIndex(int x, int y) { return (x - 1) * kRows + (y - 1); }

// Tile codes. Hints: near 1..9, far 11..19, old 21..29 (direction d as on a keypad, 5 unused).
// A revealed field shows the picture of its code; a covered one picture 0.
namespace Tile {
inline constexpr std::uint8_t Empty = 0;
inline constexpr std::uint8_t Treasure = 20;
inline constexpr std::uint8_t Idle = 30;  // a picture only, never a code
inline constexpr std::uint8_t Palm = 31;
inline constexpr std::uint8_t Rock = 32;
inline constexpr std::uint8_t Money = 33;
inline constexpr std::uint8_t Bone = 34;
}  // namespace Tile

constexpr bool IsNearHint(std::uint8_t c) { return c >= 1 && c <= 9; }
constexpr bool IsFarHint(std::uint8_t c) { return c >= 11 && c <= 19; }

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

// The 22 x 23 fields: each a tile code and whether it is revealed.
struct Board {
  std::array<std::uint8_t, kFields> FieldCode{};
  std::array<std::uint8_t, kFields> FieldOpen{};  // 1 revealed, 0 covered

  std::uint8_t code(int x, int y) const { return FieldCode[at(x, y)]; }
  bool covered(int x, int y) const { return FieldOpen[at(x, y)] == 0; }
  std::uint8_t& code(int x, int y) { return FieldCode[at(x, y)]; }
  std::uint8_t& open(int x, int y) { return FieldOpen[at(x, y)]; }

  static std::size_t at(int x, int y) { return static_cast<std::size_t>(FieldIndex(x, y)); }
};

// The hidden treasure and the per-game counters.
struct Totals {
  std::uint8_t TreasureX = 0;
  std::uint8_t TreasureY = 0;
  std::int32_t TreasureValue = 0;

  std::int32_t Score = 0;
  std::int32_t MoneySum = 0;     // 200 per money field revealed
  std::int32_t BoneSum = 0;      // 150 per bone revealed, counted positive
  std::int32_t TreasureSum = 0;  // every treasure award, the final one included
  std::int32_t ClockSum = 0;     // every draw of the clock
  std::int32_t StepSum = 0;      // 50 per field revealed by a click
  std::int32_t FreeCount = 0;    // covered fields
  std::uint8_t BagCount = 0;     // treasures hidden so far, the current one included
  std::int32_t ClockTicks = 0;

  // How often each thing happened, as the summary window counts it.
  std::int32_t moneyFound() const { return MoneySum / kMoneyGain; }
  std::int32_t bonesFound() const { return BoneSum / kBoneLoss; }
  std::int32_t fieldsRevealed() const { return StepSum / kStepPenalty; }
};

// A game between two events: what a test sets up, or a replay starts from.
struct Position {
  Board board;
  Totals totals;
};

}  // namespace zaf
