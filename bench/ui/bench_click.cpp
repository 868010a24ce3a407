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
#include "uEnd.h"
#include "uHisco.h"
#include "uMain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTemporaryDir dir;  // the high-score file goes here, not into the caller's folder
  QDir::setCurrent(dir.path());
  using namespace zaf::ui;
  auto* form1 = new TForm1(zaf::desktop::RefusingDisplay());
  new TForm2(form1);
  new TForm3(form1);
  form1->setGeometry(0, 0, 1024, 768);
  form1->show();
  if (!QTest::qWaitForWindowExposed(form1)) return 1;

  std::vector<double> micros;
  for (std::uint64_t seed = 1; micros.size() < 600; ++seed) {
    form1->random().Seed(seed);
    form1->Button2Click();
    QTest::qWait(50);
    zaf::Game& g = form1->game();
    for (int x = 1; x <= zaf::kColumns; ++x)
      for (int y = 1; y <= zaf::kRows; ++y) {
        // Stay clear of the end of the game, which opens modal windows.
        if (g.open(x, y) || g.FreeCount < 40 || g.BagCount >= 24) continue;
        const QPoint at = form1->mapFromScene(QPointF(zaf::FieldLeft(x) + 16, zaf::FieldTop(y) + 16));
        QWidget* vp = form1->viewport();
        QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        const auto t0 = std::chrono::steady_clock::now();
        QApplication::sendEvent(vp, &press);
        QApplication::sendEvent(vp, &release);
        // The scene's update is queued; two rounds bring it to the paint and its flush.
        QApplication::processEvents();
        QApplication::processEvents();
        const auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      }
  }
  std::sort(micros.begin(), micros.end());
  std::printf("clicks %zu median_us %.0f p95_us %.0f max_us %.0f\n", micros.size(),
              micros[micros.size() / 2], micros[micros.size() * 95 / 100], micros.back());
  delete form1;
  return 0;
}
