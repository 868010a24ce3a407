// The soak: the headless player plays many seeded games through the real Qt windows under
// Qt's offscreen platform, with the rules' invariants checked after every event and the
// resident memory reported as the games go by. Exits 1 on any broken invariant.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "Desktop.h"
#include "Player.h"
#include "Program.h"
#include "QtFrontEnd.h"
#include "Cues.h"
#include "QtTable.h"

namespace {

struct Options {
  int games = 500;
  std::uint64_t seed = 1;
  int every = 50;     // a memory line every this many games
  int baseline = 50;  // the game whose memory the last one is compared with
  bool silent = false;  // without the sound stack, to tell its memory from the game's
};

long RssKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--silent") {
      o.silent = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const long long value = std::atoll(argv[++i]);
    if (value <= 0) return false;
    if (arg == "--games") o.games = int(value);
    else if (arg == "--seed") o.seed = std::uint64_t(value);
    else if (arg == "--every") o.every = int(value);
    else if (arg == "--baseline") o.baseline = int(value);
    else return false;
  }
  if (o.baseline > o.games) o.baseline = 1;
  return true;
}

int Soak(zaf::ui::qt::QtTable& table, const Options& options) {
  zaf::Player player;
  const auto start = std::chrono::steady_clock::now();
  long baseRss = 0, violations = 0;
  for (int g = 1; g <= options.games; ++g) {
    const zaf::GameResult r = player.play(table, options.seed + std::uint64_t(g - 1));
    for (const std::string& v : r.violations) std::fprintf(stderr, "seed %llu: %s\n", static_cast<unsigned long long>(r.seed), v.c_str());
    violations += long(r.violations.size());
    // What the event loop would have done by now: repaint, and delete what was let go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    const long rss = RssKb();
    if (g == options.baseline) baseRss = rss;
    if (g % options.every == 0 || g == options.games) {
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::printf("game %d: rss %ld kB, %d records, %d summaries, %ld clicks, %.1f s\n", g, rss, table.records(),
                  table.summaries(), table.clicks(), s);
      std::fflush(stdout);
    }
    if (violations > 20) break;
  }
  const long lastRss = RssKb();
  if (baseRss != 0)
    std::printf("rss at game %d: %ld kB; at game %d: %ld kB; difference: %+ld kB\n", options.baseline, baseRss,
                options.games, lastRss, lastRss - baseRss);
  if (violations == 0) return 0;
  std::fprintf(stderr, "%ld violations\n", violations);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: zafirella_soak [--games N] [--seed S] [--every K] [--baseline G] [--silent]\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  // HISCORE.DAT lives in the current directory: a scratch one, so every soak starts with a
  // first run and the player's own table is never touched.
  QTemporaryDir dir;
  if (!dir.isValid() || !QDir::setCurrent(dir.path())) {
    std::fprintf(stderr, "no scratch folder\n");
    return 2;
  }

  // The cues in this process, as the sound module would make them.
  zaf::ui::qt::QtFrontEnd frontEnd([silent = options.silent](const zaf::ui::qt::CueUrls& urls) {
    return silent ? nullptr : std::make_unique<zaf::ui::qt::Cues>(urls);
  });
  zaf::Random random;
  zaf::ui::Program program(frontEnd, zaf::desktop::RefusingDisplay(), zaf::SystemFileSystem(), random);
  frontEnd.start(program);
  frontEnd.mainWindow().setGeometry(0, 0, 1024, 768);
  if (!QTest::qWaitForWindowExposed(&frontEnd.mainWindow())) {
    std::fprintf(stderr, "the main window never appeared\n");
    return 2;
  }
  int result = 0;
  {
    zaf::ui::qt::QtTable table(program, frontEnd, random);
    // Played from inside the event loop, as the player's clicks arrive.
    QTimer::singleShot(0, [&] {
      result = Soak(table, options);
      QApplication::quit();
    });
    QApplication::exec();
  }
  return result;
}
