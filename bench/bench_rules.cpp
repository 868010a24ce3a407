// Benchmarks of the rules: dealing a new game and playing a whole one headless.
#include <benchmark/benchmark.h>

#include "Game.h"
#include "Player.h"
#include "RecordingScreen.h"

static void NewGame(benchmark::State& state) {
  zaf::RulesTable table;
  // Seeded once outside the loop, so seeding is not part of the measured time.
  table.seed(1);
  for (auto _ : state) {
    table.newGame();
    benchmark::DoNotOptimize(table.game().board().FieldCode);
  }
}
BENCHMARK(NewGame);

static void WholeGame(benchmark::State& state) {
  zaf::RulesTable table;
  zaf::Player player(false);
  std::uint64_t seed = 1;
  for (auto _ : state) {
    // Each iteration takes the next seed, so the time is an average over different games and
    // includes the player's choices.
    auto r = player.play(table, seed++);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(WholeGame)->Unit(benchmark::kMicrosecond);

// The rules alone: a hundred recorded games replayed, without the player's choices.
static void RulesOfAGame(benchmark::State& state) {
  struct Recorded { std::uint64_t seed; std::vector<zaf::Event> events; };
  std::vector<Recorded> games;
  zaf::Player player(false);
  for (std::uint64_t seed = 1; seed <= 100; ++seed) {
    zaf::RulesTable recorder;
    games.push_back({seed, {}});
    // The record is pushed first so that play() can fill its event list in place. The pointer is
    // good for this call only, as the next push_back may move the records.
    player.play(recorder, seed, &games.back().events);
  }
  std::size_t next = 0;
  for (auto _ : state) {
    // Wraps round after the hundredth game: iteration 101 replays seed 1. Building and seeding the
    // fresh table below is timed too.
    const Recorded& g = games[next++ % games.size()];
    zaf::RulesTable table;
    table.seed(g.seed);
    for (const auto& e : g.events) {
      if (e.kind == zaf::Event::NewGame) table.newGame();
      else if (e.kind == zaf::Event::Tick) table.tick();
      else table.click(e.x, e.y);
    }
    benchmark::DoNotOptimize(table.game().totals().Score);
  }
}
BENCHMARK(RulesOfAGame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
