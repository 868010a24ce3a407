// Boards as short text, a row a line, so that a test shows its fixture at a glance.
//
//   .  covered plain field (its hint is laid when a treasure is hidden)
//   *  covered current treasure (sets TreasureX, TreasureY)
//   $  covered money          B  covered bone
//   P  palm tree (revealed)   R  rock (revealed)
//   o  revealed treasure found earlier
//   m  revealed money         b  revealed bone
//
// 23 lines of 22 characters; blank lines and leading spaces are ignored.
#pragma once

#include <string>
#include <string_view>

#include "Board.h"

namespace zaf {

// The board with FreeCount counted and the treasure's place when the text has one; the
// other counters are zero. Throws std::invalid_argument on a malformed board.
Position ParseBoard(std::string_view text);

// Every covered plain field gets its hint towards the treasure, as right after hiding it.
void LayHints(Position& position);

// The board in the same notation; revealed hints and old hints are written 'h' and
// covered hints '.'.
std::string BoardText(const Board& board);

}  // namespace zaf
