// A click on a field as the program handles it, measured inside: from the mouse press
// reaching the board to the end of the repaint it causes. Runs the real main window on
// the platform of the environment (xcb under Xvfb) and prints the median and the slowest
// of a few hundred clicks, in microseconds.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "Desktop.h"
#include "Program.h"
#include "QtFrontEnd.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTemporaryDir dir;  // the high-score file goes here, not into the caller's folder
  QDir::setCurrent(dir.path());
  zaf::ui::qt::QtFrontEnd frontEnd([](const zaf::ui::qt::CueUrls&) { return nullptr; });  // silent
  zaf::ui::Program program(frontEnd, zaf::desktop::RefusingDisplay(), zaf::SystemFileSystem());
  frontEnd.start(program, QRect(0, 0, 1024, 768));
  zaf::ui::TForm1& form1 = program.Form1;
  zaf::ui::qt::FormWindow& window = frontEnd.mainWindow();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;

  std::vector<double> micros;
  for (std::uint64_t seed = 1; micros.size() < 600; ++seed) {
    form1.random().Seed(seed);
    form1.Button2Click();
    QTest::qWait(50);
    const zaf::Board& board = form1.game().board();
    const zaf::Totals& t = form1.game().totals();
    for (int x = 1; x <= zaf::kColumns; ++x)
      for (int y = 1; y <= zaf::kRows; ++y) {
        // Stay clear of the end of the game, which opens the small windows.
        if (!board.covered(x, y) || t.FreeCount < 40 || t.BagCount >= 24) continue;
        const QPoint at = window.toWindow({zaf::ui::FieldLeft(x) + 16, zaf::ui::FieldTop(y) + 16, 1, 1}).topLeft();
        QWidget* vp = &window;
        QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        const auto t0 = std::chrono::steady_clock::now();
        QApplication::sendEvent(vp, &press);
        QApplication::sendEvent(vp, &release);
        // The update is queued; two rounds bring it to the paint and its flush.
        QApplication::processEvents();
        QApplication::processEvents();
        const auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      }
  }
  std::sort(micros.begin(), micros.end());
  std::printf("clicks %zu median_us %.0f p95_us %.0f max_us %.0f\n", micros.size(),
              micros[micros.size() / 2], micros[micros.size() * 95 / 100], micros.back());
  return 0;
}
