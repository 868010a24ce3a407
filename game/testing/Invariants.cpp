// Invariants of the board and the counters, as the rules promise them between events.
#include "Invariants.h"

namespace zaf {

// The current treasure is excluded by its place, not by its code, so a covered treasure tile
// anywhere else counts as a plain field here.
bool HasCoveredPlainField(const Board& b, const Totals& t) {
  for (int x = 1; x <= kColumns; ++x)
    for (int y = 1; y <= kRows; ++y)
      if (b.covered(x, y) && b.code(x, y) != Tile::Money && b.code(x, y) != Tile::Bone &&
          !(x == t.TreasureX && y == t.TreasureY))
        return true;
  return false;
}

// Gathers all violations instead of stopping at the first, so one broken event can yield several
// lines.
std::vector<std::string> CheckInvariants(const Board& b, const Totals& t, Phase phase) {
  std::vector<std::string> bad;
  auto where = [](int x, int y) { return " at (" + std::to_string(x) + ", " + std::to_string(y) + ")"; };

  int covered = 0;
  int coveredTreasures = 0;
  for (int x = 1; x <= kColumns; ++x) {
    for (int y = 1; y <= kRows; ++y) {
      const std::uint8_t c = b.code(x, y);
      const bool isCovered = b.covered(x, y);
      // Player's learn reads the last digit of a hint as its direction, and 5 or 0 names none. The
      // codes 0 and 20 pass this test.
      if (c == 5 || c == 10 || c == 15 || c == 25 || c == 30 || c > Tile::Bone)
        bad.push_back("code " + std::to_string(c) + where(x, y));
      if (isCovered) ++covered;
      if (isCovered && c == Tile::Treasure) {
        ++coveredTreasures;
        if (x != t.TreasureX || y != t.TreasureY) bad.push_back("covered treasure away from TreasureX/Y" + where(x, y));
      }
      // These checks hold only right after hiding: a hint revealed later keeps its code below
      // Tile::Treasure until the next treasure is hidden, so a running game may show some.
      if (phase == Phase::JustHidden) {
        if (!isCovered && c < Tile::Treasure) bad.push_back("revealed hint not made old" + where(x, y));
        if (isCovered && c != Tile::Treasure && c != Tile::Money && c != Tile::Bone &&
            c != HintCode(x, y, t.TreasureX, t.TreasureY))
          bad.push_back("hint " + std::to_string(c) + " does not point at the treasure" + where(x, y));
      }
    }
  }
  if (covered != t.FreeCount)
    bad.push_back("FreeCount " + std::to_string(t.FreeCount) + " but " + std::to_string(covered) + " covered fields");
  if (t.BagCount > kTreasuresPerGame) bad.push_back("BagCount " + std::to_string(t.BagCount));

  if (phase == Phase::Ended) {
    if (coveredTreasures != 0) bad.push_back("a covered treasure after the end");
  } else if (coveredTreasures != 1) {
    // Only a board whose covered fields all hold money or bones has nowhere to hide one.
    const bool nowhere = coveredTreasures == 0 && !HasCoveredPlainField(b, t);
    // Two or more covered treasures are reported even on a full board, as nowhere requires a count
    // of 0.
    if (!nowhere) bad.push_back(std::to_string(coveredTreasures) + " covered treasures while running");
  }
  return bad;
}

}  // namespace zaf
