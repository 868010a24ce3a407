// The rules: set-up, treasure placement with its hint map, the reveal, the clock, the end.
#include "Game.h"

#include <algorithm>
#include <array>
#include <string>

namespace zaf {
namespace {

std::string number(std::int32_t n) { return std::to_string(n); }
std::string plus(std::int32_t n) { return "+" + number(n); }

// An offset from a field to the treasure along one axis, as one of six classes:
// its sign (-1, 0, +1) and whether it is more than 3.
constexpr std::uint8_t OffsetClass(int d) {
  return static_cast<std::uint8_t>(((d > 0) - (d < 0) + 1) * 2 + (d > 3 || d < -3));
}

// HintCode by the classes of the column and row offsets.
constexpr auto kHintByClass = [] {
  std::array<std::array<std::uint8_t, 6>, 6> table{};
  for (int dx : {-4, -1, 0, 1, 4})
    for (int dy : {-4, -1, 0, 1, 4}) table[OffsetClass(dx)][OffsetClass(dy)] = HintCode(0, 0, dx, dy);
  return table;
}();

}  // namespace

void Game::newGame() {
  screen_.playCue(Cue::NewGame);
  screen_.hideHelp();

  Totals& t = totals_;
  t.ClockTicks = 0;
  t.FreeCount = kFields;
  t.BagCount = 0;
  t.MoneySum = t.BoneSum = t.TreasureSum = t.ClockSum = t.StepSum = 0;
  t.TreasureValue = kTreasureStart;
  t.Score = 0;

  screen_.setReadout(Readout::Gain, "");
  screen_.setClock(true);
  screen_.setReadout(Readout::TreasureValue, number(t.TreasureValue));
  screen_.setReadout(Readout::Score, number(t.Score));
  screen_.setReadout(Readout::BagsLeft, number(kTreasuresPerGame));

  screen_.armBoard();
  board_.FieldCode.fill(0);
  board_.FieldOpen.fill(0);

  struct Scatter { std::uint8_t code; int count; };
  constexpr Scatter kItems[] = {
      {Tile::Palm, kPalms}, {Tile::Rock, kRocks}, {Tile::Money, kMoneys}, {Tile::Bone, kBones}};
  for (const auto& item : kItems) {
    for (int n = 0; n < item.count; ++n) {
      int x, y;
      do {
        x = static_cast<int>(random_(kColumns)) + 1;
        y = static_cast<int>(random_(kRows)) + 1;
      } while (board_.code(x, y) != 0);
      board_.code(x, y) = item.code;
      if (item.code == Tile::Palm || item.code == Tile::Rock) {
        board_.open(x, y) = 1;
        DecFree(1);
      } else {
        board_.open(x, y) = 0;
      }
    }
  }

  for (int x = 1; x <= kColumns; ++x)
    for (int y = 1; y <= kRows; ++y) {
      const std::uint8_t c = board_.code(x, y);
      screen_.setFieldPicture(x, y, c == Tile::Money || c == Tile::Bone ? 0 : c);
    }

  hideNextTreasure();
}

void Game::hideNextTreasure() {
  Totals& t = totals_;
  CandidateCount = 0;
  if (t.FreeCount < 20) {
    for (int x = 1; x <= kColumns; ++x)
      for (int y = 1; y <= kRows; ++y)
        if (board_.covered(x, y) && CandidateCount < CandidateList.size())
          CandidateList[CandidateCount++] = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
  }

  ++t.BagCount;
  screen_.setReadout(Readout::BagsLeft, number(26 - t.BagCount));

  if (t.FreeCount <= 0) return;

  for (int x = 1; x <= kColumns; ++x)
    for (int y = 1; y <= kRows; ++y) {
      std::uint8_t& c = board_.code(x, y);
      if (board_.covered(x, y) || c == 0 || c >= Tile::Treasure) continue;
      c = static_cast<std::uint8_t>(c + (IsFarHint(c) ? 10 : 20));
      screen_.setFieldPicture(x, y, c);
    }

  // The draw below only ends on a field with a code under 20. When every covered field
  // holds money or a bone there is none, and the draw would never end: leave the treasure
  // where it was found, as for an exhausted board, and let the end test decide.
  const auto& codes = board_.FieldCode;
  const bool placeable =
      CandidateCount == 0
          ? std::any_of(codes.begin(), codes.end(), [](std::uint8_t c) { return c < Tile::Treasure; })
          : std::any_of(CandidateList.begin(), CandidateList.begin() + CandidateCount,
                        [this](FieldPos p) { return board_.code(p.x, p.y) < Tile::Treasure; });
  if (!placeable) return;

  do {
    if (CandidateCount == 0) {
      t.TreasureX = static_cast<std::uint8_t>(random_(kColumns) + 1);
      t.TreasureY = static_cast<std::uint8_t>(random_(kRows) + 1);
    } else {
      const auto& entry = CandidateList[random_(CandidateCount)];
      t.TreasureX = entry.x;
      t.TreasureY = entry.y;
    }
  } while (board_.code(t.TreasureX, t.TreasureY) >= Tile::Treasure);
  board_.code(t.TreasureX, t.TreasureY) = Tile::Treasure;

  // HintCode for every field, by the classes of its column's and its row's offsets: a
  // table look-up per field, since this runs 25 times a game over the whole board.
  std::array<std::uint8_t, kRows> rowClass{};
  for (int y = 1; y <= kRows; ++y) rowClass[static_cast<std::size_t>(y - 1)] = OffsetClass(t.TreasureY - y);
  for (int x = 1; x <= kColumns; ++x) {
    const auto& hints = kHintByClass[OffsetClass(t.TreasureX - x)];
    for (int y = 1; y <= kRows; ++y)
      if (board_.code(x, y) < Tile::Treasure) board_.code(x, y) = hints[rowClass[static_cast<std::size_t>(y - 1)]];
  }
}

std::optional<GameOver> Game::reveal(int x, int y) {
  Totals& t = totals_;
  const std::uint8_t c = board_.code(x, y);

  // The cue follows the code alone, before the covered test: the 25th treasure has none of
  // its own, since its click ends the game with another.
  if (IsNearHint(c)) screen_.playCue(Cue::Kozeli);
  else if (IsFarHint(c)) screen_.playCue(Cue::Tavoli);
  else if (c == Tile::Treasure && t.BagCount != kTreasuresPerGame) screen_.playCue(Cue::Kincs);
  else if (c == Tile::Money) screen_.playCue(Cue::Kispenz);
  else if (c == Tile::Bone) screen_.playCue(Cue::Bone);

  if (!board_.covered(x, y)) return std::nullopt;

  DecFree(1);
  if (t.TreasureValue > 0 && c < Tile::Treasure) {
    t.TreasureValue -= kStepPenalty;
    if (t.TreasureValue < 0) t.TreasureValue = 0;
  }
  t.StepSum += kStepPenalty;
  screen_.setReadout(Readout::TreasureValue, number(t.TreasureValue));

  board_.open(x, y) = 1;
  screen_.setFieldPicture(x, y, c);

  if (c == Tile::Money) {
    t.Score += kMoneyGain;
    t.MoneySum += kMoneyGain;
    screen_.setReadout(Readout::Score, number(t.Score));
    const std::string text = plus(kMoneyGain);
    screen_.setReadout(Readout::Gain, text);
    screen_.showGain(x, y, text);
  }
  if (c == Tile::Bone) {
    t.Score -= kBoneLoss;
    t.BoneSum += kBoneLoss;
    screen_.setReadout(Readout::Score, number(t.Score));
    const std::string text = "-" + number(kBoneLoss);
    screen_.setReadout(Readout::Gain, text);
    screen_.showGain(x, y, text);
  }
  if (x == t.TreasureX && y == t.TreasureY && t.BagCount < kTreasuresPerGame) {
    t.Score += t.TreasureValue;
    t.TreasureSum += t.TreasureValue;
    const std::string text = plus(t.TreasureValue);
    screen_.setReadout(Readout::Gain, text);
    screen_.showGain(x, y, text);
    t.TreasureValue = kTreasureStart;
    screen_.setReadout(Readout::TreasureValue, number(t.TreasureValue));
    screen_.setReadout(Readout::Score, number(t.Score));
    hideNextTreasure();
  }

  if ((x == t.TreasureX && y == t.TreasureY && t.BagCount == kTreasuresPerGame) || t.FreeCount == 0)
    return endOfGame();
  return std::nullopt;
}

void Game::tick() {
  Totals& t = totals_;
  ++t.ClockTicks;
  const auto d = static_cast<std::int32_t>(random_(10) + 1);
  t.ClockSum += d;
  if (t.TreasureValue > 0) t.TreasureValue -= d;
  else t.TreasureValue = 0;
  screen_.setReadout(Readout::TreasureValue, number(t.TreasureValue));
}

GameOver Game::endOfGame() {
  Totals& t = totals_;
  screen_.disarmBoard();
  t.Score += t.TreasureValue;
  t.TreasureSum += t.TreasureValue;
  screen_.setReadout(Readout::Gain, plus(t.TreasureValue));
  screen_.setReadout(Readout::TreasureValue, "");
  screen_.setReadout(Readout::Score, number(t.Score));
  screen_.setClock(false);
  screen_.setReadout(Readout::BagsLeft, "0");

  const int rank = RecordRank(table_, t.Score);
  screen_.playCue(rank == 0 ? Cue::Vege : Cue::Rekord);
  return {t.Score, rank};
}

}  // namespace zaf
