// Benchmarks of the rules: dealing a new game and playing a whole one headless.
#include <benchmark/benchmark.h>

#include "Game.h"
#include "Player.h"
#include "RecordingScreen.h"

static void NewGame(benchmark::State& state) {
  zaf::RecordingScreen screen(false);
  zaf::Random random(1);
  zaf::Game game(screen, random);
  for (auto _ : state) {
    game.Button2Click();
    benchmark::DoNotOptimize(game.FieldCode);
  }
}
BENCHMARK(NewGame);

static void WholeGame(benchmark::State& state) {
  zaf::Player player(false);
  std::uint64_t seed = 1;
  for (auto _ : state) {
    auto r = player.play(seed++);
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
    games.push_back({seed, {}});
    player.play(seed, &games.back().events);
  }
  std::size_t next = 0;
  for (auto _ : state) {
    const Recorded& g = games[next++ % games.size()];
    zaf::RecordingScreen screen(false);
    zaf::Random random(g.seed);
    zaf::Game game(screen, random);
    game.HiscoreTable = player.table();
    for (const auto& e : g.events) {
      if (e.kind == zaf::Event::NewGame) game.Button2Click();
      else if (e.kind == zaf::Event::Tick) game.Timer1Timer();
      else game.FieldClick(e.x, e.y);
    }
    benchmark::DoNotOptimize(game.Score);
  }
}
BENCHMARK(RulesOfAGame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
