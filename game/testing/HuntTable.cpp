// The hunt's recording table and its simulated clock.
#include "HuntTable.h"

#include <algorithm>

namespace zaf {

using hunt::RunEvent;

HuntTable::HuntTable(int hunt, std::uint64_t clockSeed) : hunt_(hunt), clock_(clockSeed) {}

void HuntTable::newGame() {
  rules_.seed(hunt::HuntSeed(hunt_));
  rules_.newGame();
  log_ = {hunt_, hunt::kRulesVersion, {}};
  now_ = runFrom_ = runBase_ = ticks_ = 0;
  arrows_.assign(rules_.game().totals().BagCount, 0);
  bagsFound_ = 0;
}

void HuntTable::record(RunEvent::Kind kind, std::int64_t ms, int x, int y) {
  log_.events.push_back({kind, ms, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)});
  now_ = ms;
}

void HuntTable::maybePause() {
  if (clock_(40) != 0) return;
  record(RunEvent::Kind::Pause, now_);
  record(RunEvent::Kind::Resume, now_ + 100 + clock_(30000));
  runFrom_ = now_;
  runBase_ = ticks_ * 1000;  // a fresh second
}

void HuntTable::tick() {
  maybePause();
  // The next second's tick: up to kTickEarlyMs early, or late by less than a second.
  const std::int64_t k = ticks_ + 1;
  const std::int64_t target = k * 1000 - hunt::kTickEarlyMs + clock_(950);
  const std::int64_t ms = std::max(now_, runFrom_ + target - runBase_);
  record(RunEvent::Kind::Tick, ms);
  ++ticks_;
  rules_.tick();
}

bool HuntTable::click(int x, int y) {
  const Board& board = rules_.game().board();
  const bool covered = board.covered(x, y);
  if (covered) {
    maybePause();
    // A while later, but before the second after the next tick's falls due.
    const std::int64_t latest = runFrom_ + (ticks_ + 2) * 1000 - 1 - runBase_;
    record(RunEvent::Kind::Reveal, std::max(now_, std::min(now_ + clock_(700), latest)), x, y);
    const std::uint8_t code = board.code(x, y);
    const auto bag = static_cast<std::size_t>(rules_.game().totals().BagCount - 1);
    if (IsNearHint(code) || IsFarHint(code)) ++arrows_[bag];
    if (code == Tile::Treasure) ++bagsFound_;
  }
  // A field that shows already (a palm, a rock) takes the click without a reveal: the log
  // has no event for it.
  const bool ended = rules_.click(x, y);
  arrows_.resize(rules_.game().totals().BagCount, 0);
  return ended;
}

}  // namespace zaf
