// The recorded player of a day's hunt.
#include "RunPlayer.h"

#include <vector>

#include "Game.h"
#include "Random.h"
#include "RecordingScreen.h"

namespace zaf::testing {

PlayedRun PlayHunt(int huntNumber, std::uint64_t seed) {
  using hunt::RunEvent;
  RecordingScreen screen(false);
  Random deal(hunt::HuntSeed(huntNumber));
  const THiscoreTable table{};
  Game game(screen, deal, table);
  game.newGame();

  Random choice(seed);
  const std::uint32_t skill = choice(100);
  PlayedRun run;
  run.log.hunt = huntNumber;
  auto& events = run.log.events;
  std::int64_t ms = 0, nextTick = 1000;
  // The clock's seconds that fall due up to time to.
  const auto ticksUntil = [&](std::int64_t to) {
    for (; nextTick <= to; nextTick += 1000) {
      events.push_back({RunEvent::Kind::Tick, nextTick});
      game.tick();
    }
  };
  // Hints revealed since the treasure was hidden, each (field, code).
  std::vector<std::pair<FieldPos, std::uint8_t>> hints;
  std::vector<FieldPos> covered, suspects;

  while (true) {
    if (choice(40) == 0) {
      // The player opens the rules: the clock stops, and starts a fresh second on their close.
      const std::int64_t at = ms + 200 + choice(800);
      ticksUntil(at);
      events.push_back({RunEvent::Kind::Pause, at});
      ms = at + 2000 + choice(15000);
      events.push_back({RunEvent::Kind::Resume, ms});
      nextTick = ms + 1000;
    }
    ms += 300 + choice(2200);
    ticksUntil(ms);

    covered.clear();
    suspects.clear();
    const Board& board = game.board();
    for (int x = 1; x <= kColumns; ++x)
      for (int y = 1; y <= kRows; ++y) {
        if (!board.covered(x, y)) continue;
        const FieldPos f{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
        covered.push_back(f);
        bool fits = true;
        for (const auto& [h, code] : hints) fits = fits && HintCode(h.x, h.y, x, y) == code;
        if (fits) suspects.push_back(f);
      }
    if (covered.empty()) break;  // the rules end the game first; a guard, not a path
    const auto& from = !suspects.empty() && choice(100) < skill ? suspects : covered;
    const FieldPos f = from[choice(static_cast<std::uint32_t>(from.size()))];

    events.push_back({RunEvent::Kind::Reveal, ms, f.x, f.y});
    const int bag = game.totals().BagCount;
    const auto over = game.reveal(f.x, f.y);
    if (over) {
      run.score = over->score;
      break;
    }
    const std::uint8_t code = game.board().code(f.x, f.y);
    if (game.totals().BagCount != bag) hints.clear();
    else if (code < Tile::Treasure) hints.push_back({f, code});
  }
  run.lastMs = events.empty() ? 0 : events.back().ms;
  return run;
}

}  // namespace zaf::testing
