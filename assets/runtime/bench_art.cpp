// zaf_art_bench: what the pictures cost at start-up, drawn from their sources at a screen scale.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QtMath>
#include <QPixmap>
#include <QSvgRenderer>

#include "Art.h"
#include "Draw.h"

namespace {
// The cache would make every run after the first free; start-up pays the uncached cost, so
// the benchmarks draw through the same renderer code without it.
QImage tileImage(QSvgRenderer& tiles, int i, qreal scale) {
  return zaf::art::draw::element(tiles, zaf::art::draw::tileId(i), {32, 32}, scale, Qt::white);
}

void tiles(benchmark::State& state) {
  const qreal scale = static_cast<qreal>(state.range(0));
  QSvgRenderer sheet(QStringLiteral(":/zaf/pictures/tiles.svg"));
  for (auto _ : state)
    for (int i = 0; i < 35; ++i) benchmark::DoNotOptimize(tileImage(sheet, i, scale));
}
BENCHMARK(tiles)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void panel(benchmark::State& state) {
  const qreal scale = static_cast<qreal>(state.range(0));
  QSvgRenderer svg(QStringLiteral(":/zaf/pictures/panel.svg"));
  for (auto _ : state)
    benchmark::DoNotOptimize(zaf::art::draw::whole(svg, {275, 750}, scale, Qt::white));
}
BENCHMARK(panel)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// What the first showing of the main window pays: both documents loaded, 35 tiles and the
// panel drawn, each turned into a pixmap.
void startUp(benchmark::State& state) {
  const qreal scale = static_cast<qreal>(state.range(0));
  for (auto _ : state) {
    QSvgRenderer sheet(QStringLiteral(":/zaf/pictures/tiles.svg"));
    QSvgRenderer svg(QStringLiteral(":/zaf/pictures/panel.svg"));
    for (int i = 0; i < 35; ++i)
      benchmark::DoNotOptimize(QPixmap::fromImage(tileImage(sheet, i, scale)));
    benchmark::DoNotOptimize(
        QPixmap::fromImage(zaf::art::draw::whole(svg, {275, 750}, scale, Qt::white)));
  }
}
BENCHMARK(startUp)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void loadSheet(benchmark::State& state) {
  for (auto _ : state) {
    QSvgRenderer tiles(QStringLiteral(":/zaf/pictures/tiles.svg"));
    benchmark::DoNotOptimize(tiles.isValid());
  }
}
BENCHMARK(loadSheet)->Unit(benchmark::kMillisecond);

// The rules picture at scale 1: the JPEG decoded.
void rules(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zaf::art::rulesPicture());
}
BENCHMARK(rules)->Unit(benchmark::kMillisecond);

// The rules picture above scale 1, as zaf::art::rules draws it uncached: its SVG loaded and
// drawn at the scale in thousandths: 1875 is a 2560 x 1440 screen, 3000 the largest scale.
void rulesDrawn(benchmark::State& state) {
  const qreal scale = static_cast<qreal>(state.range(0)) / 1000;
  for (auto _ : state) {
    QSvgRenderer svg(QStringLiteral(":/zaf/pictures/rules.svg"));
    benchmark::DoNotOptimize(QPixmap::fromImage(zaf::art::draw::whole(svg, {718, 750}, scale, Qt::white)));
  }
}
BENCHMARK(rulesDrawn)->Arg(1875)->Arg(3000)->Unit(benchmark::kMillisecond);

// Of that, loading the SVG alone: its text is some 600 kB of outlines.
void loadRules(benchmark::State& state) {
  for (auto _ : state) {
    QSvgRenderer svg(QStringLiteral(":/zaf/pictures/rules.svg"));
    benchmark::DoNotOptimize(svg.isValid());
  }
}
BENCHMARK(loadRules)->Unit(benchmark::kMillisecond);

// What a readout's repaint pays for the panel behind it (a strip of 140 x 24 form pixels),
// from the pixmap kept in memory, at the scale in thousandths (1875: a 2560 x 1440 screen).
void panelStrip(benchmark::State& state) {
  using zaf::art::Picture;
  const qreal scale = static_cast<qreal>(state.range(0)) / 1000;
  const QPixmap kept = zaf::art::picture(Picture::PanelBackground, scale);
  QImage screen(qCeil(140 * scale), qCeil(24 * scale), QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&screen);
    p.scale(scale, scale);
    p.translate(-100, -300);
    p.drawPixmap(0, 0, kept);
  }
}
BENCHMARK(panelStrip)->Arg(1000)->Arg(1875)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
