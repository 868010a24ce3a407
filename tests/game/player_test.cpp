// Thousands of seeded games by the headless player, with every invariant of the rules
// checked after every event: the net that catches what the hand-made boards miss.
#include <gtest/gtest.h>

#include "Player.h"

namespace zaf {
namespace {

TEST(HeadlessPlayer, ThreeThousandSeededGamesKeepEveryInvariant) {
  RulesTable table;
  Player player;
  int exhausted = 0, records = 0;
  for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
    const THiscoreTable before = table.table();
    const GameResult r = player.play(table, seed);
    for (const auto& v : r.violations) ADD_FAILURE() << "seed " << seed << ": " << v;
    if (r.treasures < kTreasuresPerGame) ++exhausted;
    if (RecordRank(before, r.score) != 0) ++records;
    if (HasFailure()) break;
  }
  // The player's mix reaches both ends of a game and the record branch.
  EXPECT_GT(exhausted, 0);
  EXPECT_GT(records, 0);
}

TEST(HeadlessPlayer, ASeedReplaysTheSameGame) {
  RulesTable first, second;
  Player player;
  std::vector<Event> a, b;
  const GameResult ra = player.play(first, 77, &a);
  const GameResult rb = player.play(second, 77, &b);
  EXPECT_EQ(FormatResult(ra), FormatResult(rb));
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(first.game().board().FieldCode, second.game().board().FieldCode);
}

}  // namespace
}  // namespace zaf
