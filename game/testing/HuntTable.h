// A run of today's hunt recorded as a front end records it: the headless player's reveals
// and the clock's ticks stamped by a simulated clock that keeps the replay's tolerances,
// with a pause now and then, so that tests replay whole games from their logs.
#pragma once

#include <cstdint>
#include <vector>

#include "Hunt.h"
#include "Player.h"

namespace zaf {

class HuntTable final : public Table {
 public:
  // clockSeed: how the simulated clock spaces the events and where it pauses.
  HuntTable(int hunt, std::uint64_t clockSeed);

  const Game& game() const override { return rules_.game(); }
  // The island is the hunt's whatever the player's seed: the player's seed only steers
  // its choices.
  void seed(std::uint64_t) override {}
  // Deals the hunt's island again; the log starts over, as a new run of the hunt.
  void newGame() override;
  void tick() override;
  bool clockOn() const override { return rules_.clockOn(); }
  bool takesClick(int x, int y) const override { return rules_.takesClick(x, y); }
  bool click(int x, int y) override;

  // The run since the last deal.
  const hunt::RunLog& log() const { return log_; }
  // Hints revealed while each bag was hidden, as seen on the live game.
  const std::vector<int>& arrowsPerBag() const { return arrows_; }
  int bagsFound() const { return bagsFound_; }

 private:
  // Now and then the clock stops (the rules shown, the page hidden) and goes on later.
  void maybePause();
  // Running time at wall time ms.
  std::int64_t running(std::int64_t ms) const { return runBase_ + (ms - runFrom_); }
  void record(hunt::RunEvent::Kind kind, std::int64_t ms, int x = 0, int y = 0);

  RulesTable rules_;
  int hunt_;
  Random clock_;
  hunt::RunLog log_;
  std::int64_t now_ = 0, runFrom_ = 0, runBase_ = 0, ticks_ = 0;
  std::vector<int> arrows_;
  int bagsFound_ = 0;
};

}  // namespace zaf
