// A hunt's run played by the headless player and recorded by the hunt's table.
#include "RunPlayer.h"

#include "HuntTable.h"
#include "Player.h"

namespace zaf::testing {

PlayedRun PlayHunt(int hunt, std::uint64_t seed) {
  HuntTable table(hunt, seed * 7919 + 1);
  const GameResult result = Player(false).play(table, seed);
  PlayedRun run{table.log(), result.score, 0};
  run.lastMs = run.log.events.empty() ? 0 : run.log.events.back().ms;
  return run;
}

}  // namespace zaf::testing
