// A game on a recording screen, for the rules tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "BoardText.h"
#include "Game.h"
#include "Invariants.h"
#include "RecordingScreen.h"

namespace zaf {

inline THiscoreTable FirstRunTable() {
  THiscoreTable table{};
  for (int rank = 1; rank <= kHiscoreEntries; ++rank) table[static_cast<std::size_t>(rank - 1)] = DefaultEntry(rank, 0.0);
  return table;
}

struct GameFixture : ::testing::Test {
  RecordingScreen screen;
  Random random{1};
  THiscoreTable table = FirstRunTable();  // 5000, 4000, 3000, 2000, 1000
  // A fresh game, or one laid out by start() and place(): made again in the same place, so
  // that game, board and totals go on naming it.
  std::optional<Game> current{std::in_place, screen, random, table};
  Game& game = *current;
  const Board& board = game.board();
  const Totals& totals = game.totals();

  // A running game on a hand-made board: the treasure hidden by the rules as usual.
  void start(std::string_view text, std::uint8_t bagCount = 0) {
    Position p = ParseBoard(text);
    p.totals.TreasureValue = kTreasureStart;
    p.totals.BagCount = bagCount;
    current.emplace(screen, random, table, p);
    screen.armBoard();
    game.hideNextTreasure();
    screen.log.clear();
  }

  // A board where the treasure lies where the text puts it, with the hint map laid.
  void place(std::string_view text, std::uint8_t bagCount = 1, std::int32_t value = kTreasureStart,
             std::int32_t score = 0) {
    Position p = ParseBoard(text);
    LayHints(p);
    p.totals.TreasureValue = value;
    p.totals.BagCount = bagCount;
    p.totals.Score = score;
    current.emplace(screen, random, table, p);
    screen.armBoard();
    screen.log.clear();
  }

  // A click as the board view passes it on: once per field, which then takes no more.
  std::optional<GameOver> click(int x, int y) {
    if (!screen.isArmed(x, y)) return std::nullopt;
    screen.disarmField(x, y);
    return game.reveal(x, y);
  }

  bool logged(const std::string& line) const {
    return std::find(screen.log.begin(), screen.log.end(), line) != screen.log.end();
  }
  // The log lines that start with prefix, in order.
  std::vector<std::string> calls(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& line : screen.log)
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
  void expectInvariants(Phase phase) {
    for (const auto& v : CheckInvariants(board, totals, phase)) ADD_FAILURE() << v;
  }
};

// A board with every field covered and plain but for the treasure at (tx, ty).
inline std::string OpenBoard(int tx, int ty) {
  std::string text;
  for (int y = 1; y <= kRows; ++y) {
    for (int x = 1; x <= kColumns; ++x) text += (x == tx && y == ty) ? '*' : '.';
    text += '\n';
  }
  return text;
}

// A board of rocks but for the fields that row 1 starts with, such as "*$B".
inline std::string RockBoard(std::string_view row1) {
  std::string text;
  for (int y = 1; y <= kRows; ++y) {
    std::string row(kColumns, 'R');
    if (y == 1) row.replace(0, row1.size(), row1);
    text += row + '\n';
  }
  return text;
}

}  // namespace zaf
