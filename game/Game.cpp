// The rules: set-up, treasure placement with its hint map, the reveal, the clock, the end.
#include "Game.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "Cp1250.h"

namespace zaf {
namespace {

std::string plus(std::int32_t n) { return "+" + std::to_string(n); }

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

bool isNearHint(std::uint8_t c) { return c >= 1 && c <= 9; }
bool isFarHint(std::uint8_t c) { return c >= 11 && c <= 19; }

}  // namespace

void Game::Button2Click() {
  if (SoundOn) screen_.playCue("newgame");
  screen_.hideRules();

  ClockTicks = 0;
  FreeCount = kFields;
  BagCount = 0;
  MoneySum = BoneSum = TreasureSum = ClockSum = StepSum = 0;
  TreasureValue = kTreasureStart;
  Score = 0;

  screen_.setLabel(Label::lblPlus, "");
  screen_.setClock(true);
  screen_.setLabel(Label::lblPont, std::to_string(TreasureValue));
  screen_.setLabel(Label::lblOssz, std::to_string(Score));
  screen_.setLabel(Label::lblZsak, std::to_string(25));

  screen_.armBoard();
  FieldCode.fill(0);
  FieldOpen.fill(0);

  struct Scatter { std::uint8_t code; int count; };
  constexpr Scatter kItems[] = {
      {Tile::Palm, kPalms}, {Tile::Rock, kRocks}, {Tile::Money, kMoneys}, {Tile::Bone, kBones}};
  for (const auto& item : kItems) {
    for (int n = 0; n < item.count; ++n) {
      int x, y;
      do {
        x = static_cast<int>(random_(kColumns)) + 1;
        y = static_cast<int>(random_(kRows)) + 1;
      } while (code(x, y) != 0);
      code(x, y) = item.code;
      if (item.code == Tile::Palm || item.code == Tile::Rock) {
        open(x, y) = 1;
        DecFree(1);
      } else {
        open(x, y) = 0;
      }
    }
  }

  for (int x = 1; x <= kColumns; ++x)
    for (int y = 1; y <= kRows; ++y) {
      const std::uint8_t c = code(x, y);
      screen_.setFieldPicture(x, y, c == Tile::Money || c == Tile::Bone ? 0 : c);
    }

  GenerateNewGame();
}

void Game::GenerateNewGame() {
  CandidateCount = 0;
  if (FreeCount < 20) {
    for (int x = 1; x <= kColumns; ++x)
      for (int y = 1; y <= kRows; ++y)
        if (open(x, y) == 0 && CandidateCount < CandidateList.size())
          CandidateList[CandidateCount++] = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
  }

  ++BagCount;
  screen_.setLabel(Label::lblZsak, std::to_string(26 - BagCount));

  if (FreeCount <= 0) return;

  for (int x = 1; x <= kColumns; ++x)
    for (int y = 1; y <= kRows; ++y) {
      std::uint8_t& c = code(x, y);
      if (open(x, y) == 0 || c == 0 || c >= Tile::Treasure) continue;
      c = static_cast<std::uint8_t>(c + (isFarHint(c) ? 10 : 20));
      screen_.setFieldPicture(x, y, c);
    }

  // The draw below only ends on a field with a code under 20. When every covered field
  // holds money or a bone there is none, and the draw would never end: leave the treasure
  // where it was found, as for an exhausted board, and let the end test decide.
  const bool placeable =
      CandidateCount == 0
          ? std::any_of(FieldCode.begin(), FieldCode.end(), [](std::uint8_t c) { return c < Tile::Treasure; })
          : std::any_of(CandidateList.begin(), CandidateList.begin() + CandidateCount,
                        [this](FieldPos p) { return code(p.x, p.y) < Tile::Treasure; });
  if (!placeable) return;

  do {
    if (CandidateCount == 0) {
      TreasureX = static_cast<std::uint8_t>(random_(kColumns) + 1);
      TreasureY = static_cast<std::uint8_t>(random_(kRows) + 1);
    } else {
      const auto& entry = CandidateList[random_(CandidateCount)];
      TreasureX = entry.x;
      TreasureY = entry.y;
    }
  } while (code(TreasureX, TreasureY) >= Tile::Treasure);
  code(TreasureX, TreasureY) = Tile::Treasure;

  // HintCode for every field, by the classes of its column's and its row's offsets: a
  // table look-up per field, since this runs 25 times a game over the whole board.
  std::array<std::uint8_t, kRows> rowClass{};
  for (int y = 1; y <= kRows; ++y) rowClass[static_cast<std::size_t>(y - 1)] = OffsetClass(TreasureY - y);
  for (int x = 1; x <= kColumns; ++x) {
    const auto& hints = kHintByClass[OffsetClass(TreasureX - x)];
    for (int y = 1; y <= kRows; ++y)
      if (code(x, y) < Tile::Treasure) code(x, y) = hints[rowClass[static_cast<std::size_t>(y - 1)]];
  }
}

void Game::FieldClick(int x, int y) {
  screen_.disarmField(x, y);
  const std::uint8_t c = code(x, y);

  if (SoundOn) {
    if (isNearHint(c)) screen_.playCue("kozeli");
    else if (isFarHint(c)) screen_.playCue("tavoli");
    else if (c == Tile::Treasure && BagCount != kTreasuresPerGame) screen_.playCue("kincs");
    else if (c == Tile::Money) screen_.playCue("kispenz");
    else if (c == Tile::Bone) screen_.playCue("bone");
  }

  if (open(x, y) != 0) return;

  DecFree(1);
  if (TreasureValue > 0 && c < Tile::Treasure) {
    TreasureValue -= kStepPenalty;
    if (TreasureValue < 0) TreasureValue = 0;
  }
  StepSum += kStepPenalty;
  screen_.setLabel(Label::lblPont, std::to_string(TreasureValue));

  open(x, y) = 1;
  screen_.setFieldPicture(x, y, c);

  if (c == Tile::Money) {
    Score += kMoneyGain;
    MoneySum += kMoneyGain;
    screen_.setLabel(Label::lblOssz, std::to_string(Score));
    const std::string text = plus(kMoneyGain);
    screen_.setLabel(Label::lblPlus, text);
    screen_.ShowPanel(FieldLeft(x), FieldTop(y), text);
  }
  if (c == Tile::Bone) {
    Score -= kBoneLoss;
    BoneSum += kBoneLoss;
    screen_.setLabel(Label::lblOssz, std::to_string(Score));
    const std::string text = "-" + std::to_string(kBoneLoss);
    screen_.setLabel(Label::lblPlus, text);
    screen_.ShowPanel(FieldLeft(x), FieldTop(y), text);
  }
  if (x == TreasureX && y == TreasureY && BagCount < kTreasuresPerGame) {
    Score += TreasureValue;
    TreasureSum += TreasureValue;
    const std::string text = plus(TreasureValue);
    screen_.setLabel(Label::lblPlus, text);
    screen_.ShowPanel(FieldLeft(x), FieldTop(y), text);
    TreasureValue = kTreasureStart;
    screen_.setLabel(Label::lblPont, std::to_string(TreasureValue));
    screen_.setLabel(Label::lblOssz, std::to_string(Score));
    GenerateNewGame();
  }

  if ((x == TreasureX && y == TreasureY && BagCount == kTreasuresPerGame) || FreeCount == 0)
    endOfGame();
}

void Game::Timer1Timer() {
  ++ClockTicks;
  const auto d = static_cast<std::int32_t>(random_(10) + 1);
  ClockSum += d;
  if (TreasureValue > 0) TreasureValue -= d;
  else TreasureValue = 0;
  screen_.setLabel(Label::lblPont, std::to_string(TreasureValue));
}

void Game::endOfGame() {
  screen_.disarmBoard();
  Score += TreasureValue;
  TreasureSum += TreasureValue;
  screen_.setLabel(Label::lblPlus, plus(TreasureValue));
  screen_.setLabel(Label::lblPont, "");
  screen_.setLabel(Label::lblOssz, std::to_string(Score));
  screen_.setClock(false);
  screen_.setLabel(Label::lblZsak, "0");

  const int rank = RecordRank(HiscoreTable, Score);
  if (rank == 0) {
    if (SoundOn) screen_.playCue("vege");
    screen_.showSummaryWindow();
    return;
  }

  screen_.playCue("rekord");
  const std::string name = screen_.showNameWindow();
  const auto bytes = Utf8ToCp1250(name);
  // The name window only takes characters that the file can hold.
  if (!bytes) throw std::invalid_argument("A név olyan betűt tartalmaz, amelyet a ranglista nem tud tárolni");
  InsertRecord(HiscoreTable, rank, *bytes, Score);
  screen_.Hiscore(true);
  screen_.showSummaryWindow();
}

}  // namespace zaf
