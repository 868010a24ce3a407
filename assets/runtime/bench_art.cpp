// zaf_art_bench: what the pictures cost at start-up, drawn from their sources at a screen scale.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "Art.h"
#include "Draw.h"
#include <QFile>
#include <QSvgRenderer>

namespace {
// The cache would make every run after the first free; start-up pays the uncached cost, so
// the benchmark draws through the same renderer code without it.
void tilesAndPanel(benchmark::State& state) {
  const qreal scale = static_cast<qreal>(state.range(0));
  QSvgRenderer tiles(QStringLiteral(":/zaf/pictures/tiles.svg"));
  QSvgRenderer panel(QStringLiteral(":/zaf/pictures/panel.svg"));
  for (auto _ : state) {
    for (int i = 0; i < 35; ++i)
      benchmark::DoNotOptimize(
          zaf::art::draw::element(tiles, zaf::art::draw::tileId(i), {32, 32}, scale, Qt::white));
    benchmark::DoNotOptimize(zaf::art::draw::whole(panel, {275, 750}, scale, Qt::white));
  }
}
BENCHMARK(tilesAndPanel)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void loadSheet(benchmark::State& state) {
  for (auto _ : state) {
    QSvgRenderer tiles(QStringLiteral(":/zaf/pictures/tiles.svg"));
    benchmark::DoNotOptimize(tiles.isValid());
  }
}
BENCHMARK(loadSheet)->Unit(benchmark::kMillisecond);

void rules(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zaf::art::rulesPicture());
}
BENCHMARK(rules)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
