// A game on a recording screen, for the rules tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoardText.h"
#include "Game.h"
#include "Invariants.h"
#include "RecordingScreen.h"

namespace zaf {

struct GameFixture : ::testing::Test {
  RecordingScreen screen;
  Random random{1};
  Game game{screen, random};

  // A running game on a hand-made board: the treasure hidden by the rules as usual.
  void start(std::string_view board, std::uint8_t bagCount = 0) {
    LoadBoard(game, board);
    game.TreasureValue = kTreasureStart;
    game.BagCount = bagCount;
    screen.armBoard();
    game.GenerateNewGame();
    screen.log.clear();
  }

  // A board where the treasure lies where the text puts it, with the hint map laid.
  void place(std::string_view board, std::uint8_t bagCount = 1) {
    LoadBoard(game, board);
    game.TreasureValue = kTreasureStart;
    game.BagCount = bagCount;
    for (int x = 1; x <= kColumns; ++x)
      for (int y = 1; y <= kRows; ++y)
        if (game.code(x, y) < Tile::Treasure) game.code(x, y) = HintCode(x, y, game.TreasureX, game.TreasureY);
    screen.armBoard();
    screen.log.clear();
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
    for (const auto& v : CheckInvariants(game, phase)) ADD_FAILURE() << v;
  }
};

// A board with every field covered and plain but for the treasure at (tx, ty).
inline std::string OpenBoard(int tx, int ty) {
  std::string board;
  for (int y = 1; y <= kRows; ++y) {
    for (int x = 1; x <= kColumns; ++x) board += (x == tx && y == ty) ? '*' : '.';
    board += '\n';
  }
  return board;
}

// A board of rocks but for the fields that row 1 starts with, such as "*$B".
inline std::string RockBoard(std::string_view row1) {
  std::string board;
  for (int y = 1; y <= kRows; ++y) {
    std::string row(kColumns, 'R');
    if (y == 1) row.replace(0, row1.size(), row1);
    board += row + '\n';
  }
  return board;
}

}  // namespace zaf
