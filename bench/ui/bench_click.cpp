// A click as the program handles it, measured inside: from the mouse press reaching the
// window to the end of the repaint it causes. Runs the real main window on the platform of
// the environment (xcb under Xvfb), at the window size given (default 1024x768), and prints
// the median, the slowest 5 % and the slowest of a few hundred clicks, in microseconds:
//   bench_click [WIDTHxHEIGHT] [--new-game]
// By default the clicks reveal fields; with --new-game they press the new-game button, which
// deals a board and redraws all 506 fields.
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Desktop.h"
#include "Program.h"
#include "QtFrontEnd.h"

namespace {

// A press and a release at a form point, then what the event loop does until the repaint
// is on the screen; returns the microseconds it took.
double Click(zaf::ui::qt::FormWindow& window, double fx, double fy) {
  const QPoint at(window.fit().x(fx), window.fit().y(fy));
  QMouseEvent press(QEvent::MouseButtonPress, at, window.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, window.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  const auto t0 = std::chrono::steady_clock::now();
  QApplication::sendEvent(&window, &press);
  QApplication::sendEvent(&window, &release);
  // The update is queued; two rounds bring it to the paint and its flush.
  QApplication::processEvents();
  QApplication::processEvents();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int width = 1024, height = 768;
  bool newGames = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--new-game") == 0) newGames = true;
    else if (std::sscanf(argv[i], "%dx%d", &width, &height) != 2) {
      std::fprintf(stderr, "usage: bench_click [WIDTHxHEIGHT] [--new-game]\n");
      return 2;
    }
  }
  QTemporaryDir dir;  // the high-score file goes here, not into the caller's folder
  QDir::setCurrent(dir.path());
  zaf::ui::qt::QtFrontEnd frontEnd([](const zaf::ui::qt::CueUrls&) { return nullptr; });  // silent
  zaf::Random random;
  zaf::ui::Program program(frontEnd, zaf::desktop::RefusingDisplay(), zaf::SystemFileSystem(), random);
  frontEnd.start(program);
  frontEnd.mainWindow().setGeometry(0, 0, width, height);
  zaf::ui::MainWindow& form1 = program.main();
  zaf::ui::qt::FormWindow& window = frontEnd.mainWindow();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  // The first start's rules picture goes by its button.
  if (form1.control(zaf::ui::MainControl::Help).visible) Click(window, 100, 710);

  std::vector<double> micros;
  for (std::uint64_t seed = 1; micros.size() < 600; ++seed) {
    random.Seed(seed);
    if (newGames) {
      micros.push_back(Click(window, 50, 710));
      continue;
    }
    Click(window, 50, 710);  // a new game
    QTest::qWait(50);
    const zaf::Board& board = program.session().game().board();
    const zaf::Totals& t = program.session().game().totals();
    for (int x = 1; x <= zaf::kColumns; ++x)
      for (int y = 1; y <= zaf::kRows; ++y) {
        // Stay clear of the end of the game, which opens the small windows.
        if (!board.covered(x, y) || t.FreeCount < 40 || t.BagCount >= 24) continue;
        micros.push_back(Click(window, zaf::ui::FieldLeft(x) + 16, zaf::ui::FieldTop(y) + 16));
      }
  }
  std::sort(micros.begin(), micros.end());
  std::printf("%s at %dx%d: clicks %zu median_us %.0f p95_us %.0f max_us %.0f\n", newGames ? "new game" : "field",
              width, height, micros.size(), micros[micros.size() / 2], micros[micros.size() * 95 / 100],
              micros.back());
  return 0;
}
