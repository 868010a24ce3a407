// Many seeded games through the windows on the recording front end: the rules' invariants
// after every event, the board and the total as the player sees them after every click.
#include "WindowTest.h"
#include "WindowsTable.h"

namespace zaf::ui::test {
namespace {

TEST_F(WindowTest, TwoHundredGamesThroughTheWindowsKeepEveryInvariant) {
  start();
  click(form(), form().control(MainControl::HelpButton));  // the first run opened the rules; a new game closes them anyway
  WindowsTable table(*program_, fe_, random_);
  zaf::Player player;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    const zaf::GameResult r = player.play(table, seed);
    for (const auto& v : r.violations) ADD_FAILURE() << "seed " << seed << ": " << v;
    if (HasFailure()) break;
  }
  EXPECT_EQ(table.summaries(), 200);
  EXPECT_GT(table.records(), 0);
}

}  // namespace
}  // namespace zaf::ui::test
