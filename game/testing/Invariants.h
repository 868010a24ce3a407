// The rules' invariants, checked from outside by the headless player and the tests.
#pragma once

#include <string>
#include <vector>

#include "Board.h"

namespace zaf {

enum class Phase {
  Running,     // between two events of a running game
  JustHidden,  // right after a treasure was hidden: the hint map must be complete
  Ended,       // after the end of a game
};

// Returns a line for every invariant that does not hold; empty when all hold.
std::vector<std::string> CheckInvariants(const Board& board, const Totals& totals, Phase phase);

// Whether a covered field could still take a treasure (a covered field that is neither
// money nor a bone, nor the current treasure). Without one, a find hides no further treasure.
bool HasCoveredPlainField(const Board& board, const Totals& totals);

}  // namespace zaf
