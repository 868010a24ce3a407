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

BENCHMARK_MAIN();
